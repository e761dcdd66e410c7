// Age classes, athlete order, group sex, catalog quirks and broken records.
#include "pool_world.h"

#include "model/json/number_text.h"

#include <gtest/gtest.h>

#include <random>

using namespace kivora;
using namespace kivora::test;

namespace {

// Checks the rules by which an analysis turns athletes, catalog and pools into associations: age
// class, athlete order, group sex, lane, and a defined or virtual weight class. Age class and sex
// together form a pool's lane, such as ac-U12|male, and pools in one lane compete for its weight
// bands. The tests fill a PoolWorld, call analyse() with official mode on or off and query the
// result; after a change to the lists they analyse again. The later tests feed in broken records,
// crowded lanes and random values to hold the invariants. Years are passed here as Json so that
// null, text or fractions can be tried.
Json athleteBorn(const Json& year, double weight = 30, const char* sex = "male", const char* uuid = "a")
{
    return {{"sex", sex}, {"yearOfBirth", year}, {"weight", weight}, {"uuid", uuid}};
}

TEST(PoolAgeClasses, MatchByFirstSortedClassWhoseMaxIsAtLeastTheAge)
{
    PoolWorld w;
    const auto r = w.analyse(true);
    // The age is 2025 minus the year of birth, so 2014 gives 11 and 2014.5 gives 10.5, both U12.
    // An athlete without a class gets index 9, one past the last of the nine sorted classes, which
    // places him behind all the others when sorting.
    const struct {
        Json year;
        std::string label;
        int index;
    } cases[] = {
        {2014, "U12", 2},   // age 11
        {2013, "U14", 3},   // age 12
        {2020, "U8", 0},    // age 5
        {2025, "U8", 0},    // age 0
        {1925, "Masters", 8},
        {1924, "none", 9},  // 101: too old for every class
        {nullptr, "none", 9},
        {"2014", "none", 9},  // a text is no year: age 2025
        {2014.5, "U12", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year.dump());
        const Json a = athleteBorn(c.year);
        EXPECT_EQ(labelOf(r.matchAgeClass(a)), c.label);
        EXPECT_EQ(r.ageClassIndex(a), c.index);
    }
    // A missing year behaves like a null one.
    EXPECT_EQ(labelOf(r.matchAgeClass(Json{{"uuid", "a"}})), "none");
}

TEST(PoolAgeClasses, SortedByMaxWithOpenClassesLastAndTiesInCatalogOrder)
{
    PoolWorld w;
    // The catalog order is scrambled on purpose. Open2 has no max member at all and must rank like
    // Open1, whose max is null.
    w.ageClasses = Json::parse(R"([
        {"uuid": "open1", "label": "Open1", "max": null},
        {"uuid": "b", "label": "B", "max": 20},
        {"uuid": "a", "label": "A", "max": 10},
        {"uuid": "b2", "label": "B2", "max": 20},
        {"uuid": "open2", "label": "Open2"},
        {"uuid": "c", "label": "C", "max": 15}
    ])");
    const auto r = w.analyse(true);
    std::vector<std::string> labels;
    for (const Json* ac : r.sortedAgeClasses())
        labels.push_back(labelOf(ac));
    EXPECT_EQ(labels, (std::vector<std::string>{"A", "C", "B", "B2", "Open1", "Open2"}));
    // Without a maximum a class takes every age, also an athlete without year.
    EXPECT_EQ(labelOf(r.matchAgeClass(athleteBorn(nullptr))), "Open1");
    EXPECT_EQ(labelOf(r.matchAgeClass(athleteBorn(2005))), "B");  // 20: the first of the equal maxima
}

TEST(PoolAgeClasses, DetectedClassIsTheOldestPresent)
{
    PoolWorld w;
    const auto r = w.analyse(true);
    const Json u12 = athleteBorn(2014), u14 = athleteBorn(2013), none = athleteBorn(nullptr);
    EXPECT_EQ(labelOf(r.detectAgeClass(Records{&u12, &u14})), "U14");
    // The athlete without a class has the highest index of the three, yet he must not win: only
    // classes that exist compete for the oldest.
    EXPECT_EQ(labelOf(r.detectAgeClass(Records{&u14, &u12, &none})), "U14");
    EXPECT_EQ(labelOf(r.detectAgeClass(Records{&none})), "none");
    EXPECT_EQ(labelOf(r.detectAgeClass(Records{})), "none");
}

