#include "model/fighters_store.h"
#include "model/change_history.h"
#include "model/record_list.h"
#include "model/storage_keys.h"
#include "model/teams_store.h"
#include "model/text_index.h"
#include "model/text_reading.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace kivora {
namespace {

Json numberOrNull(const std::optional<double>& value)
{
    return value ? Json(*value) : Json(nullptr);
}

std::string_view sexOf(const csv_detail::RowView& row)
{
    return row.female ? "female" : "male";
}

// The uuid of an athlete record, looked for last first: where this program writes it.
const std::string* athleteUuid(const Json& record)
{
    if (record.is_object() && !record.empty()) {
        const auto& last = record.get_ref<const Json::object_t&>().back();
        if (last.first == "uuid")
            return last.second.is_string() ? last.second.get_ptr<const std::string*>() : nullptr;
    }
    return uuidOf(record);
}

// The athletes of the list by uuid, for the import. A slot holds a hash and a
// position; the uuid itself is compared in the record, so the index keeps no
// copy of the texts and stays small enough to stay in the cache while ten
// thousand rows go by.
class UuidSlots {
public:
    static constexpr uint32_t kFree = UINT32_MAX;

    void reserve(size_t keys) { grow(keys); }

    // Asks for the slot of a uuid to be read into the cache while other work goes on.
    void prefetch(uint32_t hash) const
    {
        if (!m_slots.empty())
            __builtin_prefetch(&m_slots[hash & m_mask]);
    }
    // The position of the first athlete with this uuid; when there is none,
    // `next` is noted for it (the record must be at `next` before the next call).
    uint32_t findOrAdd(std::string_view uuid, uint32_t next, const Json::array_t& list)
    {
        return findOrAdd(uuid, textHash(uuid), next, list);
    }
    uint32_t findOrAdd(std::string_view uuid, uint32_t hash, uint32_t next, const Json::array_t& list)
    {
        grow(m_count + 1);
        for (size_t i = hash & m_mask;; i = (i + 1) & m_mask) {
            Slot& s = m_slots[i];
            if (s.position == kFree) {
                s = Slot{hash, next};
                ++m_count;
                return next;
            }
            if (s.hash == hash) {
                const std::string* id = athleteUuid(list[s.position]);
                if (id && *id == uuid)
                    return s.position;
            }
        }
    }

private:
    struct Slot {
        uint32_t hash = 0;
        uint32_t position = kFree;
    };

