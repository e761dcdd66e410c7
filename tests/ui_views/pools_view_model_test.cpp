#include "recording_navigator.h"
#include "host/host_document.h"
#include "host/session_storage.h"
#include "l10n/l10n_module.h"
#include "lists/list_test_support.h"
#include "views/navigation.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_world.h"
#include "views/pools/pools_view_model.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <set>

using namespace kivora;
using kivora::test::ModelChecker;

namespace {

using Navigation = kivora::test::RecordingNavigator;

Json athlete(const char* id, const char* last, const char* sex, int age, Json weight, const char* team = "JC Nord")
{
    return {{"lastName", last}, {"firstName", "X"}, {"sex", sex}, {"yearOfBirth", test::kYear - age},
            {"weight", std::move(weight)}, {"team", team}, {"uuid", id}};
}

// U12 boys b1 29 kg, b2 30 kg (pool p1, "-32kg"), b3 33 kg, b4 34 kg (pool p2,
// "-36kg"); a U14 boy c1 40 kg alone in p3; unassigned: u1, a U12 boy of 32.5 kg,
// u2 a U12 girl without weight, u3 an athlete without year of birth.
Json athletes()
{
    return Json::array({athlete("b1", "Adler", "male", 11, 29), athlete("b2", "Berg", "male", 11, 30),
                        athlete("b3", "Conte", "male", 11, 33), athlete("b4", "Dorn", "male", 11, 34),
                        athlete("c1", "Ernst", "male", 12, 40), athlete("u1", "Fuchs", "male", 11, 32.5),
                        athlete("u2", "Graf", "female", 10, nullptr),
                        Json{{"lastName", "Hahn"}, {"firstName", "Ida"}, {"sex", "female"}, {"weight", 50},
                             {"team", "Budokan"}, {"uuid", "u3"}}});
}

Json pools(const char* layout)
{
    Json out = Json::array();
    QString text = QString::fromLatin1(layout);
    for (const QString& item : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u'=');
        Json ids = Json::array();
        for (const QString& id : parts.value(1).split(u',', Qt::SkipEmptyParts))
            ids.push_back(id.toStdString());
        out.push_back({{"uuid", parts[0].toStdString()}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}});
    }
    return out;
}

// Row signals of one model, by the uuid of the row they name.
struct RowSignals {
    RowSignals(QAbstractItemModel* model, int uuidRole) : m(model), role(uuidRole)
    {
        QObject::connect(m, &QAbstractItemModel::dataChanged, &guard, [this](const QModelIndex& a, const QModelIndex& b) {
            for (int r = a.row(); r <= b.row(); ++r)
                changed.insert(m->index(r, 0).data(role).toString());
        });
        QObject::connect(m, &QAbstractItemModel::rowsAboutToBeRemoved, &guard, [this](const QModelIndex&, int a, int b) {
            for (int r = a; r <= b; ++r)
                removed.insert(m->index(r, 0).data(role).toString());
        });
        QObject::connect(m, &QAbstractItemModel::rowsInserted, &guard, [this](const QModelIndex&, int a, int b) {
            for (int r = a; r <= b; ++r)
                inserted.insert(m->index(r, 0).data(role).toString());
        });
        QObject::connect(m, &QAbstractItemModel::modelReset, &guard, [this] { ++resets; });
    }
    QObject guard;  // ends the connections with this object
    QAbstractItemModel* m;
    int role;
    std::set<QString> changed, removed, inserted;
    int resets = 0;
};

QString joined(const std::set<QString>& s)
{
    return QStringList(s.begin(), s.end()).join(u',');
}

class PoolsViewModelTest : public ::testing::Test {
protected:
    void SetUp() override { start("p1=b1,b2 p2=b3,b4 p3=c1"); }

    void start(const char* poolSpec, bool official = true)
    {
        copy.classes().loadSession(test::officialNestedCatalog());
        copy.fighters().replaceAll(athletes());
        copy.pools().setPools(pools(poolSpec));
        analysis = makeWorkingCopyAnalysis(copy, official, test::kYear, &copy);
        startLocalisation(texts(), QStringLiteral("de"));
        QCoreApplication::processEvents();
        vm = std::make_unique<PoolsViewModel>();
        vm->setUuidSource([this] { return QStringLiteral("new%1").arg(++drawn); });
        vm->attach(copy, *analysis, &texts(), &navigation);
        copy.flushMirrors();
        copy.markSaved();
    }

    L10nInstance& texts() { return module.useL10n(); }
    void setLocale(const char* locale)
    {
        texts().setLocale(QString::fromLatin1(locale));
        QCoreApplication::processEvents();
    }

    QStringList unassignedUuids() const { return column(vm->unassigned(), UuidRole); }
    QStringList poolUuids() const { return column(vm->pools(), PoolCardsModel::PoolUuidRole); }
    static QStringList column(QAbstractItemModel* m, int role)
    {
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->index(r, 0).data(role).toString();
        return out;
    }
    QVariant poolData(const char* uuid, int role) const
    {
        const int row = vm->poolCards().rowOf(uuid);
        return row < 0 ? QVariant(QStringLiteral("<no pool>")) : vm->pools()->index(row, 0).data(role);
    }
    // The members of a pool as its card shows them.
    QString members(const char* uuid) const
    {
        QStringList ids;
        for (const QVariant& a : poolData(uuid, PoolCardsModel::AthletesRole).toList())
            ids << a.toMap().value(QStringLiteral("uuid")).toString();
        return ids.join(u',');
    }
    QString storedPools() const
    {
        QStringList out;
        for (const Json& p : copy.pools().pools()) {
            QStringList ids;
            for (const Json& id : p["athleteUuids"])
                ids << QString::fromStdString(id.get<std::string>());
            out << QString::fromStdString(p["uuid"].get<std::string>()) + u'=' + ids.join(u',');
        }
        return out.join(u' ');
    }

