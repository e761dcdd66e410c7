/*
 * Drives the teams view through its window with simulated key, pointer and focus events, then
 * reads the outcome from the session copy, the table model and the items on screen. A test begins
 * with show(), which loads the fixture and opens the view; after that it names a cell through
 * cell(), which builds the object name from the uuid of the row shown at that moment, and hands
 * the name to focus(), text() or click(). The input helpers settle after their events, so the next
 * line sees the effect. Athletes hold their team as plain text, which is why renames and removals
 * are checked against a snapshot of those texts.
 */
#include "athletes_fixture.h"
#include "host/ui/theme.h"
#include "model/json/json_access.h"
#include "model/lists/record_table_model.h"
#include "model/view_filters.h"
#include "views/teams/teams_view_model.h"
#include "views_support.h"

#include <QAccessible>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

class TeamsView : public ::testing::Test, public ViewsUi {
protected:
    // The five fixture teams with twelve athletes, then the teams view.
    void show()
    {
        // The data goes in before the navigation, so the view opens on filled tables.
        kivora::test::loadAthletes(copy(), 12);
        navigate("/teams");
        settle(50);
        ASSERT_NE(vm(), nullptr);
    }

    // Null when no object has that name or it is of another type. rows() dereferences the result
    // unchecked, so it may be called only once show() has found the view model.
    TeamsViewModel* vm() { return qobject_cast<TeamsViewModel*>(object("teams-view-model")); }
    RecordTableModel& rows() { return *vm()->table(); }
    ViewFilters& filters() { return *scope().get<ViewFilters>(); }
    // A reference into the live session: ask again after a change instead of keeping an element of
    // it across one.
    const Json& teams() { return copy().teams().teams(); }

    // Gives an empty string when nothing has the focus, so a lost focus shows up as a failed
    // comparison and not as a crash.
    QString focused()
    {
        QQuickItem* item = ui.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // The control of column `field` in shown row `row`.
    QByteArray cell(int row, const char* field)
    {
        // The uuid is looked up on this call, so the same row number names another team once a
        // filter or a removal has shifted the rows. Keep the uuid itself to follow one team.
        return ("team-" + rows().uuidAt(row) + "-" + QLatin1String(field)).toUtf8();
    }
    void focus(const QByteArray& name)
    {
        QQuickItem* target = item(name.constData());
        ASSERT_NE(target, nullptr) << name.constData();
        // The tests rely on the text of an input being selected after this: typing then replaces
        // the old value, and one Backspace or Delete clears it.
        target->forceActiveFocus(Qt::TabFocusReason);
        settle();
    }
    // Each character as a key press and release that produces it.
    void type(const QString& text)
    {
        for (QChar c : text) {
            // Qt's codes for the Latin letters are those of the capitals, so "j" is sent as Key_J
            // with the text "j", and "J" as the same key with Shift. The text travels separately
            // from the code, which is what lets "ß" and the umlauts arrive as written.
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::sendKeyEvent(QTest::Press, ui.window(), key, QString(c), modifiers);
            QTest::sendKeyEvent(QTest::Release, ui.window(), key, QString(c), modifiers);
        }
        settle(20);
    }
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(ui.window(), k, modifiers);
        settle(30);
    }
    // On macOS Qt reports the Command key as ControlModifier, so this one helper stands for the
    // shortcut on either platform.
    void ctrl(Qt::Key k) { press(k, Qt::ControlModifier); }
    // The texts are copied out in the athletes' order, so a list taken before an edit stays as it
    // was and can be compared with one taken afterwards.
    QStringList athleteTeams()
    {
        QStringList texts;
        for (const Json& athlete : copy().fighters().fighters())
            texts << textOf(athlete, "team");
        return texts;
    }
};

} // namespace