    // Room for `keys` with at least half the slots free, so probes stay short.
    void grow(size_t keys)
    {
        if (keys * 2 <= m_slots.size())
            return;
        size_t size = 64;
        while (size < keys * 2)
            size *= 2;
        std::vector<Slot> old(size);
        old.swap(m_slots);
        m_mask = size - 1;
        for (const Slot& s : old) {
            if (s.position == kFree)
                continue;
            size_t i = s.hash & m_mask;
            while (m_slots[i].position != kFree)
                i = (i + 1) & m_mask;
            m_slots[i] = s;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

} // namespace

FightersStore::FightersStore(TextStorage& session, UnsavedMark& mark, TeamsStore& teams,
                             QObject* parent)
    : MirroredCollection(keys::fighters(), session, mark, parent)
    , m_teams(teams)
    , m_sessionActive(session.get(keys::sessionActive()) == QStringLiteral("1"))
{
    setObjectName(QString::fromLatin1(id));
    m_list.setObjectName(QString::fromLatin1(id));
    if (auto stored = storedValue())
        m_list.restore(std::move(*stored));
    watch(m_list);
}

FightersStore::~FightersStore()
{
    releaseMirror();
}

std::string FightersStore::mirrorText() const
{
    return writeJson(m_list.records());
}

void FightersStore::setSessionActive()
{
    session().set(keys::sessionActive(), QStringLiteral("1"));
    if (m_sessionActive)
        return;
    m_sessionActive = true;
    emit sessionActiveChanged();
}

namespace {

// The member `key` (appended when missing, so it keeps any position it has).
// `hint` is where records written by this program keep it.
Json& memberSlot(Json& record, std::string_view key, size_t hint)
{
    auto& members = record.get_ref<Json::object_t&>();
    if (hint < members.size()) {
        auto& guess = *(members.begin() + static_cast<std::ptrdiff_t>(hint));
        if (guess.first == key)
            return guess.second;
    }
    auto it = record.find(key);
    if (it != record.end())
        return *it;
    return record[std::string(key)];
}

// Sets a member to a UTF-8 text, reusing its string storage when it has one.
void setUtf8(Json& slot, std::string_view text)
{
    if (slot.is_string())
        slot.get_ref<std::string&>().assign(text);
    else
        slot = std::string(text);
}

} // namespace

CsvImportResult FightersStore::importCSV(const QString& text)
{
    // Read as UTF-8, the form the records keep: one conversion of the whole
    // text instead of one per cell.
    const QByteArray utf8 = text.toUtf8();
    return importCsvUtf8(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

Json::object_t athleteRecordOf(const csv_detail::RowView& row, Json::string_t uuid)
{
    // Member names copied from here: no length to measure for each record.
    static const std::string kLastName = "lastName", kFirstName = "firstName", kSex = "sex",
                             kYearOfBirth = "yearOfBirth", kWeight = "weight", kTeam = "team", kUuid = "uuid";
    Json::object_t athlete;
    athlete.reserve(7);
    athlete.emplace_back(kLastName, Json::string_t(row.lastName));
    athlete.emplace_back(kFirstName, Json::string_t(row.firstName));
    athlete.emplace_back(kSex, Json::string_t(sexOf(row)));
    athlete.emplace_back(kYearOfBirth, numberOrNull(row.yearOfBirth));
    athlete.emplace_back(kWeight, numberOrNull(row.weight));
    athlete.emplace_back(kTeam, Json::string_t(row.team));
    athlete.emplace_back(kUuid, std::move(uuid));
    return athlete;
}

CsvImportResult FightersStore::importCsvUtf8(std::string_view text)
{
    // Rows update athletes in place and append others, and append teams: all
    // announced at the end, the athletes as one replacement, and one step.
    ChangeHistory::Step step(history(), {QStringLiteral("UNDO.step.importAthletes")});
    auto& list = m_list.editQuietly();
    const qsizetype firstNewTeam = m_teams.list().size();

    // Athletes by uuid, so a row finds its athlete without scanning the list;
    // built at the first row that carries a UUID.
    UuidSlots byUuid;
    bool indexed = false;

    CsvImportResult result;
    uint32_t hash = 0; // of the row's uuid, worked out with the row before
    bool hashed = false;
    result.error = csv_detail::parseRows(text, [&](const csv_detail::RowView& row, const csv_detail::RowView* next) {
        const std::string_view uuid = row.uuid;
        if (!hashed)
            hash = textHash(uuid);
        const uint32_t rowHash = hash;
        // The next row's slot is fetched while this row is worked on.
        hashed = next != nullptr;
        if (next) {
            hash = textHash(next->uuid);
            byUuid.prefetch(hash);
        }
        if (!row.team.empty())
            m_teams.ensureTeamQuiet(row.team);
        const std::string_view sex = sexOf(row);

        if (!uuid.empty()) {
            if (!indexed) {
                byUuid.reserve(list.size() + text.size() / 64);
                for (size_t i = 0; i < list.size(); ++i)
                    if (const std::string* id = athleteUuid(list[i]))
                        byUuid.findOrAdd(*id, static_cast<uint32_t>(i), list); // the first of equal uuids wins
                indexed = true;
            }
            // One probe: the athlete the row names, or else the row's new one
            // is indexed at the place it is about to take.
            const auto end = static_cast<uint32_t>(list.size());
            if (const uint32_t at = byUuid.findOrAdd(uuid, rowHash, end, list); at != end) {
                Json& athlete = list[at];
                setUtf8(memberSlot(athlete, "lastName", 0), row.lastName);
                setUtf8(memberSlot(athlete, "firstName", 1), row.firstName);
                setUtf8(memberSlot(athlete, "sex", 2), sex);
                memberSlot(athlete, "yearOfBirth", 3) = numberOrNull(row.yearOfBirth);
                memberSlot(athlete, "weight", 4) = numberOrNull(row.weight);
                setUtf8(memberSlot(athlete, "team", 5), row.team);
                ++result.updated;
                return;
            }
        }

        if (uuid.empty()) {
            std::string made = createUuidUtf8();
            if (indexed)
                byUuid.findOrAdd(made, static_cast<uint32_t>(list.size()), list);
            list.emplace_back(athleteRecordOf(row, std::move(made)));
        } else {
            list.emplace_back(athleteRecordOf(row, Json::string_t(uuid)));
        }
        ++result.created;
    }, result.failed, result.rejected, &result.unreadable);
    if (!result.ok())
        return result; // the header was refused before any row

    setSessionActive();
    m_teams.list().announceAppended(firstNewTeam);
    if (result.created > 0 || result.updated > 0)
        m_list.announceReplaced();
    return result;
}

void FightersStore::remove(const QString& uuid)
{
    if (m_list.removeUuid(utf8String(uuid)) == 0)
        notifyChanged(); // removing counts as a change even when nobody had the uuid
}

void FightersStore::clear()
{
    m_list.replace(Json::array());
    setSessionActive();
}

QString FightersStore::addFighter(const FighterEntry& entry)
{
    ChangeHistory::Step step(history());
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
    m_list.append(std::move(athlete));
    return uuid;
}

void FightersStore::replaceAll(Json athletes)
{
    m_list.replace(std::move(athletes));
}

} // namespace kivora
