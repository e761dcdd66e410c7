#include "recording_navigator.h"
#include "host/session_storage.h"
#include "lists/list_test_support.h"
#include "model/json/json_access.h"
#include "views/leave_guard.h"
#include "views/navigation.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "views/teams/teams_view_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ModelChecker;

namespace {

using Vm = TeamsViewModel;

// Teams as a loaded file may hold them: labels equal but for case, a number as a
// label, a country that is a truth value, a missing state, no uuid at all.
Json teams()
{
    return Json::parse(R"([
      {"uuid": "a", "label": "JC Nord", "country": "Deutschland", "state": "Bayern"},
      {"uuid": "b", "label": "jc nord", "country": "DE", "state": "Baden-Württemberg"},
      {"uuid": "c", "label": 42, "country": null, "state": "Hessen"},
      {"uuid": "d", "label": "Budokan Wien", "country": "Österreich"},
      {"label": "Dojo ohne Kennung", "country": true, "state": "Tirol"}
    ])");
}

// Athletes naming their team by label: exact text only counts.
Json athletes()
{
    return Json::parse(R"([
      {"lastName": "Berg", "team": "JC Nord", "uuid": "x1"},
      {"lastName": "Kern", "team": "JC Nord", "uuid": "x2"},
      {"lastName": "Lang", "team": "jc nord", "uuid": "x3"},
      {"lastName": "Maas", "team": "JC Nord ", "uuid": "x4"},
      {"lastName": "Nolte", "team": "42", "uuid": "x5"},
      {"lastName": "Otto", "team": "", "uuid": "x6"}
    ])");
}

using Navigation = kivora::test::RecordingNavigator;

class TeamsViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy.fighters().replaceAll(athletes());
        copy.teams().loadSession(teams());
        copy.flushMirrors();
        vm.attach(copy, filters, &navigation);
    }

    // The shown teams by label (their text form).
    QStringList shownLabels() const
    {
        QStringList labels;
        for (int r = 0; r < vm.table()->rowCount(); ++r)
            labels << vm.table()->index(r, Vm::Label).data().toString();
        return labels;
    }
    QStringList storedLabels() const
    {
        QStringList labels;
        for (const Json& team : copy.teams().teams())
            labels << textOf(team, "label");
        return labels;
    }
    QStringList athleteTeams() const
    {
        QStringList texts;
        for (const Json& athlete : copy.fighters().fighters())
            texts << textOf(athlete, "team");
        return texts;
    }
    int rowOf(const char* uuid) const { return vm.table()->rowOfUuid(QString::fromLatin1(uuid)); }
    int countShown(int row) const { return vm.rows()->data(vm.rows()->index(row, 0), countRole()).toInt(); }
    int countRole() const { return vm.rows()->roleNames().key("athleteCount", -1); }
    void type(const char* field, const char* text) { vm.entry()->set(QString::fromLatin1(field), QString::fromUtf8(text)); }

    SessionStorage storage;
    WorkingCopy copy{storage};
    ViewFilters filters;
    Navigation navigation;
    Vm vm;
};

} // namespace