    SessionStorage storage;
    WorkingCopy copy{storage};
    PoolAnalysis* analysis = nullptr;
    HostDocument document;
    L10nModule module{&document, QStringLiteral("de")};
    Navigation navigation;
    std::unique_ptr<PoolsViewModel> vm;
    int drawn = 0;
};

} // namespace

TEST_F(PoolsViewModelTest, ShowsUnassignedAthletesInAthleteOrderWithTheirTexts)
{
    ModelChecker checker(vm->unassigned());
    // U12 boy before U12 girl, athletes without age class last.
    EXPECT_EQ(unassignedUuids(), QStringList({"u1", "u2", "u3"}));
    const QStringList texts[] = {
        {"Fuchs, X", "JC Nord", "U12", "32,5 kg", "false"},
        {"Graf, X", "JC Nord", "U12", "\u2014", "false"},
        {"Hahn, Ida", "Budokan", "\u2014", "50 kg", "true"},
    };
    for (int r = 0; r < 3; ++r) {
        const QModelIndex i = vm->unassigned()->index(r, 0);
        EXPECT_EQ(QStringList({i.data(NameRole).toString(), i.data(TeamRole).toString(), i.data(AgeClassRole).toString(),
                               i.data(WeightRole).toString(), i.data(DividerRole).toBool() ? "true" : "false"}),
                  texts[r]);
        EXPECT_FALSE(i.data(HighlightSexRole).toBool() || i.data(HighlightAgeRole).toBool() ||
                     i.data(HighlightWeightRole).toBool());
    }
    EXPECT_TRUE(vm->unassigned()->index(0, 0).data(MaleRole).toBool());
    EXPECT_EQ(vm->unassigned()->index(2, 0).data(AccessibleNameRole).toString(), "Hahn, Ida, Budokan, \u2014, 50 kg");
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(PoolsViewModelTest, EachDropSignalsOnlyTheRowsWhoseCardsChanged)
{
    struct Case {
        const char* name;
        const char* athlete;
        const char* source;
        const char* target;
        bool copy;
        bool applied;
        const char* stored;            // the pools list afterwards
        const char* poolsChanged;      // pool rows with dataChanged
        const char* poolsRemoved;
        const char* poolsInserted;
        const char* unassignedRemoved;
        const char* unassignedInserted;
    };
    const Case cases[] = {
        // 32.5 kg no longer fits "-32kg": p1 takes a virtual class, and p2 — untouched
        // by the drop — loses "-36kg" because the new athlete lies in its band.
        {"into a pool of the lane", "u1", "unassigned", "p1", false, true, "p1=b1,b2,u1 p2=b3,b4 p3=c1", "p1,p2", "", "",
         "u1", ""},
        {"copy into a pool of another lane", "b1", "p1", "p3", true, true, "p1=b1,b2 p2=b3,b4 p3=c1,b1", "p3", "", "", "",
         ""},
        {"only athlete onto the new-pool target", "c1", "p3", "_virtual", false, true, "p1=b1,b2 p2=b3,b4 new1=c1", "",
         "p3", "new1", "", ""},
        {"copy back to the unassigned list", "b3", "p2", "unassigned", true, true, "p1=b1,b2 p2=b3,b4 p3=c1", "", "", "", "",
         "b3"},
        {"plain back to the unassigned list", "b4", "p2", "unassigned", false, true, "p1=b1,b2 p2=b3 p3=c1", "p2", "", "", "",
         "b4"},
        {"refused copy within the lane", "b1", "p1", "p2", true, false, "p1=b1,b2 p2=b3,b4 p3=c1", "", "", "", "", ""},
        {"onto its own source", "b1", "p1", "p1", false, false, "p1=b1,b2 p2=b3,b4 p3=c1", "", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start("p1=b1,b2 p2=b3,b4 p3=c1");
        ModelChecker poolChecker(vm->pools());
        ModelChecker unassignedChecker(vm->unassigned());
        RowSignals poolSignals(vm->pools(), PoolCardsModel::PoolUuidRole);
        RowSignals athleteSignals(vm->unassigned(), UuidRole);
        const bool applied = vm->moveAthlete(c.athlete, c.source, c.target, c.copy);

        EXPECT_EQ(storedPools(), QString::fromLatin1(c.stored));
        EXPECT_EQ(applied, c.applied);
        EXPECT_EQ(copy.hasUnsavedChanges(), applied);
        EXPECT_EQ(joined(poolSignals.changed), c.poolsChanged);
        EXPECT_EQ(joined(poolSignals.removed), c.poolsRemoved);
        EXPECT_EQ(joined(poolSignals.inserted), c.poolsInserted);
        EXPECT_EQ(joined(athleteSignals.removed), c.unassignedRemoved);
        EXPECT_EQ(joined(athleteSignals.inserted), c.unassignedInserted);
        EXPECT_EQ(poolSignals.resets + athleteSignals.resets, 0);
        // The cards show what the analysis of the new list says.
        EXPECT_EQ(poolUuids().join(u' '), QString::fromLatin1(c.stored).split(u' ').replaceInStrings(QRegularExpression("=.*"), "").join(u' '));
        EXPECT_TRUE(poolChecker.findings().isEmpty()) << poolChecker.findings().join('\n').toStdString();
        EXPECT_TRUE(unassignedChecker.findings().isEmpty()) << unassignedChecker.findings().join('\n').toStdString();
    }
}

TEST_F(PoolsViewModelTest, KeptVisibleAthleteIsCopiedAndDraggedOnLikeAnyOther)
{
    ASSERT_TRUE(vm->moveAthlete("b1", "p1", "unassigned", true));
    EXPECT_EQ(unassignedUuids(), QStringList({"b1", "u1", "u2", "u3"}));
    // From the unassigned list, a copy into his own lane is refused ...
    EXPECT_FALSE(vm->moveAthlete("b1", "unassigned", "p2", true));
    // ... a plain drag adds him without the check; he leaves the unassigned list.
    ASSERT_TRUE(vm->moveAthlete("b1", "unassigned", "p2", false));
    EXPECT_EQ(storedPools(), "p1=b1,b2 p2=b3,b4,b1 p3=c1");
    EXPECT_EQ(unassignedUuids(), QStringList({"u1", "u2", "u3"}));

    // Shown again through the set; a view opened afresh forgets it.
    ASSERT_TRUE(vm->moveAthlete("b1", "p2", "unassigned", false));
    EXPECT_TRUE(unassignedUuids().contains("b1"));
    PoolsViewModel reopened;
    reopened.attach(copy, *analysis, &texts(), &navigation);
    EXPECT_FALSE(column(reopened.unassigned(), UuidRole).contains("b1"));
}

TEST_F(PoolsViewModelTest, LastAthleteOutRemovesThePoolAndAllAssignedShowsNoRows)
{
    start("p1=b1,b2,b3,b4,c1,u1,u2 p2=u3");
    EXPECT_EQ(vm->unassignedCount(), 0);
    QSignalSpy counts(vm.get(), &PoolsViewModel::countsChanged);
    ASSERT_TRUE(vm->moveAthlete("u3", "p2", "p1", false));
    EXPECT_EQ(poolUuids(), QStringList({"p1"}));
    EXPECT_EQ(vm->poolCount(), 1);
    EXPECT_EQ(counts.count(), 1);
}

TEST_F(PoolsViewModelTest, NewPoolIsAnnouncedForScrolling)
{
    QSignalSpy created(vm.get(), &PoolsViewModel::poolCreated);
    ASSERT_TRUE(vm->moveAthlete("u1", "unassigned", "_virtual", false));
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(created.at(0).at(0).toInt(), 3);
    EXPECT_EQ(poolUuids().last(), "new1");
    EXPECT_EQ(poolData("new1", PoolCardsModel::AgeClassValueRole).toString(), "ac-U12");
}

TEST_F(PoolsViewModelTest, CardsShowClassLabelsIconsAndTooltipsInBothLanguages)
{
    // p1 defined "-32kg"; g a mixed U10 pool (virtual, mixed sex); x holds only
    // identifiers without athlete; d a U12 pool whose weights lie 6 kg apart.
    copy.fighters().replaceAll(Json::array({athlete("b1", "A", "male", 11, 29), athlete("b2", "B", "male", 11, 30),
                                            athlete("m1", "C", "male", 9, 25), athlete("f1", "D", "female", 9, 26),
                                            athlete("w1", "E", "male", 11, 40), athlete("w2", "F", "male", 11, 46)}));
    copy.pools().setPools(pools("p1=b1,b2 g=m1,f1 x=ghost d=w1,w2"));
    struct Case {
        const char* pool;
        bool official;
        const char* label[2];    // de, en
        const char* tooltip[2];  // de, en
        int level;
        bool isVirtual;
        int count;
    };
    const Case cases[] = {
        {"p1", true, {"m -32kg", "m -32kg"}, {"", ""}, 0, false, 2},
        {"g", true, {"m/w -26kg", "m/f -26kg"},
         {"Keine definierte Gewichtsklasse passt — virtuelle Klasse angenommen · Pool enthält männliche und weibliche Athleten",
          "No defined weight class matches — virtual class assumed · Pool contains male and female athletes"}, 2, true, 2},
        {"g", false, {"m/w -26kg", "m/f -26kg"},
         {"Pool enthält männliche und weibliche Athleten", "Pool contains male and female athletes"}, 1, true, 2},
        {"x", true, {"", ""}, {"", ""}, 0, false, 0},
        {"d", false, {"m -46kg", "m -46kg"}, {"Gewichtsunterschied übersteigt 5 kg", "Weight difference exceeds 5 kg"}, 1,
         true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pool) + (c.official ? " official" : ""));
        analysis->setOfficialMode(c.official);
        for (int lang = 0; lang < 2; ++lang) {
            setLocale(lang == 0 ? "de" : "en");
            EXPECT_EQ(vm->poolClassLabel(c.pool), QString::fromUtf8(c.label[lang]));
            EXPECT_EQ(poolData(c.pool, PoolCardsModel::ClassLabelRole).toString(), QString::fromUtf8(c.label[lang]));
            EXPECT_EQ(vm->violationText(c.pool), QString::fromUtf8(c.tooltip[lang]));
            EXPECT_EQ(poolData(c.pool, PoolCardsModel::ViolationTextRole).toString(), QString::fromUtf8(c.tooltip[lang]));
        }
        EXPECT_EQ(poolData(c.pool, PoolCardsModel::ViolationLevelRole).toInt(), c.level);
        EXPECT_EQ(poolData(c.pool, PoolCardsModel::ClassVirtualRole).toBool(), c.isVirtual);
        EXPECT_EQ(poolData(c.pool, PoolCardsModel::CountRole).toInt(), c.count);
    }
    // A screen reader hears the same in a sentence.
    analysis->setOfficialMode(true);
    setLocale("en");
    EXPECT_EQ(poolData("p1", PoolCardsModel::PoolAccessibleNameRole).toString(), "Pool U12 m -32kg, athletes: 2");
    EXPECT_EQ(poolData("g", PoolCardsModel::PoolAccessibleNameRole).toString(),
              QString::fromUtf8("Pool U10 m/f -26kg, athletes: 2. No defined weight class matches — virtual class "
                                "assumed · Pool contains male and female athletes"));

    // The pool of identifiers without athlete stays, shows no athletes and can take one.
    EXPECT_EQ(members("x"), "");
    ASSERT_TRUE(vm->moveAthlete("b1", "p1", "x", false));
    EXPECT_EQ(members("x"), "b1");
}

TEST_F(PoolsViewModelTest, LanguageSwitchRefreshesEveryCardsTexts)
{
    QSignalSpy changed(vm->pools(), &QAbstractItemModel::dataChanged);
    setLocale("en");
    ASSERT_GE(changed.count(), 1);
    const auto roles = changed.last().at(2).value<QList<int>>();
    EXPECT_TRUE(roles.contains(PoolCardsModel::ViolationTextRole));
    EXPECT_EQ(changed.last().at(0).value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed.last().at(1).value<QModelIndex>().row(), vm->poolCount() - 1);
}

TEST_F(PoolsViewModelTest, HighlightsMarkTheAthletesThatCauseViolations)
{
    // A U12 boy of 30 kg, a U14 boy of 36 kg and a U12 girl of 31 kg in one pool:
    // sex and age class mix for everybody, the 30/36 pair spreads by 6 kg.
    copy.fighters().replaceAll(Json::array({athlete("a", "A", "male", 11, 30), athlete("b", "B", "male", 12, 36),
                                            athlete("c", "C", "female", 11, 31)}));
    copy.pools().setPools(pools("p=a,b,c"));
    QStringList shown;
    for (const QVariant& v : poolData("p", PoolCardsModel::AthletesRole).toList()) {
        const QVariantMap a = v.toMap();
        shown << a["uuid"].toString() + ":" + (a["highlightSex"].toBool() ? "s" : "") +
                     (a["highlightAge"].toBool() ? "a" : "") + (a["highlightWeight"].toBool() ? "w" : "") +
                     (a["divider"].toBool() ? "|" : "");
    }
    // Athlete order: U12 boy, U12 girl, then the U14 boy below a divider.
    EXPECT_EQ(shown, QStringList({"a:saw", "c:sa", "b:saw|"}));
}

TEST_F(PoolsViewModelTest, AgeSelectOnlyOutsideOfficialModeOnMixedPoolsAndPresetToTheEffectiveClass)
{
    start("mix=b1,c1 same=b2,b3");
    EXPECT_FALSE(poolData("mix", PoolCardsModel::AgeSelectRole).toBool());
    EXPECT_EQ(poolData("mix", PoolCardsModel::AgeClassLabelRole).toString(), "U14");

    analysis->setOfficialMode(false);
    EXPECT_TRUE(poolData("mix", PoolCardsModel::AgeSelectRole).toBool());
    EXPECT_FALSE(poolData("same", PoolCardsModel::AgeSelectRole).toBool());
    EXPECT_EQ(poolData("mix", PoolCardsModel::AgeClassValueRole).toString(), "ac-U14");  // detected

    vm->setPoolAgeClass("mix", "ac-U12");
    EXPECT_TRUE(copy.hasUnsavedChanges());
    EXPECT_EQ(poolData("mix", PoolCardsModel::AgeClassValueRole).toString(), "ac-U12");
    // The pool now lies in the U12 lane, where its range overlaps the other pool's,
    // and c1 (12) is older than U12.
    EXPECT_EQ(vm->violationText("mix"), QString::fromUtf8("Pool lässt sich nicht per Gewichtslimit von einem anderen Pool trennen · "
                                                          "Athleten gehören verschiedenen Altersklassen an · "
                                                          "Gewichtsunterschied übersteigt 5 kg · "
                                                          "Athlet ist älter als die zugewiesene Altersklasse"));

    analysis->setOfficialMode(true);
    EXPECT_FALSE(poolData("mix", PoolCardsModel::AgeSelectRole).toBool());
    EXPECT_EQ(poolData("mix", PoolCardsModel::AgeClassValueRole).toString(), "ac-U14");
    EXPECT_EQ(copy.pools().pools()[0]["ageClassUuid"], "ac-U12");  // kept, without effect

    analysis->setOfficialMode(false);
    EXPECT_EQ(poolData("mix", PoolCardsModel::AgeClassValueRole).toString(), "ac-U12");
    vm->setPoolAgeClass("mix", "");
    EXPECT_TRUE(copy.pools().pools()[0]["ageClassUuid"].is_null());
    EXPECT_EQ(poolData("mix", PoolCardsModel::AgeClassValueRole).toString(), "ac-U14");

    const QVariantList options = vm->ageClassOptions();
    ASSERT_EQ(options.size(), 10);
    EXPECT_EQ(options[0].toMap()["text"].toString(), "\u2014");
    EXPECT_EQ(options[0].toMap()["value"].toString(), "");
    EXPECT_EQ(options[1].toMap()["text"].toString(), "U8");
    EXPECT_EQ(options[9].toMap()["text"].toString(), "Masters");
}

TEST_F(PoolsViewModelTest, SortIsStableByAgeClassSexAndWeightAndMarksTheCopyChanged)
{
    // Two U12 boys' pools with the same heaviest weight keep their order (q1 before q2).
    copy.fighters().replaceAll(Json::array({athlete("a", "A", "male", 11, 30), athlete("b", "B", "male", 11, 30),
                                            athlete("c", "C", "female", 11, 28), athlete("d", "D", "male", 12, 40),
                                            athlete("e", "E", "male", 11, 25), athlete("n", "N", "male", 11, 99)}));
    copy.pools().setPools(pools("u14=d q1=a girls=c q2=b light=e empty=ghost"));
    copy.markSaved();
    ModelChecker checker(vm->pools());
    vm->sortPools();
    // No effective age class (empty) sorts last.
    EXPECT_EQ(poolUuids(), QStringList({"light", "q1", "q2", "girls", "u14", "empty"}));
    EXPECT_EQ(storedPools().section(u' ', 0, 0), "light=e");
    EXPECT_TRUE(copy.hasUnsavedChanges());

    copy.markSaved();
    vm->sortPools();  // already sorted: still a replacement of the list
    EXPECT_TRUE(copy.hasUnsavedChanges());
    EXPECT_EQ(poolUuids(), QStringList({"light", "q1", "q2", "girls", "u14", "empty"}));
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(PoolsViewModelTest, KeyboardTargetsListTheAthletesLaneFirstAndOnlyAllowedCopies)
{
    start("p3=c1 p1=b1,b2 p2=b3,b4");
    const auto targets = [](const QVariantList& list) {
        QStringList out;
        for (const QVariant& v : list)
            out << v.toMap()["target"].toString() + ":" + v.toMap()["text"].toString();
        return out;
    };
    // b1 (U12 boy) in p1: p2 lies in his lane, p3 (U14) after it.
    EXPECT_EQ(targets(vm->moveTargets("b1", "p1")), QStringList({"p2:U12 m -36kg (2)", "p3:U14 m -40kg (1)"}));
    EXPECT_EQ(targets(vm->copyTargets("b1", "p1")), QStringList({"p3:U14 m -40kg (1)"}));
    // From the unassigned list every pool is a target.
    EXPECT_EQ(targets(vm->moveTargets("u1", "unassigned")).size(), 3);
}

TEST_F(PoolsViewModelTest, OfficialHintOpensTheSettings)
{
    start("mix=b1,c1");
    EXPECT_TRUE(vm->officialOnlyHard());
    vm->openSettings();
    EXPECT_EQ(navigation.paths, QStringList({"/settings"}));
    analysis->setOfficialMode(false);
    EXPECT_FALSE(vm->officialOnlyHard());
}

TEST_F(PoolsViewModelTest, LandingRowFollowsTheAthleteOrderOfTheTarget)
{
    EXPECT_EQ(vm->landingRow("u1", "p1"), 2);          // heaviest of the U12 boys
    EXPECT_EQ(vm->landingRow("c1", "unassigned"), 2);  // U14 after both U12 athletes, before the one without class
    EXPECT_EQ(vm->landingRow("u1", "unassigned"), 0);  // already there
    EXPECT_EQ(vm->landingRow("b1", "_virtual"), 0);
}

TEST(PoolsDragTest, EdgeScrollStepsGrowTowardsTheEdges)
{
    const struct {
        qreal y, height, step;
    } cases[] = {
        {200, 400, 0},        // the middle stays still
        {48, 400, 0},         // the inner end of the top band
        {47, 400, -1},        // just inside it
        {24, 400, -8},
        {0, 400, -16},        // at the edge: the fastest
        {352, 400, 0},
        {376, 400, 8},
        {400, 400, 16},
        {-1, 400, 0},         // above the list
        {401, 400, 0},        // below it
        {10, 80, -8},         // a short list: 20-pixel bands
        {40, 80, 0},
        {0, 0, 0},            // not laid out
    };
    for (const auto& c : cases)
        EXPECT_EQ(PoolsDrag::edgeStep(c.y, c.height), c.step) << c.y << " of " << c.height;
}

TEST(PoolsDragTest, ThresholdCopyFlagAndDropTarget)
{
    // Steps: "move x s" (s = shift held: 1/0), "shift 1/0" (key), "enter L", "leave L", "cancel".
    struct Case {
        const char* name;
        std::vector<std::string> steps;
        bool activeBeforeRelease;
        const char* drop;  // "target copy" handed to the drop, or "" for none
    };
    const Case cases[] = {
        {"below three pixels", {"move 2 0", "enter p2"}, false, ""},
        {"plain drop onto another list", {"move 3 0", "enter p2"}, true, "p2 0"},
        {"flag from the event that started the drag", {"move 3 1", "enter p2"}, true, "p2 1"},
        {"shift pressed during the drag", {"move 3 0", "shift 1", "enter _virtual"}, true, "_virtual 1"},
        {"shift released during the drag", {"move 3 1", "shift 0", "enter p2"}, true, "p2 0"},
        {"a move reporting another shift state", {"move 3 0", "shift 1", "move 9 0", "enter p2"}, true, "p2 0"},
        {"onto its own list", {"move 5 0", "enter p1"}, true, ""},
        {"outside every list", {"move 5 0", "enter p2", "leave p2"}, true, ""},
        {"leaving another list than the one under the pointer", {"move 5 0", "enter p2", "leave p3"}, true, "p2 0"},
        {"cancelled", {"move 5 0", "enter p2", "cancel"}, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString dropped;
        PoolsDrag drag([&](const QString& athlete, const QString& source, const QString& target, bool copy) {
            EXPECT_EQ(athlete, "a1");
            EXPECT_EQ(source, "p1");
            dropped = target + (copy ? " 1" : " 0");
            return true;
        });
        drag.press("a1", "p1", {}, QPointF(100, 100), QPointF(10, 10), 0, nullptr);
        for (const std::string& step : c.steps) {
            const QStringList w = QString::fromStdString(step).split(u' ');
            if (w[0] == "move")
                drag.move(QPointF(100 + w[1].toInt(), 100), w[2] == "1" ? Qt::ShiftModifier : Qt::NoModifier);
            else if (w[0] == "shift")
                drag.setShift(w[1] == "1");
            else if (w[0] == "enter")
                drag.enter(w[1]);
            else if (w[0] == "leave")
                drag.leave(w[1]);
            else if (w[0] == "cancel")
                drag.cancel();
        }
        EXPECT_EQ(drag.active(), c.activeBeforeRelease);
        drag.release();
        EXPECT_EQ(dropped, QString::fromLatin1(c.drop));
        EXPECT_FALSE(drag.active());
        EXPECT_FALSE(drag.copy());
    }
}

// Each pool change is one step of the history: undone, the saved file is the one
// of before and the cards show it; redone, the file of after. The step is named
// by what the drop did.
TEST_F(PoolsViewModelTest, PoolChangesUndoToTheSameSavedFile)
{
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
    AnalysisExportSource exporter(*analysis);
    // The virtual classes of an export get new identifiers each time; every
    // other identifier here is a readable name.
    const QRegularExpression drawnUuid(QStringLiteral("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));
    const auto file = [&] {
        return QString::fromStdString(
                   sessionFileText(at, copy.fighters().fighters(), copy.teams().teams(), exporter.buildExport()))
            .replace(drawnUuid, QStringLiteral("<drawn>"));
    };
    const struct {
        const char* name;
        std::function<void()> op;
        const char* key;
    } cases[] = {
        {"move to a new pool", [&] { vm->moveAthlete("b1", "p1", "_virtual", false); }, "UNDO.step.moveToNewPool"},
        {"copy into a pool", [&] { vm->moveAthlete("u1", "unassigned", "p1", true); }, "UNDO.step.copyToPool"},
        {"move into another pool", [&] { vm->moveAthlete("b3", "p2", "p1", false); }, "UNDO.step.moveToPool"},
        {"last one out of its pool", [&] { vm->moveAthlete("c1", "p3", "unassigned", false); }, "UNDO.step.moveOutOfPool"},
        {"sort", [&] { vm->sortPools(); }, "UNDO.step.sortPools"},
        {"age class", [&] { vm->setPoolAgeClass("p3", "ac-U12"); }, "UNDO.step.poolAgeClass"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start("p3=c1 p1=b1,b2 p2=b3,b4");
        copy.history().clear();
        const QString before = file();
        const QString shownBefore = members("p1") + u'|' + members("p3");
        c.op();
        const QString after = file();
        ASSERT_NE(after, before);
        ASSERT_EQ(copy.history().undoCount(), 1u);
        EXPECT_EQ(copy.history().undoLabel().key, QString::fromLatin1(c.key));

        ASSERT_TRUE(copy.history().undo());
        EXPECT_EQ(file(), before);
        EXPECT_EQ(members("p1") + u'|' + members("p3"), shownBefore);
        ASSERT_TRUE(copy.history().redo());
        EXPECT_EQ(file(), after);
    }
    start("p1=b1,b2");
    vm->moveAthlete("b2", "p1", "_virtual", false);
    EXPECT_EQ(copy.history().undoLabel().name, "X Berg");
}

namespace {

// The rows of a preview table as "a|b|c" per row, by role names.
QStringList previewRows(const PreviewRowsModel& m, const QList<QByteArray>& roles)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList cells;
        for (const QByteArray& role : roles)
            cells << m.value(r, role).toString();
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

TEST_F(PoolsViewModelTest, SuggestionPreviewCountsGroupsViolationsAndReasons)
{
    // A U14 girl of 45 kg alone in her lane: a new pool of one.
    Json more = athletes();
    more.push_back(athlete("g1", "Imhof", "female", 13, 45, "Budokan"));
    copy.fighters().replaceAll(std::move(more));
    QCoreApplication::processEvents();
    PoolSuggestionModel& s = *vm->suggestion();
    ModelChecker checker(s.unplaced());
    EXPECT_TRUE(vm->canSuggest());
    EXPECT_FALSE(s.isOpen());
    EXPECT_FALSE(s.canApply());

    s.show();
    ASSERT_TRUE(s.isOpen());
    EXPECT_TRUE(s.canApply());
    // u1 (32.5 kg) joins p2, the pool of his band; g1 gets a pool of her own.
    EXPECT_EQ(QStringList({QString::number(s.newPools()), QString::number(s.grownPools()), QString::number(s.placed()),
                           QString::number(s.unplacedCount())}),
              QStringList({"1", "1", "2", "2"}));
    EXPECT_EQ(previewRows(s.groupRows(), {"name", "newPools", "grownPools", "placed", "unplaced", "hard", "soft"}),
              QStringList({"U12 \u00b7 m|0|1|1|0|0|0", "U12 \u00b7 w|0|0|0|1|0|0", "U14 \u00b7 w|1|0|1|0|0|1"}));
    EXPECT_EQ(previewRows(s.violationRows(), {"text", "pools", "hard"}),
              QStringList({"Pool enthält nur einen Athleten|1|false"}));
    EXPECT_EQ(previewRows(s.unplacedRows(), {"uuid", "name", "team", "reason"}),
              QStringList({"u2|Graf, X|JC Nord|Kein Gewicht angegeben",
                           "u3|Hahn, Ida|Budokan|Keine Altersklasse (Jahrgang fehlt oder zu alt)"}));

    setLocale("en");
    EXPECT_EQ(previewRows(s.violationRows(), {"text"}), QStringList({"Pool contains only one athlete"}));
    EXPECT_EQ(s.unplacedRows().value(0, "reason").toString(), "No weight given");
    EXPECT_EQ(s.groupRows().value(1, "name").toString(), "U12 \u00b7 f");
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

// The athletes left alone with weight, team and group; why pools are virtual; a
// reason that names the pool holding the athlete back.
TEST_F(PoolsViewModelTest, SuggestionPreviewListsTheAloneAndWhyPoolsAreVirtual)
{
    Json more = athletes();
    more.push_back(athlete("g1", "Imhof", "female", 13, 45.5, "Budokan"));
    more.push_back(athlete("k1", "Jung", "male", 6, 20));  // U8 has no weight classes
    more.push_back(athlete("k2", "Kranz", "male", 6, 21, "Budokan"));
    copy.fighters().replaceAll(std::move(more));
    QCoreApplication::processEvents();
    PoolSuggestionModel& s = *vm->suggestion();
    ModelChecker alone(s.alone());  // one checker at a time: it holds the message handler
    s.show();
    EXPECT_EQ(previewRows(s.aloneRows(), {"uuid", "name", "weight", "team", "group"}),
              QStringList({"g1|Imhof, X|45,5 kg|Budokan|U14 \u00b7 w"}));
    EXPECT_EQ(previewRows(s.noteRows(), {"text"}), QStringList({"Keine Gewichtsklassen für U8 \u00b7 m definiert"}));
    setLocale("en");
    EXPECT_EQ(previewRows(s.noteRows(), {"text"}), QStringList({"No weight classes defined for U8 \u00b7 m"}));
    EXPECT_EQ(s.aloneRows().value(0, "group").toString(), "U14 \u00b7 f");
    s.cancel();
    EXPECT_EQ(s.aloneRows().rowCount(), 0);
    EXPECT_EQ(s.noteRows().rowCount(), 0);

    // Non-official: no such note; p2 touches p1, so u1 (32.5 kg, within p2)
    // stays out, and the reason names p2.
    setLocale("de");
    start("p1=b1,b2 p2=b2,b3", false);
    PoolSuggestionModel& n = *vm->suggestion();
    n.show();
    EXPECT_EQ(n.noteRows().rowCount(), 0);
    const QStringList unplaced = previewRows(n.unplacedRows(), {"uuid", "reason"});
    ASSERT_FALSE(unplaced.isEmpty());
    EXPECT_TRUE(unplaced[0].startsWith("u1|Das Gewicht fällt in den Pool U12 ")) << unplaced[0].toStdString();
    EXPECT_TRUE(unplaced[0].endsWith(", der gegen eine Regel verstößt oder mehr als 5 kg umfasst"))
        << unplaced[0].toStdString();
    EXPECT_TRUE(alone.findings().isEmpty()) << alone.findings().join('\n').toStdString();
}

TEST_F(PoolsViewModelTest, ApplyingTheSuggestionIsOneChangeThatAppendsThePools)
{
    Json more = athletes();
    more.push_back(athlete("g1", "Imhof", "female", 13, 45, "Budokan"));
    more.push_back(athlete("g2", "Jung", "female", 13, 46, "JC Nord"));
    copy.fighters().replaceAll(std::move(more));
    QCoreApplication::processEvents();
    copy.markSaved();
    PoolSuggestionModel& s = *vm->suggestion();
    s.show();
    QSignalSpy listChanged(&copy.pools().list(), &RecordList::changed);
    QSignalSpy appended(vm.get(), &PoolsViewModel::poolsAppended);
    s.apply();
    QCoreApplication::processEvents();

    EXPECT_EQ(listChanged.count(), 1);
    EXPECT_EQ(storedPools(), "p1=b1,b2 p2=b3,b4,u1 p3=c1 new1=g1,g2");
    EXPECT_TRUE(copy.hasUnsavedChanges());
    EXPECT_FALSE(s.isOpen());
    ASSERT_EQ(appended.count(), 1);
    EXPECT_EQ(appended.at(0).at(0).toInt(), 3);
    // Only the athletes no pool can take stay; the button stays for them.
    EXPECT_EQ(unassignedUuids(), QStringList({"u2", "u3"}));
    EXPECT_TRUE(vm->canSuggest());
    // Applying again without a new preview does nothing.
    s.apply();
    EXPECT_EQ(storedPools(), "p1=b1,b2 p2=b3,b4,u1 p3=c1 new1=g1,g2");
}

// Applying grows one pool and appends another; a single undo takes both back, in
// the stored list and on screen, and redo brings the same pools again.
TEST_F(PoolsViewModelTest, AnAppliedSuggestionIsOneUndoStep)
{
    Json more = athletes();
    more.push_back(athlete("g1", "Imhof", "female", 13, 45, "Budokan"));
    more.push_back(athlete("g2", "Jung", "female", 13, 46, "JC Nord"));
    copy.fighters().replaceAll(std::move(more));
    QCoreApplication::processEvents();
    copy.history().clear();
    const auto shown = [&] {
        QStringList cards;
        for (const QString& pool : poolUuids())
            cards << pool + u'=' + members(pool.toLatin1().constData());
        return cards.join(u' ') + u'|' + unassignedUuids().join(u',');
    };
    const Json storedBefore = copy.pools().pools();
    const QString shownBefore = shown();

    vm->suggestion()->show();
    vm->suggestion()->apply();
    QCoreApplication::processEvents();
    const Json storedAfter = copy.pools().pools();
    const QString shownAfter = shown();
    ASSERT_EQ(storedPools(), "p1=b1,b2 p2=b3,b4,u1 p3=c1 new1=g1,g2");
    ASSERT_EQ(copy.history().undoCount(), 1u);
    EXPECT_EQ(copy.history().undoLabel().key, "UNDO.step.suggestPools");

    ASSERT_TRUE(copy.history().undo());
    QCoreApplication::processEvents();
    EXPECT_EQ(copy.pools().pools(), storedBefore);
    EXPECT_EQ(shown(), shownBefore);
    EXPECT_TRUE(vm->canSuggest());
    EXPECT_FALSE(copy.history().canUndo());

    ASSERT_TRUE(copy.history().redo());
    QCoreApplication::processEvents();
    EXPECT_EQ(copy.pools().pools(), storedAfter);
    EXPECT_EQ(shown(), shownAfter);
}

TEST_F(PoolsViewModelTest, CancelOrNothingToPlaceChangesNothing)
{
    PoolSuggestionModel& s = *vm->suggestion();
    s.show();
    s.cancel();
    EXPECT_FALSE(s.isOpen());
    EXPECT_EQ(storedPools(), "p1=b1,b2 p2=b3,b4 p3=c1");
    EXPECT_FALSE(copy.hasUnsavedChanges());

    // Only unplaceable athletes left: the preview says so and cannot be applied.
    start("p1=b1,b2 p2=b3,b4,u1 p3=c1");
    EXPECT_TRUE(vm->canSuggest());
    vm->suggestion()->show();
    EXPECT_FALSE(vm->suggestion()->canApply());
    EXPECT_EQ(vm->suggestion()->unplacedCount(), 2);
    vm->suggestion()->apply();
    EXPECT_FALSE(copy.hasUnsavedChanges());

    start("p1=b1,b2,b3,b4,c1,u1,u2,u3");
    EXPECT_FALSE(vm->canSuggest());
}

TEST_F(PoolsViewModelTest, SizeRangeShapesTheNonOfficialPreview)
{
    start("", false);
    // Six U12 boys within 2.5 kg, in no pool.
    Json six = Json::array();
    for (int i = 0; i < 6; ++i)
        six.push_back(athlete(("s" + std::to_string(i)).c_str(), "Sommer", "male", 11, 30 + 0.5 * i));
    copy.fighters().replaceAll(std::move(six));
    QCoreApplication::processEvents();
    PoolSuggestionModel& s = *vm->suggestion();
    s.show();
    EXPECT_FALSE(s.officialMode());
    QSignalSpy previews(&s, &PoolSuggestionModel::previewChanged);
    struct Case {
        int min, max;          // asked for
        int shownMin, shownMax;
        int pools;
    };
    const Case cases[] = {
        {2, 5, 2, 5, 2},  // 3 + 3, nearest the middle
        {2, 2, 2, 2, 3},
        {6, 8, 6, 8, 1},
        {1, 3, 2, 3, 2},  // clamped to 2..8
        {9, 9, 8, 8, 1},  // six cannot reach 8: one pool short of the range beats two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max);
        s.setMinSize(2);
        s.setMaxSize(c.max);
        s.setMinSize(c.min);
        EXPECT_EQ(s.minSize(), c.shownMin);
        EXPECT_EQ(s.maxSize(), c.shownMax);
        EXPECT_EQ(s.newPools(), c.pools);
        EXPECT_EQ(s.placed(), 6);
    }
    EXPECT_GE(previews.count(), 5);

    // The ends never cross: the other one follows.
    s.setMinSize(2);
    s.setMaxSize(3);
    s.setMinSize(5);
    EXPECT_EQ(s.maxSize(), 5);
    s.setMaxSize(4);
    EXPECT_EQ(s.minSize(), 4);
}

TEST_F(PoolsViewModelTest, OpenPreviewFollowsAChangeOfThePools)
{
    PoolSuggestionModel& s = *vm->suggestion();
    s.show();
    ASSERT_EQ(s.placed(), 1);
    // u1 is put into a pool while the dialog is open: nothing is left to place,
    // and an apply must not write the stale list back.
    ASSERT_TRUE(vm->moveAthlete("u1", "unassigned", "p2", false));
    EXPECT_EQ(s.placed(), 0);
    EXPECT_FALSE(s.canApply());
    s.apply();
    EXPECT_EQ(storedPools(), "p1=b1,b2 p2=b3,b4,u1 p3=c1");
}

TEST_F(PoolsViewModelTest, KeyboardStepsWalkTheCardsAcrossPools)
{
    // Cards per pool: p1 two, an empty pool, p2 two, p3 one.
    start("p1=b1,b2 empty=ghost p2=b3,b4 p3=c1");
    struct Case {
        int pool, member;
        Qt::Key key;
        int toPool, toMember;
    };
    const Case cases[] = {
        {0, 0, Qt::Key_Down, 0, 1},
        {0, 1, Qt::Key_Down, 2, 0},      // over the empty pool into the next
        {2, 0, Qt::Key_Up, 0, 1},        // back to the last card of the pool before
        {3, 0, Qt::Key_Down, 3, 0},      // the last card stays
        {0, 0, Qt::Key_Up, 0, 0},        // so does the first
        {0, 1, Qt::Key_PageDown, 2, 0},  // the next pool's first card
        {3, 0, Qt::Key_PageDown, 3, 0},
        {2, 1, Qt::Key_PageUp, 2, 0},    // first the top of its own pool
        {2, 0, Qt::Key_PageUp, 0, 0},    // then the pool before
        {2, 1, Qt::Key_Home, 0, 0},
        {0, 0, Qt::Key_End, 3, 0},
        {2, -1, Qt::Key_Down, 2, 0},     // the pool card itself focused: its first card
        {1, -1, Qt::Key_Down, 0, 0},     // a pool without cards: start over
        {9, 0, Qt::Key_Down, 0, 0},      // a pool that is gone: likewise
        {0, 7, Qt::Key_Up, 0, 0},        // a card that is gone: from the pool's last
        {0, 0, Qt::Key_Left, -1, -1},    // not a step
        {2, 1, Qt::Key(0), 2, 1},        // the place itself
        {2, -1, Qt::Key(0), 2, 0},
        {1, 0, Qt::Key(0), 0, 0},        // made valid
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pool << "/" << c.member << " key " << c.key);
        const QVariantMap to = vm->poolsStep(c.pool, c.member, c.key);
        EXPECT_EQ(to["pool"].toInt(), c.toPool);
        EXPECT_EQ(to["member"].toInt(), c.toMember);
    }

    // The unassigned list (u1, u2, u3): rows, a page of two.
    ASSERT_EQ(vm->unassignedCount(), 3);
    EXPECT_EQ(vm->unassignedStep(0, Qt::Key_Down, 2), 1);
    EXPECT_EQ(vm->unassignedStep(2, Qt::Key_Down, 2), 2);
    EXPECT_EQ(vm->unassignedStep(-1, Qt::Key_Down, 2), 0);
    EXPECT_EQ(vm->unassignedStep(0, Qt::Key_Up, 2), 0);
    EXPECT_EQ(vm->unassignedStep(0, Qt::Key_PageDown, 2), 2);
    EXPECT_EQ(vm->unassignedStep(2, Qt::Key_PageUp, 2), 0);
    EXPECT_EQ(vm->unassignedStep(1, Qt::Key_End, 2), 2);
    EXPECT_EQ(vm->unassignedStep(2, Qt::Key_Home, 2), 0);
    EXPECT_EQ(vm->unassignedStep(1, Qt::Key_Tab, 2), -1);
    EXPECT_EQ(vm->unassignedStep(1, 0, 2), 1);
    EXPECT_EQ(vm->unassignedStep(5, 0, 2), 2);

    // Nothing to walk.
    start("empty=ghost");
    copy.fighters().replaceAll(Json::array());
    QCoreApplication::processEvents();
    ASSERT_EQ(vm->unassignedCount(), 0);
    EXPECT_EQ(vm->poolsStep(0, 0, Qt::Key_Down)["pool"].toInt(), -1);
    EXPECT_EQ(vm->unassignedStep(0, Qt::Key_Down, 2), -1);
}
