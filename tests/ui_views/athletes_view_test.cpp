#include "athletes_fixture.h"
#include "model/json/json_access.h"
#include "model/lists/record_table_model.h"
#include "model/view_filters.h"
#include "views/athletes/athletes_view_model.h"
#include "views_support.h"

#include <QQuickWindow>
#include <functional>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

class AthletesView : public ::testing::Test, public ViewsUi {
protected:
    void show(int athletes)
    {
        kivora::test::loadAthletes(copy(), athletes);
        navigate("/athletes");
        settle(50);
        ASSERT_NE(vm(), nullptr);
    }

    AthletesViewModel* vm() { return qobject_cast<AthletesViewModel*>(object("athletes-view-model")); }
    RecordTableModel& rows() { return *vm()->table(); }
    ViewFilters& filters() { return *scope().get<ViewFilters>(); }

    QString focused()
    {
        QQuickItem* item = ui.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // The control of column `field` in shown row `row`.
    QByteArray cell(int row, const char* field)
    {
        return ("athlete-" + rows().uuidAt(row) + "-" + QLatin1String(field)).toUtf8();
    }
    const Json& athlete(const QString& uuid)
    {
        const Json& list = copy().fighters().fighters();
        return list[static_cast<size_t>(indexOfUuid(list, uuid.toStdString()))];
    }
    QString field(const QString& uuid, const char* name) { return textOf(athlete(uuid), name); }
    int teamCount() { return static_cast<int>(copy().teams().list().size()); }

    void focus(const QByteArray& name)
    {
        QQuickItem* target = item(name.constData());
        ASSERT_NE(target, nullptr) << name.constData();
        target->forceActiveFocus(Qt::TabFocusReason);
        settle();
    }
    // Each character as a key press and release that produces it.
    void type(const QString& text, int msecs = 20)
    {
        for (QChar c : text) {
            const auto key = static_cast<Qt::Key>(c.toUpper().unicode());
            const Qt::KeyboardModifiers modifiers = c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier;
            QTest::sendKeyEvent(QTest::Press, ui.window(), key, QString(c), modifiers);
            QTest::sendKeyEvent(QTest::Release, ui.window(), key, QString(c), modifiers);
        }
        settle(msecs);
    }
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(ui.window(), k, modifiers);
        settle(30);
    }
    void ctrl(Qt::Key k) { press(k, Qt::ControlModifier); }
    // The items below `root` and the objects they own (a tip is a child object
    // of its control) that `counted` takes.
    static int countBelow(QQuickItem* root, const std::function<bool(QObject*)>& counted)
    {
        int n = 0;
        QList<QQuickItem*> queue{root};
        while (!queue.isEmpty()) {
            QQuickItem* i = queue.takeFirst();
            n += counted(i) ? 1 : 0;
            for (QObject* o : i->children())
                n += !qobject_cast<QQuickItem*>(o) && counted(o) ? 1 : 0;
            queue << i->childItems();
        }
        return n;
    }
    QString selected(const char* name)
    {
        QObject* o = object(name);
        return o ? o->property("selectedText").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
};

} // namespace

TEST_F(AthletesView, TypingANewAthleteAndEnterAddsItInItsSortedPlace)
{
    show(40);
    EXPECT_EQ(focused(), "athletes-add-lastName") << "the add row has the focus when the view is shown";
    EXPECT_EQ(text("athletes-count"), "(40)");

    type(QStringLiteral("Klein"));
    ctrl(Qt::Key_Right);
    type(QStringLiteral("Zoë"));
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), "athletes-add-sex");
    press(Qt::Key_W);
    EXPECT_EQ(text("athletes-add-sex"), "Weiblich");
    ctrl(Qt::Key_Right);
    type(QStringLiteral("2012"));
    ctrl(Qt::Key_Right);
    type(QStringLiteral("41,5"));
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), "athletes-add-team");
    type(QStringLiteral("Neuer Verein"));
    press(Qt::Key_Return);

    ASSERT_EQ(vm()->totalCount(), 41);
    const QString uuid = textOf(copy().fighters().fighters().back(), "uuid");
    EXPECT_EQ(field(uuid, "lastName"), "Klein");
    EXPECT_EQ(field(uuid, "firstName"), "Zoë");
    EXPECT_EQ(field(uuid, "sex"), "female");
    EXPECT_EQ(field(uuid, "yearOfBirth"), "2012");
    EXPECT_EQ(field(uuid, "weight"), "41.5");
    EXPECT_EQ(field(uuid, "team"), "Neuer Verein");
    EXPECT_TRUE(vm()->teamLabels().contains(QStringLiteral("Neuer Verein")));

    // In its sorted place among the last names.
    const int row = rows().rowOfUuid(uuid);
    ASSERT_GT(row, 0);
    ASSERT_LT(row, 40);
    EXPECT_LE(field(rows().uuidAt(row - 1), "lastName").toLower(), QStringLiteral("klein"));
    EXPECT_GT(field(rows().uuidAt(row + 1), "lastName").toLower(), QStringLiteral("klein"));
    EXPECT_EQ(text("athletes-count"), "(41)");

    // The add row is empty again, has the focus, and keeps the sex.
    settle(50);
    EXPECT_EQ(focused(), "athletes-add-lastName");
    for (const char* name : {"athletes-add-lastName", "athletes-add-firstName", "athletes-add-yearOfBirth",
                             "athletes-add-weight", "athletes-add-team"})
        EXPECT_EQ(text(name), QString()) << name;
    EXPECT_EQ(text("athletes-add-sex"), "Weiblich");

    // Enter with blank names adds nothing.
    type(QStringLiteral("   "));
    press(Qt::Key_Return);
    EXPECT_EQ(vm()->totalCount(), 41);
}