TEST_F(TeamsViewModelTest, SearchLooksAtNameCountryAndStateInCollectionOrder)
{
    ModelChecker checker(vm.rows());
    const QStringList all{"JC Nord", "jc nord", "42", "Budokan Wien", "Dojo ohne Kennung"};
    const std::pair<const char*, QStringList> cases[] = {
        {"", all},
        {"   ", all},
        {"NORD", {"JC Nord", "jc nord"}},
        {"  jc n ", {"JC Nord", "jc nord"}},
        {"deutsch", {"JC Nord"}},
        {"de", {"JC Nord", "jc nord"}},             // "Deutschland" and "DE"
        {"württemberg", {"jc nord"}},
        {"WÜRTT", {"jc nord"}},
        {"österreich", {"Budokan Wien"}},
        {"42", {"42"}},                              // a number as label, searched as its text
        {"true", {"Dojo ohne Kennung"}},             // so is a truth value as country
        {"null", {}},                                // a null country is the empty text
        {"hessen", {"42"}},
        {"wien", {"Budokan Wien"}},
        {"nord bayern", {}},                         // one text, not words
        {"xyz", {}},
    };
    for (const auto& [search, expected] : cases) {
        filters.setSearchText(QString::fromUtf8(search));
        EXPECT_EQ(shownLabels(), expected) << "search '" << search << "'";
        EXPECT_EQ(vm.count(), expected.size()) << search;
        EXPECT_EQ(vm.totalCount(), 5);
    }
    filters.setSearchText(QString());
    // Values that are no text are shown as their text form, a missing one as "".
    EXPECT_EQ(vm.rows()->index(rowOf("c"), Vm::Country).data().toString(), QString());
    EXPECT_EQ(vm.rows()->index(4, Vm::Country).data().toString(), QStringLiteral("true"));
    EXPECT_EQ(vm.rows()->index(rowOf("d"), Vm::State).data().toString(), QString());
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

// An edit changes one row, an add appends one, a remove removes one; only a new
// search resets.
TEST_F(TeamsViewModelTest, ChangesReachTheViewRowByRow)
{
    ModelChecker checker(vm.rows());
    QAbstractItemModel* model = vm.rows();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    // Renaming to the first place alphabetically keeps the collection order.
    ASSERT_TRUE(vm.commit(rowOf("d"), Vm::Label, QStringLiteral("Aachen")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), 3);
    EXPECT_EQ(moved.count(), 0);
    EXPECT_EQ(shownLabels(), (QStringList{"JC Nord", "jc nord", "42", "Aachen", "Dojo ohne Kennung"}));

    type("label", "Aaron Dojo");
    ASSERT_TRUE(vm.add());
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 5) << "a new team comes last";

    vm.remove(rowOf("b"));
    ASSERT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(reset.count(), 0) << "no reset for a row change";

    // A team that does not match the search is added but not shown.
    filters.setSearchText(QStringLiteral("nord"));
    EXPECT_EQ(reset.count(), 1);
    type("label", "Budokan Süd");
    ASSERT_TRUE(vm.add());
    EXPECT_EQ(inserted.count(), 1) << "nothing new to show";
    EXPECT_EQ(vm.count(), 1);
    EXPECT_EQ(vm.totalCount(), 6);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(TeamsViewModelTest, CellsWriteTheTextAsTypedAndAthletesKeepTheirTeamText)
{
    const QStringList before = athleteTeams();
    struct Case {
        Vm::Column column;
        const char* field;
        const char* typed;
        bool written;
    };
    const Case cases[] = {
        {Vm::Label, "label", " JC Nord-Ost ", true},
        {Vm::Label, "label", " JC Nord-Ost ", false}, // unchanged
        {Vm::Label, "label", "", true},               // the empty name too
        {Vm::Country, "country", "Deutschland ", true},
        {Vm::Country, "country", "", true},
        {Vm::State, "state", "Nordrhein-Westfalen", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vm.commit(rowOf("a"), c.column, QString::fromUtf8(c.typed)), c.written) << c.field << " '" << c.typed << "'";
        EXPECT_EQ(*member(copy.teams().teams()[0], c.field), Json(c.typed)) << c.field;
    }
    // A number label becomes text once edited.
    ASSERT_TRUE(vm.commit(rowOf("c"), Vm::Label, QStringLiteral("43")));
    EXPECT_EQ(*member(copy.teams().teams()[2], "label"), Json("43"));
    EXPECT_TRUE(copy.hasUnsavedChanges());

    vm.remove(rowOf("b"));
    EXPECT_EQ(storedLabels(), (QStringList{"", "43", "Budokan Wien", "Dojo ohne Kennung"}));
    EXPECT_EQ(athleteTeams(), before) << "renaming and removing teams leaves the athletes alone";
}

TEST_F(TeamsViewModelTest, AddRowRules)
{
    // A blank name adds nothing and keeps what was typed.
    type("label", "   ");
    type("country", "Polen");
    EXPECT_FALSE(vm.add());
    EXPECT_EQ(vm.totalCount(), 5);
    EXPECT_EQ(vm.entry()->value(QStringLiteral("country")), QStringLiteral("Polen"));

    // Stored as typed, in the order label, country, state, uuid; the entry empties.
    type("label", " KS Gdańsk ");
    type("state", "");
    ASSERT_TRUE(vm.add());
    const Json& added = copy.teams().teams().back();
    std::vector<std::string> keys;
    for (auto it = added.begin(); it != added.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"label", "country", "state", "uuid"}));
    EXPECT_EQ(textOf(added, "label"), QStringLiteral(" KS Gdańsk "));
    EXPECT_EQ(textOf(added, "country"), QStringLiteral("Polen"));
    EXPECT_EQ(textOf(added, "state"), QString());
    EXPECT_EQ(textOf(added, "uuid").size(), 36);
    for (const char* field : {"label", "country", "state"})
        EXPECT_EQ(vm.entry()->value(QString::fromLatin1(field)), QString()) << field;

    // A name that exists already makes a second team of that name.
    type("label", "JC Nord");
    ASSERT_TRUE(vm.add());
    EXPECT_EQ(storedLabels().count(QStringLiteral("JC Nord")), 2);
    EXPECT_EQ(copy.teams().sortedLabels().count(QStringLiteral("JC Nord")), 2);
    EXPECT_EQ(vm.totalCount(), 7);
}