TEST(PoolAthleteOrder, ByAgeClassThenSexThenWeightKeepingTies)
{
    PoolWorld w;
    const auto r = w.analyse(true);
    // Each record tests one step of the comparison. The sexes rank male, female, mixed, then
    // anything else. A missing weight and the text "35" both count as 0, so those two boys tie
    // ahead of the 40 kg ones and keep their list order. The athlete without a class comes last
    // despite his 10 kg.
    const Json list = Json::parse(R"([
        {"uuid": "noClass", "sex": "male", "weight": 10},
        {"uuid": "u14f", "sex": "female", "yearOfBirth": 2013, "weight": 30},
        {"uuid": "u12f", "sex": "female", "yearOfBirth": 2014, "weight": 20},
        {"uuid": "u12other", "sex": "x", "yearOfBirth": 2014, "weight": 1},
        {"uuid": "u12m40", "sex": "male", "yearOfBirth": 2014, "weight": 40},
        {"uuid": "u12mNoWeight", "sex": "male", "yearOfBirth": 2014},
        {"uuid": "u12m40b", "sex": "male", "yearOfBirth": 2014, "weight": 40},
        {"uuid": "u12mixed", "sex": "mixed", "yearOfBirth": 2014, "weight": 1},
        {"uuid": "u12mTextWeight", "sex": "male", "yearOfBirth": 2014, "weight": "35"}
    ])");
    std::vector<const Json*> given;
    for (const Json& a : list)
        given.push_back(&a);
    const auto before = given;
    EXPECT_EQ(uuidsOf(r.sortAthletes(given)),
              (std::vector<std::string>{"u12mNoWeight", "u12mTextWeight", "u12m40", "u12m40b", "u12f", "u12mixed",
                                        "u12other", "u14f", "noClass"}));
    // Sorting returns a new list; the caller's pointers stay in their order.
    EXPECT_EQ(given, before);

    // The same order inside a pool, from the order of athleteUuids.
    w.athletes = list;
    Json ids = Json::array();
    for (const Json& a : list)
        ids.push_back(a["uuid"]);
    w.pools = Json::array({{{"uuid", "p"}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}}});
    const auto pooled = w.analyse(true);
    // Compared by identifier because the world holds copies of the records, so the pointers
    // differ.
    EXPECT_EQ(uuidsOf(pooled.byPool("p")->athletes), uuidsOf(r.sortAthletes(given)));
}

TEST(PoolGroupSex, OneValueItselfSeveralMixedNoneForEmpty)
{
    PoolWorld w;
    const auto r = w.analyse(true);
    const Json m = {{"sex", "male"}}, f = {{"sex", "female"}}, x = {{"sex", "x"}}, missing = Json::object();
    EXPECT_EQ(r.sexOfAthletes(Records{&m, &m}), "male");
    EXPECT_EQ(r.sexOfAthletes(Records{&f}), "female");
    EXPECT_EQ(r.sexOfAthletes(Records{&m, &f}), "mixed");
    EXPECT_EQ(r.sexOfAthletes(Records{&x}), "x");
    // A missing sex counts as a value of its own beside another one, which makes the group mixed.
    // Alone it gives no sex, as the next case shows.
    EXPECT_EQ(r.sexOfAthletes(Records{&m, &missing}), "mixed");
    EXPECT_EQ(r.sexOfAthletes(Records{&missing}), std::nullopt);
    EXPECT_EQ(r.sexOfAthletes(Records{}), std::nullopt);
}

