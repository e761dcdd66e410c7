/*
 * Checks how a tournament is turned into a timetable: how many fights each pool needs, how long
 * they take, and which mat runs which pools in what order. Most tests build a PoolWorld, analyse
 * it and pass the result to planDay, then compare the plan as readable lines of clock times. The
 * balancing is also tested directly through spreadOverMats, which takes bare durations and groups
 * and returns item indices per mat. Random tournaments check its general guarantees there, and two
 * fixed inputs check its choices.
 */
#include "pools/day_plan.h"
#include "pool_world.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

using namespace kivora;
using namespace kivora::test;

namespace {

// "p2 09:00-09:09, p1 09:09-09:21 | 09:21": a mat's pools in running order and its end.
std::vector<std::string> matLines(const DayPlan& plan, const PoolAnalysisResult& analysis)
{
    std::vector<std::string> lines;
    for (const MatPlan& mat : plan.mats) {
        std::string line;
        for (std::size_t i : mat.pools) {
            // Two index steps are involved: a mat lists positions in plan.pools, and each planned
            // pool holds a position in the associations of the analysis. The plan therefore only
            // makes sense together with the analysis it was made from.
            const PlannedPool& p = plan.pools[i];
            if (!line.empty())
                line += ", ";
            line += std::string(analysis.associations()[p.association].uuid) + ' ' + clockText(p.start).toStdString()
                + '-' + clockText(p.end).toStdString();
        }
        // Pauses are listed after all pools, not at the point where they happen. In the pause
        // case, p3 at 09:28 is printed before the pause from 09:18 to 09:28.
        for (const PlannedPause& pause : mat.pauses)
            line += " [pause " + clockText(pause.start).toStdString() + '-' + clockText(pause.end).toStdString() + ']';
        // A mat without pools has an empty line so far and gives " | 09:00", with the leading
        // space that the expected strings contain.
        lines.push_back(line + " | " + clockText(mat.end).toStdString());
    }
    return lines;
}

std::vector<Ath> boys(int age, std::initializer_list<double> weights)
{
    std::vector<Ath> out;
    for (double w : weights)
        out.push_back({w, age});
    return out;
}

// The strings in mats use the format of matLines, one per mat, including empty mats. The end is
// that of the whole day, which is the end of the mat that finishes last.
struct Tournament {
    const char* name;
    std::vector<std::vector<Ath>> pools;  // p1, p2, … in list order
    DayPlanSettings settings;
    int totalFights;
    std::vector<std::string> mats;
    const char* end;
};

// Starts from the default settings and applies the change last, so a row states only what differs
// from the defaults.
DayPlanSettings on(int mats, auto&& change)
{
    DayPlanSettings s;
    s.mats = mats;
    change(s);
    return s;
}
DayPlanSettings on(int mats)
{
    return on(mats, [](DayPlanSettings&) {});
}

} // namespace