TEST_F(TeamsView, TypingANewTeamAndEnterAddsItLast)
{
    show();
    EXPECT_EQ(text("teams-title"), "Vereine");
    EXPECT_EQ(focused(), "teams-add-label") << "the add row has the focus when the view is shown";

    // The blank at the end is deliberate: the stored label must still have it, which shows that
    // the name is not trimmed.
    type(QStringLiteral("Judo Wien "));
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), "teams-add-country");
    type(QStringLiteral("AT"));
    ctrl(Qt::Key_Right);
    type(QStringLiteral("Wien"));
    // Enter is pressed in the third field here, not in the name, and must still add the whole row.
    press(Qt::Key_Return);

    // Stops the test if nothing was added, since back() would then be the last fixture team and
    // the lines below would compare the wrong one.
    ASSERT_EQ(vm()->totalCount(), 6);
    const Json& added = teams().back();
    EXPECT_EQ(textOf(added, "label"), "Judo Wien ") << "stored as typed";
    EXPECT_EQ(textOf(added, "country"), "AT");
    EXPECT_EQ(textOf(added, "state"), "Wien");
    EXPECT_EQ(rows().rowOfUuid(textOf(added, "uuid")), 5) << "shown last";
    settle(50);
    EXPECT_EQ(focused(), "teams-add-label");
    for (const char* name : {"teams-add-label", "teams-add-country", "teams-add-state"})
        EXPECT_EQ(text(name), QString()) << name;

    // A blank name adds nothing, by Enter or by the button, and keeps the entry.
    type(QStringLiteral("  "));
    ctrl(Qt::Key_Right);
    type(QStringLiteral("CH"));
    press(Qt::Key_Return);
    click("teams-add-btn");
    EXPECT_EQ(vm()->totalCount(), 6);
    // The kept country is used again: the next add types a name alone, and the new team must come
    // out with "CH".
    EXPECT_EQ(text("teams-add-country"), "CH");

    // The button adds a name that exists already.
    focus("teams-add-label");
    // One key press has to clear both blanks. Were they not selected, one would remain in front of
    // the name and the count of two equal labels below would fail.
    press(Qt::Key_Backspace); // the selected blanks
    type(QStringLiteral("TSV Großhadern"));
    click("teams-add-btn");
    ASSERT_EQ(vm()->totalCount(), 7);
    // One label comes from the fixture and one from the add row, so the sorted list must keep
    // duplicates instead of merging them.
    EXPECT_EQ(copy().teams().sortedLabels().count(QStringLiteral("TSV Großhadern")), 2);
    EXPECT_EQ(textOf(teams().back(), "country"), "CH");
    settle(50);
    EXPECT_EQ(focused(), "teams-add-label");
}

// Walks the focus with the modifier and the arrows, the add row counting as the row above the
// first team. Sideways moves run on from one row to its neighbour, and where there is no neighbour
// they wrap within the row or the focus stays.
TEST_F(TeamsView, CommandArrowsMoveOverTheGrid)
{
    show();
    const int last = vm()->count() - 1;
    // The last team's state cell: Right wraps to that same team's name.
    focus(cell(last, "state"));
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), cell(last, "label"));
    EXPECT_EQ(object(cell(last, "label"))->property("selectedText").toString(), text(cell(last, "label")))
        << "the text is selected";
    // No row lies below the last one, so Down must leave the focus where it is.
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), cell(last, "label"));

    // Left from a name goes to the state of the row above: with five teams, from row 4 to row 3.
    // Up then keeps the column and reaches row 2.
    ctrl(Qt::Key_Left);
    EXPECT_EQ(focused(), cell(last - 1, "state"));
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), cell(last - 2, "state"));

    focus(cell(0, "country"));
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), "teams-add-country");
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), "teams-add-country") << "nothing above the add row";
    ctrl(Qt::Key_Left);
    EXPECT_EQ(focused(), "teams-add-label");
    ctrl(Qt::Key_Left);
    EXPECT_EQ(focused(), "teams-add-state") << "the add row's name wraps to its own state";
    // Still empty after the moves, so the shortcuts have put no text into the field.
    EXPECT_EQ(text("teams-add-state"), QString());

    // Without the modifier the arrows stay inside the input.
    focus(cell(1, "label"));
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), cell(1, "label"));

    // A search that hides the next team: the focus stays.
    filters().setSearchText(QStringLiteral("köln"));
    settle(50);
    // Checked before cell(0, ...) is used, because row 0 now means the team the search found and
    // no longer the first of the collection.
    ASSERT_EQ(vm()->count(), 1);
    focus(cell(0, "state"));
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), cell(0, "state"));
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), "teams-add-state");
}

