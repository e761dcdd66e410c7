// Whole-lane cases: lane, class and violation lists of every pool, in both modes.
#include "pool_world.h"

#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// The expected outcome for one pool. The lists are compared as a whole, so the order of the codes
// matters as well as their presence.
struct Expect {
    // The effective age class and the sex, joined by a bar: "null" stands for no age class and
    // "mixed" for a pool with both sexes.
    std::string lane;
    // Either the label of a class from the catalog, such as "-32kg", or "virtual" with the weight
    // of the heaviest athlete.
    std::string cls;
    std::vector<std::string> hard;
    std::vector<std::string> soft;
};

// One Expect per pool is needed in each mode, in the order of the pools. The name becomes part of
// the test name, so it must be unique and made of letters, digits or underscores.
struct LaneCase {
    std::string name;
    std::vector<std::vector<Ath>> pools;
    std::vector<Expect> official;
    // The modes mainly differ in severity: virtualClass is hard in official mode and not reported
    // otherwise, while mixedAgeClass and weightSpread move from hard to soft. An overlap is hard
    // in both modes.
    std::vector<Expect> nonOfficial;
};

// Ages: 11 is U12, 12 is U14, 9 is U10, 7 is U8.
Ath boy(double w, int age = 11) { return {w, age, "male"}; }
Ath girl(double w, int age = 11) { return {w, age, "female"}; }

// These lists have to be defined above kCases, which copies them during static initialisation;
// objects in one source file are initialised from top to bottom.
const std::vector<std::string> none;
const std::vector<std::string> overlap{"unresolvableOverlap"};
const std::vector<std::string> virt{"virtualClass"};
const std::vector<std::string> overlapVirt{"unresolvableOverlap", "virtualClass"};
const std::vector<std::string> single{"singleAthlete"};

