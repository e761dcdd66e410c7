// Pool suggestions: official bands, non-official cuts, unplaced athletes, the
// preview's figures, and properties over random sessions checked with the analysis.
#include "pool_world.h"
#include "suggestion_properties.h"

#include "pools/pool_sort.h"
#include "pools/pool_suggestion.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <random>
#include <set>

using namespace kivora;
using namespace kivora::test;

namespace {

// These are ages in years, passed as an athlete's age and not as a class. The preview test shows 6
// and 11 coming out under the labels U8 and U12. Several tests lean on the class behind 6 having
// no weight classes, so moving that age into another class would silently change which path they
// exercise.
constexpr int kU8 = 6;
constexpr int kU10 = 9;
constexpr int kU12 = 11;
constexpr int kU14 = 12;

// Weight comes first and the age defaults to U12, so boy(30) and boy(31, kU14) fall into different
// lanes although only the second names an age.
Ath boy(double weight, int age = kU12) { return {weight, age, "male"}; }
Ath girl(double weight, int age = kU12) { return {weight, age, "female"}; }

// Identifiers "n1", "n2", ... so tests see exactly which pools are new.
UuidSource counting()
{
    // The counter sits behind a shared pointer so that copies of the returned callable go on with
    // the same count. A counter per copy could hand out "n1" twice.
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("n%1").arg(++*n); };
}

// Athletes without a numeric weight get no entry here, so a lookup with at() throws for them
// instead of yielding a made-up 0.
std::map<std::string, double> weightById(const PoolWorld& w)
{
    std::map<std::string, double> out;
    for (const Json& a : w.athletes)
        if (a.contains("weight") && a["weight"].is_number())
            out[a["uuid"].get<std::string>()] = a["weight"].get<double>();
    return out;
}

// Every pool as the weights of its members, in member order.
std::vector<std::vector<double>> poolWeights(const PoolWorld& w, const Json& pools)
{
    // Member order is kept on purpose: an athlete who joins an existing pool shows up behind its
    // old members, as in {33, 35, 34}, while new pools are expected in ascending order. The at()
    // below throws if a pool names somebody without a weight, so this helper suits only worlds
    // where every pooled athlete has one.
    const auto weights = weightById(w);
    std::vector<std::vector<double>> out;
    for (const Json& p : pools) {
        std::vector<double> list;
        for (const Json& id : p["athleteUuids"])
            list.push_back(weights.at(id.get<std::string>()));
        out.push_back(list);
    }
    return out;
}

// One row of a table test. Everything is given as weights, so a row reads without identifiers; the
// price is that sex and age class of an expected pool are not visible in it and follow only from
// the order of the pools.
struct SuggestCase {
    const char* name;
    bool official;
    std::vector<std::vector<Ath>> existing;
    std::vector<Ath> unassigned;
    // Every pool after applying (existing ones first), as member weights.
    std::vector<std::vector<double>> pools;
    // This member and the next have defaults so that rows can stop after the pools. A row that
    // leaves out the last one still asserts something: that nobody remains unplaced.
    PoolSizeRange sizes = {};
    // Athletes left unassigned, as weight and reason.
    std::vector<std::pair<double, std::string>> unplaced = {};
};

// Builds a fresh world for each row, existing pools first and unassigned athletes after them, runs
// the suggestion once and compares pools, first new index, unplaced athletes and identifiers. Rows
// therefore cannot influence one another.
void runCases(const std::vector<SuggestCase>& cases)
{
    for (const SuggestCase& c : cases) {
        SCOPED_TRACE(c.name);
        PoolWorld w;
        for (const auto& members : c.existing)
            w.pool(members);
        for (const Ath& a : c.unassigned)
            w.athlete(a);
        // A copy taken before the call, so the identifiers compared at the end are those the pools
        // had going in.
        const Json before = w.pools;
        const PoolSuggestion s = suggestPools(w.inputs(c.official), c.sizes, counting());
        EXPECT_EQ(poolWeights(w, s.pools), c.pools);
        // Index arithmetic in callers depends on this: entries below firstNewPool are the old
        // pools in their old places, and everything from there on is new.
        EXPECT_EQ(s.firstNewPool, c.existing.size());
        const auto weights = weightById(w);
        std::vector<std::pair<double, std::string>> unplaced;
        // Compared as a list and not as a set, so a row also fixes the order in which unplaced
        // athletes are reported.
        for (const UnplacedAthlete& u : s.unplaced)
            unplaced.emplace_back(weights.at(u.uuid), unplacedReasonCode(u.reason));
        EXPECT_EQ(unplaced, c.unplaced);
        // New pools: fresh identifiers in list order, no stored age class.
        for (std::size_t i = s.firstNewPool; i < s.pools.size(); ++i) {
            // With two existing pools the first new one is at index 2 and must be "n1", the next
            // "n2". Identifiers that were drawn before the pools were put in their final order
            // would fail here.
            EXPECT_EQ(s.pools[i]["uuid"], "n" + std::to_string(i - s.firstNewPool + 1));
            EXPECT_EQ(s.pools[i]["ageClassUuid"], nullptr);
        }
        for (std::size_t i = 0; i < before.size(); ++i)
            EXPECT_EQ(s.pools[i]["uuid"], before[i]["uuid"]);
    }
}

TEST(PoolSuggestion, OfficialModeFormsOnePoolPerBandOfALane)
{
    // Bands for U12 boys end at 28 and 32 among others, so 26 and 27 share one, 30 and 31.5 the
    // next, and 33 lies in a third. In this mode the band decides alone: 53, 60 and 70 stay
    // together although they span 17 kg, and eight athletes in one band stay one pool. Only the U8
    // row falls back to cutting by weight, where the gap from 22 to 30 separates the pools.
    runCases({
        {"one pool per populated band, sorted by weight",
         true, {}, {boy(31.5), boy(26), boy(33), boy(27), boy(30)},
         {{26, 27}, {30, 31.5}, {33}}},
        {"a band includes its upper limit",
         true, {}, {boy(32), boy(32.01), boy(28), boy(28.01)},
         {{28}, {28.01, 32}, {32.01}}},
        {"sexes and age classes never share a pool; sorted by age class, then sex",
         true, {}, {girl(34, kU14), boy(30), girl(31), boy(33, kU14), girl(24, kU10)},
         {{24}, {30}, {31}, {33}, {34}}},
        {"the open class takes all its athletes, whatever their spread",
         true, {}, {boy(70), boy(53), boy(60)},
         {{53, 60, 70}}},
        {"the size range does not split a band",
         true, {}, {boy(29), boy(29.5), boy(30), boy(30.5), boy(31), boy(31.5), boy(32), boy(28.5)},
         {{28.5, 29, 29.5, 30, 30.5, 31, 31.5, 32}}},
        {"a lane without weight classes is cut by weight",
         true, {}, {boy(31, kU8), boy(20, kU8), boy(22, kU8), boy(30, kU8), boy(21, kU8)},
         {{20, 21, 22}, {30, 31}}},
    });
}