TEST(DayPlan, FightsAndTimesOfSmallTournaments)
{
    // Official class set: U12 and U14 fight 120 s, U16 180 s; 60 s changeover by
    // default, so a fight takes 3 min (U12, U14) or 4 min (U16). The youngest class
    // runs first on every mat; the pools list order does not matter.
    const std::vector<Tournament> cases = {
        {"one pool of four: six fights", {boys(11, {30, 31, 32, 33})}, on(1), 6, {"p1 09:00-09:18 | 09:18"}, "09:18"},
        {"a pair fights best of three", {boys(11, {30, 31})}, on(1), 3, {"p1 09:00-09:09 | 09:09"}, "09:09"},
        {"a pair fights once when asked",
         {boys(11, {30, 31})},
         on(1, [](auto& s) { s.pairsBestOfThree = false; }),
         1,
         {"p1 09:00-09:03 | 09:03"},
         "09:03"},
        {"youngest first, start and changeover as set",
         {boys(15, {50, 51, 52}), boys(11, {30, 31, 32})},
         on(1, [](auto& s) { s.startMinute = 8 * 60 + 30; s.changeoverSeconds = 0; }),
         6,
         {"p2 08:30-08:36, p1 08:36-08:45 | 08:45"},
         "08:45"},
        {"three pools on two mats: consecutive pools stay together",
         {boys(11, {30, 31, 32}), boys(11, {35, 36, 37}), boys(11, {40, 41, 42})},
         on(2),
         9,
         {"p1 09:00-09:09, p2 09:09-09:18 | 09:18", "p3 09:00-09:09 | 09:09"},
         "09:18"},
        {"balance before age classes: each mat takes a U12 and a U16 pool",
         {boys(11, {30, 31, 32, 33}), boys(11, {40, 41, 42}), boys(15, {50, 51, 52, 53}), boys(15, {60, 61})},
         on(2),
         18,
         {"p1 09:00-09:18, p4 09:18-09:30 | 09:30", "p2 09:00-09:09, p3 09:09-09:33 | 09:33"},
         "09:33"},
        {"an age class keeps its mat when that costs nothing",
         {boys(13, {40, 41, 42}), boys(11, {30, 31, 32}), boys(13, {45, 46, 47}), boys(11, {35, 36, 37})},
         on(2),
         12,
         {"p2 09:00-09:09, p4 09:09-09:18 | 09:18", "p1 09:00-09:09, p3 09:09-09:18 | 09:18"},
         "09:18"},
        {"a pause once a mat has fought for the time set, between pools",
         {boys(11, {30, 31, 32}), boys(11, {35, 36, 37}), boys(11, {40, 41, 42})},
         on(1, [](auto& s) { s.pauseEveryMinutes = 15; s.pauseMinutes = 10; }),
         9,
         {"p1 09:00-09:09, p2 09:09-09:18, p3 09:28-09:37 [pause 09:18-09:28] | 09:37"},
         "09:37"},
        {"more mats than pools: the rest stay empty",
         {boys(11, {30, 31, 32})},
         on(3),
         3,
         {"p1 09:00-09:09 | 09:09", " | 09:00", " | 09:00"},
         "09:09"},
        {"no pools: nothing to fight", {}, on(2), 0, {" | 09:00", " | 09:00"}, "09:00"},
    };
    // As an example, the balance case has pools of 18 and 9 minutes in U12 and of 24 and 12
    // minutes in U16. One class per mat would give 27 and 36 minutes; pairing 18 with 12 and 9
    // with 24 gives 30 and 33, so the day ends at 09:33 and not at 09:36.
    for (const Tournament& t : cases) {
        PoolWorld world;
        for (const auto& members : t.pools)
            world.pool(members);
        // The world names pools p1, p2 and so on in the order they are added, which is what the
        // expected lines refer to.
        const PoolAnalysisResult analysis = world.analyse(true);
        const DayPlan plan = planDay(analysis, t.settings);
        EXPECT_EQ(plan.totalFights, t.totalFights) << t.name;
        EXPECT_EQ(matLines(plan, analysis), t.mats) << t.name;
        EXPECT_EQ(clockText(plan.end).toStdString(), t.end) << t.name;
    }
}

TEST(DayPlan, FightTimeComesFromTheEffectiveAgeClassOrTheLongestOfTheCatalog)
{
    PoolWorld world;
    world.pool({{30, 11}, {31, 11}, {32, 11}});            // U12: 120 s
    world.pool({{30, kNoYear}, {31, kNoYear}, {32, kNoYear}}); // no age class: the longest, 180 s
    world.pool({{60, 40}, {61, 40}, {62, 40}});            // Masters: 120 s
    // A class whose fight time cannot be read counts as the longest too.
    world.ageClasses[8]["fightTime"] = "2 min";
    const PoolAnalysisResult analysis = world.analyse(true);
    const DayPlan plan = planDay(analysis, on(1, [](auto& s) { s.changeoverSeconds = 30; }));
    std::map<std::string, int> perFight;
    for (const PlannedPool& p : plan.pools)
        perFight[std::string(analysis.associations()[p.association].uuid)] = p.secondsPerFight;
    // The changeover of 30 s is part of the time per fight: 120 + 30 = 150 for p1, and 180 + 30 =
    // 210 for p2 and p3, which both take the longest fight time.
    EXPECT_EQ(perFight, (std::map<std::string, int>{{"p1", 150}, {"p2", 210}, {"p3", 210}}));

    // A catalog without any usable fight time falls back to 180 s.
    for (Json& ac : world.ageClasses)
        ac.erase("fightTime");
    // The catalog has changed since the first analysis, so the plan needs a new one.
    const PoolAnalysisResult bare = world.analyse(true);
    // With no changeover, the time per fight is the bare fight time. The loop may run over a
    // temporary plan because binding to its pools member keeps the whole plan alive; a getter
    // returning a reference would not do that.
    for (const PlannedPool& p : planDay(bare, on(1, [](auto& s) { s.changeoverSeconds = 0; })).pools)
        EXPECT_EQ(p.secondsPerFight, kFallbackFightSeconds);
}