TEST_F(AthletesView, CommandArrowsMoveBetweenCells)
{
    show(8);
    focus("athletes-add-team");
    ctrl(Qt::Key_Right);
    EXPECT_EQ(focused(), cell(0, "lastName"));
    EXPECT_EQ(selected(cell(0, "lastName")), text(cell(0, "lastName"))) << "the text is selected";
    EXPECT_FALSE(text(cell(0, "lastName")).isEmpty());

    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), cell(1, "lastName"));
    ctrl(Qt::Key_Left);
    EXPECT_EQ(focused(), cell(0, "team"));
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), "athletes-add-team");
    ctrl(Qt::Key_Up);
    EXPECT_EQ(focused(), "athletes-add-team") << "nothing above the add row";

    focus("athletes-add-lastName");
    ctrl(Qt::Key_Left);
    EXPECT_EQ(focused(), "athletes-add-team");

    // Without the modifier the arrows stay inside the input.
    focus(cell(2, "firstName"));
    press(Qt::Key_Right);
    EXPECT_EQ(focused(), cell(2, "firstName"));

    // From the last athlete down, and into rows the filters hide: the focus stays.
    focus(cell(7, "weight"));
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), cell(7, "weight"));
    filters().setSexFilter(QStringLiteral("female"));
    settle(50);
    ASSERT_LT(vm()->count(), 8);
    const int last = vm()->count() - 1;
    focus(cell(last, "sex"));
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), cell(last, "sex"));
}

TEST_F(AthletesView, SexCellKeys)
{
    show(3);
    const QString uuid = rows().uuidAt(0);
    const QByteArray sexCell = cell(0, "sex");
    struct Step {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* sex;
    };
    const Step steps[] = {
        {Qt::Key_W, Qt::NoModifier, "female"}, {Qt::Key_M, Qt::NoModifier, "male"},
        {Qt::Key_F, Qt::NoModifier, "female"}, {Qt::Key_M, Qt::ShiftModifier, "male"},
        {Qt::Key_W, Qt::ShiftModifier, "female"}, {Qt::Key_W, Qt::NoModifier, "female"},
        {Qt::Key_Space, Qt::NoModifier, "male"}, {Qt::Key_Return, Qt::NoModifier, "female"},
        {Qt::Key_X, Qt::NoModifier, "female"},
    };
    focus(sexCell);
    for (const Step& s : steps) {
        press(s.key, s.modifiers);
        EXPECT_EQ(field(uuid, "sex"), QString::fromLatin1(s.sex)) << "after key " << s.key;
        EXPECT_EQ(focused(), sexCell);
    }
    EXPECT_EQ(text(sexCell), "Weiblich");
    EXPECT_TRUE(copy().hasUnsavedChanges());

    // In the add row Enter adds (here: nothing, the names are blank) instead of toggling.
    focus("athletes-add-sex");
    press(Qt::Key_Return);
    EXPECT_EQ(text("athletes-add-sex"), "Männlich");
    EXPECT_EQ(vm()->totalCount(), 3);
    press(Qt::Key_Space);
    EXPECT_EQ(text("athletes-add-sex"), "Weiblich");
}