TEST(PoolLaneOf, MatchesThePoolItWouldBecome)
{
    PoolWorld w;
    const Json u12 = athleteBorn(2014, 30, "male", "u12");
    const Json u14 = athleteBorn(2013, 31, "male", "u14");
    const Json girl = athleteBorn(2014, 31, "female", "g");
    const Json nobody = athleteBorn(nullptr, 31, "male", "n");
    const auto off = w.analyse(false);
    const auto on = w.analyse(true);
    EXPECT_EQ(on.laneOf(Records{&u12}, std::nullopt), "ac-U12|male");
    EXPECT_EQ(on.laneOf(Records{&u12, &girl}, std::nullopt), "ac-U12|mixed");
    EXPECT_EQ(on.laneOf(Records{&nobody}, std::nullopt), "null|male");
    EXPECT_EQ(on.laneOf(Records{}, std::nullopt), "null|null");
    // Official mode ignores the stored class, so the oldest age present decides.
    EXPECT_EQ(on.laneOf(Records{&u12, &u14}, "ac-U12"), "ac-U14|male");
    // With official mode off the stored class wins, but only because two age classes meet here.
    EXPECT_EQ(off.laneOf(Records{&u12, &u14}, "ac-U12"), "ac-U12|male");
    EXPECT_EQ(off.laneOf(Records{&u12, &u14}, std::nullopt), "ac-U14|male");
    // A single age class leaves nothing to decide, so the stored U14 has no effect even with
    // official mode off.
    EXPECT_EQ(off.laneOf(Records{&u12}, "ac-U14"), "ac-U12|male");
}

TEST(PoolCatalog, MixedPoolUsesWeightClassesOfSexMixed)
{
    PoolWorld w;
    // The two added classes give the bands (0, 24] and (24, 27] for mixed pools in U10. 25 and 26
    // kg both fall into the second.
    w.weightClasses.push_back({{"uuid", "mix-24"}, {"label", "-24kg"}, {"sex", "mixed"}, {"max", 24}, {"ageClassUuid", "ac-U10"}});
    w.weightClasses.push_back({{"uuid", "mix-27"}, {"label", "-27kg"}, {"sex", "mixed"}, {"max", 27}, {"ageClassUuid", "ac-U10"}});
    const std::string pool = w.pool({{25, 9, "male"}, {26, 9, "female"}});
    const auto r = w.analyse(true);
    const PoolAssociation& a = *r.byPool(pool);
    // Stops the test here, because the next line reads through the pointer.
    ASSERT_NE(a.definedClass, nullptr);
    EXPECT_EQ(a.definedClass->at("uuid"), "mix-27");
    EXPECT_EQ(codes(a.hardViolations), std::vector<std::string>{});
    EXPECT_EQ(codes(a.softViolations), std::vector<std::string>{"mixedSex"});
}

TEST(PoolCatalog, SecondOpenClassRunsFromZero)
{
    PoolWorld w;
    w.weightClasses = Json::parse(R"([
        {"uuid": "open-b", "label": "+30kg B", "sex": "male", "max": null, "ageClassUuid": "ac-U12"},
        {"uuid": "w30", "label": "-30kg", "sex": "male", "max": 30, "ageClassUuid": "ac-U12"},
        {"uuid": "open-c", "label": "+30kg C", "sex": "male", "ageClassUuid": "ac-U12"}
    ])");
    // Bands: -30kg (0, 30], open B (30, open), open C (0, open).
    {
        // 25 and 35 kg lie on both sides of the 30 kg border, so neither -30kg nor open B can hold
        // the pool. Only open C, which starts at zero, covers all three weights.
        const std::string pool = w.pool({{25, 11, "male"}, {29, 11, "male"}, {35, 11, "male"}});
        const auto r = w.analyse(false);
        ASSERT_NE(r.byPool(pool)->definedClass, nullptr);
        EXPECT_EQ(r.byPool(pool)->definedClass->at("uuid"), "open-c");
    }
    // Any further pool lies inside open C's band: both lose their classes.
    const std::string other = w.pool({{40, 11, "male"}});
    const auto r = w.analyse(false);
    EXPECT_EQ(classOf(*r.byPool("p1")), "virtual -35kg");
    // Open B would hold 40 kg too, but the 35 kg athlete of p1 lies in that band as well, so it is
    // no way out.
    EXPECT_EQ(classOf(*r.byPool(other)), "virtual -40kg");
}

