#include "model/fighters_store.h"
#include "model/record_list.h"
#include "model/storage_keys.h"
#include "model/teams_store.h"
#include "model/text_reading.h"

#include <string_view>
#include <unordered_map>

namespace kivora {
namespace {

Json numberOrNull(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

} // namespace

FightersStore::FightersStore(TextStorage& session, UnsavedMark& mark, TeamsStore& teams,
                             QObject* parent)
    : MirroredCollection(keys::fighters(), session, mark, parent)
    , m_teams(teams)
    , m_sessionActive(session.get(keys::sessionActive()) == QStringLiteral("1"))
{
    setObjectName(QString::fromLatin1(id));
    if (auto stored = storedValue())
        m_fighters = arrayOrEmpty(std::move(*stored));
}

QString FightersStore::mirrorText() const
{
    return writeJsonText(m_fighters);
}

void FightersStore::setSessionActive()
{
    session().set(keys::sessionActive(), QStringLiteral("1"));
    if (m_sessionActive)
        return;
    m_sessionActive = true;
    emit sessionActiveChanged();
}

CsvImportResult FightersStore::importCSV(const QString& text)
{
    CsvImportResult result;
    std::vector<csv_detail::RowView> rows;
    result.error = csv_detail::parseRows(text, rows, result.failed);
    if (!result.ok()) {
        result.failed.clear();
        return result;
    }

    auto& list = m_fighters.get_ref<Json::array_t&>();
    list.reserve(list.size() + rows.size());

    // Athletes by uuid, so a row finds its athlete without scanning the list. The
    // keys view the records' own uuid strings: a JSON value keeps its string at a
    // fixed address when the array grows, and the merge never rewrites a uuid.
    std::unordered_map<std::string_view, size_t> byUuid;
    bool anyUuid = false;
    for (const auto& row : rows)
        anyUuid = anyUuid || !row.uuid.isEmpty();
    if (anyUuid) {
        byUuid.reserve(list.size() + rows.size());
        for (size_t i = 0; i < list.size(); ++i)
            if (const std::string* id = uuidOf(list[i]))
                byUuid.emplace(*id, i); // the first of equal uuids wins
    }

    bool teamsAdded = false;
    for (const auto& row : rows) {
        std::string team = utf8String(row.team);
        if (!team.empty())
            teamsAdded = m_teams.ensureTeamQuiet(team) || teamsAdded;
        const char* sex = row.female ? "female" : "male";

        std::string uuid = utf8String(row.uuid);
        if (!uuid.empty()) {
            const auto found = byUuid.find(uuid);
            if (found != byUuid.end()) {
                Json& athlete = list[found->second];
                athlete["lastName"] = utf8String(row.lastName);
                athlete["firstName"] = utf8String(row.firstName);
                athlete["sex"] = sex;
                athlete["yearOfBirth"] = numberOrNull(row.yearOfBirth);
                athlete["weight"] = numberOrNull(row.weight);
                athlete["team"] = std::move(team);
                ++result.updated;
                continue;
            }
        }

        const bool fromFile = !uuid.empty();
        Json athlete = Json::object();
        athlete["lastName"] = utf8String(row.lastName);
        athlete["firstName"] = utf8String(row.firstName);
        athlete["sex"] = sex;
        athlete["yearOfBirth"] = numberOrNull(row.yearOfBirth);
        athlete["weight"] = numberOrNull(row.weight);
        athlete["team"] = std::move(team);
        athlete["uuid"] = fromFile ? std::move(uuid) : createUuidUtf8();
        list.push_back(std::move(athlete));
        if (fromFile)
            byUuid.emplace(*uuidOf(list.back()), list.size() - 1);
        ++result.created;
    }

    setSessionActive();
    if (teamsAdded)
        m_teams.touchedByEnsure();
    if (result.created > 0 || result.updated > 0)
        notifyChanged();
    return result;
}

void FightersStore::remove(const QString& uuid)
{
    removeByUuid(m_fighters, uuid.toStdString());
    notifyChanged();
}

void FightersStore::clear()
{
    m_fighters = Json::array();
    notifyChanged();
    setSessionActive();
}

QString FightersStore::addFighter(const FighterEntry& entry)
{
    m_teams.ensureTeam(entry.team);
    const QString uuid = createUuid();
    Json athlete = Json::object();
    athlete["lastName"] = utf8String(entry.lastName);
    athlete["firstName"] = utf8String(entry.firstName);
    athlete["sex"] = utf8String(entry.sex);
    athlete["yearOfBirth"] = numberOrNull(readEnteredNumber(entry.yearOfBirth, false));
    athlete["weight"] = numberOrNull(readEnteredNumber(entry.weight, true));
    athlete["team"] = utf8String(entry.team);
    athlete["uuid"] = uuid.toStdString();
    m_fighters.push_back(std::move(athlete));
    notifyChanged();
    return uuid;
}

void FightersStore::replaceAll(Json athletes)
{
    m_fighters = arrayOrEmpty(std::move(athletes));
    notifyChanged();
}

bool FightersStore::updateField(const QString& uuid, std::string_view field, Json value)
{
    return updateFieldAt(indexOf(uuid), field, std::move(value));
}

bool FightersStore::updateFieldAt(qsizetype index, std::string_view field, Json value)
{
    if (index < 0 || static_cast<size_t>(index) >= m_fighters.size())
        return false;
    if (!setField(m_fighters[static_cast<size_t>(index)], field, std::move(value)))
        return false;
    emit recordUpdated(index);
    notifyChanged();
    return true;
}

qsizetype FightersStore::indexOf(const QString& uuid) const
{
    return indexOfUuid(m_fighters, uuid.toStdString());
}

} // namespace kivora