TEST_F(AthletesView, TypingATeamFollowsEachKeyAndMakesOneTeamRecord)
{
    show(5);
    const QString uuid = rows().uuidAt(2);
    const int teams = teamCount();
    focus(cell(2, "team"));
    QString typed;
    for (QChar c : QStringLiteral("Berlin")) {
        type(QString(c));
        typed += c;
        EXPECT_EQ(field(uuid, "team"), typed);
    }
    EXPECT_EQ(teamCount(), teams) << "no team for the texts on the way";
    press(Qt::Key_Return); // the list is open ("SC Berlin-Süd"): Enter takes the typed text
    EXPECT_EQ(teamCount(), teams + 1);
    focus("athletes-add-lastName"); // leaving the cell confirms once more
    EXPECT_EQ(teamCount(), teams + 1);
    EXPECT_EQ(field(uuid, "team"), "Berlin");
    EXPECT_TRUE(vm()->teamLabels().contains(QStringLiteral("Berlin")));

    // Passing through a team cell without typing makes no team.
    copy().fighters().list().setFieldOf(uuid.toStdString(), "team", Json("Ohne Verein"));
    settle();
    focus(cell(rows().rowOfUuid(uuid), "team"));
    focus("athletes-add-lastName");
    EXPECT_EQ(teamCount(), teams + 1);
}

TEST_F(AthletesView, TeamListPicksWithTheKeyboard)
{
    show(5);
    focus("athletes-add-lastName");
    type(QStringLiteral("Wolf"));
    focus("athletes-add-team");
    type(QStringLiteral("mün"));
    ASSERT_TRUE(item("athletes-add-team")->property("listOpen").toBool());
    press(Qt::Key_Down);
    press(Qt::Key_Return); // picks, does not add
    EXPECT_EQ(vm()->totalCount(), 5);
    EXPECT_FALSE(item("athletes-add-team")->property("listOpen").toBool());
    EXPECT_EQ(text("athletes-add-team"), "Budokan München");
    press(Qt::Key_Return);
    ASSERT_EQ(vm()->totalCount(), 6);
    EXPECT_EQ(textOf(copy().fighters().fighters().back(), "team"), "Budokan München");
}