TEST(PoolCatalog, WithoutAgeClassesEverySexFormsOneLaneOfVirtualClasses)
{
    PoolWorld w;
    w.ageClasses = Json::array();
    w.pool({{30, 11, "male"}, {31, 11, "male"}});
    // A 30-year-old shares the lane of the 11-year-olds here, since without age classes only the
    // sex separates pools.
    w.pool({{40, 30, "male"}});
    w.pool({{30, 11, "female"}});
    const auto r = w.analyse(true);
    const auto& a = r.associations();
    EXPECT_EQ(a[0].laneKey, "null|male");
    EXPECT_EQ(a[1].laneKey, "null|male");
    EXPECT_EQ(a[2].laneKey, "null|female");
    for (const auto& p : a) {
        EXPECT_TRUE(p.virtualClass.has_value());
        EXPECT_EQ(p.virtualClass->ageClassUuid, std::nullopt);
        EXPECT_EQ(p.computedAgeClass, nullptr);
    }
    // 30 to 31 kg and 40 kg do not meet, so the virtual class itself is the only hard violation.
    EXPECT_EQ(codes(a[0].hardViolations), std::vector<std::string>{"virtualClass"});
}

TEST(PoolRecords, UnknownAthletesAreSkippedAndEmptyPoolsHaveNothing)
{
    PoolWorld w;
    const std::string a1 = w.athlete({30, 11, "male"});
    w.poolOf({"ghost", a1, "ghost2"});
    w.poolOf({"ghost"});
    w.poolOf({});
    const auto r = w.analyse(true);
    const auto& a = r.associations();
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(uuidsOf(a[0].athletes), std::vector<std::string>{a1});
    EXPECT_EQ(classOf(a[0]), "-32kg");
    // The pool lists three identifiers, but only athletes that were found are counted.
    EXPECT_EQ(codes(a[0].softViolations), std::vector<std::string>{"singleAthlete"});
    for (const auto* p : {&a[1], &a[2]}) {
        EXPECT_TRUE(p->athletes.empty());
        EXPECT_EQ(p->sex, std::nullopt);
        EXPECT_EQ(p->minWeight, 0);
        EXPECT_EQ(p->maxWeight, 0);
        EXPECT_EQ(p->definedClass, nullptr);
        EXPECT_FALSE(p->virtualClass.has_value());
        EXPECT_FALSE(p->unresolvableOverlap);
        EXPECT_TRUE(p->hardViolations.empty());
        EXPECT_TRUE(p->softViolations.empty());
        // Both halves of the key are the text null, which keeps pools without athletes apart from
        // any lane with an age class or a sex.
        EXPECT_EQ(p->laneKey, "null|null");
    }
    EXPECT_FALSE(r.hasHardViolations());
    // This comes from the first pool's single athlete alone; the two empty pools add nothing.
    EXPECT_TRUE(r.hasSoftViolations());
    EXPECT_FALSE(r.hasVirtualClasses());
}

TEST(PoolRecords, EmptyPoolsListGivesNothingAndNoFlags)
{
    PoolWorld w;
    // The athlete is in no pool, so he must not lead to an association or a flag in either mode.
    w.athlete({30, 11, "male"});
    for (bool official : {true, false}) {
        const auto r = w.analyse(official);
        EXPECT_TRUE(r.associations().empty());
        EXPECT_FALSE(r.hasHardViolations());
        EXPECT_FALSE(r.hasSoftViolations());
        EXPECT_FALSE(r.hasVirtualClasses());
        EXPECT_FALSE(r.officialOnlyHard());
    }
}