// Non-official lanes, and official lanes without weight classes, are cut with no
// new pool spanning more than 5 kg: that ranks above the pool size.
TEST(PoolSuggestion, NoNewPoolSpansMoreThanFiveKilograms)
{
    // Expected cuts for one lane with nobody pooled yet. Weights are often listed unsorted, since
    // the result must not depend on the order of the list. In the chain 30, 33, 36, 39 a pool from
    // 30 to 36 would span 6 kg, so the cut falls after 33.
    const struct {
        const char* name;
        std::vector<double> weights;
        std::vector<std::vector<double>> pools;
        // Rows without a range use the default one. With {4, 5}, the weights 20 to 22 and 28 to 30
        // still form pools of three, because a fourth member would stretch a pool to at least 8
        // kg. With {2, 3}, three athletes of 30 kg fill a pool, so both neighbours must go
        // elsewhere.
        PoolSizeRange sizes = {};
    } cases[] = {
        {"far apart: two pools of one, not a pair", {63, 23}, {{23}, {63}}},
        {"just over 5 kg apart", {30, 35.1}, {{30}, {35.1}}},
        {"exactly 5 kg is no spread", {35, 30}, {{30, 35}}},
        {"a chain of 3 kg steps: runs of at most 5 kg", {39, 30, 36, 33}, {{30, 33}, {36, 39}}},
        {"nobody within 5 kg: a pool of his own", {31, 33, 34, 40, 47}, {{31, 33, 34}, {40}, {47}}},
        {"equal weights stay together", {30, 30, 30, 30, 30, 30}, {{30, 30, 30, 30, 30, 30}}},
        {"equal weights stay together, the spread still holds", {24.5, 30, 30, 30, 30, 30, 30},
         {{24.5}, {30, 30, 30, 30, 30, 30}}},
        {"sizes in the range where the 5 kg allow it, as near its middle as possible",
         {30, 30.5, 31, 31.5, 32, 32.5, 33}, {{30, 30.5, 31}, {31.5, 32, 32.5, 33}}},
        {"the range yields to the spread", {20, 21, 22, 28, 29, 30}, {{20, 21, 22}, {28, 29, 30}}, {4, 5}},
        {"a run of equal weights forces the cut around it", {29, 29.5, 30, 30, 30, 31, 31.5},
         {{29, 29.5}, {30, 30, 30}, {31, 31.5}}, {2, 3}},
        {"a lane smaller than the minimum still gets its pool", {30, 31}, {{30, 31}}, {3, 5}},
        {"the range's other end: 6 to 8", {30, 30.5, 31, 31.5, 32, 32.5, 33, 33.5},
         {{30, 30.5, 31, 31.5, 32, 32.5, 33, 33.5}}, {6, 8}},
    };
    // The same expectations run twice, because an official lane without weight classes has to be
    // cut exactly like a non-official one.
    for (const bool official : {false, true}) {
        std::vector<SuggestCase> table;
        for (const auto& c : cases) {
            // The existing pools stay empty and the unplaced list takes its default, so every row
            // also asserts that each athlete found a pool.
            SuggestCase t{c.name, official, {}, {}, c.pools, c.sizes};
            // Official mode: U8 defines no weight classes.
            for (double weight : c.weights)
                t.unassigned.push_back(boy(weight, official ? kU8 : kU12));
            table.push_back(std::move(t));
        }
        SCOPED_TRACE(official ? "official, a lane without weight classes" : "non-official");
        runCases(table);
    }
}

TEST(PoolSuggestion, OfficialModeJoinsTheExistingPoolOfABand)
{
    // For the open class with a pool of 57 and 58, the window 57 to 61.5 gains two athletes and 53
    // to 58 only one, so 60 and 61.5 join and 53 stays out. In the U14 row 62.5 to 66 spans 3.5
    // kg, while taking 69 as well would make it 6.5. Newcomers are appended in weight order
    // whatever their order in the list: 31 and 30.5 arrive as 30.5, 31.
    runCases({
        {"joins the pool fitted to the band, other bands get new pools",
         true, {{boy(29), boy(30)}}, {boy(31), boy(27), boy(30.5)},
         {{29, 30, 30.5, 31}, {27}}},
        {"no size limit when joining",
         true, {{boy(29), boy(29.5), boy(30), boy(30.5), boy(31)}}, {boy(32)},
         {{29, 29.5, 30, 30.5, 31, 32}}},
        {"a pool of another lane takes nobody",
         true, {{boy(30, kU14)}, {girl(30)}}, {boy(30)},
         {{30}, {30}, {30}}},
        {"the pool of the band takes those within 5 kg; a second pool would turn it virtual",
         true, {{boy(63, kU14), boy(64, kU14)}}, {boy(69, kU14), boy(66, kU14), boy(62.5, kU14)},
         {{63, 64, 62.5, 66}}, {}, {{69, "classTaken"}}},
        {"the open class: the largest window of 5 kg around the pool",
         true, {{boy(57), boy(58)}}, {boy(70), boy(60), boy(61.5), boy(53)},
         {{57, 58, 60, 61.5}}, {}, {{53, "classTaken"}, {70, "classTaken"}}},
        {"a weight within its range joins even a full-sized pool",
         true, {{boy(29), boy(29.5), boy(30), boy(31), boy(31.5)}}, {boy(30.5)},
         {{29, 29.5, 30, 31, 31.5, 30.5}}},
    });
}

// An existing pool with a hard violation never gains an athlete: one outside its
// range gets a new pool, one within it (his own pool would overlap) stays unplaced.
TEST(PoolSuggestion, ABrokenPoolNeverGainsAnAthlete)
{
    // The deciding question in these rows is whether the weight lies within the pool's range.
    // Beside a pool of 31 and 34, the athlete of 33 is inside and held back, while 30 is outside
    // and gets a new pool. Beside single pools at 29.5 and 30.5, the weights 28.5, 30 and 31.5
    // need three pools, since a pool of any two of them would reach across an existing one.
    runCases({
        {"two pools in one band are virtual: a new pool beside them",
         true, {{boy(29)}, {boy(30)}}, {boy(31)},
         {{29}, {30}, {31}}},
        {"a pool spanning two bands is virtual",
         true, {{boy(31), boy(34)}}, {boy(30), boy(33)},
         {{31, 34}, {30}}, {}, {{33, "unsafePool"}}},
        {"a pool mixing age classes holds its class, official: a second pool would turn it virtual",
         true, {{boy(29), boy(31, kU14)}}, {boy(30, kU14), boy(31.5, kU14)},
         {{29, 31}}, {}, {{30, "unsafePool"}, {31.5, "classTaken"}}},
        {"a spread over 5 kg, non-official: soft, but nobody joins it",
         false, {{boy(30), boy(36)}}, {boy(33), boy(37)},
         {{30, 36}, {37}}, {}, {{33, "unsafePool"}}},
        {"overlapping pools, non-official",
         false, {{boy(30), boy(32)}, {boy(32), boy(34)}}, {boy(31), boy(33), boy(35)},
         {{30, 32}, {32, 34}, {35}}, {}, {{31, "unsafePool"}, {33, "unsafePool"}}},
        {"a new pool is split around the virtual pools in its band, so it overlaps nothing",
         true, {{boy(29.5)}, {boy(30.5)}}, {boy(28.5), boy(30), boy(31.5)},
         {{29.5}, {30.5}, {28.5}, {30}, {31.5}}},
        {"a virtual class no grouping could avoid does not count",
         true, {{boy(20, kU8), boy(22, kU8)}}, {boy(21, kU8), boy(24, kU8)},
         {{20, 22, 21}, {24}}},
    });
}

