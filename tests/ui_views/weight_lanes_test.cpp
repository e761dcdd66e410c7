// The weight lanes: the geometry of one lane as a table of cases, and the lanes
// list model of the pools view (order, classes, texts, row-wise updates).
#include "host/host_document.h"
#include "host/session_storage.h"
#include "l10n/l10n_module.h"
#include "lists/list_test_support.h"
#include "model/prefs/preferences.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/pool_world.h"
#include "views/pools/lane_geometry.h"
#include "views/pools/pools_view_model.h"

#include <QCoreApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using namespace kivora;
using kivora::test::ModelChecker;

namespace {

// Works out the range a lane is laid out from, while the weights keep the order given, so a dot's
// index in a hit or a stack is its place in this list. The list must not be empty: the minimum and
// maximum of nothing would be read through an end iterator.
LaneShape::Pool pool(std::vector<double> weights)
{
    LaneShape::Pool p;
    p.weights = weights;
    p.min = *std::min_element(weights.begin(), weights.end());
    p.max = *std::max_element(weights.begin(), weights.end());
    return p;
}

// The U12 boys' limits from 25 to 52 kg and the open class, labels 30 px wide.
std::vector<LaneShape::Band> u12Bands(double labelWidth = 30)
{
    std::vector<LaneShape::Band> bands;
    // Each limit becomes the next band's lower bound, so the bands join without gaps. Band 2 runs
    // from 28 to 32 kg and band 3 from 32 to 36 kg; the tests name bands by these indexes.
    double lower = 0;
    for (double max : {25.0, 28.0, 32.0, 36.0, 40.0, 44.0, 48.0, 52.0}) {
        bands.push_back({lower, max, labelWidth});
        lower = max;
    }
    // No upper limit marks the open class. It follows eight limited bands, so its index is 8.
    bands.push_back({52, std::nullopt, labelWidth});
    return bands;
}

// 300 px wide with 14 px at each side: the axis spans 272 px.
constexpr double kWidth = 300;

TEST(LaneGeometry, AxisCoversTheAthletesWithAMargin)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> pools;
        std::vector<double> unassigned;
        double lo, hi;
    };
    // The margin is the larger of 1 kg and 6 % of the span over pools and unassigned together. 28
    // to 31.5 kg spans 3.5, and 6 % of that is only 0.21, so 1 kg applies; 20 to 80 kg spans 60,
    // which gives 3.6 and the ends 16.4 and 83.6. With 0 to 30 kg the margin is 1.8, but the lower
    // end stops at 0.
    const Case cases[] = {
        {"1 kg each side of a narrow lane", {{29, 31.5}}, {28}, 27, 32.5},
        {"a single weight still gets room", {{30}}, {}, 29, 31},
        {"6 % of a wide span", {{20, 25}}, {80}, 16.4, 83.6},
        {"never below 0 (an athlete without weight)", {{0, 30}}, {}, 0, 31.8},
        {"unassigned athletes alone", {}, {40, 44}, 39, 45},
    };
    for (const Case& c : cases) {
        LaneShape shape;
        for (const auto& w : c.pools)
            shape.pools.push_back(pool(w));
        shape.unassigned = c.unassigned;
        const LaneLayout l = layoutLane(shape, kWidth);
        // A tolerance is used because the 6 % margins, such as 3.6, have no exact binary form.
        EXPECT_NEAR(l.lo, c.lo, 1e-9) << c.what;
        EXPECT_NEAR(l.hi, c.hi, 1e-9) << c.what;
        // Whatever the weights, the axis ends must land on the side paddings: 14 px and 286 px in
        // a lane 300 px wide.
        EXPECT_DOUBLE_EQ(l.xOf(l.lo), 14) << c.what;
        EXPECT_DOUBLE_EQ(l.xOf(l.hi), kWidth - 14) << c.what;
    }
}