// Pools of a lane are compared by their heaviest athlete, each with the next one up. In
// OverlapOnlyWithSuccessor the maxima are 35, 43 and 50. The pool up to 35 is followed by one
// starting at 41, so it is clear, although the pool from 26 to 50 spans it. The pool up to 43 is
// followed by the one starting at 26, so these two overlap. An equal weight already counts as
// overlap, as TouchingRanges shows with 32.
const std::vector<LaneCase> kCases = {
    {"DefinedClasses",
     {{boy(29.0), boy(30.5), boy(31.8)}, {boy(33), boy(35)}},
     {{"ac-U12|male", "-32kg", none, none}, {"ac-U12|male", "-36kg", none, none}},
     {{"ac-U12|male", "-32kg", none, none}, {"ac-U12|male", "-36kg", none, none}}},
    {"TwoPoolsInOneBand",
     {{boy(29), boy(30)}, {boy(31), boy(33)}},
     {{"ac-U12|male", "virtual -30kg", virt, none}, {"ac-U12|male", "virtual -33kg", virt, none}},
     {{"ac-U12|male", "virtual -30kg", none, none}, {"ac-U12|male", "virtual -33kg", none, none}}},
    {"TouchingRanges",
     {{boy(30), boy(32)}, {boy(32), boy(34)}},
     {{"ac-U12|male", "virtual -32kg", overlapVirt, none}, {"ac-U12|male", "virtual -34kg", overlapVirt, none}},
     {{"ac-U12|male", "virtual -32kg", overlap, none}, {"ac-U12|male", "virtual -34kg", overlap, none}}},
    {"OverlapWithDefinedClass",
     {{boy(26), boy(27)}, {boy(20), boy(30)}},
     {{"ac-U12|male", "-28kg", overlap, none},
      {"ac-U12|male", "virtual -30kg", {"unresolvableOverlap", "virtualClass", "weightSpread"}, none}},
     {{"ac-U12|male", "-28kg", overlap, none}, {"ac-U12|male", "virtual -30kg", overlap, {"weightSpread"}}}},
    {"MixedAgeClasses",
     {{boy(41, 11), boy(43, 12)}},
     {{"ac-U14|male", "-44kg", {"mixedAgeClass"}, none}},
     {{"ac-U14|male", "-44kg", none, {"mixedAgeClass"}}}},
    {"MixedSex",
     {{boy(25, 9), girl(26, 9)}},
     {{"ac-U10|mixed", "virtual -26kg", virt, {"mixedSex"}}},
     {{"ac-U10|mixed", "virtual -26kg", none, {"mixedSex"}}}},
    {"OverlapOnlyWithSuccessor",
     {{boy(26), boy(50)}, {boy(33), boy(35)}, {boy(41), boy(43)}},
     {{"ac-U12|male", "virtual -50kg", {"unresolvableOverlap", "virtualClass", "weightSpread"}, none},
      {"ac-U12|male", "-36kg", none, none},
      {"ac-U12|male", "-44kg", overlap, none}},
     {{"ac-U12|male", "virtual -50kg", overlap, {"weightSpread"}},
      {"ac-U12|male", "-36kg", none, none},
      {"ac-U12|male", "-44kg", overlap, none}}},
    {"SingleAthleteGetsDefinedClass",
     {{boy(30)}},
     {{"ac-U12|male", "-32kg", none, single}},
     {{"ac-U12|male", "-32kg", none, single}}},
    {"U8HasNoWeightClasses",
     {{boy(20, 7), boy(21, 7)}},
     {{"ac-U8|male", "virtual -21kg", virt, none}},
     {{"ac-U8|male", "virtual -21kg", none, none}}},
    {"WeightOnLimitBelongsToLowerBand",
     {{boy(31), boy(32)}, {boy(32.01), boy(33)}},
     {{"ac-U12|male", "-32kg", none, none}, {"ac-U12|male", "-36kg", none, none}},
     {{"ac-U12|male", "-32kg", none, none}, {"ac-U12|male", "-36kg", none, none}}},
    {"RangesAt52And52Point1DoNotOverlap",
     {{boy(51), boy(52)}, {boy(52.1), boy(53)}},
     {{"ac-U12|male", "-52kg", none, none}, {"ac-U12|male", "+52kg", none, none}},
     {{"ac-U12|male", "-52kg", none, none}, {"ac-U12|male", "+52kg", none, none}}},
    {"EqualMaximaAlwaysOverlap",
     {{boy(33), boy(35)}, {boy(34), boy(35)}},
     {{"ac-U12|male", "virtual -35kg", overlapVirt, none}, {"ac-U12|male", "virtual -35kg", overlapVirt, none}},
     {{"ac-U12|male", "virtual -35kg", overlap, none}, {"ac-U12|male", "virtual -35kg", overlap, none}}},
    {"ExactlyFiveKgIsNoSpread",
     {{boy(30), boy(35)}},
     {{"ac-U12|male", "virtual -35kg", virt, none}},
     {{"ac-U12|male", "virtual -35kg", none, none}}},
    {"MoreThanFiveKgIsSpread",
     {{boy(30), boy(35.1)}},
     {{"ac-U12|male", "virtual -35.1kg", {"virtualClass", "weightSpread"}, none}},
     {{"ac-U12|male", "virtual -35.1kg", none, {"weightSpread"}}}},
    {"MissingWeightCountsAsZero",
     {{boy(kNoWeight), boy(4)}, {boy(kNoWeight), boy(kNoWeight)}, {boy(kNoWeight), boy(10)}},
     {{"ac-U12|male", "virtual -4kg", overlapVirt, none},
      {"ac-U12|male", "virtual -0kg", overlapVirt, none},
      {"ac-U12|male", "virtual -10kg", {"unresolvableOverlap", "virtualClass", "weightSpread"}, none}},
     {{"ac-U12|male", "virtual -4kg", overlap, none},
      {"ac-U12|male", "virtual -0kg", overlap, none},
      {"ac-U12|male", "virtual -10kg", overlap, {"weightSpread"}}}},
    {"WeightlessAthleteSitsInNoBand",
     // The 0 kg athlete lies in no band, so the first pool keeps its class.
     {{boy(20), boy(24)}, {boy(kNoWeight)}},
     {{"ac-U12|male", "-25kg", none, none}, {"ac-U12|male", "virtual -0kg", virt, single}},
     {{"ac-U12|male", "-25kg", none, none}, {"ac-U12|male", "virtual -0kg", none, single}}},
    {"NoYearOfBirthMeansNoAgeClass",
     {{boy(30, kNoYear), boy(31, kNoYear)}},
     {{"null|male", "virtual -31kg", virt, none}},
     {{"null|male", "virtual -31kg", none, none}}},
    {"AthleteWithoutAgeClassMixesAgeClasses",
     {{boy(30), boy(31, kNoYear)}},
     {{"ac-U12|male", "-32kg", {"mixedAgeClass"}, none}},
     {{"ac-U12|male", "-32kg", none, {"mixedAgeClass"}}}},
    {"LanesAreSeparateBySexAndAgeClass",
     {{boy(30), boy(31)}, {girl(30), girl(31)}, {boy(30, 12), boy(31, 12)}},
     {{"ac-U12|male", "-32kg", none, none}, {"ac-U12|female", "-32kg", none, none},
      {"ac-U14|male", "-32kg", none, none}},
     {{"ac-U12|male", "-32kg", none, none}, {"ac-U12|female", "-32kg", none, none},
      {"ac-U14|male", "-32kg", none, none}}},
    {"ConflictWithPoolThatHasNoBand",
     // Pool 2 has no band of its own, yet its 27 kg athlete sits in pool 1's band.
     {{boy(26), boy(28)}, {boy(27), boy(31)}, {boy(40)}},
     {{"ac-U12|male", "virtual -28kg", overlapVirt, none},
      {"ac-U12|male", "virtual -31kg", overlapVirt, none},
      {"ac-U12|male", "-40kg", none, single}},
     {{"ac-U12|male", "virtual -28kg", overlap, none},
      {"ac-U12|male", "virtual -31kg", overlap, none},
      {"ac-U12|male", "-40kg", none, single}}},
};

