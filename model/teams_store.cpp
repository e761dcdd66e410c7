/*
 * Keeps an ordered list of JSON team records, restored from session storage at construction and
 * written out as JSON text for the mirror. Two views are derived from the list: a cached sorted
 * copy of the labels, dropped when the list signals a change, and a hash index from label to row,
 * used when a team is to be added only if its label is new. The index catches up lazily, so a
 * plain append does no index work. The connections made in the constructor keep both views in step
 * with the list.
 */
#include "model/teams_store.h"
#include "model/json/json_access.h"
#include "model/record_list.h"
#include "model/storage_keys.h"
#include "model/text_reading.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <QLocale>
#include <algorithm>
#include <numeric>

namespace kivora {

TeamsStore::TeamsStore(TextStorage& session, UnsavedMark& mark, QObject* parent)
    : MirroredCollection(keys::teams(), session, mark, parent)
{
    setObjectName(QString::fromLatin1(id));
    m_list.setObjectName(QString::fromLatin1(id));
    if (auto stored = storedValue())
        m_list.restore(std::move(*stored));
    // Appended teams are indexed at the next lookup; any other change moves or
    // alters labels, so the index is built anew then.
    connect(&m_list, &RecordList::rowsRemoved, this, [this] { m_labelsValid = false; });
    connect(&m_list, &RecordList::rowUpdated, this, [this] { m_labelsValid = false; });
    connect(&m_list, &RecordList::replaced, this, [this] { m_labelsValid = false; });
    connect(&m_list, &RecordList::changed, this, [this] { m_sortedLabels.reset(); });
    watch(m_list);
}

TeamsStore::~TeamsStore()
{
    // After this body m_list is destroyed and a virtual call to mirrorText() no longer reaches
    // this class, so the mirror is released while both still work.
    releaseMirror();
}

std::string TeamsStore::mirrorText() const
{
    return writeJson(m_list.records());
}

QStringList TeamsStore::sortedLabels() const
{
    if (m_sortedLabels)
        return *m_sortedLabels;
    QStringList labels;
    labels.reserve(m_list.size());
    for (const Json& team : m_list.records())
        labels.append(textOf(team, "label"));

    const QCollator collator{QLocale()};
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(static_cast<size_t>(labels.size()));
    for (const QString& label : labels)
        sortKeys.push_back(collator.sortKey(label));
    // Positions are sorted instead of labels, so each label stays paired with its sort key: "b",
    // "a" gives the order 1, 0.
    std::vector<qsizetype> order(static_cast<size_t>(labels.size()));
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return sortKeys[static_cast<size_t>(a)].compare(sortKeys[static_cast<size_t>(b)]) < 0;
    });
    QStringList sorted;
    sorted.reserve(labels.size());
    for (qsizetype i : order)
        sorted.append(labels[i]);
    m_sortedLabels = sorted;
    return sorted;
}

void TeamsStore::indexLabel(size_t row)
{
    // Only string labels are indexed: a team whose label is the number 5 does not stop
    // ensureTeam("5") from adding one. Of equal labels the first row stays in the index.
    if (const Json* l = member(m_list.at(static_cast<qsizetype>(row)), "label"); l && l->is_string())
        m_labels.insert(l->get_ref<const std::string&>(), static_cast<uint32_t>(row));
}

bool TeamsStore::ensureTeamQuiet(std::string_view label)
{
    const size_t rows = static_cast<size_t>(m_list.size());
    if (!m_labelsValid) {
        m_labels.clear();
        m_labels.reserve(rows);
        m_indexedRows = 0;
        m_labelsValid = true;
    }
    // With 3 rows indexed and 5 in the list, only rows 3 and 4 are read here.
    for (; m_indexedRows < rows; ++m_indexedRows)
        indexLabel(m_indexedRows);
    if (m_labels.find(label))
        return false;
    Json::object_t team;
    team.reserve(4);
    team.emplace_back("uuid", createUuidUtf8());
    team.emplace_back("label", std::string(label));
    team.emplace_back("country", "");
    team.emplace_back("state", "");
    m_list.appendQuietly(std::move(team));
    // The new team sits at row m_indexedRows, so indexing it now leaves the next call no rows to
    // catch up on.
    indexLabel(m_indexedRows++);
    return true;
}

void TeamsStore::ensureTeam(const QString& label)
{
    if (isBlankText(label))
        return;
    // Taken before the append, when the size is still the row the new team will get.
    const qsizetype first = m_list.size();
    if (ensureTeamQuiet(utf8String(label)))
        m_list.announceAppended(first);
}

QString TeamsStore::addTeam(const Json& team)
{
    const std::optional<QString> label = stringOf(team, "label");
    if (!label || isBlankText(*label))
        return {};
    Json copy = team;
    const QString uuid = createUuid();
    copy["uuid"] = uuid.toStdString();
    m_list.append(std::move(copy));
    return uuid;
}

QString TeamsStore::addTeam(const QString& label, const QString& country, const QString& state)
{
    Json team = Json::object();
    team["label"] = utf8String(label);
    team["country"] = utf8String(country);
    team["state"] = utf8String(state);
    return addTeam(team);
}

void TeamsStore::remove(const QString& uuid)
{
    if (m_list.removeUuid(utf8String(uuid)) == 0)
        notifyChanged(); // removing counts as a change even when nobody had the uuid
}

void TeamsStore::loadSession(Json value)
{
    m_list.replace(arrayOrEmpty(std::move(value)));
}

} // namespace kivora