TEST(LaneGeometry, LimitMarksAndClassLabels)
{
    // Athletes from 29 to 35 kg: the axis runs from 28 to 36 kg, 34 px per kg.
    struct Case {
        const char* what;
        double labelWidth;
        std::vector<double> marks;      // in kg
        std::vector<int> labelledBands;
        std::vector<double> centres;    // in kg
    };
    // Band 2 (28 to 32 kg) and band 3 (32 to 36 kg) are each 4 kg wide, which is 136 px at 34 px
    // per kg. A label of 30 px fits and one of 200 px does not; the mark at 32 kg stays either
    // way.
    const Case cases[] = {
        // 28 and 36 are the axis's ends: no marks there; "-28kg" has no visible part.
        {"limits inside the axis only; each label in its band's middle", 30, {32}, {2, 3}, {30, 34}},
        {"a label wider than its band is left out", 200, {32}, {}, {}},
    };
    for (const Case& c : cases) {
        LaneShape shape;
        shape.pools = {pool({29, 31}), pool({33, 35})};
        shape.bands = u12Bands(c.labelWidth);
        const LaneLayout l = layoutLane(shape, kWidth);
        // The sizes are asserted, not just expected, because the loops below index the layout's
        // lists by the expected count.
        ASSERT_EQ(l.marks.size(), c.marks.size()) << c.what;
        for (std::size_t i = 0; i < c.marks.size(); ++i)
            EXPECT_DOUBLE_EQ(l.marks[i], l.xOf(c.marks[i])) << c.what;
        ASSERT_EQ(l.labels.size(), c.labelledBands.size()) << c.what;
        for (std::size_t i = 0; i < c.labelledBands.size(); ++i) {
            // A label carries the index of its band, not its place among the labels: the first
            // visible label here belongs to band 2.
            EXPECT_EQ(l.labels[i].band, c.labelledBands[i]) << c.what;
            EXPECT_DOUBLE_EQ(l.labels[i].centre, l.xOf(c.centres[i])) << c.what;
        }
    }
    // The open class's label sits between the last limit and the axis's end.
    LaneShape heavy;
    // 50 to 60 kg with a margin of 1 kg gives an axis from 49 to 61 kg. The open class is visible
    // from 52 to 61 kg, so its label is centred at 56.5 kg.
    heavy.pools = {pool({50, 60})};
    heavy.bands = u12Bands();
    const LaneLayout l = layoutLane(heavy, kWidth);
    ASSERT_FALSE(l.labels.empty());
    EXPECT_EQ(l.labels.back().band, 8);
    EXPECT_DOUBLE_EQ(l.labels.back().centre, l.xOf((52 + l.hi) / 2));
}

TEST(LaneGeometry, BarsSpanTheirPoolsAndTakeTracksWhenTheyWouldTouch)
{
    struct Case {
        const char* what;
        std::vector<std::vector<double>> pools;
        std::vector<int> tracks;
        int trackCount;
    };
    // Each bar takes the lowest track whose earlier bars it does not touch. In the third case 31
    // to 34 kg overlaps 30 to 32 kg and moves to track 1, while 36 to 38 kg is clear of the first
    // bar and goes back to track 0. In the fourth, both short bars lie inside 26 to 50 kg but
    // apart from each other, so they share track 1.
    const Case cases[] = {
        {"apart: one track", {{29, 31}, {33, 35}}, {0, 0}, 1},
        {"touching at 32 kg: a track each", {{30, 32}, {32, 34}}, {0, 1}, 2},
        {"a third bar returns to the first free track", {{30, 32}, {31, 34}, {36, 38}}, {0, 1, 0}, 2},
        {"a bar inside another's range", {{26, 50}, {33, 35}, {41, 43}}, {0, 1, 1}, 2},
    };
    for (const Case& c : cases) {
        LaneShape shape;
        for (const auto& w : c.pools)
            shape.pools.push_back(pool(w));
        const LaneLayout l = layoutLane(shape, kWidth);
        ASSERT_EQ(l.bars.size(), c.pools.size()) << c.what;
        EXPECT_EQ(l.tracks, c.trackCount) << c.what;
        for (std::size_t p = 0; p < c.pools.size(); ++p) {
            EXPECT_EQ(l.bars[p].track, c.tracks[p]) << c.what << " bar " << p;
            // A bar's edges are exactly its lightest and heaviest weight, without padding. This
            // holds for pools wide enough not to be stretched to the minimum width, which is
            // checked separately below.
            EXPECT_DOUBLE_EQ(l.bars[p].left, l.xOf(shape.pools[p].min)) << c.what;
            EXPECT_DOUBLE_EQ(l.bars[p].right, l.xOf(shape.pools[p].max)) << c.what;
        }
        // Only neighbours on different tracks are compared; a different track number has to mean a
        // different height on screen too.
        for (std::size_t p = 1; p < c.pools.size(); ++p)
            if (l.bars[p].track != l.bars[p - 1].track)
                EXPECT_NE(l.bars[p].top, l.bars[p - 1].top) << c.what;
    }
    // A single athlete's bar keeps the minimum width around its weight.
    LaneShape single;
    // One weight gives a bar with both edges at the same x, so it is widened equally to both
    // sides. The second pool only gives the lane more range.
    single.pools = {pool({30}), pool({40, 44})};
    const LaneLayout l = layoutLane(single, kWidth);
    EXPECT_DOUBLE_EQ(l.bars[0].right - l.bars[0].left, LaneMetrics{}.minBar);
    EXPECT_DOUBLE_EQ((l.bars[0].left + l.bars[0].right) / 2, l.xOf(30));
}

