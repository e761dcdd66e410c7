/*
 * Checks the athletes view model on a WorkingCopy holding five small records. The fixture stores
 * the records first and then attaches the view model to them, to the filters and to a recording
 * navigator. Tests act through the view model or the filters and read the outcome from the shown
 * rows, the model's signals or the stored JSON. Shown order and collection order differ, so
 * athletes are named by uuid and their rows looked up.
 */
#include "recording_navigator.h"
#include "host/session_storage.h"
#include "lists/list_test_support.h"
#include "model/json/json_access.h"
#include "views/leave_guard.h"
#include "views/navigation.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "views/athletes/athletes_view_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ModelChecker;

namespace {

using Vm = AthletesViewModel;

// Five athletes with the awkward values a loaded file may hold: last names equal
// but for case, a number as a last name, a year and a weight given as text,
// missing and null numbers, team labels differing only in case.
Json athletes()
{
    // The order a to e matters, because it decides ties when sorting. "b" has a null weight while
    // "d" has no weight key at all, so both forms of a missing number are covered.
    return Json::parse(R"([
      {"lastName": "Berg", "firstName": "Anna", "sex": "female", "yearOfBirth": 2010, "weight": 41.5, "team": "JC Nord", "uuid": "a"},
      {"lastName": "berg", "firstName": "Ben", "sex": "male", "yearOfBirth": 2012, "weight": null, "team": "jc nord", "uuid": "b"},
      {"lastName": "Öz", "firstName": "Can", "sex": "male", "yearOfBirth": 2011, "weight": 38, "team": "Budokan", "uuid": "c"},
      {"lastName": "Zander", "firstName": "Dora", "sex": "female", "yearOfBirth": null, "team": "", "uuid": "d"},
      {"lastName": 42, "firstName": "Emil", "sex": "male", "yearOfBirth": "2009", "weight": "40", "team": "JC Nord", "uuid": "e"}
    ])");
}

using Navigation = kivora::test::RecordingNavigator;

// Gives each test its own session. Members are destroyed in reverse order, so vm goes before the
// copy, filters and navigation it is attached to, and storage outlives copy. Keep that order when
// adding members.
class AthletesViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy.fighters().replaceAll(athletes());
        copy.teams().ensureTeam(QStringLiteral("JC Nord"));
        copy.flushMirrors();
        // Attached once the data is in place. This call also makes vm the navigator's guard, which
        // the leave guard test expects.
        vm.attach(copy, filters, &navigation);
    }

    // The uuids in shown order, so that one comparison covers filtering and sorting together.
    QStringList shownUuids() const
    {
        QStringList ids;
        for (int r = 0; r < vm.table()->rowCount(); ++r)
            ids << vm.table()->uuidAt(r);
        return ids;
    }
    // Reads the stored athlete rather than the shown row, so it also works for filtered-out
    // athletes. The uuid must be in the collection. The result refers into the list, so fetch it
    // again after a change.
    const Json& record(const char* uuid) const
    {
        const Json& list = copy.fighters().fighters();
        return list[static_cast<size_t>(indexOfUuid(list, uuid))];
    }
    // A row number holds only until a sort, filter or cell change moves the athlete, so ask again
    // after each.
    int rowOf(const char* uuid) const { return vm.table()->rowOfUuid(QString::fromLatin1(uuid)); }
    QString text(const char* field) const { return vm.entry()->value(QString::fromLatin1(field)); }
    // Fills a field of the add row. The collection gets nothing from it until add() succeeds. The
    // text is read as UTF-8 because names carry umlauts.
    void type(const char* field, const char* text) { vm.entry()->set(QString::fromLatin1(field), QString::fromUtf8(text)); }

    SessionStorage storage;
    WorkingCopy copy{storage};
    ViewFilters filters;
    Navigation navigation;
    Vm vm;
};

} // namespace