// A file may give two age classes one uuid, or none: their athletes count for
// the class the lane names (none for a class without uuid, as for athletes of no
// class), so they share one lane and a pool of both mixes nothing (the
// suggestion once built such pools while the analysis called them mixed).
TEST(PoolSuggestion, AgeClassesSharingAUuidAreOneLane)
{
    // Three versions of the same catalog: as it comes, with U14 carrying the uuid of U12, and with
    // both classes lacking one. They differ only in the uuids; the athletes and their ages are the
    // same each time.
    enum Catalog { Distinct, SharedUuid, NoUuids };
    for (const Catalog catalog : {Distinct, SharedUuid, NoUuids}) {
        SCOPED_TRACE(catalog);
        PoolWorld w;
        // The catalog is altered before anything is analysed, and by reference, so the analysis
        // and the suggestion below read the same changed classes.
        for (Json& ac : w.ageClasses) {
            if (catalog == SharedUuid && ac["label"] == "U14")
                ac["uuid"] = "ac-U12";
            if (catalog == NoUuids && (ac["label"] == "U12" || ac["label"] == "U14"))
                ac.erase("uuid");
        }
        w.pool({boy(30), boy(31, kU14)});
        // The pool holds an 11 and a 12 year old. That is a mix only while the two classes can be
        // told apart by uuid.
        EXPECT_EQ(w.analyse(true).associations()[0].hasMixedAgeClass, catalog == Distinct);
        // An athlete older than every class shares the uuid-less classes' lane.
        PoolWorld older = w;
        // Works on a copy so that this second pool does not take part in the suggestion below. An
        // age of 150 fits no class, which counts as "no uuid"; the 29.5 kg athlete is U12, so the
        // pool is mixed unless U12 has no uuid either.
        older.pool({boy(29, 150), boy(29.5)});
        EXPECT_EQ(older.analyse(true).associations()[1].hasMixedAgeClass, catalog != NoUuids);
        // With distinct uuids the existing pool really is mixed and the two newcomers belong to
        // different lanes, so the expectations below would not apply.
        if (catalog == Distinct)
            continue;
        // One newcomer from each of the two classes, both heavier than the pool's 30 to 31. If the
        // classes were still treated as two lanes for one step and as one for another, the
        // property check would report it.
        w.athlete(boy(31.5));
        w.athlete(boy(32, kU14));
        for (const bool official : {true, false}) {
            SCOPED_TRACE(official ? "official" : "non-official");
            const PoolSuggestion s = suggestPools(w.inputs(official), {}, counting());
            // The checker returns one text per broken promise. Reporting each as its own failure
            // shows them together instead of stopping at the first.
            for (const std::string& fault : suggestionFaults(w.inputs(official), {}, s))
                ADD_FAILURE() << fault;
            EXPECT_TRUE(s.unplaced.empty());
            // Holds in both modes, whether the newcomers join the existing pool or form a new one.
            EXPECT_EQ(s.placed, 2);
        }
    }
}

// Two pools of a file may share a uuid: the pool that holds an athlete back is
// named by its position, so it is the one whose range holds him.
TEST(PoolSuggestion, APoolHoldingAnAthleteBackIsNamedByItsPosition)
{
    PoolWorld w;
    w.pool({boy(29), boy(30)});
    // Spans 6 kg, so nobody may join it, and 34 lies within it. The first pool ends at 30 and has
    // nothing to do with this athlete.
    w.pool({boy(31), boy(37)});
    // From here a lookup by uuid would find the first pool, at index 0. Only the position tells
    // the two apart, which is why the test expects index 1.
    w.pools[1]["uuid"] = w.pools[0]["uuid"];
    w.athlete(boy(34));
    const PoolSuggestion s = suggestPools(w.inputs(false), {}, counting());
    for (const std::string& fault : suggestionFaults(w.inputs(false), {}, s))
        ADD_FAILURE() << fault;
    ASSERT_EQ(s.unplaced.size(), 1u);
    EXPECT_EQ(s.unplaced[0].reason, UnplacedReason::UnsafePool);
    EXPECT_EQ(s.unplaced[0].poolIndex, 1u);
}

// A catalog with a second open class gives bands that overlap (it starts at 0):
// a pool fitted to it holds every weight, so no new pool may join its lane's
// bands there (they once turned it virtual).
TEST(PoolSuggestion, OverlappingBandsKeepTheirPoolsClass)
{
    PoolWorld w;
    // A null maximum makes these classes open. With them in the catalog, a pool from 29 to 35 fits
    // one class although it crosses the limit at 32.
    for (int i = 0; i < 2; ++i)
        w.weightClasses.push_back({{"uuid", "extra-open-" + std::to_string(i)}, {"label", "+"}, {"sex", "male"},
                                   {"max", nullptr}, {"ageClassUuid", "ac-U12"}});
    w.pool({boy(29), boy(35)});
    w.athlete(boy(26));
    w.athlete(boy(47));
    // Guards the premise: if the pool were virtual, the athletes would be turned away or given
    // pools for another reason, and the expectations below would test the wrong rule.
    ASSERT_FALSE(w.analyse(true).associations()[0].hardViolations.contains(Violation::VirtualClass));
    const PoolSuggestion s = suggestPools(w.inputs(true), {}, counting());
    for (const std::string& fault : suggestionFaults(w.inputs(true), {}, s))
        ADD_FAILURE() << fault;
    // Neither athlete can join, since 26 would stretch the pool to 9 kg and 47 to 18 kg, and a new
    // pool for either would compete with the existing one for its class. Both are therefore held
    // back and name pool 0.
    EXPECT_EQ(s.pools.size(), 1u);
    ASSERT_EQ(s.unplaced.size(), 2u);
    for (const UnplacedAthlete& u : s.unplaced) {
        EXPECT_EQ(u.reason, UnplacedReason::ClassTaken);
        EXPECT_EQ(u.poolIndex, 0u);
    }
}

TEST(PoolSuggestion, NonOfficialModeCutsLanesSeparately)
{
    // The weights of the lanes overlap, so a cut that ignored sex or age class would give
    // different pools. Expected are U12 boys, U12 girls, then U14 boys; the two lists of 30 and 31
    // belong to different age classes.
    runCases({
        {"lanes are cut separately",
         false, {}, {boy(30), girl(30.5), boy(31), girl(31), boy(30, kU14), boy(31, kU14)},
         {{30, 31}, {30.5, 31}, {30, 31}}},
    });
}

TEST(PoolSuggestion, NonOfficialModeRespectsExistingPools)
{
    // In the first row 31 and 36 are exactly 5 kg apart, which the spread would allow, but a pool
    // of both would reach across the existing 33 to 35. The existing pool therefore splits the
    // lane into a part below and a part above, each cut on its own. In the full pool of five, 31.8
    // is held back for lack of room, while 32.5 lies outside its range and gets a new pool.
    runCases({
        {"joins the pool whose range holds the weight; new pools keep clear of it",
         false, {{boy(33), boy(35)}}, {boy(36), boy(31), boy(34), boy(30), boy(37)},
         {{33, 35, 34}, {30, 31}, {36, 37}}},
        {"a weight on the range's end joins; one just beyond does not touch it",
         false, {{boy(30), boy(32)}}, {boy(32), boy(32.1), boy(33)},
         {{30, 32, 32}, {32.1, 33}}},
        {"a full pool holds back a weight within its range",
         false, {{boy(30), boy(30.5), boy(31), boy(31.5), boy(32)}}, {boy(31.8), boy(32.5)},
         {{30, 30.5, 31, 31.5, 32}, {32.5}}, {}, {{31.8, "noRoom"}}},
        {"a pool mixing age classes lies in the lane of the older class",
         false, {{boy(30), boy(31, kU14)}}, {boy(30.2), boy(30.5, kU14)},
         {{30, 31, 30.5}, {30.2}}},
    });
}