TEST(LaneGeometry, EqualWeightsStack)
{
    // The metrics are passed in explicitly so that the expected distances below come from the same
    // values as the layout.
    const LaneMetrics m;
    LaneShape shape;
    // The 31 kg between the 30s shows that stacking counts equal weights across the whole pool,
    // not just neighbours in the list.
    shape.pools = {pool({30, 31, 30, 30}), pool({40, 41})};
    shape.unassigned = {35, 35, 36};
    const LaneLayout l = layoutLane(shape, kWidth, m);

    // Three dots at 30 kg rise from the bar's middle; the track grows by two steps.
    const LaneLayout::Bar& bar = l.bars[0];
    const double mid = (bar.top + bar.bottom) / 2;
    std::vector<double> ys;
    for (const LaneLayout::Dot& d : l.dots)
        if (d.pool == 0)
            ys.push_back(d.y);
    // The dots come in the order of the weights: the first 30 and the 31 lie on the middle line,
    // the second 30 one step up and the third two. Up means a smaller y.
    EXPECT_EQ(ys, (std::vector<double>{mid, mid, mid - m.stackStep, mid - 2 * m.stackStep}));
    // The extra height is added above the bar, inside its cell, so the bar line itself does not
    // move.
    EXPECT_DOUBLE_EQ(bar.top - bar.cellTop, 2 * m.stackStep);
    EXPECT_DOUBLE_EQ(l.bars[1].top, bar.top) << "the same track, the same bar line";

    // Unassigned dots hang below the axis, the second 35 kg one lower.
    std::vector<const LaneLayout::Dot*> loose;
    // A negative pool index marks the dot of an unassigned athlete.
    for (const LaneLayout::Dot& d : l.dots)
        if (d.pool < 0)
            loose.push_back(&d);
    ASSERT_EQ(loose.size(), 3u);
    EXPECT_GT(loose[0]->y, l.axisY);
    EXPECT_DOUBLE_EQ(loose[1]->y - loose[0]->y, m.stackStep);
    // 36 kg is a new weight, so its dot is back on the first row.
    EXPECT_DOUBLE_EQ(loose[2]->y, loose[0]->y);
    // The zone must reach past the lower half of its lowest dot, and the lane's height is then
    // measured from the zone's bottom.
    EXPECT_GE(l.unassignedBottom, loose[1]->y + m.dot / 2);
    EXPECT_DOUBLE_EQ(l.height, l.unassignedBottom + m.bottom);
}

