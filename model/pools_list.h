#pragma once
#include "model/mirrored_collection.h"
#include "model/record_list.h"

namespace kivora {

// The pools list: a JSON array of Pool records (uuid, athleteUuids, ageClassUuid,
// further members kept). The pools view is its only writer and replaces it whole.
class PoolsList final : public MirroredCollection {
    Q_OBJECT
public:
    static constexpr const char* id = "pools";

    // Restores the list from session storage without marking the working copy.
    PoolsList(TextStorage& session, UnsavedMark& mark, QObject* parent = nullptr);
    ~PoolsList() override;

    const Json& pools() const { return m_list.records(); }
    const RecordList& list() const { return m_list; }
    RecordList& list() { return m_list; }

    // Replaces the whole list (the pools view after each of its edits);
    // a non-array gives an empty list.
    void setPools(Json pools);
    void clearPools();
    // The session load: the list becomes `value` when it is an array, else empty.
    void loadPools(Json value);

protected:
    std::string mirrorText() const override;

private:
    RecordList m_list;
};

} // namespace kivora