// The fixture holds no state; it only carries the case as its parameter, and each case runs once
// per mode.
class LaneExamples : public ::testing::TestWithParam<LaneCase> {};

// Builds a new world for each call, so the two modes cannot influence each other.
void check(const LaneCase& c, bool official)
{
    PoolWorld w;
    for (const auto& members : c.pools)
        w.pool(members);
    const auto r = w.analyse(official);
    const auto& expected = official ? c.official : c.nonOfficial;
    // Stops here on a difference in length, because the loop indexes both lists with the same i.
    ASSERT_EQ(r.associations().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Adds the pool number, counted from 1, and the mode to failure messages, which otherwise
        // would not tell which pool of the case was wrong.
        SCOPED_TRACE("pool " + std::to_string(i + 1) + (official ? " official" : " non-official"));
        const PoolAssociation& a = r.associations()[i];
        EXPECT_EQ(a.laneKey, expected[i].lane);
        EXPECT_EQ(classOf(a), expected[i].cls);
        EXPECT_EQ(codes(a.hardViolations), expected[i].hard);
        EXPECT_EQ(codes(a.softViolations), expected[i].soft);
        // A pool with athletes stands for exactly one class.
        EXPECT_NE(a.definedClass != nullptr, a.virtualClass.has_value());
        // laneOf predicts the lane of a pool with exactly these athletes.
        EXPECT_EQ(r.laneOf(a.athletes, a.storedAgeClassUuid), a.laneKey);
    }
}

TEST_P(LaneExamples, OfficialMode) { check(GetParam(), true); }
TEST_P(LaneExamples, NonOfficialMode) { check(GetParam(), false); }

