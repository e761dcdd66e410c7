#pragma once
#include "model/mirrored_collection.h"

namespace kivora {

// The classes store "classes": the age classes (uuid, label, max, fightTime,
// injuryTime, osaekomiTime) and one flat list of the weight classes of all age
// classes (uuid, label, sex, max, ageClassUuid). Session files nest the weight
// classes in their age class instead ("nested shape", without ageClassUuid);
// loadSession() and toJSON() convert. Further members are kept as they are.
// Mirrored as one object {ageClasses, weightClasses}.
class ClassesStore final : public MirroredCollection {
    Q_OBJECT
public:
    static constexpr const char* id = "classes";

    // Restores both lists from session storage without marking the working copy;
    // absent or null gives two empty lists (never the official set), a missing
    // member an empty list.
    ClassesStore(TextStorage& session, UnsavedMark& mark, QObject* parent = nullptr);

    const Json& ageClasses() const { return m_ageClasses; }
    const Json& weightClasses() const { return m_weightClasses; }

    // Appends a copy of the given fields with a new uuid (replacing one given).
    // No checks: the classes view prepares the fields. Returns the new uuid.
    QString addAgeClass(const Json& ageClass);
    // Removes the age class and every weight class whose ageClassUuid is `uuid`.
    // Pools naming it are not touched.
    void removeAgeClass(const QString& uuid);
    // As addAgeClass; the fields carry ageClassUuid.
    QString addWeightClass(const Json& weightClass);
    void removeWeightClass(const QString& uuid);

    // Replaces both lists from the nested shape: each entry without its
    // `weightClasses` becomes an age class; each of its weight classes (virtual
    // ones dropped) gets ageClassUuid = the entry's uuid. A non-array empties both.
    void loadSession(const Json& nested);
    // Replaces both lists with a freshly generated official class set (new uuids).
    void resetToDefaults();
    // The catalog in the nested shape, in store order, without ageClassUuid;
    // weight classes of no existing age class are left out. Changes nothing.
    Json toJSON() const;

    // In-place edits by the classes view. False when nothing matched or the value
    // is unchanged.
    bool updateAgeClassField(const QString& uuid, std::string_view field, Json value);
    bool updateAgeClassFieldAt(qsizetype index, std::string_view field, Json value);
    bool updateWeightClassField(const QString& uuid, std::string_view field, Json value);
    bool updateWeightClassFieldAt(qsizetype index, std::string_view field, Json value);

signals:
    // One record was edited in place (emitted before changed()).
    void ageClassUpdated(qsizetype index);
    void weightClassUpdated(qsizetype index);

protected:
    QString mirrorText() const override;

private:
    QString appendWithUuid(Json& list, const Json& fields);

    Json m_ageClasses = Json::array();
    Json m_weightClasses = Json::array();
};

} // namespace kivora