TEST(DayPlan, LonePoolsHaveNoFightsEmptyPoolsAreLeftOutViolationsAreMarked)
{
    PoolWorld world;
    world.pool({{30, 11}});                                  // p1: one athlete
    world.poolOf({"nobody"});                                // p2: no athlete at all
    world.pool({{30, 11}, {31, 11, "female"}, {32, 11}});    // p3: mixed sex, a virtual class: hard in official mode
    world.pool({{41, 11}, {42, 11}});                        // p4
    const PoolAnalysisResult analysis = world.analyse(true);
    const DayPlan plan = planDay(analysis, on(2));
    // Only p1 is listed here. The pool without athletes, p2, appears neither in this list nor
    // among the planned pools.
    ASSERT_EQ(plan.withoutFights.size(), 1u);
    EXPECT_EQ(analysis.associations()[plan.withoutFights[0]].uuid, "p1");
    ASSERT_EQ(plan.pools.size(), 2u);
    // Three fights for the pool of three, and three for the pair because it fights best of three.
    EXPECT_EQ(plan.totalFights, 3 + 3);
    EXPECT_EQ(plan.hardViolations, 1);
    for (const PlannedPool& p : plan.pools)
        EXPECT_EQ(p.hardViolation, analysis.associations()[p.association].uuid == "p3");
}

TEST(DayPlan, RoundRobinFights)
{
    // Everyone meets everyone once, which is n * (n - 1) / 2 fights: 10 for five and 28 for eight.
    // Best of three affects only a pool of two, raising it from 1 to 3; zero or one athlete gives
    // no fight.
    const std::tuple<int, bool, int> cases[] = {{0, true, 0}, {1, true, 0},  {2, true, 3},   {2, false, 1},
                                                {3, true, 3}, {4, true, 6},  {5, false, 10}, {8, true, 28}};
    for (const auto& [n, bestOfThree, fights] : cases)
        EXPECT_EQ(roundRobinFights(n, bestOfThree), fights) << n << ' ' << bestOfThree;
}