TEST_F(TeamsView, CommandNFocusesTheAddRow)
{
    show();
    focus(cell(2, "country"));
    // With Shift added the chord is a different one and must not take the focus away from the
    // cell.
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), cell(2, "country"));
    ctrl(Qt::Key_N);
    EXPECT_EQ(focused(), "teams-add-label");
    // The key must work as a shortcut alone, without its letter also landing in the input that had
    // the focus.
    EXPECT_FALSE(text(cell(2, "country")).contains('n', Qt::CaseInsensitive));
    // The shortcut has to work from the header as well, outside the table.
    focus("header-search");
    ctrl(Qt::Key_N);
    EXPECT_EQ(focused(), "teams-add-label");
}

TEST_F(TeamsView, EditsCommitOnEnterOrLeavingAndAthletesKeepTheirTeam)
{
    show();
    const QStringList athletesBefore = athleteTeams();
    const QString uuid = rows().uuidAt(0);
    const QString old = textOf(teams()[0], "label");
    // Pins the fixture's order: the test takes row 0 of the table and element 0 of the collection
    // for the same team throughout.
    ASSERT_EQ(old, "JC Rüsselsheim");

    focus(cell(0, "country"));
    type(QStringLiteral("Deutschland"));
    EXPECT_EQ(textOf(teams()[0], "country"), QString()) << "not before the commit";
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(teams()[0], "country"), "Deutschland");

    focus(cell(0, "state"));
    type(QStringLiteral("Hessen"));
    focus("teams-add-label"); // leaving commits
    EXPECT_EQ(textOf(teams()[0], "state"), "Hessen");

    focus(cell(0, "label"));
    type(QStringLiteral("JC Rüsselsheim 1955"));
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(teams()[0], "label"), "JC Rüsselsheim 1955");
    EXPECT_EQ(athleteTeams(), athletesBefore) << "athletes keep the old label";
    // The header's team filter lists the new label at once, the old one no more.
    EXPECT_TRUE(frame().teamLabels().contains(QStringLiteral("JC Rüsselsheim 1955")));
    // The label went from the filter although athletes still carry it, so the list follows the
    // teams and not the athletes' texts.
    EXPECT_FALSE(frame().teamLabels().contains(old));

    // The empty name is accepted.
    focus(cell(0, "label"));
    press(Qt::Key_Delete);
    press(Qt::Key_Return);
    EXPECT_EQ(textOf(teams()[0], "label"), QString());
    // The same uuid in row 0 shows that a team without a name keeps its identity and its place,
    // and is not taken for a removal.
    EXPECT_EQ(rows().uuidAt(0), uuid);

    // Removing a team that athletes name, once confirmed; the athletes keep their text.
    const QString second = rows().uuidAt(1);
    click(cell(1, "remove").constData(), 300);
    ASSERT_TRUE(dialogOpen("teams-remove-dialog"));
    click("teams-remove-confirm", 300);
    EXPECT_FALSE(dialogOpen("teams-remove-dialog"));
    EXPECT_EQ(vm()->totalCount(), 4);
    EXPECT_EQ(indexOfUuid(teams(), second.toStdString()), -1);
    // The removal asks its own question and must not leave the one about unsaved entries open as
    // well.
    EXPECT_FALSE(frame().leaveDecisionPending());
    EXPECT_EQ(athleteTeams(), athletesBefore);
    EXPECT_TRUE(copy().hasUnsavedChanges());
}

TEST_F(TeamsView, AthleteFiguresBesideTheNames)
{
    show(); // twelve athletes over five teams: 3, 3, 2, 2, 2
    EXPECT_EQ(text(cell(0, "label-note").constData()), "3 Athleten");
    EXPECT_EQ(text(cell(2, "label-note").constData()), "2 Athleten");
    // These two are the athletes of the third team, so moving both takes its figure from 2 to 0
    // and the first team's from 3 to 5.
    copy().fighters().list().setFieldOf("athlete-2", "team", Json("JC Rüsselsheim"));
    copy().fighters().list().setFieldOf("athlete-7", "team", Json("JC Rüsselsheim"));
    settle(30);
    EXPECT_EQ(text(cell(0, "label-note").constData()), "5 Athleten");
    EXPECT_EQ(text(cell(2, "label-note").constData()), QString());
    EXPECT_FALSE(shown(cell(2, "label-note").constData())) << "a team without athletes shows nothing";
    // One athlete goes back, which gives the singular, and the language changes with the figure
    // already on screen.
    copy().fighters().list().setFieldOf("athlete-2", "team", Json("TSV Großhadern"));
    setLocale("en");
    EXPECT_EQ(text(cell(2, "label-note").constData()), "1 athlete");
    EXPECT_EQ(object(cell(0, "label"))->property("text").toString(), "JC Rüsselsheim") << "the figure is no part of the text";
}