TEST(PoolSuggestion, ExistingPoolsOnlyGainAppendedMembers)
{
    PoolWorld w;
    w.pool({boy(29), boy(30)}, "ac-U14");
    // A stored field that the suggestion has no reason to touch; the comparison of whole entries
    // below fails if it is dropped or recomputed.
    w.pools[0]["weightClassUuid"] = "kept";
    // An entry that is no object at all, followed by a pool whose only member is not in the list
    // of athletes. Both must keep their place and content, and both count towards firstNewPool,
    // which is 3.
    w.pools.push_back("not a pool");
    w.pools.push_back({{"uuid", "empty"}, {"athleteUuids", {"gone"}}, {"ageClassUuid", nullptr}});
    // The pool above used up a1 and a2, so these two athletes are a3 and a4. The weight 30 joins
    // in both modes: it shares the pool's band, and it lies on the upper end of the range 29 to
    // 30.
    w.athlete(boy(30));
    w.athlete(boy(40));
    const Json before = w.pools;
    for (const bool official : {true, false}) {
        SCOPED_TRACE(official);
        const PoolSuggestion s = suggestPools(w.inputs(official));
        ASSERT_EQ(s.firstNewPool, 3u);
        // The expectation is the old list with one identifier added at the end of the first pool.
        // Comparing complete entries catches any other change.
        Json expected = before;
        expected[0]["athleteUuids"].push_back("a3");
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(s.pools[i], expected[i]) << i;
        ASSERT_EQ(s.newPools, 1);
        // The 40 kg athlete is too far from the existing pool in either mode and ends up in a pool
        // of one.
        EXPECT_EQ(s.pools[3]["athleteUuids"], Json::array({"a4"}));
        EXPECT_EQ(s.placed, 2);
    }
}

TEST(PoolSuggestion, UnplaceableAthletesStayWithTheirReason)
{
    PoolWorld w;
    // Five athletes at indices 0 to 4, which is where the offset in the expected indices below
    // comes from. The pool is also what turns the 34.2 kg athlete away in non-official mode.
    w.pool({boy(33), boy(33.5), boy(34), boy(34.5), boy(35)});
    // Raw records with the reason each must give. A record has to be usable in every respect: a
    // text as weight counts as no weight, a number as uuid counts as no uuid, and an age of 101
    // fits none of the classes of this catalog.
    const struct {
        Json record;
        const char* reason;
        bool officialToo;
    } cases[] = {
        {{{"sex", "diverse"}, {"yearOfBirth", 2014}, {"weight", 30}, {"uuid", "x-sex"}}, "noSex", true},
        {{{"yearOfBirth", 2014}, {"weight", 30}, {"uuid", "x-nosex"}}, "noSex", true},
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"uuid", "x-noweight"}}, "noWeight", true},
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"weight", 0}, {"uuid", "x-zero"}}, "noWeight", true},
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"weight", "40"}, {"uuid", "x-text"}}, "noWeight", true},
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"weight", -3}, {"uuid", "x-neg"}}, "noWeight", true},
        {{{"sex", "male"}, {"weight", 30}, {"uuid", "x-noyear"}}, "noAgeClass", true},
        {{{"sex", "male"}, {"yearOfBirth", 0}, {"weight", 30}, {"uuid", "x-year0"}}, "noAgeClass", true},
        {{{"sex", "male"}, {"yearOfBirth", kYear - 101}, {"weight", 30}, {"uuid", "x-old"}}, "noAgeClass", true},
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"weight", 30}}, "noUuid", true},
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"weight", 30}, {"uuid", 7}}, "noUuid", true},
        {"no record", "noUuid", true},
        // Within the full pool's range: non-official mode has no room for him.
        {{{"sex", "male"}, {"yearOfBirth", 2014}, {"weight", 34.2}, {"uuid", "x-full"}}, "noRoom", false},
    };
    for (const auto& c : cases)
        w.athletes.push_back(c.record);

    for (const bool official : {true, false}) {
        SCOPED_TRACE(official);
        const PoolSuggestion s = suggestPools(w.inputs(official));
        std::vector<std::pair<std::size_t, std::string>> got;
        for (const UnplacedAthlete& u : s.unplaced) {
            got.emplace_back(u.athleteIndex, std::string(unplacedReasonCode(u.reason)));
            // A pool is named only when a pool is what holds the athlete back. For faults in the
            // record itself the field stays empty.
            EXPECT_EQ(u.poolUuid, u.reason == UnplacedReason::NoRoom ? "p1" : "");
            const Json& record = w.athletes[u.athleteIndex];
            // The uuid is repeated only if the record is an object holding a text there. The other
            // unplaced athletes can be found by their index alone, which is why the comparison
            // uses athleteIndex.
            EXPECT_EQ(u.uuid, record.is_object() && record.contains("uuid") && record["uuid"].is_string()
                                  ? record["uuid"].get<std::string>() : "");
        }
        // The suggestion has its own order for unplaced athletes, checked in a separate test;
        // sorting by index lines the result up with the table.
        std::sort(got.begin(), got.end());
        std::vector<std::pair<std::size_t, std::string>> expected;
        // Case i was appended behind the five pooled athletes, so the first case is expected at
        // index 5. In official mode the last case is left out because that athlete is placed.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            if (!official || cases[i].officialToo)
                expected.emplace_back(i + 5, cases[i].reason);
        EXPECT_EQ(got, expected);
        // Official mode puts the 34.2 kg athlete into the pool of his band.
        EXPECT_EQ(s.placed, official ? 1 : 0);
    }
}

TEST(PoolSuggestion, UnknownYearIsNoAgeEvenWithAnOpenEndedAgeClass)
{
    PoolWorld w;
    // A class without a maximum accepts any known age, so the athlete of 101 is placed. An unknown
    // year must not slip in as if it were just a very high age.
    w.ageClasses.push_back({{"uuid", "ac-open"}, {"label", "Open"}, {"max", nullptr}});
    w.athlete({30, kNoYear});
    w.athlete({30, 101});
    const PoolSuggestion s = suggestPools(w.inputs(false));
    ASSERT_EQ(s.unplaced.size(), 1u);
    EXPECT_EQ(s.unplaced[0].uuid, "a1");
    EXPECT_EQ(s.unplaced[0].reason, UnplacedReason::NoAgeClass);
    ASSERT_EQ(s.newPools, 1);
    EXPECT_EQ(s.pools[0]["athleteUuids"], Json::array({"a2"}));
}

TEST(PoolSuggestion, UnplacedAreListedInTheUnassignedListsOrder)
{
    PoolWorld w;
    // This athlete has a weight and lacks only the year, the next three have a year and no weight.
    // The position therefore follows the lane and not the reason: U12 boys, U12 girls, U14, and
    // then no class.
    w.athlete({30, kNoYear});       // no age class: last
    w.athlete({kNoWeight, kU14});
    w.athlete({kNoWeight, kU12, "female"});
    w.athlete({kNoWeight, kU12});
    const PoolSuggestion s = suggestPools(w.inputs(true));
    std::vector<std::string> ids;
    for (const UnplacedAthlete& u : s.unplaced)
        ids.push_back(u.uuid);
    EXPECT_EQ(ids, (std::vector<std::string>{"a4", "a3", "a2", "a1"}));
}