TEST(PoolRecords, BrokenFieldsAreReadLeniently)
{
    PoolWorld w;
    w.athletes = Json::parse(R"([
        {"uuid": "w-text", "sex": "male", "yearOfBirth": 2014, "weight": "31"},
        {"uuid": "y-text", "sex": "male", "yearOfBirth": "2014", "weight": 31},
        {"uuid": "no-sex", "yearOfBirth": 2014, "weight": 30},
        {"uuid": 7, "sex": "male", "yearOfBirth": 2014, "weight": 30},
        "not an athlete",
        {"uuid": "dup", "sex": "male", "yearOfBirth": 2014, "weight": 30},
        {"uuid": "dup", "sex": "female", "yearOfBirth": 2014, "weight": 50},
        {"uuid": "ok", "sex": "male", "yearOfBirth": 2014, "weight": 30}
    ])");
    // List entries that are not objects, and a class whose maximum is text, must not disturb the
    // classes around them.
    w.weightClasses.push_back("not a class");
    w.weightClasses.push_back({{"uuid", "odd"}, {"sex", "male"}, {"max", "20"}});
    w.ageClasses.push_back(42);
    w.pools = Json::parse(R"([
        {"uuid": "p1", "athleteUuids": ["w-text", "ok"]},
        {"uuid": "p2", "athleteUuids": ["y-text"], "ageClassUuid": 5},
        {"uuid": "p3", "athleteUuids": ["no-sex"]},
        {"uuid": "p4", "athleteUuids": [7, null, {"a": 1}, "dup"], "ageClassUuid": ""},
        {"uuid": "p5", "athleteUuids": "ok"},
        {"athleteUuids": ["ok"]},
        17,
        {"uuid": 99},
        {"uuid": "p3", "athleteUuids": []}
    ])");
    for (bool official : {true, false}) {
        const auto r = w.analyse(official);
        // Every entry of the pools list gets an association, even the bare number 17, so indexes
        // stay in step with the list.
        ASSERT_EQ(r.associations().size(), 9u);
        const auto& a = r.associations();
        EXPECT_EQ(a[0].minWeight, 0);  // "31" is no number
        EXPECT_EQ(a[0].maxWeight, 30);
        EXPECT_EQ(a[1].laneKey, "null|male");  // "2014" is no year
        EXPECT_EQ(a[1].storedAgeClassUuid, std::nullopt);
        EXPECT_EQ(a[2].sex, std::nullopt);
        EXPECT_EQ(a[2].laneKey, "ac-U12|null");
        EXPECT_TRUE(a[2].virtualClass.has_value());  // no class has "no sex"
        // The number 7 does not find the athlete whose uuid is the number 7: athletes are matched
        // by text identifiers only. Null and objects in the list are skipped in the same way.
        EXPECT_EQ(uuidsOf(a[3].athletes), std::vector<std::string>{"dup"});
        EXPECT_EQ(a[3].sex, "male");  // the first athlete with the identifier
        EXPECT_EQ(a[3].storedAgeClassUuid, std::nullopt);
        // A text in place of the list is not read as a single identifier.
        EXPECT_TRUE(a[4].athletes.empty());
        EXPECT_EQ(a[5].uuid, "");
        EXPECT_EQ(a[5].athletes.size(), 1u);
        EXPECT_TRUE(a[6].athletes.empty());
        // Unlike an athlete's identifier, a pool's numeric one is read as its text.
        EXPECT_EQ(a[7].uuid, "99");
        // Compares addresses, since both p3 entries have the same identifier and only the position
        // tells them apart.
        EXPECT_EQ(r.byPool("p3"), &a[2]);  // the first of two
        EXPECT_EQ(r.byPool(""), &a[5]);
        EXPECT_EQ(r.byPool("nope"), nullptr);
        EXPECT_EQ(r.athleteByUuid("dup")->at("sex"), "male");
        // The 42 added to the catalog is left out; the nine real classes remain.
        EXPECT_EQ(r.sortedAgeClasses().size(), 9u);
        // The export writes every entry, broken records as far as they go, and an
        // entry that is no record at all back as it was, so a save and a load
        // give back what was loaded.
        const SessionExport e = r.buildExport([] { return QStringLiteral("v"); });
        ASSERT_EQ(e.pools.size(), 9u);
        EXPECT_EQ(e.pools[4]["athleteUuids"], "ok");
        EXPECT_EQ(e.pools[6], Json(17));
    }
}