TEST(LaneGeometry, HitTesting)
{
    LaneShape shape;
    // The axis runs from 28 to 36 kg, 34 px per kg. The two 30s make a stack of two, which also
    // raises the first bar's cell by one step.
    shape.pools = {pool({29, 30, 30, 31.5}), pool({33, 35})};
    shape.unassigned = {32};
    const LaneLayout l = layoutLane(shape, kWidth);
    const LaneLayout::Bar& bar = l.bars[0];
    const double mid = (bar.top + bar.bottom) / 2;
    struct Case {
        const char* what;
        double x, y;
        LaneHit hit;
    };
    // Each expected hit gives the kind, the pool and the dot, with -1 where there is none. A dot
    // wins over its bar, even 2 px past the bar's end. At 30.8 kg the nearest dots, at 30 and 31.5
    // kg, are over 23 px away, so the bar is hit. 32.2 kg lies in the gap between the bars, which
    // end at 31.5 and start at 33 kg.
    const Case cases[] = {
        {"a dot", l.xOf(29), mid, {LaneHit::Dot, 0, 0}},
        {"a dot within reach", l.xOf(29) + 5, mid + 3, {LaneHit::Dot, 0, 0}},
        {"the upper dot of a stack", l.xOf(30), mid - LaneMetrics{}.stackStep, {LaneHit::Dot, 0, 2}},
        {"the bar between dots", l.xOf(30.8), mid, {LaneHit::Bar, 0, -1}},
        {"the second bar's end", l.xOf(35) + 2, mid, {LaneHit::Dot, 1, 1}},
        {"above a bar, in its track's cell", l.xOf(31), bar.cellTop + 1, {LaneHit::Bar, 0, -1}},
        {"free axis space", l.xOf(32.2), mid, {LaneHit::Axis}},
        {"the class labels' row", l.xOf(32.2), l.tracksTop - 4, {LaneHit::Axis}},
        {"an unassigned dot", l.xOf(32), l.unassignedTop + 6, {LaneHit::Dot, -1, 0}},
        {"the unassigned zone", l.xOf(34), l.unassignedTop + 6, {LaneHit::Unassigned}},
        {"the lane's label", 20, 5, {}},
        {"below the lane", 20, l.height + 1, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hitLane(l, c.x, c.y), c.hit) << c.what;
}

// ---- The lanes list model

Json athlete(const char* id, const char* last, const char* sex, int age, double weight)
{
    // The year of birth is counted back from the tests' fixed year, so the age classes do not
    // shift with the calendar. The shared first name is why tips read "Fuchs, X".
    return {{"lastName", last}, {"firstName", "X"}, {"sex", sex}, {"yearOfBirth", test::kYear - age},
            {"weight", weight}, {"team", "JC"}, {"uuid", id}};
}

Json poolOf(const char* id, std::initializer_list<const char*> members)
{
    // The ids are pushed into an explicit array, so the field stays an array even for a pool
    // without members.
    Json ids = Json::array();
    for (const char* m : members)
        ids.push_back(m);
    return {{"uuid", id}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}};
}

class WeightLanesModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // U14 girls g1/g2 in pool pg; U12 boys: p2 (33, 35), p1 (29, 30, 31.5),
        // p3 (38, 44: a spread, no class); u1 an unassigned U12 boy, u2 an
        // unassigned U16 boy whose lane has no pool.
        copy.classes().loadSession(test::officialNestedCatalog());
        copy.fighters().replaceAll(Json::array({
            athlete("g1", "Adler", "female", 13, 40), athlete("g2", "Berg", "female", 13, 42),
            athlete("b1", "Conte", "male", 11, 29), athlete("b2", "Dorn", "male", 11, 30),
            athlete("b3", "Ernst", "male", 11, 31.5), athlete("b4", "Fuchs", "male", 11, 33),
            athlete("b5", "Graf", "male", 11, 35), athlete("b6", "Hahn", "male", 11, 38),
            athlete("b7", "Iser", "male", 11, 44), athlete("u1", "Jung", "male", 11, 32),
            athlete("u2", "Kern", "male", 15, 60),
        }));
        // p2 is listed before p1 on purpose: the lane has to sort its bars itself. The list's
        // order still matters to showPoolCard.
        copy.pools().setPools(Json::array({poolOf("pg", {"g1", "g2"}), poolOf("p2", {"b4", "b5"}),
                                           poolOf("p1", {"b1", "b2", "b3"}), poolOf("p3", {"b6", "b7"})}));
        analysis = makeWorkingCopyAnalysis(copy, true, test::kYear, &copy);
        startLocalisation(module.useL10n(), QStringLiteral("de"));
        QCoreApplication::processEvents();
        vm = std::make_unique<PoolsViewModel>();
        // New pools get the predictable ids new1, new2 and so on instead of random ones.
        vm->setUuidSource([this] { return QStringLiteral("new%1").arg(++drawn); });
        vm->attach(copy, *analysis, &module.useL10n(), nullptr);
        copy.flushMirrors();
    }

    // One role over all rows from top to bottom, as text; counts therefore compare as "3" and not
    // 3.
    QStringList column(int role) const
    {
        QStringList out;
        for (int r = 0; r < vm->lanes()->rowCount(); ++r)
            out << vm->lanes()->index(r, 0).data(role).toString();
        return out;
    }
    // The tests call this afresh after each change instead of keeping the reference.
    const WeightLane& lane(int row) const { return vm->lanes()->rowAt(row); }
    QStringList barNames(int row) const
    {
        QStringList out;
        for (const LanePool& p : lane(row).pools)
            out << vm->lanes()->barName(p);
        return out;
    }

    // The order of these members matters: the working copy is built on the storage and the
    // language module on the document. Destruction runs backwards, so the view model goes before
    // the copy and the module it was attached to.
    SessionStorage storage;
    WorkingCopy copy{storage};
    PoolAnalysis* analysis = nullptr;
    HostDocument document;
    L10nModule module{&document, QStringLiteral("de")};
    std::unique_ptr<PoolsViewModel> vm;
    int drawn = 0;
};

