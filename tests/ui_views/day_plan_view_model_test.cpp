/*
 * Checks the day plan's view model against a real working copy and without a window. The fixture
 * fills the copy with ten boys in four pools, has them analysed, and attaches the view model to
 * that analysis, the preferences, the texts and a navigator that records paths. A changed setting,
 * pool or language reaches the plan when the event loop turns, so the tests call processEvents
 * between a change and the models they read. The texts expected are German until a test switches
 * the language.
 */
#include "recording_navigator.h"
#include "host/host_document.h"
#include "host/session_storage.h"
#include "l10n/l10n_module.h"
#include "lists/list_test_support.h"
#include "model/prefs/preferences.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/pool_world.h"
#include "views/dayplan/day_plan_view_model.h"
#include "views/dayplan/plan_rows_model.h"
#include "views/navigation.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ModelChecker;

namespace {

using Navigation = kivora::test::RecordingNavigator;

// The id serves twice: "a1" is the uuid that pools refer to, and behind an "N" the last name,
// shown as "Na1, X". The age is counted back from test::kYear, the year the analysis gets too, so
// a boy of 11 stays U12 whatever the calendar says.
Json boy(const std::string& id, int age, double weight)
{
    return {{"lastName", "N" + id}, {"firstName", "X"}, {"sex", "male"}, {"yearOfBirth", test::kYear - age},
            {"weight", weight}, {"team", "JC Nord"}, {"uuid", id}};
}

// The pool names no age class itself, so the "U12 · m -32kg" expected of p1 has to come from its
// members.
Json pool(const char* id, std::initializer_list<const char*> members)
{
    Json ids = Json::array();
    for (const char* m : members)
        ids.push_back(m);
    return {{"uuid", id}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}};
}

class DayPlanViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy.classes().loadSession(test::officialNestedCatalog());
        // U12 boys: p1 of four ("-32kg", 6 fights of 3 min), p2 of three ("-40kg");
        // p3 two U12 boys 10 kg apart (a virtual class: hard in official mode);
        // p4 one boy alone.
        copy.fighters().replaceAll(Json::array({boy("a1", 11, 29), boy("a2", 11, 30), boy("a3", 11, 31),
                                                boy("a4", 11, 32), boy("b1", 11, 38), boy("b2", 11, 39),
                                                boy("b3", 11, 40), boy("c1", 11, 50), boy("c2", 11, 60),
                                                boy("d1", 11, 70)}));
        copy.pools().setPools(Json::array({pool("p1", {"a1", "a2", "a3", "a4"}), pool("p2", {"b1", "b2", "b3"}),
                                           pool("p3", {"c1", "c2"}), pool("p4", {"d1"})}));
        analysis = makeWorkingCopyAnalysis(copy, true, test::kYear, &copy);
        startLocalisation(texts(), QStringLiteral("de"));
        QCoreApplication::processEvents();
        // One mat, set before attach(), gives the tests a known start: p1 to p3 stand one after
        // the other on mat 1.
        DayPlanSettings one;
        one.mats = 1;
        prefs.setDayPlan(one);
        vm.attach(*analysis, prefs, &texts(), &navigation);
    }

    L10nInstance& texts() { return module.useL10n(); }
    // Reads one role of all rows by its name. A misspelt name asks for role -1 and not for 0,
    // which is Qt::DisplayRole and could yield plausible text.
    static QStringList column(QAbstractItemModel* m, const char* role)
    {
        const int r = m->roleNames().key(role, -1);
        QStringList out;
        for (int row = 0; row < m->rowCount(); ++row)
            out << m->index(row, 0).data(r).toString();
        return out;
    }
    // Each row of the mats model carries a model of its own in the role "bars". Rows count from 0
    // and the texts from 1, so bars(0) is "Matte 1".
    QAbstractItemModel* bars(int mat) const
    {
        const int role = vm.mats()->roleNames().key("bars");
        return qobject_cast<QAbstractItemModel*>(vm.mats()->index(mat, 0).data(role).value<QObject*>());
    }

    // Members are destroyed in reverse order, so vm goes first, while the copy, the preferences
    // and the texts it is attached to still exist. Keep it last.
    SessionStorage storage;
    WorkingCopy copy{storage};
    PoolAnalysis* analysis = nullptr;
    HostDocument document;
    L10nModule module{&document, QStringLiteral("de")};
    SessionStorage prefStorage;
    Preferences prefs{prefStorage, nullptr};
    Navigation navigation;
    DayPlanViewModel vm;
};

} // namespace