TEST(PoolRecords, MissingListsCountAsEmpty)
{
    const Json notAList = Json::object();
    // The first input sets nothing, the second gives objects where lists belong. Both must act
    // like empty lists.
    for (const PoolInputs& in : {PoolInputs{}, PoolInputs{&notAList, &notAList, &notAList, &notAList, true, kYear}}) {
        const auto r = analysePools(in);
        EXPECT_TRUE(r.associations().empty());
        EXPECT_TRUE(r.sortedAgeClasses().empty());
        const SessionExport e = r.buildExport();
        EXPECT_EQ(e.ageClasses, Json::array());
        EXPECT_EQ(e.pools, Json::array());
        EXPECT_FALSE(e.rejectImport);
    }
}

TEST(PoolFlags, SummariseAllPools)
{
    PoolWorld w;
    // 26 and 27 kg lie within the 20 to 30 kg range of the next pool, a clash that is hard in both
    // modes.
    w.pool({{26, 11, "male"}, {27, 11, "male"}});  // -28kg, overlapping the next
    w.pool({{20, 11, "male"}, {30, 11, "male"}});  // virtual -30kg, weight spread
    w.pool({{45, 11, "male"}});                    // -48kg, alone
    const auto on = w.analyse(true);
    EXPECT_TRUE(on.hasHardViolations());
    EXPECT_TRUE(on.hasSoftViolations());
    EXPECT_TRUE(on.hasVirtualClasses());
    // The virtual class is hard only in official mode, so switching it off would soften something.
    EXPECT_TRUE(on.officialOnlyHard());
    // Off: the overlap stays hard, but nothing would turn soft by switching.
    const auto off = w.analyse(false);
    EXPECT_TRUE(off.hasHardViolations());
    EXPECT_TRUE(off.hasSoftViolations());
    EXPECT_TRUE(off.hasVirtualClasses());
    EXPECT_FALSE(off.officialOnlyHard());

    // Index 0 twice, because the list moves up after the first removal. Only the 45 kg pool is
    // left, with the soft violation for a single athlete.
    w.pools.erase(0);
    w.pools.erase(0);
    const auto single = w.analyse(true);
    EXPECT_FALSE(single.hasHardViolations());
    EXPECT_TRUE(single.hasSoftViolations());
    EXPECT_FALSE(single.hasVirtualClasses());
    EXPECT_FALSE(single.officialOnlyHard());
}

// Many pools sharing one band: every pool's athletes sit in every other's band.
TEST(PoolConflicts, CrowdedLaneGivesEveryPoolAVirtualClass)
{
    PoolWorld w;
    // Pool 0 holds 29.0 and 29.5 kg, pool 299 holds 29.299 and 29.799 kg. All of them fall into
    // -32kg, whose band is (28, 32], so none can claim it.
    for (int i = 0; i < 300; ++i)
        w.pool({{29.0 + i * 0.001, 11, "male"}, {29.5 + i * 0.001, 11, "male"}});
    const std::string alone = w.pool({{45, 11, "male"}, {46, 11, "male"}});
    const auto r = w.analyse(false);
    // Stops at the first pool without a virtual class instead of reporting up to 300 failures.
    for (std::size_t i = 0; i < 300; ++i)
        ASSERT_TRUE(r.associations()[i].virtualClass.has_value()) << i;
    // The crowd must not spill over: 45 and 46 kg share the lane but lie in the band (44, 48],
    // where no other pool has athletes.
    EXPECT_EQ(classOf(*r.byPool(alone)), "-48kg");
}

} // namespace

