#pragma once
#include "model/mirrored_collection.h"
#include "model/record_list.h"

namespace kivora {

// The classes store "classes": the age classes (uuid, label, max, fightTime,
// injuryTime, osaekomiTime) and one flat list of the weight classes of all age
// classes (uuid, label, sex, max, ageClassUuid). Session files nest the weight
// classes in their age class instead ("nested shape", without ageClassUuid);
// loadSession() reads it, the pool analysis's export writes it. Further members
// are kept as they are.
// Mirrored as one object {ageClasses, weightClasses}.
class ClassesStore final : public MirroredCollection {
    Q_OBJECT
public:
    static constexpr const char* id = "classes";

    // Restores both lists from session storage without marking the working copy;
    // absent or null gives two empty lists (never the official set), a missing
    // member an empty list.
    ClassesStore(TextStorage& session, UnsavedMark& mark, QObject* parent = nullptr);
    ~ClassesStore() override;

    const Json& ageClasses() const { return m_ages.records(); }
    const Json& weightClasses() const { return m_weights.records(); }
    // Both lists with their row signals; the classes view's cells edit through them.
    RecordList& ageClassList() { return m_ages; }
    RecordList& weightClassList() { return m_weights; }
    const RecordList& ageClassList() const { return m_ages; }
    const RecordList& weightClassList() const { return m_weights; }

    // Appends a copy of the given fields with a new uuid (replacing one given).
    // No checks: the classes view prepares the fields. Returns the new uuid.
    QString addAgeClass(const Json& ageClass);
    // Removes the age class and every weight class whose ageClassUuid is `uuid`.
    // Pools naming it are not touched. Always counts as a change.
    void removeAgeClass(const QString& uuid);
    // As addAgeClass; the fields carry ageClassUuid.
    QString addWeightClass(const Json& weightClass);
    void removeWeightClass(const QString& uuid);

    // Replaces both lists from the nested shape: each entry without its
    // `weightClasses` becomes an age class; each of its weight classes (virtual
    // ones dropped) gets ageClassUuid = the entry's uuid. Entries of its
    // `weightClasses` that are no records (a number, a text, null, a list) stay
    // on the age class as its `weightClasses`, in their order, and are written
    // back after its weight classes. A non-array empties both.
    void loadSession(Json nested);
    // Replaces both lists with a freshly generated official class set (new uuids).
    void resetToDefaults();

protected:
    std::string mirrorText() const override;

private:
    QString appendWithUuid(RecordList& list, const Json& fields);

    RecordList m_ages;
    RecordList m_weights;
};

} // namespace kivora