TEST_F(DayPlanViewModelTest, BarsAreNamedWithMatTimesClassAndFightsInTheLanguageShown)
{
    // One mat from 09:00: p1 18 min, p2 9 min, p3 a pair, best of three: 9 min.
    const QStringList german = {
        "Matte 1, 09:00–09:18, U12 · m -32kg, 6 Kämpfe",
        "Matte 1, 09:18–09:27, U12 · m -40kg, 3 Kämpfe",
        "Matte 1, 09:27–09:36, U12 · m -60kg, 3 Kämpfe, harte Regelverletzung",
    };
    EXPECT_EQ(column(bars(0), "accessibleName"), german);
    // 6 + 3 + 3 fights at 3 minutes each make 36 minutes; the lone boy of p4 adds none, and the
    // note of the mat counts 3 pools, not 4.
    EXPECT_EQ(vm.summary(), QStringLiteral("12 Kämpfe · Beginn 09:00 · Ende 09:36"));
    EXPECT_EQ(vm.hardNote(), QStringLiteral("Pools mit harter Regelverletzung: 1 (sie sind mit eingeplant und markiert)"));
    EXPECT_EQ(column(vm.mats(), "note"), QStringList{"Pools: 3 · 12 Kämpfe · Ende 09:36"});
    // The list below: the three pools of mat 1, then the lone boy without fights.
    EXPECT_EQ(column(vm.pools(), "section"),
              (QStringList{"Matte 1", "Matte 1", "Matte 1", "Ohne Kämpfe (nur ein Athlet)"}));
    EXPECT_EQ(column(vm.pools(), "names"), (QStringList{"Na1, X; Na2, X; Na3, X; Na4, X", "Nb1, X; Nb2, X; Nb3, X",
                                                        "Nc1, X; Nc2, X", "Nd1, X"}));

    texts().setLocale(QStringLiteral("en"));
    // The catalog arrives on the next turn, the refresh it schedules on the one after.
    for (int turn = 0; turn < 3; ++turn)
        QCoreApplication::processEvents();
    EXPECT_EQ(column(bars(0), "accessibleName").first(), QStringLiteral("Mat 1, 09:00–09:18, U12 · m -32kg, 6 fights"));
    EXPECT_EQ(vm.summary(), QStringLiteral("12 fights · Start 09:00 · end 09:36"));
}

TEST_F(DayPlanViewModelTest, SettingsAreKeptInThePreferencesAndThePlanFollowsRowByRow)
{
    // Checkers and spies have to stand before the first change, or they would miss the signals
    // they are here to judge.
    ModelChecker mats(vm.mats()), pools(vm.pools());
    QSignalSpy matResets(vm.mats(), &QAbstractItemModel::modelReset);
    QSignalSpy poolResets(vm.pools(), &QAbstractItemModel::modelReset);
    QSignalSpy matsInserted(vm.mats(), &QAbstractItemModel::rowsInserted);

    vm.setMatCount(2);
    EXPECT_EQ(vm.matCount(), 2);
    EXPECT_EQ(prefs.dayPlan().mats, 2);
    EXPECT_TRUE(prefStorage.get(QStringLiteral("kivora-planner:day-plan"))->contains(QStringLiteral("\"mats\":2")));
    EXPECT_EQ(vm.mats()->rowCount(), 1) << "the plan is made again after the event, not inside it";
    QCoreApplication::processEvents();
    ASSERT_EQ(vm.mats()->rowCount(), 2);
    EXPECT_EQ(matsInserted.count(), 1);
    // p1 alone on one mat; p2 and p3 on the other.
    EXPECT_EQ(column(vm.mats(), "endText"), (QStringList{"Ende 09:18", "Ende 09:18"}));

    // Words are refused; "8:30" is accepted and comes back with two digits for the hour.
    EXPECT_FALSE(vm.setStartText(QStringLiteral("halb neun")));
    EXPECT_TRUE(vm.setStartText(QStringLiteral("8:30")));
    EXPECT_EQ(vm.startText(), QStringLiteral("08:30"));
    vm.setPairsBestOfThree(false);
    vm.setChangeoverSeconds(0);
    QCoreApplication::processEvents();
    // Without the changeover a fight takes 2 minutes instead of 3, so the three fights of p2 end
    // at 08:36 and p3 follows. As a single fight p3 counts 1, and p4 without fights has no start.
    EXPECT_EQ(column(vm.pools(), "startText"), (QStringList{"08:30", "08:30", "08:36", ""}));
    EXPECT_EQ(column(vm.pools(), "fightsText"), (QStringList{"6 Kämpfe", "3 Kämpfe", "1 Kampf", "0 Kämpfe"}));

    // A pool more is a row more.
    Json more = copy.pools().pools();
    // The members also stay in p1, p2 and p3: an athlete in two pools does not keep the new pool
    // from getting its row.
    more.push_back(pool("p5", {"a1", "b1", "c1"}));
    copy.pools().setPools(std::move(more));
    QCoreApplication::processEvents();
    EXPECT_EQ(vm.pools()->rowCount(), 5);
    EXPECT_EQ(matResets.count(), 0);
    EXPECT_EQ(poolResets.count(), 0);
    EXPECT_TRUE(mats.findings().isEmpty()) << mats.findings().join(u'\n').toStdString();
    EXPECT_TRUE(pools.findings().isEmpty()) << pools.findings().join(u'\n').toStdString();
    EXPECT_FALSE(storage.get(QStringLiteral("kivora-planner:day-plan"))) << "the settings stay out of the working copy";

    vm.back();
    EXPECT_EQ(navigation.paths, QStringList{"/pools"});
}
