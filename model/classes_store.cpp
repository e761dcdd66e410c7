#include "model/classes_store.h"
#include "model/change_history.h"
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

} // namespace

ClassesStore::ClassesStore(TextStorage& session, UnsavedMark& mark, QObject* parent)
    : MirroredCollection(keys::classes(), session, mark, parent)
{
    setObjectName(QString::fromLatin1(id));
    m_ages.setObjectName(QStringLiteral("ageClasses"));
    m_weights.setObjectName(QStringLiteral("weightClasses"));
    if (auto stored = storedValue(); stored && stored->is_object()) {
        if (const Json* ages = member(*stored, "ageClasses"))
            m_ages.restore(*ages);
        if (const Json* weights = member(*stored, "weightClasses"))
            m_weights.restore(*weights);
    }
    watch(m_ages);
    watch(m_weights);
}

ClassesStore::~ClassesStore()
{
    releaseMirror();
}

std::string ClassesStore::mirrorText() const
{
    Json both = Json::object();
    both["ageClasses"] = m_ages.records();
    both["weightClasses"] = m_weights.records();
    return writeJson(both);
}

QString ClassesStore::appendWithUuid(RecordList& list, const Json& fields)
{
    Json copy = fields.is_object() ? fields : Json::object();
    const QString uuid = createUuid();
    copy["uuid"] = uuid.toStdString();
    list.append(std::move(copy));
    return uuid;
}

QString ClassesStore::addAgeClass(const Json& ageClass)
{
    return appendWithUuid(m_ages, ageClass);
}

QString ClassesStore::addWeightClass(const Json& weightClass)
{
    return appendWithUuid(m_weights, weightClass);
}

void ClassesStore::removeAgeClass(const QString& uuid)
{
    const std::string id = uuid.toStdString();
    // The age class goes with its weight classes, and comes back with them.
    ChangeHistory::Step step(history());
    qsizetype removed = m_ages.removeUuid(id);
    removed += m_weights.removeIf([&](const Json& wc) {
        const Json* owner = member(wc, "ageClassUuid");
        return owner && owner->is_string() && owner->get_ref<const std::string&>() == id;
    });
    if (removed == 0)
        notifyChanged(); // counts as a change even when nothing matched
}

void ClassesStore::removeWeightClass(const QString& uuid)
{
    if (m_weights.removeUuid(uuid.toStdString()) == 0)
        notifyChanged();
}

void ClassesStore::loadSession(Json nested)
{
    Json ages = Json::array();
    Json weights = Json::array();
    if (nested.is_array()) {
        // Taken apart in place: the file's records become the store's.
        for (Json& entry : nested) {
            if (!entry.is_object()) {
                ages.push_back(std::move(entry)); // kept as it is, with no weight classes
                continue;
            }
            Json list;
            if (auto it = entry.find("weightClasses"); it != entry.end()) {
                list = std::move(*it);
                entry.erase(it);
            }
            Json ageClass = std::move(entry);
            const Json* owner = member(ageClass, "uuid");
            // Entries that are no records cannot name their age class in the flat
            // list; they stay with it, so the next save writes them back there.
            Json others = Json::array();
            if (list.is_array()) {
                for (Json& wc : list) {
                    if (!wc.is_object()) {
                        others.push_back(std::move(wc));
                        continue;
                    }
                    if (isSet(member(wc, "virtual")))
                        continue;
                    Json weightClass = std::move(wc);
                    // Always the last member: a stale one in the file would keep its
                    // place here but come back last after a save and a load.
                    weightClass.erase("ageClassUuid");
                    if (owner)
                        weightClass["ageClassUuid"] = *owner;
                    weights.push_back(std::move(weightClass));
                }
            }
            if (!others.empty())
                ageClass["weightClasses"] = std::move(others);
            ages.push_back(std::move(ageClass));
        }
    }
    ChangeHistory::Step step(history());
    m_ages.replace(std::move(ages));
    m_weights.replace(std::move(weights));
}

void ClassesStore::resetToDefaults()
{
    ChangeHistory::Step step(history(), {QStringLiteral("UNDO.step.resetClasses")});
    loadSession(officialClassSet([this] { return createUuid(); }));
}

} // namespace kivora