TEST_F(TeamsView, EmptyHintOnlyForAnEmptyCollection)
{
    show();
    filters().setSearchText(QStringLiteral("nichts passt"));
    settle(50);
    // No row is shown, yet the collection still has its five teams; the hint must tell these two
    // cases apart.
    EXPECT_EQ(vm()->count(), 0);
    EXPECT_TRUE(shown("teams-add-label")) << "the add row stays";
    EXPECT_FALSE(shown("teams-table-empty"));
    // The search is lifted first, so that the empty collection is the one remaining reason for the
    // hint.
    filters().setSearchText(QString());
    copy().teams().loadSession(Json::array());
    settle(50);
    EXPECT_TRUE(shown("teams-table-empty"));
    EXPECT_EQ(text("teams-table-empty"), "Keine Vereine vorhanden.");
}

// Takes the question on leaving through its three answers. A navigation with an entry in the add
// row is held until resolveLeave(): "cancel" stays and keeps the text, "save" adds the team if it
// has a name and moves on, "discard" moves on without it.
TEST_F(TeamsView, LeaveGuardHoldsAHalfTypedTeam)
{
    show();
    focus("teams-add-state");
    type(QStringLiteral("Sachsen"));
    frame().navigate(QStringLiteral("/athletes"));
    settle(50);
    ASSERT_TRUE(frame().leaveDecisionPending()) << "a state alone is an entry";
    frame().resolveLeave(QStringLiteral("cancel"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/teams");
    EXPECT_EQ(text("teams-add-state"), "Sachsen");

    // Add with a blank name adds nothing, and the navigation goes on.
    frame().navigate(QStringLiteral("/athletes"));
    settle(50);
    frame().resolveLeave(QStringLiteral("save"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/athletes");
    EXPECT_EQ(teams().size(), 5u);

    // With a name it adds; the view starts afresh next time.
    navigate("/teams");
    settle(100);
    EXPECT_EQ(text("teams-add-state"), QString());
    // No focus() is needed before typing, because the view gives the name field the focus when it
    // is shown.
    type(QStringLiteral("Budokan Dresden"));
    frame().navigate(QStringLiteral("/"));
    settle(50);
    frame().resolveLeave(QStringLiteral("save"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/");
    ASSERT_EQ(teams().size(), 6u);
    EXPECT_EQ(textOf(teams().back(), "label"), "Budokan Dresden");

    // Discard drops it.
    navigate("/teams");
    settle(100);
    type(QStringLiteral("Dojo"));
    frame().navigate(QStringLiteral("/"));
    settle(50);
    frame().resolveLeave(QStringLiteral("discard"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/");
    EXPECT_EQ(teams().size(), 6u);
}

TEST_F(TeamsView, PointerLightsTheRowAndTheRemoveButton)
{
    show();
    QQuickItem* row = item(("team-row-" + rows().uuidAt(1)).toUtf8().constData());
    QQuickItem* remove = item(cell(1, "remove").constData());
    ASSERT_NE(row, nullptr);
    ASSERT_NE(remove, nullptr);
    // Taken before the pointer moves, as the colour to compare with; the test thus does not depend
    // on which colour the theme uses for the resting button.
    const QColor quiet = remove->property("tone").value<QColor>();
    // Over another cell of the row the row lights up, but the button has to keep its resting
    // colour until the pointer is on the button itself.
    QTest::mouseMove(ui.window(), centre(item(cell(1, "country").constData())));
    settle(30);
    EXPECT_TRUE(row->property("lit").toBool());
    EXPECT_EQ(remove->property("tone").value<QColor>(), quiet);
    QTest::mouseMove(ui.window(), centre(remove));
    settle(30);
    EXPECT_TRUE(row->property("lit").toBool());
    EXPECT_EQ(remove->property("tone").value<QColor>(), scope().get<Theme>()->danger())
        << "the remove button in the danger colour under the pointer";
    QTest::mouseMove(ui.window(), centre(item("teams-title")));
    settle(30);
    EXPECT_FALSE(row->property("lit").toBool());
    EXPECT_EQ(remove->property("tone").value<QColor>(), quiet);
    EXPECT_FALSE(item("teams-add-row")->property("lit").toBool());
}

// The question through the window: its text with the team and the figure in
// both languages, singular and plural, Cancel and Escape keep the team, Remove
// removes it, undo brings it back; a team nobody names goes without a question.
TEST_F(TeamsView, RemovingATeamAthletesStillNameAsksFirst)
{
    show(); // 3, 3, 2, 2, 2 athletes per team
    const QString first = rows().uuidAt(0);
    const QString label = textOf(teams()[0], "label");
    click(cell(0, "remove").constData(), 300);
    ASSERT_TRUE(dialogOpen("teams-remove-dialog"));
    EXPECT_EQ(text("teams-remove-dialog-body"),
              QString::fromUtf8("Verein „%1“ entfernen? 3 Athleten nennen ihn noch; sie behalten den Namen.").arg(label));
    // Used twice with the dialog open, first in German and then in English, to show that the
    // accessible names follow the language without the dialog being opened again.
    const struct { const char* name; const char* de; const char* en; } buttons[] = {
        {"teams-remove-confirm", "Entfernen", "Remove"},
        {"teams-remove-cancel", "Abbrechen", "Cancel"},
    };
    for (const auto& b : buttons) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item(b.name));
        // Stops here if a button has no accessible interface; the English pass below dereferences
        // it without another check.
        ASSERT_NE(a, nullptr) << b.name;
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(b.de));
        EXPECT_EQ(a->role(), QAccessible::Button);
    }
    setLocale("en");
    EXPECT_EQ(text("teams-remove-dialog-body"),
              QString::fromUtf8("Remove team “%1”? 3 athletes still name it; they keep the name.").arg(label));
    for (const auto& b : buttons)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(item(b.name))->text(QAccessible::Name), QString::fromUtf8(b.en));
    click("teams-remove-cancel", 300);
    EXPECT_FALSE(dialogOpen("teams-remove-dialog"));
    EXPECT_EQ(rows().uuidAt(0), first);

    // One athlete: the singular, in both languages; Escape keeps the team.
    copy().fighters().list().setFieldOf("athlete-2", "team", Json("JC Rüsselsheim"));
    copy().fighters().list().setFieldOf("athlete-7", "team", Json("JC Rüsselsheim"));
    settle(30);
    const QString third = rows().uuidAt(2);
    const QString thirdLabel = textOf(teams()[2], "label");
    // The third team must stand at 0 before athlete-3 joins it, so that the question below speaks
    // of exactly one athlete.
    ASSERT_EQ(vm()->athleteCount(thirdLabel), 0);
    copy().fighters().list().setFieldOf("athlete-3", "team", Json(thirdLabel.toStdString()));
    settle(30);
    click(cell(2, "remove").constData(), 300);
    ASSERT_TRUE(dialogOpen("teams-remove-dialog"));
    EXPECT_EQ(text("teams-remove-dialog-body"),
              QString::fromUtf8("Remove team “%1”? 1 athlete still names it; they keep the name.").arg(thirdLabel));
    setLocale("de");
    EXPECT_EQ(text("teams-remove-dialog-body"),
              QString::fromUtf8("Verein „%1“ entfernen? 1 Athlet nennt ihn noch; er behält den Namen.").arg(thirdLabel));
    press(Qt::Key_Escape);
    settle(300);
    EXPECT_FALSE(dialogOpen("teams-remove-dialog"));
    EXPECT_EQ(rows().uuidAt(2), third);

    // Remove, then undo.
    const QStringList athletesBefore = athleteTeams();
    click(cell(0, "remove").constData(), 300);
    click("teams-remove-confirm", 300);
    EXPECT_EQ(indexOfUuid(teams(), first.toStdString()), -1);
    EXPECT_EQ(athleteTeams(), athletesBefore);
    ctrl(Qt::Key_Z);
    settle(50);
    EXPECT_NE(indexOfUuid(teams(), first.toStdString()), -1) << "undo as for any removal";

    // Nobody names it: gone at once.
    const QString empty = copy().teams().addTeam(QStringLiteral("Leer"), QString(), QString());
    settle(50);
    const int row = rows().rowOfUuid(empty);
    ASSERT_GE(row, 0);
    click(cell(row, "remove").constData(), 300);
    EXPECT_FALSE(dialogOpen("teams-remove-dialog"));
    EXPECT_EQ(indexOfUuid(teams(), empty.toStdString()), -1);
}
