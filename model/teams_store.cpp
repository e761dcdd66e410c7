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
    if (auto stored = storedValue())
        m_teams = arrayOrEmpty(std::move(*stored));
}

QString TeamsStore::mirrorText() const
{
    return writeJsonText(m_teams);
}

QStringList TeamsStore::sortedLabels() const
{
    if (m_sortedLabels)
        return *m_sortedLabels;
    QStringList labels;
    labels.reserve(static_cast<qsizetype>(m_teams.size()));
    for (const Json& team : m_teams)
        labels.append(textOf(team, "label"));

    const QCollator collator{QLocale()};
    std::vector<QCollatorSortKey> sortKeys;
    sortKeys.reserve(static_cast<size_t>(labels.size()));
    for (const QString& label : labels)
        sortKeys.push_back(collator.sortKey(label));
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

bool TeamsStore::ensureTeamQuiet(std::string_view label)
{
    auto& list = m_teams.get_ref<Json::array_t&>();
    auto indexLabel = [&](size_t i) {
        if (const Json* l = member(list[i], "label"); l && l->is_string())
            m_labels.insert(l->get_ref<const std::string&>(), static_cast<uint32_t>(i));
    };
    if (!m_labelsValid) {
        m_labels.clear();
        m_labels.reserve(list.size());
        for (size_t i = 0; i < list.size(); ++i)
            indexLabel(i);
        m_labelsValid = true;
    }
    if (m_labels.find(label))
        return false;
    Json::object_t team;
    team.reserve(4);
    team.emplace_back("uuid", createUuidUtf8());
    team.emplace_back("label", std::string(label));
    team.emplace_back("country", "");
    team.emplace_back("state", "");
    list.emplace_back(std::move(team));
    indexLabel(list.size() - 1);
    m_sortedLabels.reset();
    return true;
}

void TeamsStore::ensureTeam(const QString& label)
{
    if (isBlankText(label))
        return;
    if (ensureTeamQuiet(utf8String(label)))
        notifyChanged();
}

QString TeamsStore::addTeam(const Json& team)
{
    const std::optional<QString> label = stringOf(team, "label");
    if (!label || isBlankText(*label))
        return {};
    Json copy = team;
    const QString uuid = createUuid();
    copy["uuid"] = uuid.toStdString();
    m_teams.push_back(std::move(copy));
    touched();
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
    removeByUuid(m_teams, uuid.toStdString());
    touched();
}

void TeamsStore::loadSession(const Json& value)
{
    m_teams = arrayOrEmpty(value);
    touched();
}

bool TeamsStore::updateField(const QString& uuid, std::string_view field, Json value)
{
    return updateFieldAt(indexOfUuid(m_teams, uuid.toStdString()), field, std::move(value));
}

bool TeamsStore::updateFieldAt(qsizetype index, std::string_view field, Json value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_teams.size())
        return false;
    if (!setField(m_teams[static_cast<size_t>(index)], field, std::move(value)))
        return false;
    m_sortedLabels.reset();
    m_labelsValid = false;
    emit recordUpdated(index);
    notifyChanged();
    return true;
}

void TeamsStore::touched()
{
    m_sortedLabels.reset();
    m_labelsValid = false;
    notifyChanged();
}

} // namespace kivora
