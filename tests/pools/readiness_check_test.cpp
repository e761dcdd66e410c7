// The readiness check: a session with exactly one case of every code, and the
// readings of names and numbers that decide what counts.
#include "host/session_storage.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/readiness_check.h"
#include "pool_world.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// A file that cannot be opened gives an empty text here, not a test failure. KIVORA_TEST_DATA must
// be a string literal, since it is joined with "/" at compile time.
QString fixtureText(const char* name)
{
    QFile f(QStringLiteral(KIVORA_TEST_DATA "/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The uuids of an item's records; a duplicate group as its athletes' uuids joined by "+".
std::vector<std::string> recordsOf(const ReadinessItem& item, const Json& athletes)
{
    std::vector<std::string> out;
    for (const ReadinessRecord& r : item.records) {
        if (r.kind != ReadinessRecordKind::DuplicateGroup) {
            out.push_back(r.uuid);
            continue;
        }
        std::string joined;
        // Members are positions in the athletes list, so the caller must pass the list the report
        // was made from. Each member needs a uuid, as the result of uuidOf is dereferenced
        // unchecked.
        for (int m : r.members)
            joined += (joined.empty() ? "" : "+") + *uuidOf(athletes[static_cast<std::size_t>(m)]);
        out.push_back(joined);
    }
    return out;
}

// The order of the fields matters: copy is built on storage, and analysis on copy. Destruction
// runs in reverse, so the analysis goes first, while the data it was made from still exists.
struct Session {
    SessionStorage storage;
    WorkingCopy copy{storage};
    std::unique_ptr<PoolAnalysis> analysis;

    explicit Session(bool official)
    {
        // A constructor cannot use the fatal ASSERT macros, which return from the function, so a
        // failed load is reported and the test runs on.
        EXPECT_TRUE(loadSession(copy, fixtureText("session_readiness.json")).ok());
        // The factory hands back a raw pointer, which the unique_ptr takes over.
        analysis.reset(makeWorkingCopyAnalysis(copy, official, kYear));
    }
    ReadinessReport check() const { return checkReadiness(analysis->result(), &copy.teams().teams()); }
};

TEST(ReadinessCheck, TheFixtureListsEveryCodeOnceWithItsRecords)
{
    const Session s(true);
    const ReadinessReport report = s.check();

    struct Case {
        ReadinessCode code;
        const char* name;
        ReadinessSeverity severity;
        ReadinessRecordKind kind;
        std::vector<std::string> records;
    };
    using S = ReadinessSeverity;
    using K = ReadinessRecordKind;
    // Items are compared by position, so this list is in report order: one blocker, eight
    // warnings, two notes. A new code has to be entered at the place where the report puts it. The
    // athlete a-jung stands under two codes, because a missing year also leaves no age class.
    const std::vector<Case> cases{
        {ReadinessCode::HardViolations, "hardViolations", S::Blocker, K::Pool, {"p-hard"}},
        {ReadinessCode::UnassignedAthletes, "unassignedAthletes", S::Warning, K::Athlete, {"a-huber"}},
        {ReadinessCode::SingleAthletePools, "singleAthletePools", S::Warning, K::Pool, {"p-single"}},
        {ReadinessCode::SoftViolations, "softViolations", S::Warning, K::Pool, {"p-mixed"}},
        {ReadinessCode::MissingWeight, "missingWeight", S::Warning, K::Athlete, {"a-imhof"}},
        {ReadinessCode::MissingYearOfBirth, "missingYearOfBirth", S::Warning, K::Athlete, {"a-jung"}},
        // Without a year the age is the reference year itself: no class takes it.
        {ReadinessCode::NoAgeClass, "noAgeClass", S::Warning, K::Athlete, {"a-jung"}},
        {ReadinessCode::DuplicateAthletes, "duplicateAthletes", S::Warning, K::DuplicateGroup,
         {"a-mueller-1+a-mueller-2"}},
        {ReadinessCode::InvalidValues, "invalidValues", S::Warning, K::Athlete, {"a-novak"}},
        {ReadinessCode::AthletesWithoutTeam, "athletesWithoutTeam", S::Note, K::Athlete, {"a-ott"}},
        {ReadinessCode::TeamsWithoutAthletes, "teamsWithoutAthletes", S::Note, K::Team, {"t-west"}},
    };
    // Fatal on purpose: the loop indexes report.items by the positions of cases and would run past
    // a shorter list.
    ASSERT_EQ(report.items.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const ReadinessItem& item = report.items[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(item.code, c.code);
        EXPECT_EQ(readinessCodeName(item.code), c.name);
        EXPECT_EQ(item.severity, c.severity);
        EXPECT_EQ(recordsOf(item, s.copy.fighters().fighters()), c.records);
        // recordsOf yields bare texts, so the kind of the records needs its own check.
        for (const ReadinessRecord& r : item.records)
            EXPECT_EQ(r.kind, c.kind);
    }
    // Blockers and warnings, notes not.
    EXPECT_EQ(report.openCount(), 9);
    // Nine of the eleven items are open, one blocker and eight warnings, so the session cannot
    // count as all set.
    EXPECT_FALSE(report.allSet());

    // The pool with the hard violation breaks only warnings without official mode.
    const ReadinessReport unofficial = Session(false).check();
    // item() gives null for a code that was not raised. The Session behind this report was a
    // temporary and is already destroyed, so the athletes below come from s, which loaded the same
    // fixture.
    EXPECT_EQ(unofficial.item(ReadinessCode::HardViolations), nullptr);
    // Fatal, because the next check dereferences the item.
    ASSERT_NE(unofficial.item(ReadinessCode::SoftViolations), nullptr);
    EXPECT_EQ(recordsOf(*unofficial.item(ReadinessCode::SoftViolations), s.copy.fighters().fighters()),
              (std::vector<std::string>{"p-hard", "p-mixed"}));
}

// One U12 athlete in a clean pool of two, with a team, plus the record under test.
struct Small {
    PoolWorld w;
    // Nord is the team that the constructor gives its athletes, so the list starts without an
    // empty team.
    Json teams = Json::array({{{"uuid", "t1"}, {"label", "Nord"}}});

    Small()
    {
        // Two members, since a pool of one has a code of its own. At age 11 both are born in 2014,
        // and 30 and 31 kg both lie between the U12 male limits 28 and 32.
        w.pool({{30, 11, "male"}, {31, 11, "male"}});
        // PoolWorld leaves the team empty, which would show up as athletesWithoutTeam in the
        // reports under test.
        for (Json& a : w.athletes) {
            a["team"] = "Nord";
            a["lastName"] = "Name-" + a["uuid"].get<std::string>();
        }
    }
    // Adds the record into a pool of its own with a clean partner, so it raises
    // nothing beyond its own fields.
    ReadinessReport with(Json record)
    {
        // Only the athletes list grows; the pools stay as the constructor left them. The record
        // remains in w, so a second call would report on both.
        w.athletes.push_back(std::move(record));
        return checkReadiness(analysePools(w.inputs(true)), &teams);
    }
};

// Keeps the order of the items, so comparing the result also checks the order of the codes.
std::vector<std::string> codesOf(const ReadinessReport& r)
{
    std::vector<std::string> out;
    for (const ReadinessItem& i : r.items)
        out.emplace_back(readinessCodeName(i.code));
    return out;
}

TEST(ReadinessCheck, NumbersAndSexAreReadAsTheRulesReadThem)
{
    // The athlete sits in no pool: every case has unassignedAthletes besides.
    struct Case {
        const char* what;
        Json weight;  // null: left out
        Json year;
        Json sex;
        std::vector<std::string> codes;
    };
    // A default-made Json is null, the mark for a field that is to be left out.
    const Json none;
    // Zero and blank text count as a missing weight, while other text is invalid even if it holds
    // digits. A year as text is present but unusable, so it gives noAgeClass and invalidValues but
    // not missingYearOfBirth. The year 1900 makes an age of 125, above the Masters limit of 100.
    const std::vector<Case> cases{
        {"all fine", 30, 2014, "male", {}},
        {"weight left out", none, 2014, "male", {"missingWeight"}},
        {"weight 0", 0, 2014, "male", {"missingWeight"}},
        {"weight blank text", "  ", 2014, "male", {"missingWeight"}},
        {"weight with a decimal comma as text", "58,3", 2014, "male", {"invalidValues"}},
        {"weight as a text of digits", "30", 2014, "male", {"invalidValues"}},
        {"negative weight", -3, 2014, "male", {"invalidValues"}},
        {"weight of another type", true, 2014, "male", {"invalidValues"}},
        {"year left out", 30, none, "male", {"missingYearOfBirth", "noAgeClass"}},
        {"year as text", 30, "2014", "male", {"noAgeClass", "invalidValues"}},
        {"too old for every class", 30, 1900, "male", {"noAgeClass"}},
        {"sex in capitals", 30, 2014, "Male", {"invalidValues"}},
        {"no sex", 30, 2014, none, {"invalidValues"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Small for each case, so that records of earlier cases do not add to the report.
        Small s;
        Json a = {{"uuid", "x"}, {"lastName", "Zorn"}, {"team", "Nord"}};
        // The key is skipped rather than set to null, so these cases test an absent field.
        if (!c.weight.is_null())
            a["weight"] = c.weight;
        if (!c.year.is_null())
            a["yearOfBirth"] = c.year;
        if (!c.sex.is_null())
            a["sex"] = c.sex;
        // This code comes ahead of the others in the report, so it also leads the expected list.
        std::vector<std::string> expected{"unassignedAthletes"};
        expected.insert(expected.end(), c.codes.begin(), c.codes.end());
        EXPECT_EQ(codesOf(s.with(a)), expected);
    }
}

TEST(ReadinessCheck, DuplicatesIgnoreCaseAndSurroundingBlanksButNotTheYear)
{
    struct Case {
        const char* what;
        Json first, second;  // {lastName, firstName, yearOfBirth}
        bool duplicate;
    };
    const auto rec = [](const char* last, const char* first, Json year) {
        return Json{{"lastName", last}, {"firstName", first}, {"yearOfBirth", year}};
    };
    // Two records match when last name, first name and year agree, each name in its own place,
    // after trimming and with case ignored. Trimming covers tabs and wide Unicode blanks too. The
    // year "2014" as text equals the number here, although the same text is an invalid value
    // elsewhere. Names that are blank on both sides never match, or all nameless records would
    // form one group.
    const std::vector<Case> cases{
        {"same", rec("Weber", "Tom", 2014), rec("Weber", "Tom", 2014), true},
        {"case and blanks", rec("  weber", "TOM ", 2014), rec("WEBER\t", " tom", 2014), true},
        {"umlaut in other case", rec("Müller", "Lena", 2014), rec("MÜLLER", "lena", 2014), true},
        {"no-break space beside plain letters", rec("\u00a0WEBER", "Tom\u3000", 2014), rec("weber", "tom", 2014), true},
        {"year as text and number", rec("Weber", "Tom", "2014"), rec("Weber", "Tom", 2014), true},
        {"other year", rec("Weber", "Tom", 2014), rec("Weber", "Tom", 2013), false},
        {"other first name", rec("Weber", "Tom", 2014), rec("Weber", "Tim", 2014), false},
        {"names swapped", rec("Weber", "Tom", 2014), rec("Tom", "Weber", 2014), false},
        {"both nameless", rec("", " ", 2014), rec(" ", "", 2014), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Json athletes = Json::array();
        // Each case gets three athletes, d0 to d2. The third is a copy of the first until its last
        // name is changed below, so it shares first name and year with d0 and must still stay out
        // of the group.
        for (const Json* r : {&c.first, &c.second, &c.first}) {
            Json a = *r;
            a["uuid"] = "d" + std::to_string(athletes.size());
            athletes.push_back(std::move(a));
        }
        athletes[2]["lastName"] = "Someone-else";  // the third is nobody's duplicate
        // Without classes and pools the report may hold other codes as well, so the test looks up
        // the one item and does not compare the whole list.
        Json none = Json::array();
        const PoolInputs in{&athletes, &none, &none, &none, true, kYear};
        const ReadinessReport r = checkReadiness(analysePools(in), nullptr);
        const ReadinessItem* dup = r.item(ReadinessCode::DuplicateAthletes);
        // The absence of the item is all there is to check, and the remaining cases still have to
        // run.
        if (!c.duplicate) {
            EXPECT_EQ(dup, nullptr);
            continue;
        }
        ASSERT_NE(dup, nullptr);
        // One record stands for the whole group, not one for each athlete in it. The check is
        // fatal because records[0] is read next.
        ASSERT_EQ(dup->count(), 1);
        EXPECT_EQ(dup->records[0].members, (std::vector<int>{0, 1}));
        // The group goes by the uuid of its first member.
        EXPECT_EQ(dup->records[0].uuid, "d0");
    }
}

TEST(ReadinessCheck, PoolsAndTeamsCountAsTheViewsCountThem)
{
    Small s;
    // A later record with the uuid of a pooled athlete counts as pooled (the
    // pools view does not list it as unassigned); a record without uuid never is.
    Json twin = s.w.athletes[0];
    // The list is now a1, a2 and a second a1 at position 2. The copy raises duplicateAthletes but
    // not unassignedAthletes, because pool membership goes by uuid.
    s.w.athletes.push_back(twin);
    // This one lands at position 3 and has no uuid by which a pool could name it.
    s.w.athletes.push_back({{"lastName", "Ohne"}, {"firstName", "Id"}, {"sex", "male"}, {"yearOfBirth", 2014},
                            {"weight", 40}, {"team", "Nord"}});
    // Teams meet athletes by the exact label; a pool of no athletes raises nothing.
    s.teams.push_back({{"uuid", "t2"}, {"label", "nord"}});
    // The pool names one uuid, but no athlete has it. It must therefore count as empty and not as
    // a pool with a single athlete.
    s.w.pools.push_back({{"uuid", "empty"}, {"athleteUuids", Json::array({"gone"})}});
    const ReadinessReport r = checkReadiness(analysePools(s.w.inputs(true)), &s.teams);

    EXPECT_EQ(codesOf(r), (std::vector<std::string>{"unassignedAthletes", "duplicateAthletes",
                                                     "teamsWithoutAthletes"}));
    const ReadinessItem& unassigned = r.items[0];
    ASSERT_EQ(unassigned.count(), 1);
    // With no uuid to go by, the position is what identifies the record; the uuid is reported as
    // empty text.
    EXPECT_EQ(unassigned.records[0].index, 3);
    EXPECT_EQ(unassigned.records[0].uuid, "");
    // Items follow the order of codes checked above, so the third is teamsWithoutAthletes. Only
    // "nord" is in it, since the athletes carry "Nord" and case counts for teams.
    EXPECT_EQ(r.items[2].records[0].uuid, "t2");
}

TEST(ReadinessCheck, AnEmptySessionIsAllSet)
{
    // One empty array serves as athletes, both class lists and pools.
    Json none = Json::array();
    const PoolInputs in{&none, &none, &none, &none, true, kYear};
    // A null team list is accepted and raises nothing about teams.
    const ReadinessReport r = checkReadiness(analysePools(in), nullptr);
    EXPECT_TRUE(r.allSet());
    EXPECT_EQ(r.openCount(), 0);
}

} // namespace