namespace {

// The label's quick path must give exactly the general shortest form.
TEST(PoolVirtualLabel, ShortestNumberForm)
{
    EXPECT_EQ(virtualClassLabel(52), "-52kg");
    EXPECT_EQ(virtualClassLabel(52.5), "-52.5kg");
    EXPECT_EQ(virtualClassLabel(0), "-0kg");
    // Negative zero loses its sign, otherwise the label would differ from that of plain zero.
    EXPECT_EQ(virtualClassLabel(-0.0), "-0kg");
    EXPECT_EQ(virtualClassLabel(35.1), "-35.1kg");
    EXPECT_EQ(virtualClassLabel(30.05), "-30.05kg");
    EXPECT_EQ(virtualClassLabel(0.001), "-0.001kg");
    // The first dash belongs to the label, the second is the number's minus sign.
    EXPECT_EQ(virtualClassLabel(-3), "--3kg");

    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937_64 rng(7);
    std::uniform_int_distribution<int> cents(0, 2000000);
    std::uniform_real_distribution<double> any(-1e6, 1e6);
    // Values at the edges of the number format: very small and very large ones, and 0.1 + 0.2,
    // whose shortest form is not 0.3.
    std::vector<double> values = {1e-7, 1e-6, 0.1 + 0.2, 1e15, 1e21, 123456789.123, 2.675, 1e300, 5e-324};
    for (int i = 0; i < 20000; ++i) {
        // Dividing whole numbers gives the short decimals that weights usually have, with up to
        // two and three places. The third value has many digits.
        values.push_back(cents(rng) / 100.0);
        values.push_back(cents(rng) / 1000.0);
        values.push_back(any(rng));
    }
    // numberText() is the reference; the printed value shows which number failed.
    for (double v : values)
        ASSERT_EQ(virtualClassLabel(v), "-" + numberText(v) + "kg") << v;
}

} // namespace

namespace {

// Records of any shape: every field may be missing or of another type.
TEST(PoolRecords, ScrambledRecordsNeverBreakTheAnalysis)
{
    std::mt19937 rng(11);
    // Some of these values are valid in another field, such as "male" or "a1", so a scrambled
    // record can be plausible but wrong as well as plainly broken.
    const std::vector<Json> odd = {nullptr, true, 0, -3, 31.5, "", "male", "female", "mixed", "ac-U12", "a1",
                                   Json::array(), Json::array({"a1", "a2", 3}), Json::object()};
    const auto pick = [&] { return odd[rng() % odd.size()]; };
    for (int round = 0; round < 200; ++round) {
        PoolWorld w;
        for (int i = 0; i < 12; ++i)
            w.athlete({double(20 + rng() % 30), int(5 + rng() % 20), rng() % 2 ? "male" : "female"});
        // The athletes are a1 to a12, so the first two members exist until scrambling starts. They
        // may be the same athlete, which also tests duplicates.
        for (int i = 0; i < 5; ++i)
            w.poolOf({"a" + std::to_string(1 + rng() % 12), "a" + std::to_string(1 + rng() % 12), "ghost"});
        for (Json* list : {&w.athletes, &w.ageClasses, &w.weightClasses, &w.pools}) {
            for (int k = 0; k < 6; ++k) {
                // The remainder needs a list that is not empty. The loops above fill athletes and
                // pools, and the world brings its own catalog.
                Json& record = (*list)[rng() % list->size()];
                // About one change in eight replaces the whole record. The others overwrite one
                // member, and only if the record is still an object with members, since an earlier
                // change may have replaced it.
                if (rng() % 8 == 0) {
                    record = pick();
                } else if (record.is_object() && !record.empty()) {
                    auto it = record.begin();
                    std::advance(it, rng() % record.size());
                    *it = pick();
                }
            }
        }
        for (bool official : {true, false}) {
            const auto r = w.analyse(official);
            // Scrambling changes entries but never their number, so the counts must agree whatever
            // the entries hold.
            ASSERT_EQ(r.associations().size(), w.pools.size());
            for (const PoolAssociation& a : r.associations()) {
                // A pool has a defined or a virtual class exactly when at least one of its
                // athletes was found.
                EXPECT_EQ(a.athletes.empty(), !a.definedClass && !a.virtualClass);
                // Asking for the lane of the same athletes and stored class must repeat the key
                // from the analysis, otherwise a check made before a drop could disagree with the
                // pool that results.
                EXPECT_EQ(r.laneOf(a.athletes, a.storedAgeClassUuid), a.laneKey);
            }
            // Each virtual class gets the same identifier here; only the number of pools and the
            // flag are compared.
            const SessionExport e = r.buildExport([] { return QStringLiteral("v"); });
            EXPECT_EQ(e.pools.size(), w.pools.size());
            // The export must refuse import exactly when the analysis found a hard violation, in
            // both modes.
            EXPECT_EQ(e.rejectImport, r.hasHardViolations());
        }
    }
}

} // namespace