// Runs the cases on one view model. A case sets all five inputs, so nothing carries over from the
// case before.
TEST_F(AthletesViewModelTest, FiltersAndSortsAsTheTableOfCasesSays)
{
    ModelChecker checker(vm.rows());
    struct Case {
        const char* sort;
        bool descending;
        const char* search;
        const char* sex;
        const char* team;
        QStringList expected;
    };
    // Descending is not the ascending list reversed: equal keys keep collection order both ways,
    // so "a" stays before "b". Since text counts as 0, "e" with weight "40" comes before "c" with
    // 38. The search covers the team as well: "nord" with male finds "b" and "e", whose names do
    // not contain it.
    const Case cases[] = {
        // A number as last name sorts by its text; Ö comes after z; case-only differences keep collection order.
        {"lastName", false, "", "", "", {"e", "a", "b", "d", "c"}},
        {"lastName", true, "", "", "", {"c", "d", "a", "b", "e"}},
        {"firstName", true, "", "", "", {"e", "d", "c", "b", "a"}},
        // Missing, null and text numbers count as 0: first ascending, last descending.
        {"weight", false, "", "", "", {"b", "d", "e", "c", "a"}},
        {"weight", true, "", "", "", {"a", "c", "b", "d", "e"}},
        {"yearOfBirth", false, "", "", "", {"d", "e", "a", "c", "b"}},
        {"team", false, "", "", "", {"d", "c", "a", "b", "e"}},
        // The team filter is exact; the search ignores case and blanks around it.
        {"lastName", false, "", "", "JC Nord", {"e", "a"}},
        {"lastName", false, "jc NORD", "", "", {"e", "a", "b"}},
        {"lastName", false, "  BERG ", "", "", {"a", "b"}},
        {"lastName", false, "42", "", "", {"e"}},
        {"lastName", false, "", "female", "", {"a", "d"}},
        {"firstName", false, "nord", "male", "", {"b", "e"}},
        {"lastName", false, "xyz", "", "", {}},
    };
    for (const Case& c : cases) {
        vm.setSortField(QString::fromLatin1(c.sort));
        vm.setSortDescending(c.descending);
        filters.setSearchText(QString::fromLatin1(c.search));
        filters.setSexFilter(QString::fromLatin1(c.sex));
        filters.setTeamFilter(QString::fromLatin1(c.team));
        EXPECT_EQ(shownUuids(), c.expected) << c.sort << (c.descending ? " desc" : " asc") << " search '" << c.search
                                            << "' sex '" << c.sex << "' team '" << c.team << "'";
        // count() follows the filters, while totalCount() stays at the size of the collection.
        EXPECT_EQ(vm.count(), c.expected.size());
        EXPECT_EQ(vm.totalCount(), 5);
    }
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(AthletesViewModelTest, StartsByLastNameAscendingAndIgnoresUnknownSortFields)
{
    EXPECT_EQ(vm.sortField(), QStringLiteral("lastName"));
    EXPECT_FALSE(vm.sortDescending());
    QSignalSpy sort(&vm, &Vm::sortChanged);
    // Records do have a sex and a uuid, but neither is a sort field. A refused field must neither
    // signal nor replace the current one.
    vm.setSortField(QStringLiteral("sex")); // not one of the five
    vm.setSortField(QStringLiteral("uuid"));
    EXPECT_EQ(sort.count(), 0);
    EXPECT_EQ(vm.sortField(), QStringLiteral("lastName"));
    QStringList offered;
    for (const QVariant& option : Vm::sortOptions())
        offered << option.toMap().value(QStringLiteral("value")).toString();
    // The lists are compared element by element, so the order of the options is fixed here too.
    EXPECT_EQ(offered, (QStringList{"lastName", "firstName", "yearOfBirth", "weight", "team"}));
}

// Editing one cell changes one row; a move only when the sort field changed and
// the row's place with it; adding and removing touch one row; filters reset.
TEST_F(AthletesViewModelTest, ChangesReachTheViewRowByRow)
{
    ModelChecker checker(vm.rows());
    QAbstractItemModel* model = vm.rows();
    QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
    QSignalSpy moved(model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
    // A reset would also leave the right rows in the end, so only counting the signals shows that
    // the view was updated row by row.
    QSignalSpy reset(model, &QAbstractItemModel::modelReset);

    // e, a, b, d, c by last name.
    ASSERT_TRUE(vm.commit(rowOf("a"), Vm::Weight, QStringLiteral("44")));
    EXPECT_EQ(changed.count(), 1);
    // The first two arguments of dataChanged are the top left and bottom right index. Both on the
    // same row means that no other row was reported.
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), rowOf("a"));
    EXPECT_EQ(changed.at(0).at(1).toModelIndex().row(), rowOf("a"));
    EXPECT_EQ(moved.count(), 0);

    // Öz stood last. Adler sorts between "42" and Berg, so "c" goes from row 4 to row 1 in a
    // single move.
    ASSERT_TRUE(vm.commit(rowOf("c"), Vm::LastName, QStringLiteral("Adler")));
    EXPECT_EQ(moved.count(), 1);
    EXPECT_EQ(shownUuids(), (QStringList{"e", "c", "a", "b", "d"}));

    type("lastName", "Kern");
    type("firstName", "Lea");
    ASSERT_TRUE(vm.add());
    EXPECT_EQ(inserted.count(), 1);
    // The arguments are parent, first and last row, so at(1) is the first new row. The order is
    // now e, c, a, b, Kern, d.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 4) << "in its sorted place, between berg and Zander";
    // The new athlete gets a uuid of its own: 32 hex digits and 4 hyphens, without braces, which
    // would make it 38.
    EXPECT_EQ(vm.table()->uuidAt(4).size(), 36);

    vm.remove(rowOf("b"));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 3);
    EXPECT_EQ(reset.count(), 0) << "no reset for a row change";

    filters.setSearchText(QStringLiteral("e"));
    vm.setSortField(QStringLiteral("weight"));
    vm.setSortDescending(true);
    // One reset each for the search text, the sort field and the direction.
    EXPECT_EQ(reset.count(), 3);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(AthletesViewModelTest, CommittedCellsAreReadLikeTheImport)
{
    ModelChecker checker(vm.rows());
    struct Case {
        Vm::Column column;
        const char* typed;
        Json stored; // what athlete "a" holds afterwards
        bool written;
    };
    // The cases build on each other, so their order matters: an input that is not accepted leaves
    // the value of the case before, and `written` is false both then and when the value is already
    // stored. An empty year or weight changes nothing, but an empty name is stored. "4 3" must not
    // be read as 4, though " 1999abc" gives the year 1999.
    const Case cases[] = {
        {Vm::YearOfBirth, "2010.7", 2010, false}, // 2010 already
        {Vm::YearOfBirth, "2011.9", 2011, true},
        {Vm::YearOfBirth, " 1999abc", 1999, true},
        {Vm::YearOfBirth, "", 1999, false},
        {Vm::YearOfBirth, "0", 1999, false},
        {Vm::YearOfBirth, "Jg.", 1999, false},
        {Vm::YearOfBirth, "1850", 1850, true}, // outside the step range: taken as it is
        {Vm::Weight, "41,5", 41.5, false},
        {Vm::Weight, "42.25", 42.25, true},
        {Vm::Weight, "", 42.25, false},
        {Vm::Weight, "0", 42.25, false},
        {Vm::Weight, "schwer", 42.25, false},
        {Vm::Weight, "43,", 43, true}, // "43." reads as 43
        {Vm::Weight, "4 3", 43, false},
        {Vm::Sex, "female", "female", false},
        {Vm::Sex, "male", "male", true},
        {Vm::Sex, "Mann", "male", false},
        {Vm::LastName, " Berg-Müller ", " Berg-Müller ", true},
        {Vm::LastName, "", "", true},
        {Vm::FirstName, "Änne", "Änne", true},
    };
    // Indexed by Vm::Column, so the names must stand in the order of the columns.
    const char* fields[] = {"lastName", "firstName", "sex", "yearOfBirth", "weight", "team"};
    for (const Case& c : cases) {
        // The row is looked up for each case because the list is sorted by last name, and the
        // LastName cases can move "a".
        const bool written = vm.commit(rowOf("a"), c.column, QString::fromUtf8(c.typed));
        EXPECT_EQ(written, c.written) << fields[c.column] << " '" << c.typed << "'";
        // JSON numbers compare by value, so a stored 43.0 equals the expected 43.
        EXPECT_EQ(*member(record("a"), fields[c.column]), c.stored) << fields[c.column] << " '" << c.typed << "'";
    }
    // The cases left "male" behind, so this is a real change.
    vm.setSex(rowOf("a"), QStringLiteral("female"));
    EXPECT_EQ(textOf(record("a"), "sex"), QStringLiteral("female"));
    EXPECT_TRUE(copy.hasUnsavedChanges());
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(AthletesViewModelTest, TypedTeamFollowsEveryKeystrokeAndOnlyTheConfirmedLabelBecomesATeam)
{
    const int teamsBefore = static_cast<int>(copy.teams().list().size());
    // One lookup is enough here: the list is sorted by last name, so team edits do not move the
    // row.
    const int row = rowOf("d");
    for (const char* typed : {"B", "Be", "Ber", "Berl", "Berli", "Berlin"}) {
        vm.typeTeam(row, QString::fromLatin1(typed));
        EXPECT_EQ(textOf(record("d"), "team"), QString::fromLatin1(typed));
    }
    EXPECT_EQ(copy.teams().list().size(), teamsBefore) << "no team for the texts on the way";
    vm.commit(row, Vm::Team, QStringLiteral("Berlin"));
    // The second commit must find the existing team instead of adding another, hence teamsBefore +
    // 1 below.
    vm.commit(row, Vm::Team, QStringLiteral("Berlin")); // confirmed again on leaving the cell
    EXPECT_EQ(copy.teams().list().size(), teamsBefore + 1);
    EXPECT_TRUE(vm.teamLabels().contains(QStringLiteral("Berlin")));
    // Clearing the cell empties the athlete's team but leaves the team record in place.
    vm.commit(row, Vm::Team, QString());
    EXPECT_EQ(textOf(record("d"), "team"), QString());
    EXPECT_EQ(copy.teams().list().size(), teamsBefore + 1);
}

TEST_F(AthletesViewModelTest, AddRowRules)
{
    // Blank names add nothing.
    type("lastName", "  ");
    type("weight", "40");
    // The weight alone does not make an athlete; a last or first name with more than blanks is
    // needed.
    EXPECT_FALSE(vm.add());
    EXPECT_EQ(vm.totalCount(), 5);

    // A first name alone is enough; names are stored untrimmed, numbers read
    // leniently, the typed team trimmed and given a team record.
    type("lastName", "");
    type("firstName", " Jörg ");
    type("sex", "female");
    type("yearOfBirth", "0");
    type("weight", "41,5");
    type("team", "  Judo Berlin ");
    ASSERT_TRUE(vm.add());
    // add() appends to the collection, so the new athlete is at the back there, wherever it is
    // shown. The reference is used only before the next add().
    const Json& added = copy.fighters().fighters().back();
    EXPECT_EQ(textOf(added, "lastName"), QString());
    EXPECT_EQ(textOf(added, "firstName"), QStringLiteral(" Jörg "));
    // A year of 0 is stored as null under its key, not left out.
    EXPECT_EQ(*member(added, "yearOfBirth"), Json(nullptr));
    EXPECT_EQ(*member(added, "weight"), Json(41.5));
    EXPECT_EQ(textOf(added, "team"), QStringLiteral("Judo Berlin"));
    EXPECT_TRUE(vm.teamLabels().contains(QStringLiteral("Judo Berlin")));

    // The entry starts afresh but keeps the sex just used.
    EXPECT_EQ(text("sex"), QStringLiteral("female"));
    for (const char* field : {"lastName", "firstName", "yearOfBirth", "weight", "team"})
        EXPECT_EQ(text(field), QString()) << field;
    EXPECT_FALSE(vm.hasContent()) << "a kept sex is no content";

    // An empty team cell keeps the label last picked there.
    type("lastName", "Kern");
    type("pickedTeam", "JC Nord");
    // A blank counts as empty, so the picked label is used. In the first add no label was picked
    // and the typed text decided.
    type("team", " ");
    ASSERT_TRUE(vm.add());
    EXPECT_EQ(textOf(copy.fighters().fighters().back(), "team"), QStringLiteral("JC Nord"));
    // The picked label is used up by the add, so it does not slip into the next athlete.
    EXPECT_EQ(text("pickedTeam"), QString());
}

TEST_F(AthletesViewModelTest, LeaveGuardAsksOnlyForTypedText)
{
    ASSERT_EQ(navigation.guard, static_cast<QObject*>(&vm));
    // The navigator holds a plain QObject. The cast gives null if vm does not offer the LeaveGuard
    // interface.
    LeaveGuard* guard = qobject_cast<LeaveGuard*>(navigation.guard);
    ASSERT_NE(guard, nullptr);
    type("sex", "female");
    EXPECT_FALSE(guard->hasContent());
    for (const char* field : {"lastName", "firstName", "yearOfBirth", "weight", "team"}) {
        type(field, "x");
        EXPECT_TRUE(guard->hasContent()) << field;
        // Blanking the field again shows that blanks are no content, and lets the next field be
        // tested alone.
        type(field, "  ");
        EXPECT_FALSE(guard->hasContent()) << field;
    }
    // Discard drops everything, the sex included.
    type("weight", "50");
    guard->discard();
    EXPECT_FALSE(guard->hasContent());
    // Unlike add(), which keeps the sex just used, discard() goes back to the default.
    EXPECT_EQ(text("sex"), QStringLiteral("male"));

    // Save adds; with blank names it adds nothing.
    type("yearOfBirth", "2011");
    // A year is content enough for the guard to ask, but not enough to add an athlete, so the
    // total stays at 5.
    guard->save();
    EXPECT_EQ(vm.totalCount(), 5);
    type("lastName", "Wolf");
    guard->save();
    EXPECT_EQ(vm.totalCount(), 6);
}

// Needs no fixture, since sexForKey() is static. Both f and w give female, in either case. Other
// keys, and texts longer than one letter such as "mw", give an empty string.
TEST(AthletesViewModelKeys, SexKeys)
{
    const std::pair<const char*, const char*> cases[] = {
        {"m", "male"}, {"M", "male"}, {"f", "female"}, {"F", "female"}, {"w", "female"}, {"W", "female"},
        {"x", ""}, {"", ""}, {" ", ""}, {"mw", ""},
    };
    for (auto [key, sex] : cases)
        EXPECT_EQ(Vm::sexForKey(QString::fromLatin1(key)), QString::fromLatin1(sex)) << key;
}

TEST_F(AthletesViewModelTest, CellKeysMoveOverTheShownRows)
{
    // Turns the result map into one text: "ignored" if the key was not handled, "stays" if it was
    // handled without a move, otherwise the target as "row,column".
    auto target = [&](int row, int column, int key, Qt::KeyboardModifiers modifiers) {
        const QVariantMap r = vm.cellKey(row, column, key, static_cast<int>(modifiers));
        if (!r.value(QStringLiteral("handled")).toBool())
            return QStringLiteral("ignored");
        if (!r.value(QStringLiteral("move")).toBool())
            return QStringLiteral("stays");
        return QStringLiteral("%1,%2").arg(r.value(QStringLiteral("row")).toInt()).arg(r.value(QStringLiteral("column")).toInt());
    };
    // Row -1 is the add row above the list. Right from its last column goes on to the first cell
    // of row 0, while Left from its first column wraps to column 5 of the same row, as nothing
    // lies above.
    EXPECT_EQ(target(-1, Vm::Team, Qt::Key_Right, Qt::ControlModifier), QStringLiteral("0,0"));
    EXPECT_EQ(target(-1, Vm::LastName, Qt::Key_Left, Qt::ControlModifier), QStringLiteral("-1,5"));
    EXPECT_EQ(target(-1, Vm::Weight, Qt::Key_Up, Qt::ControlModifier), QStringLiteral("stays"));
    EXPECT_EQ(target(4, Vm::Weight, Qt::Key_Down, Qt::ControlModifier), QStringLiteral("stays"));
    // Without Ctrl the arrows are left alone, and Ctrl+Tab is not a cell key either.
    EXPECT_EQ(target(2, Vm::Weight, Qt::Key_Down, Qt::NoModifier), QStringLiteral("ignored"));
    EXPECT_EQ(target(2, Vm::Weight, Qt::Key_Tab, Qt::ControlModifier), QStringLiteral("ignored"));
    // Two of five shown: the third row does not exist on screen.
    filters.setSexFilter(QStringLiteral("female"));
    EXPECT_EQ(target(0, Vm::Sex, Qt::Key_Down, Qt::ControlModifier), QStringLiteral("1,2"));
    // Row 1 is now the last one, so Down stops there although the collection still holds five
    // athletes.
    EXPECT_EQ(target(1, Vm::Sex, Qt::Key_Down, Qt::ControlModifier), QStringLiteral("stays"));
}