// The balancing never leaves a mat idle while another still has two pools to
// fight: for any two mats A and B, at most one pool of B starts at or after the
// moment A has finished its last pool (a mat without pools finishes at once).
// Checked on random tournaments, small (spread exactly) and large.
TEST(DayPlan, NoMatIdlesWhileAnotherStartsTwoMorePools)
{
    // The fixed seed repeats the same tournaments on each run with the same standard library, so a
    // reported round number can be reproduced.
    std::mt19937 rng(38);
    std::uniform_int_distribution<int> fights(1, 28), perFight(2, 5), groups(1, 9);
    for (int round = 0; round < 400; ++round) {
        const int mats = 1 + round % 12;
        // Each fourth round has fewer than ten pools, down to none at all; the others have 5 to
        // 124.
        const std::size_t count = round % 4 == 0 ? std::size_t(round % 10) : std::size_t(5 + rng() % 120);
        const int groupCount = groups(rng);
        // Group numbers rise with the index, as they would in running order. Ten pools in three
        // groups, by i * 3 / 10, give 0 0 0 0 1 1 1 2 2 2.
        std::vector<SpreadItem> items;
        for (std::size_t i = 0; i < count; ++i)
            items.push_back({std::int64_t(fights(rng)) * perFight(rng) * 60,
                             int(i * std::size_t(groupCount) / std::max<std::size_t>(count, 1))});

        const auto spread = spreadOverMats(items, mats);
        // Mats that get nothing must still be present. The check has to stop the test, because the
        // mat index is used throughout what follows.
        ASSERT_EQ(spread.size(), std::size_t(mats));
        std::vector<int> seen(count, 0);
        std::vector<std::vector<std::int64_t>> starts(spread.size());
        std::vector<std::int64_t> ends(spread.size(), 0);
        for (std::size_t k = 0; k < spread.size(); ++k) {
            ASSERT_TRUE(std::is_sorted(spread[k].begin(), spread[k].end())) << "running order, round " << round;
            for (std::size_t i : spread[k]) {
                // Counting each index shows both a pool that was dropped and one that was placed
                // twice.
                ++seen[i];
                // Pools follow each other without a gap, so the end so far is the start of the
                // next pool.
                starts[k].push_back(ends[k]);
                ends[k] += items[i].duration;
            }
        }
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](int n) { return n == 1; })) << "round " << round;
        for (std::size_t a = 0; a < spread.size(); ++a)
            for (std::size_t b = 0; b < spread.size(); ++b) {
                if (a == b)
                    continue;
                // For a mat without pools, ends[a] is 0 and each pool of the other mat counts as
                // late. An empty mat is thus accepted only if no other mat has more than one pool.
                const auto late = std::count_if(starts[b].begin(), starts[b].end(),
                                                [&](std::int64_t s) { return s >= ends[a]; });
                EXPECT_LE(late, 1) << "round " << round << ": mat " << b + 1 << " starts " << late
                                   << " pools after mat " << a + 1 << " has finished";
            }
    }
}

TEST(DayPlan, ALongPoolAmongShortOnesEndsTheDayAsEarlyAsPossible)
{
    // In running order the ten-minute pool sits among one-minute pools: the best
    // consecutive cut (13 | 8 minutes) ends two minutes later than pairing the
    // long pool with one short one (11 | 10).
    const std::vector<SpreadItem> items = {{60, 0}, {60, 0}, {60, 0}, {600, 1}, {60, 1}, {60, 1}, {60, 1},
                                           {60, 1}, {60, 1}, {60, 1}, {60, 1}, {60, 1}};
    const auto spread = spreadOverMats(items, 2);
    std::int64_t longest = 0;
    for (const auto& mat : spread) {
        std::int64_t sum = 0;
        for (std::size_t i : mat)
            sum += items[i].duration;
        longest = std::max(longest, sum);
    }
    // The durations add up to 21 minutes in whole-minute pools, so two mats cannot both finish in
    // under 11 minutes; 660 s is the best possible result.
    EXPECT_EQ(longest, 660) << "the long pool and one short one on a mat, the other short ones beside it";
}

TEST(DayPlan, EqualPoolsOfThreeAgeClassesGiveEachMatOneClass)
{
    std::vector<SpreadItem> items;
    for (int g = 0; g < 3; ++g)
        for (int i = 0; i < 10; ++i)
            items.push_back({1080, g});
    // Thirty pools of 18 minutes split evenly into ten per mat, so keeping the classes together
    // costs no time. The check below also fixes the order: group 0 on the first mat, group 1 on
    // the second, group 2 on the third.
    const auto spread = spreadOverMats(items, 3);
    for (std::size_t k = 0; k < 3; ++k) {
        ASSERT_EQ(spread[k].size(), 10u) << k;
        for (std::size_t i : spread[k])
            EXPECT_EQ(items[i].group, int(k)) << "mat " << k + 1 << " pool " << i;
    }
}

TEST(DayPlan, ClockText)
{
    // Times are rounded to the nearest minute, with 30 s going up. Past midnight the hours start
    // again and the number of days is added: 49 h 5 min is two days and 01:05.
    const std::pair<std::int64_t, const char*> cases[] = {
        {9 * 3600, "09:00"},        {9 * 3600 + 29, "09:00"}, {9 * 3600 + 30, "09:01"},
        {23 * 3600 + 59 * 60, "23:59"}, {24 * 3600, "00:00 (+1)"}, {49 * 3600 + 5 * 60, "01:05 (+2)"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(clockText(seconds), QString::fromUtf8(text)) << seconds;
}