TEST_F(WeightLanesModelTest, LanesInPoolSortOrderWithTheirClassesPoolsAndUnassigned)
{
    EXPECT_EQ(vm->lanes()->rowCount(), 0) << "built only while shown";
    // The checker is attached before the lanes are shown, so it also watches the model being
    // filled.
    ModelChecker checker(vm->lanes());
    vm->setLanesShown(true);
    EXPECT_EQ(column(WeightLanesModel::LabelRole), (QStringList{"U12 \u00b7 m", "U14 \u00b7 w", "U16 \u00b7 m"}));
    EXPECT_EQ(column(WeightLanesModel::PoolCountRole), (QStringList{"3", "1", "0"}));
    // Unassigned athletes count too: the U12 boys are seven in pools plus u1. The U16 lane exists
    // for u2 alone, with no pool.
    EXPECT_EQ(column(WeightLanesModel::AthleteCountRole), (QStringList{"8", "2", "1"}));

    // Bars from left to right, whatever the pools list's order.
    QStringList order;
    for (const LanePool& p : lane(0).pools)
        order << QString::fromStdString(p.card.uuid);
    EXPECT_EQ(order, (QStringList{"p1", "p2", "p3"}));
    EXPECT_EQ(lane(0).pools[0].weights, (std::vector<double>{29, 30, 31.5}));
    ASSERT_EQ(lane(0).unassigned.size(), 1u);
    EXPECT_EQ(lane(0).unassignedWeights, (std::vector<double>{32}));

    // The U12 boys' classes: nine bands, the last one open from 52 kg.
    ASSERT_EQ(lane(0).classes.size(), 9u);
    // A class is named by its upper limit, while its lower bound comes from the class before:
    // "-32kg" starts at 28.
    EXPECT_EQ(vm->lanes()->classText(lane(0).classes[2]), "-32kg");
    EXPECT_EQ(lane(0).classes[2].lower, 28);
    EXPECT_EQ(lane(0).classes[8].lower, 52);
    EXPECT_FALSE(lane(0).classes[8].upper.has_value());
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join(u'\n').toStdString();
}

TEST_F(WeightLanesModelTest, BarNamesInTheLanguagesDecimalForm)
{
    vm->setLanesShown(true);
    // p3 fits no class (official mode: a hard violation) and spreads over 6 kg.
    EXPECT_EQ(barNames(0), (QStringList{
                               "-32kg: 29\u201331,5 kg, 3 Athleten",
                               "-36kg: 33\u201335 kg, 2 Athleten",
                               "-44kg: 38\u201344 kg, 2 Athleten, Keine definierte Gewichtsklasse passt \u2014 "
                               "virtuelle Klasse angenommen \u00b7 Gewichtsunterschied \u00fcbersteigt 5 kg",
                           }));
    // The tip repeats the class and range without the head count, then gives one athlete per line.
    // Whole weights are shown without decimals.
    EXPECT_EQ(vm->lanes()->barTip(lane(0).pools[1]), "-36kg: 33\u201335 kg\nFuchs, X (33 kg)\nGraf, X (35 kg)");
    EXPECT_EQ(vm->lanes()->rangeText(lane(1).pools[0]), "40\u201342 kg");

    module.useL10n().setLocale(QStringLiteral("en"));
    // The event loop gets a turn after the language change before any text is read, as in SetUp.
    // Afterwards the decimal comma, the noun and the letter for the girls' lane must all have
    // changed.
    QCoreApplication::processEvents();
    EXPECT_EQ(barNames(0)[0], "-32kg: 29\u201331.5 kg, 3 athletes");
    EXPECT_EQ(column(WeightLanesModel::LabelRole)[1], "U14 \u00b7 f");
}

