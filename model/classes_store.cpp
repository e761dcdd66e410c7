#include "model/classes_store.h"
#include "model/json/json_access.h"
#include "model/official_class_set.h"
#include "model/record_list.h"
#include "model/storage_keys.h"

namespace kivora {
namespace {

// Whether a member is "set" the way a script tests it: not missing, null,
// false, 0 or "".
bool isSet(const Json* value)
{
    if (!value || value->is_null())
        return false;
    if (value->is_boolean())
        return value->get<bool>();
    if (value->is_number_float()) {
        const double d = value->get<double>();
        return d == d && d != 0;
    }
    if (value->is_number())
        return *value != 0;
    if (value->is_string())
        return !value->get_ref<const std::string&>().empty();
    return true;
}

// Absent members match each other; present ones match when equal.
bool sameMember(const Json* a, const Json* b)
{
    if (!a || !b)
        return !a && !b;
    return *a == *b;
}

} // namespace

ClassesStore::ClassesStore(TextStorage& session, UnsavedMark& mark, QObject* parent)
    : MirroredCollection(keys::classes(), session, mark, parent)
{
    setObjectName(QString::fromLatin1(id));
    if (auto stored = storedValue(); stored && stored->is_object()) {
        if (const Json* ages = member(*stored, "ageClasses"))
            m_ageClasses = arrayOrEmpty(*ages);
        if (const Json* weights = member(*stored, "weightClasses"))
            m_weightClasses = arrayOrEmpty(*weights);
    }
}

QString ClassesStore::mirrorText() const
{
    Json both = Json::object();
    both["ageClasses"] = m_ageClasses;
    both["weightClasses"] = m_weightClasses;
    return writeJsonText(both);
}

QString ClassesStore::appendWithUuid(Json& list, const Json& fields)
{
    Json copy = fields.is_object() ? fields : Json::object();
    const QString uuid = createUuid();
    copy["uuid"] = uuid.toStdString();
    list.push_back(std::move(copy));
    notifyChanged();
    return uuid;
}

QString ClassesStore::addAgeClass(const Json& ageClass)
{
    return appendWithUuid(m_ageClasses, ageClass);
}

QString ClassesStore::addWeightClass(const Json& weightClass)
{
    return appendWithUuid(m_weightClasses, weightClass);
}

void ClassesStore::removeAgeClass(const QString& uuid)
{
    const std::string id = uuid.toStdString();
    removeByUuid(m_ageClasses, id);
    std::erase_if(m_weightClasses.get_ref<Json::array_t&>(), [&](const Json& wc) {
        const Json* owner = member(wc, "ageClassUuid");
        return owner && owner->is_string() && owner->get_ref<const std::string&>() == id;
    });
    notifyChanged();
}

void ClassesStore::removeWeightClass(const QString& uuid)
{
    removeByUuid(m_weightClasses, uuid.toStdString());
    notifyChanged();
}

void ClassesStore::loadSession(const Json& nested)
{
    Json ages = Json::array();
    Json weights = Json::array();
    if (nested.is_array()) {
        for (const Json& entry : nested) {
            if (!entry.is_object()) {
                ages.push_back(entry); // kept as it is, with no weight classes
                continue;
            }
            Json ageClass = entry;
            ageClass.erase("weightClasses");
            const Json* owner = member(entry, "uuid");
            if (const Json* list = member(entry, "weightClasses"); list && list->is_array()) {
                for (const Json& wc : *list) {
                    if (isSet(member(wc, "virtual")))
                        continue;
                    Json weightClass = wc;
                    if (weightClass.is_object()) {
                        if (owner)
                            weightClass["ageClassUuid"] = *owner;
                        else
                            weightClass.erase("ageClassUuid");
                    }
                    weights.push_back(std::move(weightClass));
                }
            }
            ages.push_back(std::move(ageClass));
        }
    }
    m_ageClasses = std::move(ages);
    m_weightClasses = std::move(weights);
    notifyChanged();
}

void ClassesStore::resetToDefaults()
{
    loadSession(officialClassSet([this] { return createUuid(); }));
}

Json ClassesStore::toJSON() const
{
    Json nested = Json::array();
    for (const Json& ac : m_ageClasses) {
        if (!ac.is_object()) {
            nested.push_back(ac);
            continue;
        }
        const Json* id = member(ac, "uuid");
        Json own = Json::array();
        for (const Json& wc : m_weightClasses) {
            if (!wc.is_object() || !sameMember(id, member(wc, "ageClassUuid")))
                continue;
            Json copy = wc;
            copy.erase("ageClassUuid");
            own.push_back(std::move(copy));
        }
        Json entry = ac;
        entry["weightClasses"] = std::move(own);
        nested.push_back(std::move(entry));
    }
    return nested;
}

bool ClassesStore::updateAgeClassField(const QString& uuid, std::string_view field, Json value)
{
    return updateAgeClassFieldAt(indexOfUuid(m_ageClasses, uuid.toStdString()), field,
                                 std::move(value));
}

bool ClassesStore::updateAgeClassFieldAt(qsizetype index, std::string_view field, Json value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_ageClasses.size())
        return false;
    if (!setField(m_ageClasses[static_cast<size_t>(index)], field, std::move(value)))
        return false;
    emit ageClassUpdated(index);
    notifyChanged();
    return true;
}

bool ClassesStore::updateWeightClassField(const QString& uuid, std::string_view field, Json value)
{
    return updateWeightClassFieldAt(indexOfUuid(m_weightClasses, uuid.toStdString()), field,
                                    std::move(value));
}

bool ClassesStore::updateWeightClassFieldAt(qsizetype index, std::string_view field, Json value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_weightClasses.size())
        return false;
    if (!setField(m_weightClasses[static_cast<size_t>(index)], field, std::move(value)))
        return false;
    emit weightClassUpdated(index);
    notifyChanged();
    return true;
}

} // namespace kivora