TEST(PoolSuggestion, AnAthleteNamedByAnyPoolIsLeftAlone)
{
    PoolWorld w;
    w.pool({boy(30)});
    w.athlete(boy(30));
    // The list now holds a1, a2, a1, a2. The repeated a1 counts as pooled because a pool names
    // that identifier, and the repeated a2 must not be placed a second time; neither copy is
    // reported as unplaced.
    w.athletes.push_back(w.athletes[0]);  // same identifier as a pooled athlete
    w.athletes.push_back(w.athletes[1]);  // same identifier twice, both unassigned
    const PoolSuggestion s = suggestPools(w.inputs(false));
    EXPECT_EQ(s.placed, 1);
    EXPECT_TRUE(s.unplaced.empty());
    EXPECT_EQ(s.pools[0]["athleteUuids"], Json::array({"a1", "a2"}));
}

TEST(PoolSuggestion, NothingToDo)
{
    PoolWorld w;
    w.pool({boy(30), boy(31)});
    PoolSuggestion s = suggestPools(w.inputs(true));
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.pools, w.pools);
    EXPECT_TRUE(s.groups.empty());

    // Lists of the wrong type count as empty.
    Json notAList = "x";
    // All four lists point at the same text value. The result is an empty array and not the text
    // passed in, so callers can always walk through the pools.
    s = suggestPools({&notAList, &notAList, &notAList, &notAList, true, kYear});
    EXPECT_TRUE(s.empty());
    EXPECT_EQ(s.pools, Json::array());
}

TEST(PoolSuggestion, SizeRangeIsNormalised)
{
    // Limits are clamped to 2 and 8. A reversed range is not swapped: for {6, 3} the maximum is
    // raised to the minimum, giving 6 to 6. A range counts as valid exactly in the rows that
    // normalising leaves unchanged.
    const struct {
        PoolSizeRange in;
        int min, max;
        bool valid;
    } cases[] = {
        {{2, 5}, 2, 5, true}, {{2, 8}, 2, 8, true}, {{4, 4}, 4, 4, true}, {{1, 5}, 2, 5, false},
        {{3, 9}, 3, 8, false}, {{6, 3}, 6, 6, false}, {{-4, 100}, 2, 8, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.in.valid(), c.valid);
        EXPECT_EQ(c.in.normalised().min, c.min);
        EXPECT_EQ(c.in.normalised().max, c.max);
    }
}