TEST_F(WeightLanesModelTest, ADropChangesItsLanesRowsOnly)
{
    vm->setLanesShown(true);
    ModelChecker checker(vm->lanes());
    std::set<int> changed;
    int resets = 0, inserted = 0, removed = 0;
    // The lambdas capture the locals above by reference. As their context object, declared after
    // those locals, the guard is destroyed first and cuts the connections, while the model lives
    // on in the fixture.
    QObject guard;
    QObject::connect(vm->lanes(), &QAbstractItemModel::dataChanged, &guard,
                     [&](const QModelIndex& a, const QModelIndex& b) {
                         // One signal may cover a range of rows, so each row in it is recorded. A
                         // signal for the whole list would show up as unaffected rows in the set.
                         for (int r = a.row(); r <= b.row(); ++r)
                             changed.insert(r);
                     });
    QObject::connect(vm->lanes(), &QAbstractItemModel::modelReset, &guard, [&] { ++resets; });
    QObject::connect(vm->lanes(), &QAbstractItemModel::rowsInserted, &guard, [&] { ++inserted; });
    QObject::connect(vm->lanes(), &QAbstractItemModel::rowsRemoved, &guard, [&] { ++removed; });

    // b7 (44 kg) from p3 onto p2: the U12 boys' lane alone changes.
    ASSERT_TRUE(vm->moveAthlete("b7", "p3", "p2", false));
    EXPECT_EQ(changed, (std::set<int>{0}));
    EXPECT_EQ(resets + inserted + removed, 0);
    // p2 keeps its place as the second bar, since its lightest athlete is still 33 kg, and the new
    // weight joins in ascending order.
    EXPECT_EQ(lane(0).pools[1].weights, (std::vector<double>{33, 35, 44}));

    // u2 into a new pool: his lane (the U16 boys) alone changes. Both girls out
    // of their pool: their lane stays, with two unassigned athletes.
    changed.clear();
    // Moving to "_virtual" makes a new pool for the athlete, and "unassigned" stands for having no
    // pool, here as the source and below as the target.
    ASSERT_TRUE(vm->moveAthlete("u2", "unassigned", "_virtual", false));
    EXPECT_EQ(changed, (std::set<int>{2}));
    EXPECT_EQ(lane(2).pools.size(), 1u);
    EXPECT_TRUE(lane(2).unassigned.empty());
    ASSERT_TRUE(vm->moveAthlete("g1", "pg", "unassigned", false));
    ASSERT_TRUE(vm->moveAthlete("g2", "pg", "unassigned", false));
    EXPECT_EQ(column(WeightLanesModel::LabelRole), (QStringList{"U12 \u00b7 m", "U14 \u00b7 w", "U16 \u00b7 m"}));
    // A lane depends on its athletes, not on its pools, so it survives losing its last pool.
    // Removing the row would also trip the counters below.
    EXPECT_EQ(lane(1).pools.size(), 0u);
    EXPECT_EQ(lane(1).unassigned.size(), 2u);
    EXPECT_EQ(resets + inserted + removed, 0);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join(u'\n').toStdString();
}

TEST_F(WeightLanesModelTest, TheChoiceIsRemembered)
{
    SessionStorage prefsStore;
    Preferences prefs(prefsStore, nullptr);
    // With nothing stored, the cards are the default.
    EXPECT_EQ(prefs.poolsLayout(), "cards");
    vm->setPreferences(&prefs);
    EXPECT_FALSE(vm->lanesShown());
    EXPECT_FALSE(prefsStore.get("kivora-planner:pools-layout")) << "reading the choice writes nothing";
    vm->setLanesShown(true);
    EXPECT_EQ(prefsStore.get("kivora-planner:pools-layout"), "lanes");

    // A second view model that is never attached to a session shows that the choice comes from the
    // preferences alone.
    PoolsViewModel next;
    next.setPreferences(&prefs);
    EXPECT_TRUE(next.lanesShown());
    // Choosing a bar's card shows the cards again.
    EXPECT_EQ(vm->showPoolCard("p3"), 3);
    EXPECT_FALSE(vm->lanesShown());
    EXPECT_EQ(prefs.poolsLayout(), "cards");
    // Hiding the lanes empties their model again, the same state as before they were first shown.
    EXPECT_EQ(vm->lanes()->rowCount(), 0);
}

} // namespace