TEST_F(AthletesView, LeaveGuardAsksForAHalfTypedEntryOnly)
{
    show(4);
    type(QStringLiteral("Wol"));
    frame().navigate(QStringLiteral("/teams"));
    settle(50);
    ASSERT_TRUE(frame().leaveDecisionPending());
    frame().resolveLeave(QStringLiteral("cancel"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/athletes");
    EXPECT_EQ(text("athletes-add-lastName"), "Wol");

    frame().navigate(QStringLiteral("/teams"));
    settle(50);
    frame().resolveLeave(QStringLiteral("save"));
    settle(50);
    EXPECT_EQ(frame().currentPath(), "/teams");
    EXPECT_EQ(copy().fighters().fighters().size(), 5u);

    // A toggled sex alone is no entry; the view starts afresh next time.
    navigate("/athletes");
    EXPECT_EQ(text("athletes-add-lastName"), QString());
    // The freshly shown view takes a few frames to settle (its rows and the add
    // row's focus); a click aimed before that misses the toggle.
    settle(300);
    click("athletes-add-sex");
    EXPECT_EQ(text("athletes-add-sex"), "Weiblich");
    frame().navigate(QStringLiteral("/"));
    settle(50);
    EXPECT_FALSE(frame().leaveDecisionPending());
    EXPECT_EQ(frame().currentPath(), "/");
}

TEST_F(AthletesView, CommandNFocusesTheAddRow)
{
    show(6);
    focus(cell(3, "weight"));
    press(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(focused(), cell(3, "weight"));
    ctrl(Qt::Key_N);
    EXPECT_EQ(focused(), "athletes-add-lastName");
    EXPECT_EQ(text(cell(3, "weight")).contains('n', Qt::CaseInsensitive), false);

    // Also from the header's search field.
    focus("header-search");
    ctrl(Qt::Key_N);
    EXPECT_EQ(focused(), "athletes-add-lastName");
}

TEST_F(AthletesView, CellsCommitOnEnterAndKeepUnreadableNumbers)
{
    show(6);
    const QString uuid = rows().uuidAt(1);
    auto row = [&] { return rows().rowOfUuid(uuid); };

    focus(cell(row(), "weight"));
    type(QStringLiteral("41,5"));
    EXPECT_NE(field(uuid, "weight"), "41.5") << "not before the commit";
    press(Qt::Key_Return);
    EXPECT_EQ(field(uuid, "weight"), "41.5");

    focus(cell(row(), "weight"));
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    EXPECT_EQ(field(uuid, "weight"), "41.5");
    EXPECT_EQ(text(cell(row(), "weight")), "41,5") << "the cell shows the kept value again";

    focus(cell(row(), "yearOfBirth"));
    type(QStringLiteral("2010.7"));
    focus("athletes-add-lastName"); // leaving commits
    EXPECT_EQ(field(uuid, "yearOfBirth"), "2010");

    // A renamed athlete moves to its sorted place and keeps the focus.
    focus(cell(row(), "lastName"));
    type(QStringLiteral("Aaberg"));
    press(Qt::Key_Return);
    EXPECT_EQ(row(), 0);
    EXPECT_EQ(focused(), cell(0, "lastName"));
    EXPECT_EQ(field(uuid, "lastName"), "Aaberg");
}

TEST_F(AthletesView, SortRemoveCountAndEmptyHint)
{
    show(12);
    const QString first = rows().uuidAt(0);
    click("sort-dir-btn");
    EXPECT_TRUE(vm()->sortDescending());
    EXPECT_EQ(rows().uuidAt(rows().rowCount() - 1).isEmpty(), false);
    EXPECT_EQ(object("sort-dir-btn")->property("label").toString(), "Absteigend sortieren");
    EXPECT_EQ(field(rows().uuidAt(0), "lastName"), "Öztürk") << "Ö after z, code unit by code unit";

    const QString removed = rows().uuidAt(2);
    click(cell(2, "remove").constData());
    EXPECT_EQ(vm()->totalCount(), 11);
    EXPECT_EQ(indexOfUuid(copy().fighters().fighters(), removed.toStdString()), -1);
    EXPECT_NE(indexOfUuid(copy().fighters().fighters(), first.toStdString()), -1);

    filters().setSearchText(QStringLiteral("nichts passt"));
    settle(50);
    EXPECT_EQ(text("athletes-count"), "(0)");
    EXPECT_FALSE(shown("athletes-table-empty")) << "the hint is for an empty collection only";
    filters().setSearchText(QString());
    copy().fighters().clear();
    settle(50);
    EXPECT_TRUE(shown("athletes-table-empty"));
    EXPECT_EQ(text("athletes-table-empty"), "Keine Athleten geladen.");
}

// Ten thousand athletes: only the visible rows are created, and the frame's main
// area keeps its size (the view scrolls its own list).
TEST_F(AthletesView, TenThousandAthletesStayVirtual)
{
    show(10'000);
    QQuickItem* area = item("main-area");
    ASSERT_NE(area, nullptr);
    EXPECT_LE(area->property("contentHeight").toReal(), area->height() + 1);
    QQuickItem* list = item("athletes-table-list");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->property("count").toInt(), 10'000);
    const auto created = list->property("contentItem").value<QQuickItem*>()->childItems().size();
    EXPECT_LT(created, 80);

    // The last athlete is reachable from the keyboard.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    settle(50);
    focus(cell(9'998, "weight"));
    ctrl(Qt::Key_Down);
    EXPECT_EQ(focused(), cell(9'999, "weight"));
}


// A table cell shows its value as text and has a text input only while it is
// edited or under the pointer: the inputs of a screenful of rows cost memory.
TEST_F(AthletesView, CellsMakeTheirInputOnlyWhileEditedOrPointedAt)
{
    show(40);
    QQuickItem* list = item("athletes-table-list");
    ASSERT_NE(list, nullptr);
    const auto inputs = [&] {
        return countBelow(list, [](QObject* o) {
            return QByteArray(o->metaObject()->className()).startsWith("CellEditor") && o->objectName().startsWith("athlete-");
        });
    };
    focus("athletes-add-lastName");
    EXPECT_EQ(inputs(), 0) << "no row cell has an input while the add row is edited";
    EXPECT_EQ(text(cell(3, "lastName").constData()), field(rows().uuidAt(3), "lastName")) << "the cell still tells its text";

    // The focus makes one; what is typed stays with it until it is handed on.
    focus(cell(3, "firstName"));
    EXPECT_EQ(inputs(), 1);
    EXPECT_EQ(focused(), cell(3, "firstName"));
    const QString uuid = rows().uuidAt(3);
    type(QStringLiteral("Ida"));
    EXPECT_EQ(text(cell(3, "firstName").constData()), "Ida");
    focus(cell(5, "lastName"));
    settle(150);
    EXPECT_EQ(field(uuid, "firstName"), "Ida") << "leaving the cell hands the text on";
    EXPECT_EQ(inputs(), 1) << "only the focused cell keeps an input";

    // The pointer makes one and takes it away again.
    focus("athletes-add-lastName");
    settle(150);
    EXPECT_EQ(inputs(), 0) << "an input goes a moment after its cell lost the focus";
    ui.window()->setProperty("hoverEnabled", true);
    QTest::mouseMove(ui.window(), centre(item(cell(7, "team").constData())));
    settle(50);
    EXPECT_EQ(inputs(), 1);
    QTest::mouseMove(ui.window(), centre(item("athletes-title")));
    settle(150);
    EXPECT_EQ(inputs(), 0);
}

// Sorted by team, each keystroke in a team cell moves the row; it keeps the
// focus and the typed text all the way to the end of a long list.
TEST_F(AthletesView, ARowMovedByTypingKeepsItsFocus)
{
    show(40);
    vm()->setSortField(QStringLiteral("team"));
    settle(50);
    const QString uuid = rows().uuidAt(0);
    const QByteArray teamCell = "athlete-" + uuid.toUtf8() + "-team";
    focus(teamCell);
    type(QStringLiteral("Zz"));
    EXPECT_EQ(rows().rowOfUuid(uuid), 39);
    EXPECT_EQ(focused(), teamCell);
    type(QStringLiteral("k"));
    EXPECT_EQ(field(uuid, "team"), "Zzk");
    EXPECT_EQ(text(teamCell.constData()), "Zzk");
    press(Qt::Key_Escape); // closes nothing open, changes nothing
    press(Qt::Key_Return);
    EXPECT_EQ(focused(), teamCell);
    EXPECT_TRUE(vm()->teamLabels().contains(QStringLiteral("Zzk")));
}

// The undo keys over the athletes view: a removed row comes back, the live team
// typing goes back in one step, and redo does it again.
TEST_F(AthletesView, UndoAndRedoKeysTakeBackRemovalAndTeamTyping)
{
    show(8);
    copy().history().clear();
    const QString removed = rows().uuidAt(3);
    click(cell(3, "remove").constData());
    ASSERT_EQ(vm()->totalCount(), 7);

    ctrl(Qt::Key_Z);
    EXPECT_EQ(vm()->totalCount(), 8);
    EXPECT_EQ(rows().uuidAt(3), removed) << "back in its place";
    EXPECT_TRUE(copy().hasUnsavedChanges());
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(vm()->totalCount(), 7);
    ctrl(Qt::Key_Z);
    ctrl(Qt::Key_Y);
    EXPECT_EQ(vm()->totalCount(), 7);
    ctrl(Qt::Key_Z);
    EXPECT_EQ(vm()->totalCount(), 8);

    const QString uuid = rows().uuidAt(1);
    const QString team = field(uuid, "team");
    const int teams = teamCount();
    focus(cell(1, "team"));
    type(QStringLiteral("Berlin"));
    press(Qt::Key_Return);
    focus("athletes-add-lastName");
    ASSERT_EQ(teamCount(), teams + 1);
    ctrl(Qt::Key_Z);
    EXPECT_EQ(field(uuid, "team"), team) << "all keystrokes in one step";
    EXPECT_EQ(teamCount(), teams) << "with the team they created";
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(field(uuid, "team"), "Berlin");
    EXPECT_EQ(teamCount(), teams + 1);
}

// While a cell holds typed text not yet written, the undo keys act on the text;
// once it is written they act on the store.
TEST_F(AthletesView, UndoKeysInACellWithTypedTextUndoTheText)
{
    show(5);
    copy().history().clear();
    click(cell(0, "remove").constData());
    const QString uuid = rows().uuidAt(0);
    const QString name = field(uuid, "lastName");
    focus(cell(0, "lastName"));
    type(QStringLiteral("X"));
    ASSERT_EQ(text(cell(0, "lastName").constData()), "X");

    ctrl(Qt::Key_Z);
    EXPECT_EQ(text(cell(0, "lastName").constData()), name) << "the cell's own undo";
    EXPECT_EQ(vm()->totalCount(), 4) << "the store's step stays";
    EXPECT_EQ(copy().history().undoCount(), 1u);

    type(QStringLiteral("Y"));
    press(Qt::Key_Return);
    EXPECT_EQ(field(uuid, "lastName"), "Y");
    ctrl(Qt::Key_Z); // written: the store's step
    EXPECT_EQ(field(uuid, "lastName"), name);
    EXPECT_EQ(vm()->totalCount(), 4);
}

// The header's buttons: disabled with nothing to take, named by their step in
// both languages, and doing what the keys do.
TEST_F(AthletesView, HeaderUndoAndRedoButtonsNameTheirStep)
{
    show(5);
    copy().history().clear();
    settle();
    QObject* undo = object("header-undo-btn");
    QObject* redo = object("header-redo-btn");
    ASSERT_TRUE(undo && redo);
    EXPECT_FALSE(undo->property("enabled").toBool());
    EXPECT_FALSE(redo->property("enabled").toBool());
    EXPECT_EQ(undo->property("text").toString(), "Rückgängig");

    const QString uuid = rows().uuidAt(2);
    const Json& removed = athlete(uuid);
    const QString name = textOf(removed, "firstName") + u' ' + textOf(removed, "lastName");
    click(cell(2, "remove").constData());
    EXPECT_TRUE(undo->property("enabled").toBool());
    EXPECT_EQ(undo->property("text").toString(), QStringLiteral("Rückgängig: %1 entfernt").arg(name));

    click("header-undo-btn");
    EXPECT_EQ(vm()->totalCount(), 5);
    EXPECT_FALSE(undo->property("enabled").toBool());
    EXPECT_TRUE(redo->property("enabled").toBool());
    EXPECT_EQ(redo->property("text").toString(), QStringLiteral("Wiederherstellen: %1 entfernt").arg(name));

    setLocale("en");
    EXPECT_EQ(redo->property("text").toString(), QStringLiteral("Redo: remove %1").arg(name));
    EXPECT_EQ(undo->property("text").toString(), "Undo");
    click("header-redo-btn");
    EXPECT_EQ(vm()->totalCount(), 4);
    EXPECT_EQ(undo->property("text").toString(), QStringLiteral("Undo: remove %1").arg(name));
    EXPECT_FALSE(redo->property("enabled").toBool());
}

// A row's team arrow and the tooltips of its sex and remove buttons are made when
// the pointer comes to them: until then a row carries none of them, and once made
// they work as before.
TEST_F(AthletesView, RowArrowAndTipsComeWithThePointer)
{
    show(40);
    QQuickItem* list = item("athletes-table-list");
    ASSERT_NE(list, nullptr);
    const auto tips = [&] { return countBelow(list, [](QObject* o) { return o->inherits("QQuickToolTip"); }); };
    const std::function<bool(QQuickItem*, const QString&)> shows = [&](QQuickItem* i, const QString& text) {
        if (i->property("text").toString() == text)
            return true;
        for (QQuickItem* child : i->childItems())
            if (shows(child, text))
                return true;
        return false;
    };
    const auto shownTip = [&](const QString& text) {
        for (QQuickItem* layer : ui.window()->contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem* popup : layer->childItems())
                    if (popup->isVisible() && shows(popup, text))
                        return true;
        return false;
    };
    const int addRowTips = tips();
    EXPECT_EQ(object(cell(2, "team") + "-arrow"), nullptr);

    // The arrow opens and closes the team list with the mouse.
    ui.window()->setProperty("hoverEnabled", true);
    QTest::mouseMove(ui.window(), centre(item(cell(2, "team").constData())));
    settle(50);
    QQuickItem* arrow = item((cell(2, "team") + "-arrow").constData());
    ASSERT_NE(arrow, nullptr);
    QObject* teamCell = object(cell(2, "team"));
    click((cell(2, "team") + "-arrow").constData());
    EXPECT_TRUE(teamCell->property("listOpen").toBool());
    click((cell(2, "team") + "-arrow").constData());
    EXPECT_FALSE(teamCell->property("listOpen").toBool());
    EXPECT_EQ(object(cell(3, "team") + "-arrow"), nullptr) << "only the row under the pointer";

    // The remove button's tip names the row, after the usual delay.
    const QString uuid = rows().uuidAt(4);
    const QString tip = field(uuid, "firstName") + " " + field(uuid, "lastName") + " entfernen";
    QTest::mouseMove(ui.window(), centre(item(cell(4, "remove").constData())));
    settle(200);
    EXPECT_FALSE(shownTip(tip)) << "not before the delay";
    settle(900);
    EXPECT_TRUE(shownTip(tip));
    QTest::mouseMove(ui.window(), centre(item("athletes-title")));
    settle(800);
    EXPECT_FALSE(shownTip(tip)) << "gone with the pointer";
    EXPECT_EQ(tips(), addRowTips + 1) << "one tip more, for the one button the pointer came to";
}