TEST_F(TeamsViewModelTest, LeaveGuardAsksForAnyTypedField)
{
    ASSERT_EQ(navigation.guard, static_cast<QObject*>(&vm));
    LeaveGuard* guard = qobject_cast<LeaveGuard*>(navigation.guard);
    ASSERT_NE(guard, nullptr);
    EXPECT_FALSE(guard->hasContent());
    for (const char* field : {"label", "country", "state"}) {
        type(field, "x");
        EXPECT_TRUE(guard->hasContent()) << field;
        type(field, " \t ");
        EXPECT_FALSE(guard->hasContent()) << field;
    }
    // Save with a blank name adds nothing; discard empties the entry.
    type("state", "Sachsen");
    guard->save();
    EXPECT_EQ(vm.totalCount(), 5);
    guard->discard();
    EXPECT_FALSE(guard->hasContent());
    type("label", "Judo Leipzig");
    guard->save();
    EXPECT_EQ(vm.totalCount(), 6);
    EXPECT_FALSE(guard->hasContent());
}

// One team's figure is the number of athletes whose team text is exactly its
// label; a change of the athletes announces the rows whose figure changed.
TEST_F(TeamsViewModelTest, AthleteCountsFollowTheAthletes)
{
    ModelChecker checker(vm.rows());
    ASSERT_GE(countRole(), 0);
    auto counts = [&] {
        std::vector<int> n;
        for (int r = 0; r < vm.rows()->rowCount(); ++r)
            n.push_back(countShown(r));
        return n;
    };
    // Case and a trailing blank make other texts; the number label meets the text "42".
    EXPECT_EQ(counts(), (std::vector<int>{2, 1, 1, 0, 0}));

    QSignalSpy changed(vm.rows(), &QAbstractItemModel::dataChanged);
    auto announcedRows = [&] {
        QList<int> rows;
        for (const QList<QVariant>& args : changed) {
            EXPECT_EQ(args.at(2).value<QList<int>>(), QList<int>{countRole()});
            rows << args.at(0).toModelIndex().row();
        }
        changed.clear();
        return rows;
    };

    // An athlete moves from "jc nord" to "Budokan Wien".
    RecordList& list = copy.fighters().list();
    ASSERT_TRUE(list.setFieldOf("x3", "team", Json("Budokan Wien")));
    EXPECT_EQ(counts(), (std::vector<int>{2, 0, 1, 1, 0}));
    EXPECT_EQ(announcedRows(), (QList<int>{1, 3}));

    // A field nobody counts changes nothing.
    ASSERT_TRUE(list.setFieldOf("x3", "lastName", Json("Langer")));
    EXPECT_TRUE(changed.isEmpty());

    // Added, removed and replaced athletes.
    copy.fighters().addFighter({QStringLiteral("Roth"), QStringLiteral("Ida"), QStringLiteral("female"), {}, {},
                                QStringLiteral("JC Nord")});
    EXPECT_EQ(counts(), (std::vector<int>{3, 0, 1, 1, 0}));
    EXPECT_EQ(announcedRows(), (QList<int>{0}));
    copy.fighters().remove(QStringLiteral("x5"));
    EXPECT_EQ(counts(), (std::vector<int>{3, 0, 0, 1, 0}));
    EXPECT_EQ(announcedRows(), (QList<int>{2}));
    copy.fighters().replaceAll(Json::parse(R"([{"team": "Dojo ohne Kennung", "uuid": "y"}])"));
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(announcedRows(), (QList<int>{0, 3, 4}));

    // A renamed team shows the figure of its new label at once.
    ASSERT_TRUE(vm.commit(4, Vm::Label, QStringLiteral("JC Nord")));
    EXPECT_EQ(counts(), (std::vector<int>{0, 0, 0, 0, 0}));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_TRUE(changed.at(0).at(2).value<QList<int>>().contains(countRole())) << "the label's change announces the figure";

    // The figure's text: nothing for none, one and many.
    EXPECT_EQ(Vm::athleteCountKey(0), QString());
    EXPECT_EQ(Vm::athleteCountKey(1), QStringLiteral("TEAMS.athleteCount.one"));
    EXPECT_EQ(Vm::athleteCountKey(12), QStringLiteral("TEAMS.athleteCount.other"));
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(TeamsViewModelTest, ATeamFromAFileWithoutUuidCanBeRemoved)
{
    // The last team has no uuid: only it goes.
    vm.remove(4);
    EXPECT_EQ(storedLabels(), (QStringList{"JC Nord", "jc nord", "42", "Budokan Wien"}));
    // Out of range: nothing.
    vm.remove(9);
    vm.remove(-1);
    EXPECT_EQ(vm.totalCount(), 4);
    EXPECT_FALSE(copy.teams().list().empty());
}

TEST_F(TeamsViewModelTest, CellKeysMoveOverTheWholeCollection)
{
    auto target = [&](int row, int column, int key, Qt::KeyboardModifiers modifiers) {
        const QVariantMap r = vm.cellKey(row, column, key, static_cast<int>(modifiers));
        if (!r.value(QStringLiteral("handled")).toBool())
            return QStringLiteral("ignored");
        if (!r.value(QStringLiteral("move")).toBool())
            return QStringLiteral("stays");
        return QStringLiteral("%1,%2").arg(r.value(QStringLiteral("row")).toInt()).arg(r.value(QStringLiteral("column")).toInt());
    };
    struct Case {
        int row, column, key;
        Qt::KeyboardModifiers modifiers;
        const char* expected;
    };
    const Case cases[] = {
        {-1, Vm::State, Qt::Key_Right, Qt::ControlModifier, "0,0"},
        {0, Vm::Label, Qt::Key_Left, Qt::ControlModifier, "-1,2"},
        {-1, Vm::Country, Qt::Key_Up, Qt::ControlModifier, "stays"},
        {4, Vm::State, Qt::Key_Right, Qt::ControlModifier, "4,0"}, // the last team's own name
        {4, Vm::Country, Qt::Key_Down, Qt::ControlModifier, "stays"},
        {2, Vm::Country, Qt::Key_Down, Qt::NoModifier, "ignored"},
        {2, Vm::Country, Qt::Key_Down, Qt::AltModifier, "ignored"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(target(c.row, c.column, c.key, c.modifiers), QString::fromLatin1(c.expected))
            << c.row << "," << c.column << " key " << c.key;

    // Two of five shown: the third row is part of the collection but not on screen.
    filters.setSearchText(QStringLiteral("nord"));
    EXPECT_EQ(target(0, Vm::State, Qt::Key_Down, Qt::ControlModifier), QStringLiteral("1,2"));
    EXPECT_EQ(target(1, Vm::State, Qt::Key_Down, Qt::ControlModifier), QStringLiteral("stays"));
    EXPECT_EQ(target(1, Vm::State, Qt::Key_Right, Qt::ControlModifier), QStringLiteral("stays"));
}

// The remove button asks only while athletes still name the team; they keep the
// name either way, and the removal is one step to undo.
TEST_F(TeamsViewModelTest, RemovingATeamAthletesStillNameAsksFirst)
{
    Json four = athletes();
    four[3]["team"] = "JC Nord"; // Maas and Otto join: four athletes name it exactly
    four[5]["team"] = "JC Nord";
    const struct { const char* what; const char* uuid; const char* label; int athletes; const char* key; } cases[] = {
        {"nobody names it", "d", "Budokan Wien", 0, ""},
        {"one athlete, the label equal but for case elsewhere", "b", "jc nord", 1, "TEAMS.confirmRemove.one"},
        {"a number as the label, named by its text", "c", "42", 1, "TEAMS.confirmRemove.one"},
        {"four athletes", "a", "JC Nord", 4, "TEAMS.confirmRemove.other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        copy.fighters().replaceAll(four);
        copy.teams().loadSession(teams());
        copy.history().clear();
        const QStringList before = storedLabels();
        const QStringList athletesBefore = athleteTeams();
        QSignalSpy asked(&vm, &Vm::removeQuestionChanged);

        vm.requestRemove(rowOf(c.uuid));
        if (c.athletes == 0) {
            EXPECT_FALSE(vm.removeQuestionOpen());
            EXPECT_EQ(asked.count(), 0);
            EXPECT_EQ(rowOf(c.uuid), -1) << "removed at once";
            continue;
        }
        ASSERT_TRUE(vm.removeQuestionOpen());
        EXPECT_EQ(vm.removeQuestionTeam(), QString::fromUtf8(c.label));
        EXPECT_EQ(vm.removeQuestionCount(), c.athletes);
        EXPECT_EQ(vm.removeQuestionKey(), QString::fromLatin1(c.key));
        EXPECT_EQ(storedLabels(), before) << "nothing before the answer";

        vm.cancelRemove();
        EXPECT_FALSE(vm.removeQuestionOpen());
        EXPECT_EQ(vm.removeQuestionKey(), QString());
        EXPECT_EQ(storedLabels(), before);

        vm.requestRemove(rowOf(c.uuid));
        vm.confirmRemove();
        EXPECT_FALSE(vm.removeQuestionOpen());
        EXPECT_EQ(rowOf(c.uuid), -1);
        EXPECT_EQ(storedLabels().size(), before.size() - 1);
        EXPECT_EQ(athleteTeams(), athletesBefore) << "the athletes keep the name";
        ASSERT_TRUE(copy.history().undo());
        EXPECT_EQ(storedLabels(), before) << "one undo brings it back";
    }

    // A change of the list while asked drops the question: it would name a team
    // that may have moved or gone.
    vm.requestRemove(rowOf("a"));
    ASSERT_TRUE(vm.removeQuestionOpen());
    copy.teams().addTeam(QStringLiteral("Neu"), QString(), QString());
    EXPECT_FALSE(vm.removeQuestionOpen());
    vm.confirmRemove();
    EXPECT_NE(rowOf("a"), -1);
}
