/*
 * Builds the readiness report from a finished pool analysis and the teams list, changing neither.
 * Findings are collected in one bucket per code, and the buckets become the report's items at the
 * end, so the items come out in code order whatever order the findings arrived in. The pool pass
 * runs first because it marks the athletes that pools name; the athlete pass relies on those marks
 * and counts the team labels that the team pass then looks up. Names, years and labels are
 * compared through text keys built by the helpers here.
 */
#include "pools/readiness_check.h"

#include "model/json/json_access.h"
#include "model/record_list.h"
#include "model/text_reading.h"
#include "pools/analysis_fields.h"

#include <array>
#include <unordered_map>

namespace kivora {
namespace {

struct CodeInfo {
    std::string_view name;
    ReadinessSeverity severity;
};

// Indexed by the numeric value of ReadinessCode, so the rows must stay in the enum's order. A row
// left out at the end would still compile and read as an empty name with severity Blocker, the
// enum's zero value.
constexpr std::array<CodeInfo, kReadinessCodeCount> kCodes{{
    {"hardViolations", ReadinessSeverity::Blocker},
    {"unassignedAthletes", ReadinessSeverity::Warning},
    {"singleAthletePools", ReadinessSeverity::Warning},
    {"softViolations", ReadinessSeverity::Warning},
    {"missingWeight", ReadinessSeverity::Warning},
    {"missingYearOfBirth", ReadinessSeverity::Warning},
    {"noAgeClass", ReadinessSeverity::Warning},
    {"duplicateAthletes", ReadinessSeverity::Warning},
    {"invalidValues", ReadinessSeverity::Warning},
    {"athletesWithoutTeam", ReadinessSeverity::Note},
    {"teamsWithoutAthletes", ReadinessSeverity::Note},
}};

// What a number member holds, as far as readiness is concerned.
enum class NumberState { Missing, Valid, Invalid };

// Missing: absent, null, blank text or 0 (all of which the rules read as 0).
// Invalid: any other text (the table shows "58,3" as if it were a number, the
// rules read 0), a negative number, or a value of another type.
NumberState numberState(const Json* value)
{
    if (!value || value->is_null())
        return NumberState::Missing;
    // For example 58.3 is Valid, 0 is Missing and -3 is Invalid.
    if (value->is_number()) {
        const double v = value->get<double>();
        return v == 0 ? NumberState::Missing : v < 0 ? NumberState::Invalid : NumberState::Valid;
    }
    // A text is never Valid, even when it looks like a number: "58" is Invalid, "  " is Missing.
    if (const auto* text = value->get_ptr<const std::string*>())
        return isBlankText(qstring(*text)) ? NumberState::Missing : NumberState::Invalid;
    return NumberState::Invalid;
}

// The comparison is exact: "Male", "mixed" and a missing value all fail, and the athlete is then
// listed under InvalidValues.
bool isKnownSex(const Json* value)
{
    const auto* text = value ? value->get_ptr<const std::string*>() : nullptr;
    return text && (*text == "male" || *text == "female");
}

// A member's text form as UTF-8, the key under which athletes and teams meet
// (as the teams view counts them).
std::string textKey(const Json& record, std::string_view field)
{
    const Json* value = member(record, field);
    if (value && value->is_string())
        return value->get_ref<const std::string&>();
    return textOf(value).toStdString();
}

// In UTF-8 every byte of a multi-byte character is 0x80 or higher, so a text that passes has one
// character per byte. The cast matters where char is signed, since such bytes would be negative
// there.
bool isAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// Trimmed and case-folded, so "  müller" and "MÜLLER" meet. Appended to `key`
// as UTF-8; plain ASCII (nearly every name) is folded without converting.
void appendNameKey(std::string& key, const Json& athlete, std::string_view field)
{
    const Json* value = member(athlete, field);
    if (value && value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        if (isAscii(text)) {
            // Trims from both ends by moving indices; a text of nothing but spaces ends with begin
            // equal to end and appends nothing.
            std::size_t begin = 0;
            std::size_t end = text.size();
            while (begin < end && isTrimSpace(static_cast<char16_t>(text[begin])))
                ++begin;
            while (end > begin && isTrimSpace(static_cast<char16_t>(text[end - 1])))
                --end;
            for (std::size_t i = begin; i < end; ++i) {
                const char c = text[i];
                key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            }
            return;
        }
    }
    // The trimmed view refers to the temporary text, so it has to be copied by toString within
    // this same expression.
    key += trimView(textOf(value)).toString().toCaseFolded().toStdString();
}

// The year's text form as textOf gives it; whole numbers without formatting.
void appendYearKey(std::string& key, const Json* year)
{
    // Unsigned is tested first because is_number_integer is also true for unsigned values, and
    // those above the signed range would be misread below.
    if (year && year->is_number_unsigned()) {
        key += std::to_string(year->get<std::uint64_t>());
        return;
    }
    if (year && year->is_number_integer()) {
        key += std::to_string(year->get<std::int64_t>());
        return;
    }
    // Taken as stored, without trimming: the number 2012 and the text "2012" give the same key, "
    // 2012" a different one.
    if (year && year->is_string()) {
        key += year->get_ref<const std::string&>();
        return;
    }
    key += textOf(year).toStdString();
}

// The index must lie within the list. A record without a text uuid keeps the empty default.
ReadinessRecord recordAt(ReadinessRecordKind kind, const Json& list, int index)
{
    ReadinessRecord r;
    r.kind = kind;
    r.index = index;
    if (const std::string* id = uuidOf(list[static_cast<std::size_t>(index)]))
        r.uuid = *id;
    return r;
}

} // namespace

std::string_view readinessCodeName(ReadinessCode code) { return kCodes[static_cast<std::size_t>(code)].name; }

ReadinessSeverity readinessSeverity(ReadinessCode code) { return kCodes[static_cast<std::size_t>(code)].severity; }

std::string_view readinessSeverityName(ReadinessSeverity severity)
{
    switch (severity) {
    case ReadinessSeverity::Blocker:
        return "blocker";
    case ReadinessSeverity::Warning:
        return "warning";
    case ReadinessSeverity::Note:
        return "note";
    }
    return "note";
}

// Counts records, not distinct athletes: one who lacks both weight and year of birth adds 2.
int ReadinessReport::openCount() const
{
    int n = 0;
    for (const ReadinessItem& item : items)
        if (item.severity != ReadinessSeverity::Note)
            n += item.count();
    return n;
}

// Null when the code has no record. The pointer leads into items and is valid only while that
// vector is unchanged.
const ReadinessItem* ReadinessReport::item(ReadinessCode code) const
{
    for (const ReadinessItem& i : items)
        if (i.code == code)
            return &i;
    return nullptr;
}

ReadinessReport checkReadiness(const PoolAnalysisResult& analysis, const Json* teamList)
{
    using Kind = ReadinessRecordKind;
    const Json& athletes = pool_detail::listOr(analysis.inputs().athletes);
    const Json& pools = pool_detail::listOr(analysis.inputs().pools);
    const Json& teams = pool_detail::listOr(teamList);
    const Json::array_t& all = athletes.get_ref<const Json::array_t&>();

    std::array<std::vector<ReadinessRecord>, kReadinessCodeCount> found;
    const auto add = [&found](ReadinessCode code, ReadinessRecord record) {
        found[static_cast<std::size_t>(code)].push_back(std::move(record));
    };

    // Pools, by the analysis.
    std::vector<char> inPool(all.size(), 0);
    const auto& associations = analysis.associations();
    for (std::size_t i = 0; i < associations.size(); ++i) {
        const PoolAssociation& pool = associations[i];
        // The athlete pointers lead into the analysed athletes array itself, so the distance from
        // its start is the athlete's position.
        for (const Json* athlete : pool.athletes)
            inPool[static_cast<std::size_t>(athlete - all.data())] = 1;
        const int index = static_cast<int>(i);
        if (!pool.hardViolations.empty())
            add(ReadinessCode::HardViolations, recordAt(Kind::Pool, pools, index));
        // SingleAthlete has a code of its own, so it is left out here; a pool with that and
        // another soft violation is listed under both codes.
        bool otherSoft = false;
        for (Violation v : pool.softViolations)
            otherSoft = otherSoft || v != Violation::SingleAthlete;
        if (pool.softViolations.contains(Violation::SingleAthlete))
            add(ReadinessCode::SingleAthletePools, recordAt(Kind::Pool, pools, index));
        if (otherSoft)
            add(ReadinessCode::SoftViolations, recordAt(Kind::Pool, pools, index));
    }

    // Athletes, one pass. Duplicates are grouped by trimmed, case-folded names and the year's text form.
    std::unordered_map<std::string, std::vector<int>> byName;
    byName.reserve(all.size());
    // The map has no stable order, so the groups are remembered by first appearance. Pointers to
    // its keys stay valid when it rehashes.
    std::vector<const std::string*> groupOrder;
    std::unordered_map<std::string, int> athletesPerTeam;
    std::string key;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Json& athlete = all[i];
        if (!athlete.is_object())
            continue;
        const int index = static_cast<int>(i);
        const pool_detail::AthleteFields f = pool_detail::athleteFields(athlete);

        // As the pools view: a pool names the first athlete with a uuid, and a
        // later athlete with the same uuid counts as named too.
        bool named = inPool[i];
        if (!named) {
            if (const std::string* id = uuidOf(athlete)) {
                // If athletes 3 and 7 share a uuid that a pool names, only 3 is marked; 7 finds 3
                // here and counts as named.
                const Json* first = analysis.athleteByUuid(*id);
                named = first && inPool[static_cast<std::size_t>(first - all.data())];
            }
        }
        if (!named)
            add(ReadinessCode::UnassignedAthletes, recordAt(Kind::Athlete, athletes, index));

        const NumberState weight = numberState(f.weight);
        const NumberState year = numberState(f.yearOfBirth);
        if (weight == NumberState::Missing)
            add(ReadinessCode::MissingWeight, recordAt(Kind::Athlete, athletes, index));
        if (year == NumberState::Missing)
            add(ReadinessCode::MissingYearOfBirth, recordAt(Kind::Athlete, athletes, index));
        if (!analysis.matchAgeClass(athlete))
            add(ReadinessCode::NoAgeClass, recordAt(Kind::Athlete, athletes, index));
        // One record per athlete, however many of the three values are wrong.
        if (weight == NumberState::Invalid || year == NumberState::Invalid || !isKnownSex(f.sex))
            add(ReadinessCode::InvalidValues, recordAt(Kind::Athlete, athletes, index));

        const Json* team = member(athlete, "team");
        if (team && team->is_string()) {
            const std::string& label = team->get_ref<const std::string&>();
            // Labels are counted exactly as written, so case and surrounding spaces must match the
            // team's label for the team to count as named.
            ++athletesPerTeam[label];
            if (isBlankUtf8(label))
                add(ReadinessCode::AthletesWithoutTeam, recordAt(Kind::Athlete, athletes, index));
        } else {
            const std::string label = textOf(team).toStdString();
            ++athletesPerTeam[label];
            if (isBlankUtf8(label))
                add(ReadinessCode::AthletesWithoutTeam, recordAt(Kind::Athlete, athletes, index));
        }

        key.clear();
        appendNameKey(key, athlete, "lastName");
        const std::size_t lastEnd = key.size();
        // The separator keeps last name "ab" with first name "c" apart from "a" with "bc".
        key += '\x1f';
        appendNameKey(key, athlete, "firstName");
        // Only the separator is in the key, so both names are empty. This skips the rest of the
        // loop body, so checks meant for every athlete belong above it.
        if (lastEnd == 0 && key.size() == 1)
            continue; // nobody to mistake for someone else
        key += '\x1f';
        appendYearKey(key, f.yearOfBirth);
        auto [it, fresh] = byName.try_emplace(key);
        if (fresh)
            groupOrder.push_back(&it->first);
        it->second.push_back(index);
    }
    for (const std::string* groupKey : groupOrder) {
        const std::vector<int>& members = byName.find(*groupKey)->second;
        if (members.size() < 2)
            continue;
        // Positions were added in ascending order, so the front one is the group's first athlete,
        // whose uuid stands for the group.
        ReadinessRecord group = recordAt(Kind::DuplicateGroup, athletes, members.front());
        group.members = members;
        add(ReadinessCode::DuplicateAthletes, std::move(group));
    }

    // Teams that no athlete names, by the label as the teams view counts.
    const Json::array_t& teamRecords = teams.get_ref<const Json::array_t&>();
    for (std::size_t i = 0; i < teamRecords.size(); ++i) {
        if (!teamRecords[i].is_object())
            continue;
        if (!athletesPerTeam.count(textKey(teamRecords[i], "label")))
            add(ReadinessCode::TeamsWithoutAthletes, recordAt(Kind::Team, teams, static_cast<int>(i)));
    }

    ReadinessReport report;
    for (int c = 0; c < kReadinessCodeCount; ++c) {
        if (found[static_cast<std::size_t>(c)].empty())
            continue;
        const auto code = static_cast<ReadinessCode>(c);
        report.items.push_back({code, readinessSeverity(code), std::move(found[static_cast<std::size_t>(c)])});
    }
    return report;
}

} // namespace kivora