// The preview's figures come from the analysis of the list as it would be applied.
TEST(PoolSuggestion, PreviewCountsPerAgeClassAndSexWithPredictedViolations)
{
    PoolWorld w;
    w.pool({boy(29), boy(30)});
    // Ten unassigned athletes: five U12 boys with a weight, two U8 boys, one girl, one athlete
    // without weight and one without year. The first eight can be placed, which is the total
    // expected further down.
    for (const Ath& a : {boy(26), boy(27), boy(53), boy(60), boy(31), boy(20, kU8), boy(21, kU8), girl(30),
                         Ath{kNoWeight, kU12}, Ath{30, kNoYear}})
        w.athlete(a);
    const PoolSuggestion s = suggestPools(w.inputs(true));

    struct Row {
        // Mirrors the compared fields of a group, with a defaulted equality so that whole lists
        // can be compared in one expectation.
        std::string label, sex;
        int newPools, grown, placed, unplaced, alone, hard, soft;
        bool noWeightClasses;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    // The groups come in lane order. The athlete without a year belongs to no age class and
    // appears in no row, while the one without weight is counted as unplaced for the U12 boys.
    for (const SuggestionGroup& g : s.groups)
        rows.push_back({g.ageClassLabel.toStdString(), g.sex, g.newPools, g.grownPools, g.placed, g.unplaced, g.alone,
                        g.poolsWithHard, g.poolsWithSoft, g.noWeightClasses});
    EXPECT_EQ(rows, (std::vector<Row>{
                        {"U8", "male", 1, 0, 2, 0, 0, 1, 0, true},      // no weight classes: virtual
                        {"U12", "male", 2, 1, 5, 1, 0, 1, 0, false},    // -28kg, +52kg with 7 kg, 31 joins -32kg
                        {"U12", "female", 1, 0, 1, 0, 1, 0, 1, false},  // alone
                    }));
    ASSERT_EQ(s.alone.size(), 1u);
    // Ties the entry to its athlete by index and, further down, to her pool by position. Both must
    // agree with the uuid it carries.
    EXPECT_EQ(s.alone[0].uuid, w.athletes[s.alone[0].athleteIndex]["uuid"]);
    EXPECT_EQ(w.athletes[s.alone[0].athleteIndex]["sex"], "female");
    EXPECT_EQ(s.alone[0].weight, 30);
    EXPECT_EQ(s.pools[s.alone[0].poolIndex]["athleteUuids"], Json::array({s.alone[0].uuid}));
    // Non-official mode knows no lane without weight classes.
    for (const SuggestionGroup& g : suggestPools(w.inputs(false)).groups)
        EXPECT_FALSE(g.noWeightClasses) << g.ageClassLabel.toStdString();
    // Totals over the rows above: 2 + 5 + 1 placed, 1 + 2 + 1 new pools.
    EXPECT_EQ(s.placed, 8);
    EXPECT_EQ(s.grownPools, 1);
    EXPECT_EQ(s.newPools, 4);
    EXPECT_EQ(s.poolsWithHard, 2);
    EXPECT_EQ(s.poolsWithSoft, 1);
    EXPECT_TRUE(s.hasHardViolations);

    // Turns the counts into code and number of pools. One pool is virtual because U8 has no weight
    // classes, and one has a spread because 53 and 60 are 7 kg apart.
    const auto tally = [](const std::vector<ViolationCount>& list) {
        std::vector<std::pair<std::string, int>> out;
        for (const ViolationCount& v : list)
            out.emplace_back(violationCode(v.violation), v.pools);
        return out;
    };
    using T = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(tally(s.hardViolations), (T{{"virtualClass", 1}, {"weightSpread", 1}}));
    EXPECT_EQ(tally(s.softViolations), (T{{"singleAthlete", 1}}));

    // Each suggested pool as the analysis sees it.
    struct Pool {
        // Added and count differ only for a pool that existed before: the first one gains 1
        // athlete and then has 3. For a new pool both numbers are the same.
        bool isNew;
        std::string age, sex, cls;
        bool isVirtual;
        std::size_t added, count;
        std::vector<std::string> hard, soft;
        bool operator==(const Pool&) const = default;
    };
    std::vector<Pool> pools;
    for (const SuggestedPool& p : s.suggested)
        pools.push_back({p.isNew, p.ageClassLabel.toStdString(), p.sex, p.classLabel.toStdString(), p.virtualClass,
                         p.added, p.athleteCount, codes(p.hardViolations), codes(p.softViolations)});
    // Existing pools come first, then the new ones by age class and sex and from light to heavy.
    EXPECT_EQ(pools, (std::vector<Pool>{
                         {false, "U12", "male", "-32kg", false, 1, 3, {}, {}},
                         {true, "U8", "male", "-21kg", true, 2, 2, {"virtualClass"}, {}},
                         {true, "U12", "male", "-28kg", false, 2, 2, {}, {}},
                         {true, "U12", "male", "+52kg", false, 2, 2, {"weightSpread"}, {}},
                         {true, "U12", "female", "-32kg", false, 1, 1, {}, {"singleAthlete"}},
                     }));
    // Analyses the proposed list again, independently of the preview, to show that poolIndex is a
    // position in s.pools and leads to the pool with the same uuid.
    const auto after = analysePools({&w.athletes, &w.ageClasses, &w.weightClasses, &s.pools, true, kYear});
    for (const SuggestedPool& p : s.suggested)
        EXPECT_EQ(std::string(after.associations()[p.poolIndex].uuid), p.uuid);
}

TEST(PoolSort, OrdersByAgeClassSexAndHeaviestAthleteStably)
{
    // Ten sorting cases would hide the rules, so each pool stands for one: U12 boys by heaviest
    // athlete (30, 30, 41), then U12 girls, mixed sex, U14, no age class, and no athletes. Pools
    // p3 and p7 tie at 30 and must keep their order from the list.
    PoolWorld w;
    w.pool({girl(30, kU14)});                       // p1
    w.pool({boy(40), boy(41)});                     // p2
    w.pool({boy(30)});                              // p3
    w.pools.push_back({{"uuid", "p4"}, {"athleteUuids", {"gone"}}});  // no athletes: last
    w.pool({{30, kNoYear}});                        // p5: no age class
    w.pool({girl(30), boy(29)});                    // p6: mixed sex
    w.pool({boy(30.0)});                            // p7: ties p3
    w.pool({girl(30)});                             // p8
    w.pool({boy(30), boy(31, kU14)}, "ac-gone");    // p9: non-official, a stored class that is gone
    for (const bool official : {true, false}) {
        SCOPED_TRACE(official);
        // The sort takes age class, sex and weight from this analysis, so its result depends on
        // the mode the analysis was run in.
        const auto r = w.analyse(official);
        std::vector<std::string> ids;
        for (const Json& p : sortPools(w.pools, r))
            ids.push_back(p["uuid"]);
        // Only p9 moves between the modes. In official mode its members make it a U14 boys' pool,
        // ahead of the U14 girls in p1. In non-official mode its stored class no longer exists, so
        // it stands among the pools without an age class, behind p5 because 31 is heavier than 30.
        const std::vector<std::string> expected =
            official ? std::vector<std::string>{"p3", "p7", "p2", "p8", "p6", "p9", "p1", "p5", "p4"}
                     : std::vector<std::string>{"p3", "p7", "p2", "p8", "p6", "p1", "p5", "p9", "p4"};
        EXPECT_EQ(ids, expected);
    }
}

// Official pools are grouped by the proposal's own reading of the weight bands; a
// grouping that differed from the analysis's bands would show as a virtual class.
TEST(PoolSuggestion, OfficialBandsAreTheAnalysisBands)
{
    PoolWorld w;
    // The seed is fixed and the generator's sequence is laid down by the standard, so each run
    // sees the same weights.
    std::mt19937 rng(7);
    for (const OfficialRow& row : officialRows()) {
        // Age classes without weight classes are skipped: their pools are always virtual, and the
        // expectation below could not hold for them.
        if (row.male.empty())
            continue;
        for (const auto& [sex, limits] : {std::pair{"male", &row.male}, std::pair{"female", &row.female}}) {
            // Each limit is tested just below, on and just above it. For a limit of 28 these are
            // 27.99, 28 and 28.01, and the last one must land in the next band.
            for (int limit : *limits)
                for (double weight : {limit - 0.01, double(limit), limit + 0.01})
                    w.athlete({weight, row.max, sex});
            // Twenty further weights between 10 and 109.9 kg in steps of 0.1, so the lightest band
            // and the open class are also reached well away from their limits.
            for (int i = 0; i < 20; ++i)
                w.athlete({10 + 0.1 * static_cast<int>(rng() % 1000), row.max, sex});
        }
    }
    const PoolSuggestion s = suggestPools(w.inputs(true));
    // Nobody has been pooled beforehand, so no athlete can be held back by a pool and all of them
    // must be placed.
    EXPECT_EQ(s.placed, static_cast<int>(w.athletes.size()));
    for (const SuggestedPool& p : s.suggested) {
        SCOPED_TRACE(p.ageClassLabel.toStdString() + " " + p.sex + " " + p.classLabel.toStdString());
        EXPECT_FALSE(p.virtualClass);
        // A spread is allowed because a band may be wider than 5 kg and official mode does not
        // split it. Any other hard violation would mean that athletes were grouped wrongly.
        for (Violation v : p.hardViolations)
            EXPECT_EQ(v, Violation::WeightSpread);
    }
}

// ---- Exactness of the cuts, against every possible cutting judged by the analysis.

struct Judged {
    // Cost of a cutting, lower is better. The fields are compared in this order, so a single pool
    // that spans too much outweighs any improvement in sizes, and the distance from the middle of
    // the range only breaks ties.
    int spread = 0, hard = 0, excess = 0, soft = 0, distance = 0;
    auto tie() const { return std::tie(spread, hard, excess, soft, distance); }
    bool operator<(const Judged& o) const { return tie() < o.tie(); }
    bool operator==(const Judged& o) const { return tie() == o.tie(); }
    // Lets a failed comparison print both costs by name instead of as raw bytes.
    friend std::ostream& operator<<(std::ostream& os, const Judged& j)
    {
        return os << "{spread " << j.spread << ", hard " << j.hard << ", excess " << j.excess << ", soft " << j.soft << ", distance "
                  << j.distance << "}";
    }
};

// What the cut minimises, read from the analysis of the new pools: first pools
// spanning more than 5 kg, then a spread weighs its marked athletes, any other
// violation 1; in a lane without weight classes every pool is virtual, so that
// code does not count.
Judged judge(const PoolWorld& w, const Json& pools, std::size_t firstNew, bool official, PoolSizeRange sizes)
{
    const auto r = analysePools({&w.athletes, &w.ageClasses, &w.weightClasses, &pools, official, kYear});
    // For a spread the number of marked athletes is added, for a virtual class 0, and for anything
    // else 1, which is the comparison converted to a number.
    const auto weigh = [](const PoolAssociation& a, const ViolationList& list) {
        int n = 0;
        for (Violation v : list)
            n += v == Violation::WeightSpread ? static_cast<int>(a.weightViolators.size()) : v != Violation::VirtualClass;
        return n;
    };
    Judged j;
    for (std::size_t i = firstNew; i < pools.size(); ++i) {
        const PoolAssociation& a = r.associations()[i];
        const int size = static_cast<int>(a.athletes.size());
        // Strictly more than 5, so a pool from 30 to 35 costs nothing here.
        j.spread += a.maxWeight - a.minWeight > 5;
        // Counts the athletes missing or surplus. With a range of 2 to 5, a pool of one costs 1
        // and a pool of seven costs 2; at most one of the two terms is above 0.
        j.excess += std::max(0, sizes.min - size) + std::max(0, size - sizes.max);
        j.hard += weigh(a, a.hardViolations);
        j.soft += weigh(a, a.softViolations);
        // Twice the distance from the middle of the range, which keeps it a whole number. With 2
        // to 5 the sizes 3 and 4 cost 1 each and 2 and 5 cost 3 each, so seven athletes are better
        // cut into 3 and 4 (cost 2) than into 2 and 5 (cost 6).
        j.distance += std::abs(2 * size - sizes.min - sizes.max);
    }
    return j;
}

TEST(PoolSuggestion, CutsAreOptimalAmongAllCuttings)
{
    std::mt19937 rng(19);
    for (int round = 0; round < 100; ++round) {
        const bool official = round % 3 == 0;  // official: a lane without weight classes
        // The minimum is 2 to 4 and the maximum at most 3 more, so at most 7. Such ranges are
        // already valid, and the judge therefore uses the same limits as the suggestion.
        const int lo = 2 + static_cast<int>(rng() % 3);
        const PoolSizeRange sizes{lo, lo + static_cast<int>(rng() % 4)};
        // At most ten athletes, because the number of cuttings doubles with each one: ten give
        // 512, and each is analysed in full.
        const int n = 1 + static_cast<int>(rng() % 10);
        PoolWorld w;
        std::vector<double> weights;
        // Half-kilogram steps from 20 to 34.5 produce equal weights often, and a double holds them
        // exactly, so comparing them with == further down is reliable.
        for (int i = 0; i < n; ++i)
            weights.push_back(20 + 0.5 * static_cast<int>(rng() % 30));
        for (double x : weights)
            w.athlete(boy(x, official ? kU8 : kU12));
        SCOPED_TRACE(testing::Message() << "round " << round << " sizes " << sizes.min << ".." << sizes.max);

        const PoolSuggestion s = suggestPools(w.inputs(official), sizes);
        const Judged got = judge(w, s.pools, 0, official, sizes);

        // Every cutting between different weights.
        std::vector<std::pair<double, std::string>> sorted;
        for (const Json& a : w.athletes)
            sorted.emplace_back(a["weight"].get<double>(), a["uuid"].get<std::string>());
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
        // Starts worse than any real cutting. Mask 0, which makes no cut at all, is always
        // permitted, so this value never survives the loop.
        Judged best{1 << 20, 0, 0, 0, 0};
        // Bit i set means a cut after athlete i. For four athletes the mask 2 gives the first two
        // and the last two; n athletes have n - 1 places to cut.
        for (unsigned mask = 0; mask < (1u << (n - 1)); ++mask) {
            bool ok = true;
            Json pools = Json::array();
            Json current = Json::array();
            for (int i = 0; i < n && ok; ++i) {
                current.push_back(sorted[i].second);
                // The last athlete closes the final pool whatever the mask says. A cut between two
                // equal weights rules out the whole mask, and the loop condition then ends the
                // walk early.
                if (i == n - 1 || (mask >> i & 1u)) {
                    if (i < n - 1 && sorted[i].first == sorted[i + 1].first)
                        ok = false;
                    pools.push_back({{"uuid", "c" + std::to_string(pools.size())}, {"athleteUuids", current}});
                    current = Json::array();
                }
            }
            if (ok)
                best = std::min(best, judge(w, pools, 0, official, sizes));
        }
        // Costs are compared, not pools, since different cuttings can be equally good and the
        // suggestion may return any of them.
        EXPECT_EQ(got, best);
    }
}

// ---- Random sessions.

struct RandomSession {
    PoolWorld w;
    std::vector<std::string> pooled;  // athletes named by the existing pools
};

// Builds a session in two steps: athletes first, then pools chosen among them, because the lanes
// used for picking neighbours come from an analysis of the finished list of athletes.
RandomSession randomSession(std::mt19937& rng)
{
    RandomSession s;
    // The standard does not fix how this distribution turns random bits into values, so even with
    // the same seed the sessions can differ between standard libraries. Checks on them must not
    // expect exact figures.
    std::normal_distribution<double> noise(0, 4);
    const int athletes = 20 + static_cast<int>(rng() % 60);
    for (int i = 0; i < athletes; ++i) {
        const int age = 5 + static_cast<int>(rng() % 12);
        const bool male = rng() % 2;
        // Half-kilogram steps, so equal weights occur.
        double weight = std::round((16 + age * 3 + (male ? 2 : 0) + noise(rng)) * 2) / 2;
        // One value in 40 each for a missing weight, a missing year and an unknown sex, so about
        // one athlete in thirteen cannot be placed.
        const unsigned odd = rng() % 40;
        Ath a{weight, age, male ? "male" : "female"};
        if (odd == 0)
            a.weight = kNoWeight;
        if (odd == 1)
            a.age = kNoYear;
        if (odd == 2)
            a.sex = "x";
        s.w.athlete(a);
    }
    // Existing pools: neighbours by weight within a lane, sometimes a random pair.
    const auto r = s.w.analyse(true);
    // Keyed by the analysis's own lane, with weight and identifier as the value, so sorting a list
    // puts neighbours in weight next to each other. An athlete without weight is entered with 0
    // and comes first, which lets existing pools contain such athletes too.
    std::map<std::string, std::vector<std::pair<double, std::string>>> lanes;
    for (const Json& a : s.w.athletes) {
        const Json* ptr = &a;
        lanes[r.laneOf(std::span(&ptr, 1), std::nullopt)].emplace_back(
            a.contains("weight") ? a["weight"].get<double>() : 0, a["uuid"].get<std::string>());
    }
    for (auto& [lane, list] : lanes) {
        std::sort(list.begin(), list.end());
        for (std::size_t i = 0; i < list.size(); ++i) {
            // About every fifth athlete visited starts a pool of one to four neighbours, cut short
            // at the end of the lane. The others stay unassigned and are what the suggestion has
            // to work with.
            if (rng() % 5 != 0)
                continue;
            const std::size_t len = 1 + rng() % 4;
            std::vector<std::string> ids;
            for (std::size_t k = i; k < std::min(list.size(), i + len); ++k)
                ids.push_back(list[k].second);
            // A quarter of the pools store U8 as their age class whatever their members are, so
            // stored classes that contradict the athletes occur.
            s.w.poolOf(ids, rng() % 4 == 0 ? Json("ac-U8") : Json(nullptr));
            s.pooled.insert(s.pooled.end(), ids.begin(), ids.end());
            // Together with the loop's own step this skips the pool's members and one athlete
            // more, so the pools made here share nobody and one athlete between two of them stays
            // free.
            i += len;
        }
    }
    // In half of the sessions two random athletes are paired, whatever their lanes. They may
    // already be in a pool or even be the same athlete, which gives mixed, overlapping and doubly
    // named pools.
    if (rng() % 2 && s.w.athletes.size() > 2) {
        const std::string a = s.w.athletes[rng() % s.w.athletes.size()]["uuid"];
        const std::string b = s.w.athletes[rng() % s.w.athletes.size()]["uuid"];
        s.w.poolOf({a, b});
        s.pooled.push_back(a);
        s.pooled.push_back(b);
    }
    return s;
}

// Whether sorted weights can be cut into pools of sizes in the range, each
// spanning at most 5 kg, without splitting equal weights.
bool cuttable(const std::vector<double>& weights, PoolSizeRange sizes)
{
    // reach[k] says whether the first k weights can be cut as required. No weights at all can, so
    // an empty list counts as cuttable.
    std::vector<bool> reach(weights.size() + 1, false);
    reach[0] = true;
    for (std::size_t to = 1; to <= weights.size(); ++to) {
        // A cut here would separate two equal weights, so the entry stays false and no later pool
        // can start at this place.
        if (to < weights.size() && weights[to - 1] == weights[to])
            continue;
        // Tries each permitted size for the last pool. For 20, 21, 22, 28, 29, 30 and sizes 2 to
        // 5, three is reachable from 0 and six from three. With sizes 4 to 5 the first pool would
        // already span 8 kg, so nothing is reachable.
        for (int size = sizes.min; size <= sizes.max && size <= static_cast<int>(to); ++size) {
            const std::size_t from = to - static_cast<std::size_t>(size);
            reach[to] = reach[to] || (reach[from] && (from == 0 || weights[from - 1] != weights[from])
                                      && weights[to - 1] - weights[from] <= 5);
        }
    }
    return reach.back();
}

// Over random sessions in both modes: every promise of the suggestion holds —
// existing pools only gain a tail, and only when they break no hard rule before or
// after; every unassigned athlete is placed once or named as unplaced; no new pool
// spans more than 5 kg where no weight class decides it; no placed athlete's pool
// breaks a hard rule that the trivial proposal would not (suggestion_properties.h).
TEST(PoolSuggestion, RandomSessionsKeepEveryPromise)
{
    std::mt19937 rng(20250319);
    const PoolSizeRange ranges[] = {{2, 5}, {3, 4}, {2, 8}, {4, 6}};
    // Totals over all rounds and both modes, used at the end to prove that the sessions were not
    // too tame.
    int grown = 0, alone = 0;
    std::map<std::string, int> held;  // athletes held back, by reason
    for (int round = 0; round < 120; ++round) {
        const RandomSession session = randomSession(rng);
        const PoolWorld& w = session.w;
        for (const bool official : {true, false}) {
            const PoolSizeRange sizes = ranges[round % 4];
            SCOPED_TRACE(testing::Message() << "round " << round << (official ? " official" : " non-official"));
            const PoolSuggestion s = suggestPools(w.inputs(official), sizes);
            for (const std::string& fault : suggestionFaults(w.inputs(official), sizes, s))
                ADD_FAILURE() << fault;
            grown += s.grownPools;
            alone += static_cast<int>(s.alone.size());
            for (const UnplacedAthlete& u : s.unplaced)
                ++held[std::string(unplacedReasonCode(u.reason))];

            if (official)
                continue;
            // Non-official: a new pool outside the range only where the athletes
            // between two existing pools of the lane cannot be cut into the range.
            const auto after = analysePools({&w.athletes, &w.ageClasses, &w.weightClasses, &s.pools, official, kYear});
            // The lightest weight of each existing pool, by lane. Pools without athletes are left
            // out, as they have no weight and separate nothing.
            std::map<std::string, std::vector<double>> existingStarts;
            const PoolAnalysisResult before = w.analyse(false); // outlives the loop: it owns the lane keys
            for (const PoolAssociation& a : before.associations())
                if (!a.athletes.empty())
                    existingStarts[std::string(a.laneKey)].push_back(a.minWeight);
            // New pools belong to one segment if they share the lane and have the same number of
            // existing pools starting below them. With existing pools starting at 30 and 40, new
            // ones starting at 33 and 36 both count 1 and are judged together, while one starting
            // at 45 counts 2.
            std::map<std::pair<std::string, std::size_t>, std::vector<std::size_t>> segments;
            for (std::size_t i = s.firstNewPool; i < s.pools.size(); ++i) {
                const PoolAssociation& a = after.associations()[i];
                const auto& starts = existingStarts[std::string(a.laneKey)];
                const std::size_t below = static_cast<std::size_t>(
                    std::count_if(starts.begin(), starts.end(), [&](double m) { return m < a.minWeight; }));
                segments[{std::string(a.laneKey), below}].push_back(i);
            }
            for (const auto& [segment, poolIndices] : segments) {
                std::vector<double> weights;
                bool outside = false;
                for (std::size_t i : poolIndices) {
                    const PoolAssociation& a = after.associations()[i];
                    for (const Json* athlete : a.athletes)
                        weights.push_back((*athlete)["weight"].get<double>());
                    const int size = static_cast<int>(a.athletes.size());
                    outside = outside || size < sizes.min || size > sizes.max;
                }
                std::sort(weights.begin(), weights.end());
                // The size range is demanded only where it can be met. All athletes of a segment
                // are put back together and, if some cutting fits the range, the suggestion must
                // have found one too.
                if (cuttable(weights, sizes))
                    EXPECT_FALSE(outside) << segment.first;
            }
        }
    }
    // The sessions reach every branch: pools that gain athletes, athletes held
    // back by a pool for each reason, athletes left alone.
    EXPECT_GT(grown, 50);
    // Without these minimums the promises could hold simply because the situations never came up,
    // for example if no pool ever gained an athlete.
    EXPECT_GT(alone, 50);
    for (const char* reason : {"noRoom", "unsafePool", "classTaken"})
        EXPECT_GT(held[reason], 0) << reason;
}

// The checks can fail: each tampering with a sound suggestion is caught.
TEST(PoolSuggestion, PropertyChecksCatchATamperedSuggestion)
{
    PoolWorld w;
    w.pool({boy(30), boy(36)});  // a spread: nobody may join
    w.athlete(boy(33));           // a3: within it, held back
    w.athlete(boy(40));           // a4 and a5: 5.5 kg apart, each alone
    w.athlete(boy(45.5));
    w.athlete(boy(20));           // a6
    const PoolSuggestion sound = suggestPools(w.inputs(false));
    // The untouched suggestion must be free of faults, otherwise a message found below could not
    // be put down to the tampering.
    ASSERT_EQ(suggestionFaults(w.inputs(false), {}, sound), std::vector<std::string>{});
    ASSERT_EQ(sound.newPools, 3);

    // Finds the first pool naming the athlete, or the number of pools if there is none. New pools
    // are looked up this way so that the cases do not depend on where they stand in the list.
    const auto poolOf = [](const PoolSuggestion& s, const char* id) {
        for (std::size_t i = 0; i < s.pools.size(); ++i)
            for (const Json& member : s.pools[i]["athleteUuids"])
                if (member == id)
                    return i;
        return s.pools.size();
    };
    // Each case breaks one promise and names part of the message it must provoke. The first also
    // corrects the unplaced list and the count, so the books balance and the gained athlete
    // himself has to be noticed. In the second both positions are read before anything is changed,
    // because afterwards a5 is in two pools. The last points at a4, whose 40 kg lie outside the
    // pool's 30 to 36.
    const struct {
        const char* name;
        std::function<void(PoolSuggestion&)> tamper;
        const char* fault;
    } cases[] = {
        {"the pool with a spread gains the athlete held back",
         [](PoolSuggestion& s) {
             s.pools[0]["athleteUuids"].push_back("a3");
             s.unplaced.clear();
             ++s.placed;
         },
         "gained athletes"},
        {"the two lone athletes paired",
         [&](PoolSuggestion& s) {
             const std::size_t lighter = poolOf(s, "a4"), heavier = poolOf(s, "a5");
             s.pools[lighter]["athleteUuids"].push_back("a5");
             s.pools.erase(s.pools.begin() + static_cast<std::ptrdiff_t>(heavier));
         },
         "spans more than 5 kg"},
        {"an athlete dropped",
         [&](PoolSuggestion& s) { s.pools.erase(s.pools.begin() + static_cast<std::ptrdiff_t>(poolOf(s, "a6"))); },
         "neither placed nor unplaced"},
        {"an athlete placed twice", [](PoolSuggestion& s) { s.pools.back()["athleteUuids"].push_back("a4"); },
         "accounted for 2 times"},
        {"an existing pool's stored age class changed",
         [](PoolSuggestion& s) { s.pools[0]["ageClassUuid"] = "ac-U14"; }, "changed beyond"},
        {"held back by a pool that does not hold him",
         [](PoolSuggestion& s) { s.unplaced[0].athleteIndex = 3; }, "does not hold him"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from its own copy, so no tampering carries over into the next one.
        PoolSuggestion s = sound;
        c.tamper(s);
        const std::vector<std::string> faults = suggestionFaults(w.inputs(false), {}, s);
        // Looks for the expected text anywhere among the faults. Others may be reported as well,
        // since changing the pools can leave the counts beside them out of step.
        EXPECT_TRUE(std::any_of(faults.begin(), faults.end(),
                                [&](const std::string& f) { return f.find(c.fault) != std::string::npos; }))
            << testing::PrintToString(faults);
    }
}

} // namespace