// Uses the name of the case in place of a running number, so a single case can be selected by
// name.
INSTANTIATE_TEST_SUITE_P(Pools, LaneExamples, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// The user stores U12 for a pool of an 11- and a 12-year-old.
TEST(PoolStoredAgeClass, HonouredOnlyOutsideOfficialModeForMixedAgeClasses)
{
    PoolWorld w;
    const std::string pool = w.pool({boy(41, 11), boy(43, 12)}, "ac-U12");
    // Athletes are named a1, a2 and so on in the order they are created, so this is the
    // 12-year-old.
    const std::string older = "a2";

    // The result is kept in a variable because the association below is a reference reached
    // through it.
    const auto off = w.analyse(false);
    const PoolAssociation& a = *off.byPool(pool);
    EXPECT_EQ(a.storedAgeClassUuid, "ac-U12");
    // Computed from the athletes, the class is that of the oldest, U14. The stored U12 replaces it
    // only in the effective values, and the lane and the weight class follow those.
    EXPECT_EQ(labelOf(a.computedAgeClass), "U14");
    EXPECT_EQ(a.effectiveAgeClassUuid, "ac-U12");
    EXPECT_EQ(labelOf(a.effectiveAgeClass), "U12");
    EXPECT_EQ(a.laneKey, "ac-U12|male");
    ASSERT_NE(a.definedClass, nullptr);
    EXPECT_EQ(a.definedClass->at("uuid"), "wc-U12-male-44");
    EXPECT_EQ(codes(a.hardViolations), none);
    EXPECT_EQ(codes(a.softViolations), (std::vector<std::string>{"mixedAgeClass", "olderThanAssigned"}));
    // The 12-year-old is above the U12 maximum of 11; the 11-year-old is not.
    EXPECT_EQ(strings(a.olderThanAssigned), std::vector<std::string>{older});
    EXPECT_FALSE(off.officialOnlyHard());

    // Official mode ignores the stored class at once; the pool record keeps it.
    const auto on = w.analyse(true);
    const PoolAssociation& b = *on.byPool(pool);
    EXPECT_EQ(b.storedAgeClassUuid, "ac-U12");
    EXPECT_EQ(b.effectiveAgeClassUuid, "ac-U14");
    ASSERT_NE(b.definedClass, nullptr);
    EXPECT_EQ(b.definedClass->at("uuid"), "wc-U14-male-44");
    EXPECT_TRUE(b.olderThanAssigned.empty());
    EXPECT_EQ(codes(b.hardViolations), std::vector<std::string>{"mixedAgeClass"});
    // The only hard code here is mixedAgeClass, which is soft in the other mode, so switching
    // official mode off would clear it.
    EXPECT_TRUE(on.officialOnlyHard());
}

TEST(PoolStoredAgeClass, NoEffectWhileAthletesShareOneAgeClass)
{
    PoolWorld w;
    const std::string pool = w.pool({boy(41, 12), boy(43, 12)}, "ac-U12");
    {
        // Both athletes are 12, so the pool is not mixed and the stored U12 is ignored even
        // outside official mode. The inner block ends this result before the pool record is
        // changed.
        const auto r = w.analyse(false);
        EXPECT_EQ(r.byPool(pool)->effectiveAgeClassUuid, "ac-U14");
        EXPECT_TRUE(r.byPool(pool)->olderThanAssigned.empty());
    }
    // An 11-year-old joins: now the stored U12 applies.
    w.pools[0]["athleteUuids"].push_back(w.athlete(boy(42, 11)));
    const auto r = w.analyse(false);
    EXPECT_EQ(r.byPool(pool)->effectiveAgeClassUuid, "ac-U12");
    // Once U12 applies, both 12-year-olds are too old for it; the newcomer a3 is not.
    EXPECT_EQ(strings(r.byPool(pool)->olderThanAssigned), (std::vector<std::string>{"a1", "a2"}));
}

TEST(PoolStoredAgeClass, AgeEqualToMaximumIsNotOlder)
{
    PoolWorld w;
    // 11 is U12's maximum; the 9-year-old makes the pool span two age classes.
    const std::string pool = w.pool({boy(30, 11), boy(31, 9)}, "ac-U12");
    const auto r = w.analyse(false);
    EXPECT_EQ(r.byPool(pool)->effectiveAgeClassUuid, "ac-U12");
    // The limit is inclusive: 11 is not above 11. The mixed ages are still reported, since that
    // depends on the athletes and not on the stored class.
    EXPECT_TRUE(r.byPool(pool)->olderThanAssigned.empty());
    EXPECT_EQ(codes(r.byPool(pool)->softViolations), std::vector<std::string>{"mixedAgeClass"});
}

TEST(PoolStoredAgeClass, DeletedAgeClassIsHonouredAsBareIdentifier)
{
    PoolWorld w;
    const std::string pool = w.pool({boy(30, 11), boy(31, 12)}, "ac-gone");
    const auto r = w.analyse(false);
    const PoolAssociation& a = *r.byPool(pool);
    EXPECT_EQ(a.effectiveAgeClassUuid, "ac-gone");
    // The identifier is kept although no class in the catalog has it, so code that uses the
    // effective class must allow for a null pointer next to a non-null identifier.
    EXPECT_EQ(a.effectiveAgeClass, nullptr);
    EXPECT_EQ(a.laneKey, "ac-gone|male");
    // Without a class there is no maximum age to exceed.
    EXPECT_TRUE(a.olderThanAssigned.empty());
    // There are no weight classes to match for an unknown age class, so the pool can only get a
    // virtual one.
    ASSERT_TRUE(a.virtualClass.has_value());
    EXPECT_EQ(a.virtualClass->ageClassUuid, "ac-gone");
    EXPECT_EQ(codes(a.softViolations), std::vector<std::string>{"mixedAgeClass"});
}

TEST(PoolWeightSpread, MarksBothAthletesOfEveryPairMoreThanFiveKgApart)
{
    PoolWorld w;
    const std::string p1 = w.pool({boy(30), boy(33), boy(36)});       // a1 a2 a3
    const std::string p2 = w.pool({boy(kNoWeight, 12), boy(5, 12), boy(5.5, 12)});  // a4 a5 a6
    const auto r = w.analyse(true);
    // Only 30 and 36 are more than 5 kg apart. The athlete at 33 kg is 3 kg from both, so a wide
    // pool does not mark everyone in it.
    EXPECT_EQ(strings(r.byPool(p1)->weightViolators), (std::vector<std::string>{"a1", "a3"}));
    EXPECT_TRUE(r.byPool(p1)->weightViolators.contains("a3"));
    EXPECT_FALSE(r.byPool(p1)->weightViolators.contains("a2"));
    // The weightless athlete pairs with everyone heavier than 5 kg.
    EXPECT_EQ(strings(r.byPool(p2)->weightViolators), (std::vector<std::string>{"a4", "a6"}));
}

TEST(PoolViolations, AllCodesInTheirOrder)
{
    PoolWorld w;
    // A U12 boy and a U14 girl 10 kg apart, stored U12; it overlaps a mixed U12
    // pool when the stored class applies and a mixed U14 pool when it does not.
    const std::string p1 = w.pool({boy(30, 11), girl(40, 12)}, "ac-U12");
    w.pool({girl(35, 11), boy(31, 11)});
    w.pool({boy(35, 12), girl(36, 12)});

    const auto off = w.analyse(false);
    // The stored U12 puts this pool into the mixed U12 lane, where its range of 30 to 40 kg
    // overlaps the second pool's 31 to 35.
    EXPECT_EQ(codes(off.byPool(p1)->hardViolations), overlap);
    EXPECT_EQ(codes(off.byPool(p1)->softViolations),
              (std::vector<std::string>{"mixedAgeClass", "weightSpread", "olderThanAssigned", "mixedSex"}));
    const auto on = w.analyse(true);
    // With the stored class ignored, the pool moves to the mixed U14 lane and overlaps the third
    // pool, 35 to 36 kg. Mixed ages and spread become hard, the virtual class is added, and
    // olderThanAssigned disappears because no stored class applies.
    EXPECT_EQ(codes(on.byPool(p1)->hardViolations),
              (std::vector<std::string>{"unresolvableOverlap", "virtualClass", "mixedAgeClass", "weightSpread"}));
    // Mixed sex stays soft in both modes.
    EXPECT_EQ(codes(on.byPool(p1)->softViolations), std::vector<std::string>{"mixedSex"});
}

} // namespace
