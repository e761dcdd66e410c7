// The frame driven by real key and mouse events on the real window.
#include "support/window_harness.h"
#include "app/frame_actions.h"
#include "app/frame_controller.h"
#include "app/print_actions.h"
#include "host/file_io.h"
#include "host/scripted_host_services.h"
#include "host/ui/content_scope.h"
#include "host/ui/theme.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/json/json_access.h"
#include "views/leave_guard.h"
#include "model/prefs/preferences.h"
#include "model/save_controller.h"
#include "model/view_filters.h"
#include "model/working_copy.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::UiHarness;

namespace {

// A view's leave guard as a view model offers it.
class TestGuard : public QObject, public LeaveGuard {
    Q_OBJECT
    Q_INTERFACES(kivora::LeaveGuard)
public:
    // Read by hasContent(). While it is true, leaving the guarded view opens the leave dialog; the
    // test later sets it to false to show that a guard with nothing to lose lets the route change
    // at once.
    bool content = true;
    // Counts calls instead of storing anything, so the test can tell from saves and discards which
    // dialog button reached the guard, and that it did so once.
    int saves = 0;
    int discards = 0;
    bool hasContent() const override { return content; }
    void save() override { ++saves; }
    void discard() override { ++discards; }
};

// Builds a fresh harness for each test, since googletest creates a new fixture object per test.
// The accessors ask the scope on each call and keep no reference, so after ui->restart() they
// resolve against the host that is current then. Items and pointers taken before a restart must be
// looked up again in the same way.
class FrameUi : public ::testing::Test {
protected:
    // The texts are awaited here because many tests compare German labels or accessible names
    // right away; without the wait they could still see raw keys such as "NAV.home".
    void SetUp() override
    {
        ui = std::make_unique<UiHarness>();
        waitForTexts();
    }

    FrameController& frame() { return *ui->host().scope()->get<FrameController>(); }
    ViewFilters& filters() { return *ui->host().scope()->get<ViewFilters>(); }
    FrameActions& actions() { return *ui->host().scope()->get<FrameActions>(); }
    WorkingCopy& copy() { return *ui->host().scope()->get<WorkingCopy>(); }
    SaveController& saver() { return *ui->host().scope()->get<SaveController>(); }

    // Catalogs arrive on a later turn of the event loop.
    void waitForTexts()
    {
        // Polls until the home item's accessible name is no longer its raw catalog key, for at
        // most 50 rounds of settle(10). A missing item ends the loop at once. Running out of
        // rounds reports nothing here; the text comparisons that follow would fail instead.
        for (int i = 0; i < 50 && ui->item("nav-item-home") && accessibleName("nav-item-home") == "NAV.home"; ++i)
            UiHarness::settle(10);
    }

    // Gives the working copy an empty athlete list and the default classes, which is enough for
    // the frame to enable the data views. It ends in the saved state, so a test that needs unsaved
    // changes makes its own edit afterwards, and one that closes the window directly is not asked
    // anything.
    void startSession()
    {
        copy().fighters().clear();
        copy().classes().resetToDefaults();
        // Work queued by the two edits runs before the mark is set. Marking first could let a late
        // reaction to those edits count as a new unsaved change.
        UiHarness::settle();
        copy().markSaved();
        UiHarness::settle();
    }

    // EXPECT records the failure but does not leave the function, so a null pointer can still be
    // returned; ASSERT is not possible in a function that returns a value. A test that must stop
    // on a missing item needs its own ASSERT_TRUE on the result, as click() has.
    QQuickItem* must(const char* name)
    {
        QQuickItem* item = ui->item(QString::fromLatin1(name));
        EXPECT_NE(item, nullptr) << name;
        return item;
    }

    // A missing item counts as not shown and records no failure, so controls that have not been
    // built can be tested with EXPECT_FALSE. isVisible() takes the item's ancestors into account,
    // but opacity() is the item's own value: a button inside a parent with opacity 0 still counts
    // as shown here.
    bool shown(const char* name)
    {
        QQuickItem* item = ui->item(QString::fromLatin1(name));
        return item && item->isVisible() && item->opacity() > 0;
    }

    // Reads the name a screen reader would get. It is held by the attached Accessible object, a
    // child of the item, which is found by its class name since the type is private to Qt. A
    // missing item and one without such a child both give an empty string.
    QString accessibleName(const char* name)
    {
        QObject* item = ui->find(QString::fromLatin1(name));
        if (!item)
            return {};
        QObject* attached = nullptr;
        for (QObject* child : item->children())
            if (QString::fromLatin1(child->metaObject()->className()).startsWith("QQuickAccessibleAttached"))
                attached = child;
        return attached ? attached->property("name").toString() : QString();
    }

    // Sends a real mouse event to the centre of the item, so whatever lies on top at that point
    // receives it: a disabled item does not react, and an open dialog takes the click. Only
    // visibility is required, not being enabled. A failed ASSERT here leaves click() alone, and
    // the calling test goes on.
    void click(const char* name, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QQuickItem* item = must(name);
        ASSERT_TRUE(item);
        ASSERT_TRUE(item->isVisible()) << name;
        // A control that just appeared may still move while its row lays itself
        // out again (a crowded header shrinks the search field on a later pass).
        UiHarness::settle(50);
        // The position is worked out after the settle above, not before it; a centre taken while
        // the row was still moving could land on a neighbouring control.
        const QPoint center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(ui->window(), Qt::LeftButton, mods, center);
        // Let dialog transitions finish before the next step.
        UiHarness::settle(250);
    }

    // Waits much less than click() does. Where a key opens or closes a dialog and the test then
    // needs the finished transition, it settles again or sends the key itself with a longer wait.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(ui->window(), k, mods);
        UiHarness::settle(10);
    }

    // The keys go to whatever item has the focus, so the caller focuses the input first.
    // Characters are sent one char at a time, which limits the text to plain ASCII; a multi-byte
    // UTF-8 letter would be split into separate keys.
    void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(ui->window(), *c);
        UiHarness::settle();
    }

    // A file that cannot be opened gives a null string, so a startsWith or contains check on a
    // file that was not written fails instead of crashing. No text mode is set, so line ends
    // arrive as they are on disk and can be compared exactly.
    QString readAll(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    std::unique_ptr<UiHarness> ui;
};

} // namespace

// Checks the enabled state both as a property and by its effect: the click on the disabled
// athletes item is really sent, and the route has to stay at "/". The same click after
// startSession() then leads to /athletes, which shows that the session alone made the difference.
TEST_F(FrameUi, OnlyHomeAndSettingsAreEnabledWithoutASession)
{
    const char* dataItems[] = {"nav-item-athletes", "nav-item-teams", "nav-item-classes", "nav-item-pools"};
    EXPECT_TRUE(must("nav-item-home")->isEnabled());
    EXPECT_TRUE(must("nav-item-settings")->isEnabled());
    for (const char* name : dataItems)
        EXPECT_FALSE(must(name)->isEnabled()) << name;
    click("nav-item-athletes");
    EXPECT_EQ(frame().currentPath(), "/");
    EXPECT_FALSE(shown("header-save-btn"));

    startSession();
    for (const char* name : dataItems)
        EXPECT_TRUE(must(name)->isEnabled()) << name;
    click("nav-item-athletes");
    EXPECT_EQ(frame().currentPath(), "/athletes");
    EXPECT_TRUE(shown("header-save-btn"));
}

TEST_F(FrameUi, EveryNavigationControlHasAnAccessibleName)
{
    const struct { const char* name; const char* text; } cases[] = {
        {"nav-item-home", "Start"}, {"nav-item-athletes", "Athleten"}, {"nav-item-settings", "Einstellungen"},
        {"footer-locale-btn", "Auf Englisch wechseln"}, {"footer-collapse-btn", "Seitenleiste einklappen"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(accessibleName(c.name), QString::fromUtf8(c.text)) << c.name;
    EXPECT_FALSE(accessibleName("footer-theme-btn").isEmpty());

    // After collapsing, only the nav items and the language button are compared again. The
    // collapse button is left out because its name changes with the state: it then offers to
    // expand ("Seitenleiste ausklappen").
    click("footer-collapse-btn");
    for (const auto& c : cases)
        if (QByteArray(c.name).startsWith("nav-item"))
            EXPECT_EQ(accessibleName(c.name), QString::fromUtf8(c.text)) << c.name << " collapsed";
    EXPECT_EQ(accessibleName("footer-locale-btn"), "Auf Englisch wechseln");
}

// Qt reports the Command key on macOS as ControlModifier and the Control key there as
// MetaModifier, so the same key calls cover the main shortcut modifier of each platform.
TEST_F(FrameUi, CommandPageDownCyclesThroughEnabledItems)
{
    // Without a session only home and settings take part, so two steps already make a full round:
    // "/" to /settings and back to "/". The disabled items between them are skipped, not stopped
    // at.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/settings");
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/");

    startSession();
    // With a session the walk covers the end of the list: /pools, /check, /settings, then around
    // to "/". One step back from "/" must wrap the other way and land on /settings.
    click("nav-item-pools");
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/check");
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/settings");
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/");
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/settings");
    // The other modifier never counts.
    key(Qt::Key_PageUp, Qt::MetaModifier);
    EXPECT_EQ(frame().currentPath(), "/settings");
}

// The shortcut must ignore the same key when Shift is held, so that case comes first, while the
// field has no focus yet. In the other order the field would already be focused and the check
// would say nothing.
TEST_F(FrameUi, SearchShortcutFocusesOnlyWithLowerCaseLetter)
{
    startSession();
    click("nav-item-athletes");
    QQuickItem* search = must("header-search");
    EXPECT_FALSE(search->hasActiveFocus());
    key(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(search->hasActiveFocus());
    key(Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(search->hasActiveFocus());

    // Shortcuts work while the input has the focus.
    type("ab");
    // The letters reached the filter, which proves that the input really has the focus. The
    // following page key must then still change the route and not be swallowed by the field.
    EXPECT_EQ(filters().searchText(), "ab");
    key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/teams");

    // The pools view has no search field, so the find shortcut has nothing to focus and must not
    // bring the field into view.
    click("nav-item-pools");
    key(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(shown("header-search"));
}

TEST_F(FrameUi, FiltersResetOnEveryRouteChange)
{
    startSession();
    click("nav-item-athletes");
    EXPECT_FALSE(shown("clear-filters-btn"));
    click("header-search");
    type("m");
    EXPECT_EQ(filters().searchText(), "m");
    EXPECT_TRUE(shown("clear-filters-btn"));
    click("filter-sex-btn");
    EXPECT_EQ(must("filter-sex-female")->property("text").toString(), "Weiblich");
    click("filter-sex-female");
    EXPECT_EQ(filters().sexFilter(), "female");
    EXPECT_TRUE(must("filter-sex-btn")->property("highlighted").toBool());
    // An active filter says what it filters by; its tip still says what it does.
    EXPECT_EQ(must("filter-sex-btn")->property("text").toString(), "Geschlecht: w");
    // Set directly on the model, with a name that is not in the team list of this session. The
    // button's text comes from the filter value, so it names the team all the same.
    filters().setTeamFilter("JC Nord");
    UiHarness::settle();
    EXPECT_EQ(must("filter-team-btn")->property("text").toString(), "Verein: JC Nord");

    // Both sides are checked after the route change: the values in ViewFilters and the text in the
    // field itself. A field that kept its old text while the model was empty would show a search
    // that is not in force.
    click("nav-item-teams");
    EXPECT_EQ(filters().searchText(), "");
    EXPECT_EQ(filters().sexFilter(), "");
    EXPECT_EQ(filters().teamFilter(), "");
    EXPECT_EQ(must("header-search")->property("text").toString(), "");

    click("nav-item-classes");
    click("toggle-weight-btn");
    EXPECT_FALSE(filters().showWeightClasses());
    // A hidden weight list alone is no filter.
    EXPECT_FALSE(shown("clear-filters-btn"));
    // Leaving the classes view and coming back is the route change that restores the weight lists
    // to shown; nothing in the test sets the value back by hand.
    click("nav-item-home");
    click("nav-item-classes");
    EXPECT_TRUE(filters().showWeightClasses());

    filters().setSearchText("x");
    UiHarness::settle();
    click("clear-filters-btn");
    EXPECT_EQ(filters().searchText(), "");
    EXPECT_FALSE(shown("clear-filters-btn"));
}

// Records what the loader holds at the very moment the old view is destroyed. The navigation
// itself is immediate, the path being /teams within the same turn, while the new view may only
// appear once the old one is gone.
TEST_F(FrameUi, TheViewLeftIsGoneBeforeTheNextIsBuilt)
{
    // As from a click: inside a turn of the running event loop, at whose end the
    // objects it let go of are deleted.
    auto inEventLoop = [](const std::function<void()>& step) {
        // The step runs from a zero timer inside this loop, so deferred deletions it posts belong
        // to this loop level and are carried out before exec() returns. Called straight from the
        // test body, the step would not have that level around it. The second timer ends the loop
        // after 200 ms.
        QEventLoop loop;
        QTimer::singleShot(0, &loop, step);
        QTimer::singleShot(200, &loop, &QEventLoop::quit);
        loop.exec();
    };
    startSession();
    inEventLoop([this] { frame().navigate(QStringLiteral("/athletes")); });
    QObject* loader = ui->find(QStringLiteral("view-loader"));
    // A QPointer becomes null by itself when its object is deleted, so the later isNull() check is
    // valid where a raw pointer would dangle.
    QPointer<QObject> left = ui->find(QStringLiteral("athletes-view"));
    ASSERT_TRUE(loader && left);

    // With a large session each view holds megabytes: never both at once.
    QString builtWhenGone = QStringLiteral("<still there>");
    // Serves as the context of the connection below, whose lambda writes to local variables. It is
    // declared after builtWhenGone and so destroyed before it, which cuts the connection before
    // the string goes away.
    QObject watch;
    // destroyed fires while the old view is being torn down. The result has three outcomes:
    // "<still there>" if the signal did not come, an empty string if the loader held nothing at
    // that moment, and a view's name if the next one had already been built.
    QObject::connect(left, &QObject::destroyed, &watch, [&] {
        QObject* item = loader->property("item").value<QObject*>();
        builtWhenGone = item ? item->objectName() : QString();
    });
    inEventLoop([this] {
        frame().navigate(QStringLiteral("/teams"));
        EXPECT_EQ(frame().currentPath(), "/teams");
    });
    EXPECT_TRUE(left.isNull());
    EXPECT_EQ(builtWhenGone, QString());
    EXPECT_EQ(loader->property("item").value<QObject*>(), ui->find(QStringLiteral("teams-view")));

    // There and back within one turn: the last route's view is built, once.
    inEventLoop([this] {
        frame().navigate(QStringLiteral("/athletes"));
        frame().navigate(QStringLiteral("/teams"));
    });
    EXPECT_EQ(frame().currentPath(), "/teams");
    EXPECT_EQ(loader->property("item").value<QObject*>(), ui->find(QStringLiteral("teams-view")));
    EXPECT_FALSE(ui->find(QStringLiteral("athletes-view")));
}

// Follows one menu through opening, choosing, closing and opening again. Its entries for the teams
// exist while it is open, so with a long team list the closed menu costs one item.
TEST_F(FrameUi, TeamFilterMenuHoldsItsTeamsOnlyWhileOpen)
{
    startSession();
    for (const char* team : {"JC Nord", "Budokan", "SV Süd"})
        copy().teams().addTeam(QString::fromUtf8(team), QStringLiteral("Deutschland"), QString());
    UiHarness::settle();
    click("nav-item-athletes");
    ASSERT_TRUE(ui->find(QStringLiteral("filter-team-btn")));
    // The menu is made when it first opens.
    EXPECT_FALSE(ui->find(QStringLiteral("filter-team-menu")));

    click("filter-team-btn");
    QObject* menu = ui->find(QStringLiteral("filter-team-menu"));
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->property("visible").toBool());
    // Three teams plus the "all teams" entry make 4. That entry is the checked one as long as no
    // team filter is set.
    EXPECT_EQ(menu->property("count").toInt(), 4);
    EXPECT_TRUE(must("filter-team-all")->property("checked").toBool());
    click("filter-team-Budokan");
    EXPECT_EQ(filters().teamFilter(), "Budokan");
    UiHarness::settle(300);
    EXPECT_FALSE(menu->property("visible").toBool());
    EXPECT_EQ(menu->property("count").toInt(), 1); // "All teams" alone while closed

    // Opened again, it is the same menu, showing the chosen team checked.
    click("filter-team-btn");
    // Comparing the pointers shows that the second opening reuses the object made by the first
    // one. Only its team items are made anew, and they have to pick up the current filter for
    // their check marks.
    EXPECT_EQ(ui->find(QStringLiteral("filter-team-menu")), menu);
    EXPECT_TRUE(must("filter-team-Budokan")->property("checked").toBool());
    EXPECT_FALSE(must("filter-team-all")->property("checked").toBool());
    click("filter-team-JC Nord");
    EXPECT_EQ(filters().teamFilter(), "JC Nord");
    EXPECT_EQ(must("filter-team-btn")->property("text").toString(), "Verein: JC Nord");
    // An empty filter value means no team is chosen, and the button goes back to saying what it
    // does instead of what it filters by.
    filters().setTeamFilter(QString());
    UiHarness::settle();
    EXPECT_EQ(must("filter-team-btn")->property("text").toString(), "Nach Verein filtern");

    // A long name is shown whole: the menu grows to the widest of its items.
    const QString longName = QStringLiteral("Judo-Gemeinschaft Freiburg-Breisgau-Hochschwarzwald e.V.");
    copy().teams().addTeam(longName, QStringLiteral("Deutschland"), QString());
    UiHarness::settle();
    click("filter-team-btn");
    QQuickItem* longItem = ui->item(QStringLiteral("filter-team-") + longName);
    ASSERT_TRUE(longItem);
    // The first check makes sure that the name really asks for a lot of room, more than 200 px.
    // Without it the second one, that the item is at least as wide as its content wants, could
    // pass for a short name and prove nothing.
    EXPECT_GT(longItem->implicitWidth(), 200);
    EXPECT_GE(longItem->width(), longItem->implicitWidth());
}

// Walks through the answers of the leave dialog, and then the cases in which no question may come
// up. While the question is open the route stays where it was; discard and save go on to the route
// that was asked for, and cancel drops that request.
TEST_F(FrameUi, LeaveGuardOffersCancelDiscardAndAdd)
{
    startSession();
    click("nav-item-athletes");
    TestGuard guard;
    // The guard is handed over as a plain QObject, and Q_INTERFACES is what lets it be recognised
    // as a LeaveGuard. The frame does not own it: it lives on the test's stack.
    frame().registerLeaveGuard(&guard);

    click("nav-item-teams");
    EXPECT_EQ(frame().currentPath(), "/athletes");
    ASSERT_TRUE(frame().leaveDecisionPending());
    EXPECT_TRUE(shown("leave-guard-cancel"));
    // The dialog buttons take their colours from the theme.
    const Theme& theme = *ui->host().scope()->get<Theme>();
    EXPECT_EQ(must("leave-guard-cancel")->property("tone").value<QColor>(), theme.brand());
    EXPECT_EQ(must("leave-guard-discard")->property("tone").value<QColor>(), theme.danger());
    click("leave-guard-cancel");
    EXPECT_FALSE(frame().leaveDecisionPending());
    EXPECT_EQ(frame().currentPath(), "/athletes");

    // Escape has to act like the cancel button: the pending decision ends, the guard is not called
    // and the route stays.
    click("nav-item-teams");
    key(Qt::Key_Escape);
    EXPECT_FALSE(frame().leaveDecisionPending());
    EXPECT_EQ(frame().currentPath(), "/athletes");

    // Leaving by keyboard passes through the same guard as a click. The next item after athletes
    // is teams, so that is where discard must lead.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_TRUE(frame().leaveDecisionPending());
    click("leave-guard-discard");
    EXPECT_EQ(guard.discards, 1);
    EXPECT_EQ(guard.saves, 0);
    EXPECT_EQ(frame().currentPath(), "/teams");

    // guard.content is still true here, so the way back to athletes is free only because the
    // registration ended with the view that was left. If it had survived, the dialog would open on
    // this click and the run would not end at /pools. For the next question the guard is
    // registered anew.
    click("nav-item-athletes");
    frame().registerLeaveGuard(&guard);
    click("nav-item-pools");
    click("leave-guard-save");
    EXPECT_EQ(guard.saves, 1);
    EXPECT_EQ(frame().currentPath(), "/pools");

    guard.content = false;
    frame().registerLeaveGuard(&guard);
    click("nav-item-home");
    EXPECT_FALSE(frame().leaveDecisionPending());
    EXPECT_EQ(frame().currentPath(), "/");

    // A guard that is gone, or an object that is no guard, holds nothing up.
    click("nav-item-athletes");
    {
        // Destroyed at the end of the block while still registered. The next navigation must
        // notice that and go through, not call into the dead object.
        TestGuard gone;
        frame().registerLeaveGuard(&gone);
    }
    click("nav-item-teams");
    EXPECT_EQ(frame().currentPath(), "/teams");
    QObject plain;
    frame().registerLeaveGuard(&plain);
    click("nav-item-pools");
    EXPECT_EQ(frame().currentPath(), "/pools");
}

// The window sizes sit right on the limits and one pixel beyond. A height of 700 is compact in the
// block direction and 701 is not; a width of 960 is compact inline and 961 is not.
TEST_F(FrameUi, ThemeFollowsTheWindowSizeAndTheColourScheme)
{
    Theme& theme = *ui->host().scope()->get<Theme>();
    // compactBlock, compactInline
    const struct { QSize size; const char* compact; } cases[] = {
        {{1280, 800}, "00"}, {{961, 701}, "00"}, {{960, 701}, "01"}, {{961, 700}, "10"}, {{800, 600}, "11"},
    };
    for (const auto& c : cases) {
        ui->window()->resize(c.size);
        UiHarness::settle(20);
        // Builds a two-character string, block first and inline second, so one comparison covers
        // both flags. 960x701 gives "01" and 961x700 gives "10"; exchanging the two limits would
        // turn these around and fail.
        const std::string compact{theme.compactBlock() ? '1' : '0', theme.compactInline() ? '1' : '0'};
        EXPECT_EQ(compact, c.compact) << c.size.width() << "x" << c.size.height();
    }
    // The main area's inner spacing shrinks with it.
    EXPECT_EQ(must("view-loader")->x(), theme.smallSpacing());
    ui->window()->resize(1280, 800);
    UiHarness::settle(20);
    EXPECT_EQ(must("view-loader")->x(), 32);

    Preferences& prefs = *ui->host().scope()->get<Preferences>();
    // Has to be read before the loop below switches the mode; afterwards theme.brand() returns the
    // colour of the dark scheme.
    const QColor lightBrand = theme.brand();
    // toggleTheme() moves one step from whatever mode is current, so it is repeated until the
    // wanted mode is reached and the test need not know how many steps that takes.
    while (prefs.mode() != "dark")
        prefs.toggleTheme();
    UiHarness::settle(20);
    EXPECT_TRUE(theme.dark());
    EXPECT_NE(theme.brand(), lightBrand);
    // The current item's text is drawn in the brand colour of the scheme now shown.
    auto* label = must("nav-item-home")->property("contentItem").value<QObject*>();
    ASSERT_TRUE(label);
    EXPECT_EQ(label->property("color").value<QColor>(), theme.brand());
}

// Checks the switch in four places: the locale itself, the visible text, the accessible name and
// the stored preference. The restart then shows that the stored value is read back, by way of a
// label that was not looked at before.
TEST_F(FrameUi, LanguageButtonSwitchesEveryTextAndIsRemembered)
{
    EXPECT_EQ(must("footer-locale-btn")->property("text").toString(), "de");
    EXPECT_EQ(must("nav-item-home")->property("text").toString(), "Start");
    click("footer-locale-btn");
    UiHarness::settle(20);
    EXPECT_EQ(frame().locale(), "en");
    EXPECT_EQ(must("footer-locale-btn")->property("text").toString(), "en");
    EXPECT_EQ(accessibleName("footer-locale-btn"), "Switch to German");
    EXPECT_EQ(must("nav-item-home")->property("text").toString(), "Home");
    EXPECT_EQ(ui->preferences().get("kivora-planner:locale"), QString("en"));

    ui->restart();
    // The restarted frame loads its catalogs again, so the texts have to be awaited once more.
    // must() also looks the item up anew, since items from before the restart are not to be used.
    waitForTexts();
    EXPECT_EQ(must("nav-item-classes")->property("text").toString(), "Age & Weight Classes");
}

TEST_F(FrameUi, CollapsedSidebarSurvivesARestart)
{
    // Measured before the first collapse and kept as a number, because it is compared after the
    // restart, when this sidebar item no longer serves.
    const qreal expanded = must("sidebar")->width();
    click("footer-collapse-btn");
    EXPECT_TRUE(frame().sidebarCollapsed());
    EXPECT_EQ(ui->preferences().get("kivora-planner:sidebar-collapsed"), QString("true"));
    // The button and the shortcut change the same state. Collapse, expand and collapse again leave
    // "true" in the store, and that last value is what the restart has to bring back.
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(frame().sidebarCollapsed());
    EXPECT_EQ(ui->preferences().get("kivora-planner:sidebar-collapsed"), QString("false"));
    key(Qt::Key_B, Qt::ControlModifier);

    ui->restart();
    waitForTexts();
    UiHarness::settle(200);
    EXPECT_TRUE(ui->host().scope()->get<FrameController>()->sidebarCollapsed());
    const qreal collapsed = must("sidebar")->width();
    EXPECT_LT(collapsed, expanded);
    EXPECT_EQ(accessibleName("nav-item-athletes"), "Athleten");
}

// A narrow window folds the sidebar by itself; a choice by hand there holds until
// the window is wide again, and only the wide state is remembered.
TEST_F(FrameUi, NarrowWindowFoldsTheSidebar)
{
    QQuickWindow* window = ui->window();
    window->resize(1280, 800);
    UiHarness::settle(200);
    // The reference width is taken in the wide window, with the sidebar open. The assertion below
    // makes sure that no stored choice had already folded it, which would make the later
    // comparison meaningless.
    const qreal expanded = must("sidebar")->width();
    ASSERT_FALSE(frame().sidebarCollapsed());

    window->resize(1024, 768);
    UiHarness::settle(200);
    EXPECT_TRUE(frame().sidebarCollapsed());
    EXPECT_LT(must("sidebar")->width(), expanded);
    EXPECT_EQ(accessibleName("footer-collapse-btn"), "Seitenleiste ausklappen");
    EXPECT_EQ(accessibleName("nav-item-settings"), "Einstellungen");
    // Folding because of the width must leave no trace in the store: the key is still absent, not
    // "false". Otherwise one visit to a small window would decide the state at the next start.
    EXPECT_FALSE(ui->preferences().get("kivora-planner:sidebar-collapsed").has_value());

    click("footer-collapse-btn");
    EXPECT_FALSE(frame().sidebarCollapsed());
    // 1024 and 900 px both count as narrow, so this resize does not start a new spell and must not
    // fold the sidebar again against the user's choice.
    window->resize(900, 700);
    UiHarness::settle(200);
    EXPECT_FALSE(frame().sidebarCollapsed()) << "the choice by hand holds within the width class";
    EXPECT_FALSE(ui->preferences().get("kivora-planner:sidebar-collapsed").has_value());

    // Returning to a wide window ends the spell and with it the choice made by hand. The next
    // narrow size therefore folds the sidebar again, although it had been opened before.
    window->resize(1366, 768);
    UiHarness::settle(200);
    EXPECT_FALSE(frame().sidebarCollapsed());
    window->resize(800, 600);
    UiHarness::settle(200);
    EXPECT_TRUE(frame().sidebarCollapsed()) << "a new narrow spell folds again";

    // Collapsed by hand while wide: stored, and kept through a narrow spell.
    window->resize(1280, 800);
    UiHarness::settle(200);
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(frame().sidebarCollapsed());
    EXPECT_EQ(ui->preferences().get("kivora-planner:sidebar-collapsed"), QString("true"));
    window->resize(800, 600);
    UiHarness::settle(100);
    // Opens the sidebar within the narrow spell. The stored value must remain "true", the choice
    // made while wide, and it is this value that collapses the sidebar again when the window grows
    // back to 1280 px.
    key(Qt::Key_B, Qt::ControlModifier);
    EXPECT_FALSE(frame().sidebarCollapsed());
    EXPECT_EQ(ui->preferences().get("kivora-planner:sidebar-collapsed"), QString("true"));
    window->resize(1280, 800);
    UiHarness::settle(200);
    EXPECT_TRUE(frame().sidebarCollapsed());
}

TEST_F(FrameUi, EverySidebarItemShowsItsWholeTextCurrentOrNot)
{
    startSession();
    // The width of the collapsed sidebar follows the font: 4.5 times the base font, which would be
    // 72 px for a base font of 16 px. It is compared exactly at the end, once the folding has
    // finished.
    const qreal collapsedWidth = 4.5 * ui->host().scope()->get<Theme>()->baseFont();
    const char* paths[] = {"/", "/athletes", "/teams", "/classes", "/pools", "/check", "/settings"};
    const char* items[] = {"nav-item-home", "nav-item-athletes", "nav-item-teams",
                           "nav-item-classes", "nav-item-pools", "nav-item-check", "nav-item-settings"};
    for (const char* locale : {"de", "en"}) {
        // The session starts in German, so the first pass does not click and the second clicks
        // once. The assertion after it stops the test if the switch did not happen, since the
        // whole pass would otherwise measure the same language twice.
        if (frame().locale() != QLatin1String(locale))
            click("footer-locale-btn");
        ASSERT_EQ(frame().locale(), QLatin1String(locale));
        // Each route is made current in turn because the current item is drawn in a heavier weight
        // and needs more room. Two languages, seven routes and seven items make 98 measurements;
        // half a pixel is allowed for rounding.
        for (const char* current : paths) {
            frame().navigate(QString::fromLatin1(current));
            UiHarness::settle(50);
            for (const char* name : items) {
                QQuickItem* item = must(name);
                ASSERT_TRUE(item);
                const std::string where = std::string(locale) + " " + current + " " + name;
                // The content's natural width (icon, gap, whole text in its current
                // weight) fits the room the button gives it: nothing is elided.
                EXPECT_LE(item->property("implicitContentWidth").toReal(),
                          item->property("availableWidth").toReal() + 0.5) << where;
            }
        }
    }
    click("footer-collapse-btn");
    UiHarness::settle(200);
    EXPECT_DOUBLE_EQ(must("sidebar")->width(), collapsedWidth);
}

TEST_F(FrameUi, SaveButtonAndShortcutSave)
{
    startSession();
    const QString target = ui->tempPath("plan.json");
    // Scripts the answer of the next save dialog. A dialog that opens with no answer queued counts
    // as cancelled, which the steps below use on purpose.
    ui->services().queueSaveAnswer(target);
    click("header-save-btn");
    ASSERT_EQ(ui->services().proposedSavePaths(), QStringList{"kivora-2025-06-01.json"});
    EXPECT_TRUE(readAll(target).startsWith("{\n  \"version\": 1,"));
    EXPECT_EQ(saver().currentFilePath(), target);
    EXPECT_FALSE(copy().hasUnsavedChanges());

    // Ctrl+S writes to the remembered file without a dialog; with Shift the save
    // shortcut does nothing, and the key is "save as": a dialog (cancelled here).
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle();
    // One edit is pending and no answer is queued: the dialog opens as the second one and is
    // cancelled, so the change stays unsaved. The plain shortcut after it saves, and the count
    // staying at 2 proves that it asked for no file.
    key(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(copy().hasUnsavedChanges());
    EXPECT_EQ(ui->services().saveDialogCalls(), 2);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_TRUE(readAll(target).contains("JC Nord"));
    EXPECT_EQ(ui->services().saveDialogCalls(), 2);

    // Shift with the button opens the dialog, proposing the remembered file.
    click("header-save-btn", Qt::ShiftModifier);
    EXPECT_EQ(ui->services().saveDialogCalls(), 3);
    EXPECT_EQ(ui->services().proposedSavePaths().last(), target);
}

// Covers a successful export and one that fails. The button appears with the session, and the path
// from there is menu, save dialog, written file, and then the file handed to the system to be
// opened.
TEST_F(FrameUi, ExportMenuWritesAndOpensAPdf)
{
    EXPECT_FALSE(shown("export-pdf-btn"));
    startSession();
    copy().fighters().addFighter({"Kim", "Lee", "female", "2014", "30", "JC Nord"});
    UiHarness::settle();
    ASSERT_TRUE(shown("export-pdf-btn"));
    // Chosen without an extension: the file is expected at "wiegen.pdf", so the export adds the
    // ending itself. The check on the first bytes shows that a real PDF was written and not an
    // empty file.
    const QString target = ui->tempPath("wiegen");
    ui->services().queuePdfAnswer(target);
    click("export-pdf-btn");
    ASSERT_TRUE(shown("export-weigh-in"));
    EXPECT_TRUE(shown("export-pool-sheets"));
    click("export-weigh-in");
    EXPECT_EQ(ui->services().proposedPdfPaths(), QStringList{"wiegeliste-2025-06-01.pdf"});
    EXPECT_TRUE(readAll(target + ".pdf").startsWith("%PDF-"));
    ASSERT_EQ(ui->services().openedAddresses().size(), 1);
    EXPECT_TRUE(ui->services().openedAddresses()[0].startsWith("file:///"));
    PrintActions& printouts = *ui->host().scope()->get<PrintActions>();
    EXPECT_FALSE(printouts.messageOpen());

    // Into a missing folder: the message says so and closes with its button.
    ui->services().queuePdfAnswer(ui->tempPath("gone/pools.pdf"));
    click("export-pdf-btn");
    click("export-pool-sheets");
    ASSERT_TRUE(printouts.messageOpen());
    ASSERT_TRUE(shown("export-pdf-message-close"));
    EXPECT_TRUE(printouts.messageBody().contains("gone")) << printouts.messageBody().toStdString();
    click("export-pdf-message-close");
    EXPECT_FALSE(printouts.messageOpen());
    // The count is still 1 from the first export. A failed one must not open anything.
    EXPECT_EQ(ui->services().openedAddresses().size(), 1);
}

TEST_F(FrameUi, SaveConfirmationForPoolsWithViolations)
{
    startSession();
    // One athlete alone in a pool: a soft violation.
    copy().fighters().addFighter({"Kim", "Lee", "female", "2014", "30", ""});
    const QString uuid = textOf(copy().fighters().fighters()[0], "uuid");
    // One pool with one athlete and no age class. The athlete is referred to by the uuid the
    // working copy gave it, which is why it is read back first instead of being made up.
    Json pools = Json::array({{{"uuid", "p1"}, {"athleteUuids", {uuid.toStdString()}}, {"ageClassUuid", nullptr}}});
    copy().pools().setPools(pools);
    UiHarness::settle();

    click("header-save-btn");
    ASSERT_TRUE(actions().confirmationOpen());
    EXPECT_FALSE(actions().confirmationHard());
    EXPECT_TRUE(shown("save-confirm-save"));
    click("save-confirm-cancel");
    EXPECT_FALSE(actions().confirmationOpen());
    // The confirmation comes before the file dialog, so cancelling it must leave the dialog count
    // at 0. A save dialog opened first would make the user pick a file for a save that is then
    // called off.
    EXPECT_EQ(ui->services().saveDialogCalls(), 0);

    const QString target = ui->tempPath("confirmed.json");
    ui->services().queueSaveAnswer(target);
    click("header-save-btn");
    click("save-confirm-save");
    EXPECT_FALSE(actions().confirmationOpen());
    EXPECT_TRUE(QFile::exists(target));
}

TEST_F(FrameUi, ResetButtonOnClassesRestoresTheOfficialSet)
{
    startSession();
    click("nav-item-athletes");
    EXPECT_FALSE(shown("reset-classes-btn"));
    click("nav-item-classes");
    ASSERT_TRUE(shown("reset-classes-btn"));
    // Nine classes become eight by this removal, cancelling leaves eight, and confirming brings
    // back nine with 130 weight classes. These figures are the size of the official set, so a
    // change to that set has to be followed here.
    copy().classes().removeAgeClass(textOf(copy().classes().ageClasses()[0], "uuid"));
    UiHarness::settle();
    EXPECT_EQ(copy().classes().ageClasses().size(), 8u);
    click("reset-classes-btn");
    EXPECT_TRUE(actions().resetDialogOpen());
    click("reset-classes-cancel");
    EXPECT_EQ(copy().classes().ageClasses().size(), 8u);
    click("reset-classes-btn");
    click("reset-classes-confirm");
    EXPECT_FALSE(actions().resetDialogOpen());
    EXPECT_EQ(copy().classes().ageClasses().size(), 9u);
    EXPECT_EQ(copy().classes().weightClasses().size(), 130u);
}

// shown() cannot be used here, since it treats opacity 0 as hidden and would not tell the two
// cases apart. The cluster must stay visible to the layout with a real width, because a layout
// gives no room to an invisible item and the rest of the header would shift.
TEST_F(FrameUi, EndClusterHiddenOnSettingsButKeepsItsPlace)
{
    startSession();
    click("nav-item-settings");
    QQuickItem* cluster = must("header-actions");
    EXPECT_TRUE(cluster->isVisible());
    EXPECT_EQ(cluster->opacity(), 0);
    EXPECT_GT(cluster->width(), 0);
}

// The header holds every control of a data route whole, in both languages, down
// to a window just wider than the compact one: nothing runs past its end, nothing
// is squeezed below its own width, nothing overlaps, and the search field keeps
// its least width; texts give way to icons as room runs short. The crowded case:
// filters set (the clear button shows), a step to undo and one to redo, and the
// auto-save pause icon.
TEST_F(FrameUi, HeaderHoldsEveryControlWhole)
{
    startSession();
    // Sets up the crowded header. A male and a female athlete in one pool are a hard violation,
    // which makes the pause icon appear once auto-save is on. The third athlete is added last so
    // that the undo below takes back just that step: it leaves one step to redo and the earlier
    // ones to undo.
    copy().fighters().addFighter({"A", "A", "male", "2014", "30", "JC Nord"});
    copy().fighters().addFighter({"B", "B", "female", "2014", "31", "JC Nord"});
    const auto& f = copy().fighters().fighters();
    copy().pools().setPools(Json::array({{{"uuid", "p1"},
                                          {"athleteUuids", {textOf(f[0], "uuid").toStdString(),
                                                            textOf(f[1], "uuid").toStdString()}},
                                          {"ageClassUuid", nullptr}}}));
    copy().fighters().addFighter({"C", "C", "male", "2012", "40", ""});
    UiHarness::settle();
    copy().history().undo();
    saver().setAutoSave(true);
    UiHarness::settle(20);
    Theme& theme = *ui->host().scope()->get<Theme>();

    // Flattens the header row into the controls a user can see, in child order. Loaders are
    // replaced by what they loaded, the action cluster by its own children, and hidden or empty
    // parts are dropped. An item without an "item" property is no loader and is taken as it is.
    const auto controlsOf = [](QQuickItem* row) {
        QList<QQuickItem*> out;
        for (QQuickItem* part : row->childItems()) {
            if (!part->isVisible())
                continue;
            // A route's controls stand in loaders that build them when first needed.
            const QVariant loaded = part->property("item");
            QQuickItem* child = loaded.isValid() ? loaded.value<QQuickItem*>() : part;
            if (!child || !child->isVisible() || child->opacity() == 0 || child->width() <= 0)
                continue;
            if (child->objectName() == "header-actions") {
                for (QQuickItem* action : child->childItems())
                    if (action->isVisible() && action->width() > 0)
                        out << action;
            } else if (child->implicitWidth() > 0) { // not the spacer
                out << child;
            }
        }
        return out;
    };

    for (const char* locale : {"de", "en"}) {
        ui->host().scope()->get<L10nModule>()->useL10n().setLocale(QString::fromLatin1(locale));
        for (QSize size : {QSize(1600, 900), QSize(1280, 800), QSize(1100, 800), QSize(961, 701)}) {
            ui->window()->resize(size);
            for (const char* route : {"nav-item-athletes", "nav-item-teams", "nav-item-classes", "nav-item-pools"}) {
                // The route comes first and the filters after it, because a route change resets
                // them. Set the other way round, the clear button would be gone and the header
                // less crowded than the test claims.
                click(route);
                filters().setSearchText(QStringLiteral("a"));
                filters().setSexFilter(QStringLiteral("male"));
                filters().setTeamFilter(QStringLiteral("JC Nord"));
                UiHarness::settle(50);
                ASSERT_TRUE(shown("autosave-paused-icon"));
                // The pane's content holds the header's one row.
                QQuickItem* content = must("header")->property("contentItem").value<QQuickItem*>();
                ASSERT_TRUE(content && content->childItems().size() == 1);
                QQuickItem* row = content->childItems().first();
                const QList<QQuickItem*> controls = controlsOf(row);
                SCOPED_TRACE(testing::Message() << locale << " " << size.width() << "x" << size.height() << " "
                                                << route << " in " << row->width() << " px");
                // Guards the loop below against passing on nothing: if the row's structure changed
                // and the list came out short or empty, there would be nothing left to measure.
                ASSERT_GE(controls.size(), 3);
                // Holds the right edge of the controls seen so far. Starting at -1 lets the first
                // control begin at 0. From then on each one has to start where the previous ended,
                // with half a pixel for rounding, which relies on the child order being the order
                // on screen.
                qreal end = -1;
                for (QQuickItem* c : controls) {
                    const QRectF r = c->mapRectToItem(row, QRectF(0, 0, c->width(), c->height()));
                    const std::string name = c->objectName().isEmpty() ? c->metaObject()->className()
                                                                       : c->objectName().toStdString();
                    EXPECT_GE(r.left(), end - 0.5) << name << " overlaps the control before it";
                    EXPECT_LE(r.right(), row->width() + 0.5) << name << " runs past the header's end";
                    // The search field is the one control allowed to be narrower than its natural
                    // width, down to 8 times the base font (128 px for a font of 16 px). The
                    // others must keep at least their implicit width.
                    if (c->objectName() == "header-search")
                        EXPECT_GE(c->width(), 8 * theme.baseFont() - 0.5) << "search field squeezed";
                    else
                        EXPECT_GE(c->width(), c->implicitWidth() - 0.5) << name << " squeezed";
                    end = std::max(end, r.right());
                    // Texts give way only when needed: all of them in a wide window,
                    // reset and save keep theirs down to 1280 px.
                    const bool condensed = c->property("condensed").toBool();
                    if (size.width() >= 1600 || (size.width() >= 1280 && (c->objectName() == "header-save-btn" ||
                                                                          c->objectName() == "reset-classes-btn")))
                        EXPECT_FALSE(condensed) << name << " shows its icon alone";
                }
            }
        }
    }
}

// The violation alone shows no icon, because auto-save is still off at the first check. Only both
// together, auto-save turned on and a pool with a hard violation, mean that something is being
// held back.
TEST_F(FrameUi, AutoSavePausedIconWhileAHardViolationExists)
{
    startSession();
    copy().fighters().addFighter({"A", "A", "male", "2014", "30", ""});
    copy().fighters().addFighter({"B", "B", "female", "2014", "31", ""});
    const auto& f = copy().fighters().fighters();
    Json pools = Json::array({{{"uuid", "p1"},
                               {"athleteUuids", {textOf(f[0], "uuid").toStdString(), textOf(f[1], "uuid").toStdString()}},
                               {"ageClassUuid", nullptr}}});
    copy().pools().setPools(pools);
    UiHarness::settle();
    EXPECT_FALSE(shown("autosave-paused-icon"));
    ui->host().scope()->get<FrameController>(); // frame alive
    saver().setAutoSave(true);
    UiHarness::settle(20);
    EXPECT_TRUE(shown("autosave-paused-icon"));
}

// --- close guard ---

TEST_F(FrameUi, CloseWithoutSessionEndsAtOnce)
{
    // An edit without startSession(): the working copy has changed, but there is no session to
    // lose, so the window must close without asking.
    copy().teams().ensureTeam("changed but no session");
    UiHarness::settle();
    ui->window()->close();
    UiHarness::settle();
    EXPECT_FALSE(ui->window()->isVisible());
}

TEST_F(FrameUi, CloseWithSessionAndNoChangesEndsAtOnce)
{
    startSession();
    ui->window()->close();
    UiHarness::settle();
    EXPECT_FALSE(ui->window()->isVisible());
}

// The close request is refused while the question is open, so the window stays visible. Cancel
// leaves it that way, and a second request asks again; discard then closes it without a single
// file having been written.
TEST_F(FrameUi, CloseWithUnsavedChangesAsksFirst)
{
    startSession();
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle();
    ui->window()->close();
    UiHarness::settle();
    ASSERT_TRUE(ui->window()->isVisible());
    ASSERT_TRUE(actions().closeDialogOpen());
    click("unsaved-changes-cancel");
    EXPECT_FALSE(actions().closeDialogOpen());
    EXPECT_TRUE(ui->window()->isVisible());

    ui->window()->close();
    UiHarness::settle();
    click("unsaved-changes-discard");
    EXPECT_FALSE(ui->window()->isVisible());
    EXPECT_TRUE(ui->services().writtenPaths().isEmpty());
}

TEST_F(FrameUi, SaveAndCloseWritesTheRememberedFileWithoutConfirmation)
{
    startSession();
    const QString target = ui->tempPath("remembered.json");
    // With a path remembered the save needs no dialog, so no answer is queued and the dialog count
    // has to stay at 0.
    saver().setCurrentFilePath(target);
    // One athlete alone in a pool, the case for which the header's save button asks for
    // confirmation. Saving on the way out must skip that question and write at once.
    copy().fighters().addFighter({"Solo", "Sam", "male", "2014", "30", ""});
    Json pools = Json::array({{{"uuid", "p1"},
                               {"athleteUuids", {textOf(copy().fighters().fighters()[0], "uuid").toStdString()}},
                               {"ageClassUuid", nullptr}}});
    copy().pools().setPools(pools);
    UiHarness::settle();
    ui->window()->close();
    UiHarness::settle();
    click("unsaved-changes-save");
    EXPECT_FALSE(actions().confirmationOpen());
    EXPECT_EQ(ui->services().saveDialogCalls(), 0);
    EXPECT_TRUE(readAll(target).contains("Solo"));
    EXPECT_FALSE(ui->window()->isVisible());
}

// Goes through three attempts to save and close in one session: a cancelled dialog, a failed
// write, and a failure resolved by saving elsewhere. The window may go only after the last one,
// when the data is on disk.
TEST_F(FrameUi, SaveAndCloseKeepsTheWindowWhenNothingWasWritten)
{
    startSession();
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle();
    ui->window()->close();
    UiHarness::settle();

    // Cancelling the save dialog writes nothing and keeps the window and the dialog.
    click("unsaved-changes-save");
    EXPECT_EQ(ui->services().saveDialogCalls(), 1);
    EXPECT_TRUE(ui->window()->isVisible());
    EXPECT_TRUE(actions().closeDialogOpen());
    EXPECT_TRUE(copy().hasUnsavedChanges());
    EXPECT_FALSE(actions().saveFailureOpen());

    // A failed write: the failure is told above the dialog, which stays with its
    // buttons enabled again.
    ui->services().queueSaveAnswer(ui->tempPath("x.json"));
    // The scripted failure stays in force for later writes until it is cleared with std::nullopt,
    // so the next attempt further down fails as well without being set up again.
    ui->services().setWriteFailure(WriteError::fromErrno(ENOSPC));
    click("unsaved-changes-save");
    EXPECT_TRUE(ui->window()->isVisible());
    EXPECT_TRUE(actions().closeDialogOpen());
    // While a save runs the dialog is busy. If this were not reset after the failure, its buttons
    // would stay disabled and the user could neither retry nor cancel.
    EXPECT_FALSE(actions().closeBusy());
    ASSERT_TRUE(shown("save-failed-close"));
    EXPECT_TRUE(must("save-failed-dialog-body")->property("text").toString().endsWith("Der Datenträger ist voll."));
    // The failure dialog takes the click: it lies above.
    click("save-failed-close");
    EXPECT_FALSE(actions().saveFailureOpen());
    EXPECT_TRUE(actions().closeDialogOpen());
    EXPECT_TRUE(must("unsaved-changes-save")->isEnabled());
    EXPECT_TRUE(must("unsaved-changes-cancel")->isEnabled());
    EXPECT_TRUE(ui->window()->isVisible());

    // Save as from the failure finishes the Save & Close once the file is written.
    ui->services().queueSaveAnswer(ui->tempPath("x.json"));
    click("unsaved-changes-save");
    ASSERT_TRUE(actions().saveFailureOpen());
    // Cleared after the failure dialog has opened, not before, since the test needs that dialog to
    // click its "save as" button. The next write then succeeds in the new file, and the pending
    // close goes through without a further click.
    ui->services().setWriteFailure(std::nullopt);
    const QString elsewhere = ui->tempPath("elsewhere.json");
    ui->services().queueSaveAnswer(elsewhere);
    click("save-failed-save-as");
    EXPECT_TRUE(readAll(elsewhere).contains("JC Nord"));
    EXPECT_FALSE(ui->window()->isVisible());
}

// --- failed saves ---

// What the dialog says for each kind of failure, in both languages; the path,
// the mark and the working copy stay as they were.
TEST_F(FrameUi, FailedSaveNamesTheFileAndTheReason)
{
    // Three error codes have a sentence of their own; EIO stands for the rest, where the system's
    // message and number are passed on. That part stays English in both languages, only the words
    // before it are translated.
    const struct {
        WriteError error;
        const char* de;
        const char* en;
    } cases[] = {
        {WriteError::fromErrno(EACCES), "Sie haben keine Berechtigung, an diesem Ort zu speichern.",
         "You have no permission to save in this location."},
        {WriteError::fromErrno(ENOENT), "Der Ordner existiert nicht.", "The folder does not exist."},
        {WriteError::fromErrno(ENOSPC), "Der Datenträger ist voll.", "The disk is full."},
        {WriteError::fromErrno(EIO), "Das System meldet: Input/output error (os error 5)",
         "The system reports: Input/output error (os error 5)"},
    };
    startSession();
    const QString target = ui->tempPath("plan.json");
    // One good save comes first, so that a path is remembered and a file exists. The failures
    // below can then be checked against both, and the header button writes directly without
    // opening a dialog.
    ui->services().queueSaveAnswer(target);
    click("header-save-btn");
    ASSERT_EQ(saver().currentFilePath(), target);
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle();
    const QString before = readAll(target);
    L10nInstance& texts = ui->host().scope()->get<L10nModule>()->useL10n();
    const QString shownPath = QDir::toNativeSeparators(target);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.error.text.toStdString());
        // Each case ends with the texts in English, so German is set again at the start of the
        // next one.
        texts.setLocale(QStringLiteral("de"));
        UiHarness::settle(20);
        ui->services().setWriteFailure(c.error);
        click("header-save-btn");
        ASSERT_TRUE(shown("save-failed-close"));
        EXPECT_EQ(ui->find("save-failed-dialog")->property("title").toString(), "Speichern fehlgeschlagen");
        EXPECT_EQ(must("save-failed-dialog-body")->property("text").toString(),
                  shownPath + " konnte nicht gespeichert werden. " + QString::fromUtf8(c.de));
        EXPECT_EQ(must("save-failed-save-as")->property("text").toString(), "Speichern unter …");
        EXPECT_EQ(must("save-failed-close")->property("text").toString(), "Schließen");

        // The open dialog follows the language.
        texts.setLocale(QStringLiteral("en"));
        UiHarness::settle(20);
        EXPECT_EQ(ui->find("save-failed-dialog")->property("title").toString(), "Save failed");
        EXPECT_EQ(must("save-failed-dialog-body")->property("text").toString(),
                  shownPath + " could not be saved. " + QString::fromUtf8(c.en));
        EXPECT_EQ(must("save-failed-save-as")->property("text").toString(), "Save as …");
        EXPECT_EQ(must("save-failed-close")->property("text").toString(), "Close");

        click("save-failed-close");
        EXPECT_FALSE(shown("save-failed-close"));
        EXPECT_EQ(saver().currentFilePath(), target);
        // After a failure the change still counts as unsaved, the team is still there and the old
        // file has its old bytes. A failed save that set the mark would let the window close later
        // without a question and lose the edit.
        EXPECT_TRUE(copy().hasUnsavedChanges());
        EXPECT_EQ(copy().teams().teams().size(), 1u);
        EXPECT_EQ(readAll(target), before);
        EXPECT_FALSE(shown("autosave-failed-icon"));
    }
}

// A real failure, also for root: the chosen folder is a regular file.
TEST_F(FrameUi, SaveIntoAFolderTheProgramCannotWriteShowsTheDialog)
{
    startSession();
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle();
    const QString blocker = ui->tempPath("file.txt");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a folder");
    }
    // The parent of this path is a regular file, so nothing can be created below it whatever
    // rights the user has. A folder without write permission would not do, because root may write
    // there.
    const QString unusable = blocker + "/session.json";

    ui->services().queueSaveAnswer(unusable);
    click("header-save-btn");
    ASSERT_TRUE(shown("save-failed-close"));
    EXPECT_EQ(must("save-failed-dialog-body")->property("text").toString(),
              QDir::toNativeSeparators(unusable) + " konnte nicht gespeichert werden. Der Ordner existiert nicht.");
    // A path is remembered after a successful write only. Had the failed one been kept, each later
    // plain save would go to a place that cannot work.
    EXPECT_TRUE(saver().currentFilePath().isEmpty());
    EXPECT_TRUE(copy().hasUnsavedChanges());
    EXPECT_TRUE(ui->services().writtenPaths().isEmpty());
    EXPECT_EQ(readAll(blocker), "not a folder");

    // Save as offers another file; the dialog proposes the default name, not the
    // folder that failed.
    const QString good = ui->tempPath("plan.json");
    ui->services().queueSaveAnswer(good);
    click("save-failed-save-as");
    EXPECT_FALSE(actions().saveFailureOpen());
    EXPECT_EQ(ui->services().proposedSavePaths().last(), "kivora-2025-06-01.json");
    EXPECT_EQ(saver().currentFilePath(), good);
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_TRUE(readAll(good).contains("JC Nord"));

    // Shift-save into it again, by the keys: told the same way, the path stays.
    copy().teams().ensureTeam("JC Süd");
    UiHarness::settle();
    ui->services().queueSaveAnswer(unusable);
    // Sent directly and not through key(), whose short wait would end before the failure dialog
    // has finished opening.
    QTest::keyClick(ui->window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    UiHarness::settle(250);
    ASSERT_TRUE(actions().saveFailureOpen());
    EXPECT_EQ(saver().currentFilePath(), good);
    EXPECT_TRUE(copy().hasUnsavedChanges());
    // Escape closes it like its Close button.
    key(Qt::Key_Escape);
    UiHarness::settle(250);
    EXPECT_FALSE(actions().saveFailureOpen());
}

TEST_F(FrameUi, FailedAutoSaveWarnsInTheHeaderUntilASaveSucceeds)
{
    startSession();
    const QString target = ui->tempPath("plan.json");
    ui->services().queueSaveAnswer(target);
    click("header-save-btn");
    ASSERT_EQ(saver().currentFilePath(), target);
    // A short period, so that the settle(200) calls below span several auto-save attempts. It is
    // set after the first good save, which gives auto-save a file to write to.
    saver().setAutoSavePeriod(std::chrono::milliseconds(50));
    saver().setAutoSave(true);

    ui->services().setWriteFailure(WriteError::fromErrno(ENOSPC));
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle(200);
    ASSERT_TRUE(shown("autosave-failed-icon"));
    EXPECT_EQ(accessibleName("autosave-failed-icon"), "Automatisches Speichern fehlgeschlagen: Der Datenträger ist voll.");
    EXPECT_FALSE(actions().saveFailureOpen()); // no dialog for a save nobody asked for
    EXPECT_FALSE(shown("save-failed-close"));
    // Changing the language while the failure stands must rewrite the warning too. The name
    // therefore has to be put together from the current texts and not kept from the moment of the
    // failure.
    ui->host().scope()->get<L10nModule>()->useL10n().setLocale(QStringLiteral("en"));
    UiHarness::settle(20);
    EXPECT_EQ(accessibleName("autosave-failed-icon"), "Auto-save failed: The disk is full.");

    // No click follows: the next period retries by itself, and its success removes both the icon
    // and the unsaved mark.
    ui->services().setWriteFailure(std::nullopt);
    UiHarness::settle(200);
    EXPECT_FALSE(shown("autosave-failed-icon"));
    EXPECT_FALSE(copy().hasUnsavedChanges());
    saver().setAutoSave(false);
}

// --- screenshots ---

TEST_F(FrameUi, Screenshots)
{
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(folder);
    // The software renderer draws no Material shadows; its pictures are marked.
    const bool software = qgetenv("QT_QUICK_BACKEND") == "software";
    startSession();
    click("nav-item-athletes");
    for (const char* locale : {"de", "en"}) {
        ui->host().scope()->get<L10nModule>()->useL10n().setLocale(QString::fromLatin1(locale));
        UiHarness::settle(50);
        for (bool collapsed : {false, true}) {
            for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
                // The window first: a narrow one folds the sidebar by itself.
                ui->window()->resize(size);
                UiHarness::settle(50);
                // Toggled only when the state differs, since the resize above may already have
                // folded the sidebar. An unconditional toggle would undo that and save the picture
                // under the wrong name.
                if (frame().sidebarCollapsed() != collapsed)
                    frame().toggleSidebar();
                UiHarness::settle(250);
                const QImage image = ui->window()->grabWindow();
                // grabWindow() returns device pixels, so this equality holds for a device pixel
                // ratio of 1. On a scaled screen the image would be larger than the window's size.
                ASSERT_EQ(image.size(), size);
                // For the narrow German window with a folded sidebar and the software renderer
                // this gives "frame-de-collapsed-800x600-software.png". Without that renderer the
                // last part is empty.
                const QString path = folder + QStringLiteral("/frame-%1-%2-%3x%4%5.png")
                    .arg(QLatin1String(locale), QLatin1String(collapsed ? "collapsed" : "expanded"))
                    .arg(size.width()).arg(size.height())
                    .arg(QLatin1String(software ? "-software" : ""));
                EXPECT_TRUE(image.save(path)) << path.toStdString();
            }
        }
    }
    // The longest item while it is the current one, in semibold.
    ui->host().scope()->get<L10nModule>()->useL10n().setLocale(QStringLiteral("de"));
    ui->window()->resize(QSize(1280, 800));
    UiHarness::settle(50);
    if (frame().sidebarCollapsed())
        frame().toggleSidebar();
    // The sidebar's widening runs to its end before the click (a nav item clicked
    // while the sidebar still moves has been seen to crash in the layouts).
    UiHarness::settle(250);
    click("nav-item-classes");
    UiHarness::settle(250);
    const QString path = folder + QStringLiteral("/frame-de-classes-current%1.png")
        .arg(QLatin1String(software ? "-software" : ""));
    EXPECT_TRUE(ui->window()->grabWindow().save(path)) << path.toStdString();
}

#include "frame_ui_test.moc"

// The numbers follow the position in the sidebar and do not close up when items are disabled: 7 is
// settings with and without a session, while 2 and 6 do nothing until there is one.
TEST_F(FrameUi, SaveAsAnswersThePlatformKeyAndRoutesTheirNumbers)
{
    // Without a session the data views' numbers do nothing.
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/");
    key(Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/");
    key(Qt::Key_7, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/settings");

    startSession();
    key(Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/athletes");
    key(Qt::Key_6, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/check");
    key(Qt::Key_5, Qt::ControlModifier);
    EXPECT_EQ(frame().currentPath(), "/pools");

    const QString target = ui->tempPath("plan.json");
    ui->services().queueSaveAnswer(target);
    key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(ui->services().saveDialogCalls(), 1);
    // Save as asks for a file although one is remembered.
    ui->services().queueSaveAnswer(ui->tempPath("other.json"));
    QTest::keyClick(ui->window(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    UiHarness::settle(50);
    EXPECT_EQ(ui->services().saveDialogCalls(), 2);
    EXPECT_EQ(ui->services().proposedSavePaths().last(), target);
}

// A language switch renders the bound texts of every route anew: after it, no
// text on screen is a German catalog text that English says otherwise.
TEST_F(FrameUi, SwitchingTheLanguageRendersEveryRouteAnew)
{
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    QDir().mkpath(folder);
    startSession();
    // Two athletes with a team, so that the data views have rows to draw. The values are written
    // the German way, "w" and "m" for the sex and a decimal comma in the weight.
    copy().fighters().importCSV(QStringLiteral("surname;first name;sex;year of birth;weight;team\n"
                                               "Müller;Anna;w;2014;31,5;JC Nord\n"
                                               "Albers;Ben;m;2013;40;JC Nord\n"));
    UiHarness::settle(50);

    // Turns the nested catalog into a flat table with dotted keys such as "NAV.home". Values that
    // are neither objects nor strings are skipped. The inner function has to be a std::function
    // captured by reference, since a plain lambda cannot call itself by name.
    const auto leaves = [](const QJsonObject& root) {
        QHash<QString, QString> texts;
        std::function<void(const QJsonObject&, const QString&)> walk = [&](const QJsonObject& o, const QString& at) {
            for (auto it = o.begin(); it != o.end(); ++it) {
                const QString key = at.isEmpty() ? it.key() : at + u'.' + it.key();
                if (it->isObject())
                    walk(it->toObject(), key);
                else if (it->isString())
                    texts.insert(key, it->toString());
            }
        };
        walk(root, {});
        return texts;
    };
    const auto load = [](const char* locale) {
        QFile file(QStringLiteral(":/l10n/%1.json").arg(QLatin1String(locale)));
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    };
    const QHash<QString, QString> de = leaves(load("de"));
    const QHash<QString, QString> en = leaves(load("en"));
    ASSERT_FALSE(de.isEmpty());
    QSet<QString> englishTexts;
    for (const QString& text : en)
        englishTexts.insert(text);
    QSet<QString> germanOnly;
    // Keeps the German texts whose presence on screen proves a missed switch. Dropped are those
    // with a "{" placeholder, as the screen shows them filled in, those that also occur in the
    // English catalog, and those of one or two characters, which could easily be data.
    for (auto it = de.begin(); it != de.end(); ++it)
        if (!it->contains(u'{') && !englishTexts.contains(*it) && it->size() > 2)
            germanOnly.insert(*it);

    // Collects the texts and placeholders of the visible items in the window. An invisible item
    // ends the walk for its whole subtree. Opacity is not looked at, so faded-out items still
    // count and have to be translated as well.
    const auto shownTexts = [this] {
        QStringList texts;
        std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible())
                return;
            const QVariant text = item->property("text");
            if (text.isValid() && !text.toString().isEmpty())
                texts.append(text.toString());
            const QVariant placeholder = item->property("placeholderText");
            if (placeholder.isValid() && !placeholder.toString().isEmpty())
                texts.append(placeholder.toString());
            for (QQuickItem* child : item->childItems())
                walk(child);
        };
        walk(ui->window()->contentItem());
        return texts;
    };
    // Compares whole texts, so a label put together from several catalog texts or from text and
    // data is not found here.
    const auto german = [&germanOnly](const QStringList& texts) {
        QStringList found;
        for (const QString& text : texts)
            if (germanOnly.contains(text))
                found.append(text);
        return found;
    };

    L10nInstance& texts = ui->host().scope()->get<L10nModule>()->useL10n();
    for (const char* route : {"/", "/athletes", "/teams", "/classes", "/pools", "/check", "/settings"}) {
        texts.setLocale(QStringLiteral("de"));
        frame().navigate(QString::fromLatin1(route));
        UiHarness::settle(100);
        const QString name = frame().routeName();
        ui->window()->grabWindow().save(folder + QStringLiteral("/language-switch-%1-before.png").arg(name));
        // Makes the check after the switch mean something: a view that showed no German text at
        // all before would pass it without having been tested.
        EXPECT_FALSE(german(shownTexts()).isEmpty()) << route << ": German texts before the switch";

        texts.setLocale(QStringLiteral("en"));
        UiHarness::settle(100);
        ui->window()->grabWindow().save(folder + QStringLiteral("/language-switch-%1-after.png").arg(name));
        EXPECT_EQ(german(shownTexts()), QStringList()) << route << ": German texts left after the switch";
    }
    texts.setLocale(QStringLiteral("de"));
}

// What the window draws: each button's text colour on what lies below it, and
// every button of the unsaved-changes dialog inside the dialog, in both themes
// and at the smallest window.
TEST_F(FrameUi, DialogAndHeaderButtonsReadAndStayInsideTheirDialog)
{
    waitForTexts();
    Theme& theme = *ui->host().scope()->get<Theme>();
    Preferences& prefs = *ui->host().scope()->get<Preferences>();
    startSession();
    copy().teams().ensureTeam("JC Nord");
    UiHarness::settle();
    // Reads the colour from the control's contentItem and, in the function below, from its
    // background. A control without such a part gives an invalid colour instead of a crash.
    const auto textColour = [&](const char* name) {
        auto* content = must(name)->property("contentItem").value<QObject*>();
        return content ? content->property("color").value<QColor>() : QColor();
    };
    const auto fill = [&](const char* name) {
        auto* background = must(name)->property("background").value<QObject*>();
        return background ? background->property("color").value<QColor>() : QColor();
    };
    for (const char* mode : {"light", "dark"}) {
        while (prefs.mode() != mode)
            prefs.toggleTheme();
        for (const QSize size : {QSize(800, 600), QSize(1280, 800)}) {
            SCOPED_TRACE(testing::Message() << mode << " " << size.width() << "x" << size.height());
            ui->window()->resize(size);
            UiHarness::settle(50);
            EXPECT_GE(Theme::contrast(textColour("header-save-btn"), fill("header-save-btn")), 4.5);

            // The edit made at the start was not saved, so each pass is answered by the dialog and
            // not by the window closing. Cancelling at the end of the pass keeps both the edit and
            // the window for the next size and mode.
            ui->window()->close();
            UiHarness::settle(250);
            ASSERT_TRUE(actions().closeDialogOpen());
            QObject* dialog = ui->find(QStringLiteral("unsaved-changes-dialog"));
            ASSERT_TRUE(dialog);
            auto* frameItem = dialog->property("background").value<QQuickItem*>();
            ASSERT_TRUE(frameItem);
            // Dialog and buttons have different parents, so both rectangles are mapped to scene
            // coordinates before one is tested for lying inside the other.
            const QRectF inside = frameItem->mapRectToScene(QRectF(0, 0, frameItem->width(), frameItem->height()));
            const QColor dialogColour = frameItem->property("color").value<QColor>();
            // rgb() leaves out the alpha of both colours, so a difference in transparency alone
            // does not fail the comparison.
            EXPECT_EQ(dialogColour.rgb(), theme.dialogBackground().rgb());
            for (const char* button : {"unsaved-changes-cancel", "unsaved-changes-discard", "unsaved-changes-save"}) {
                QQuickItem* b = must(button);
                const QRectF at = b->mapRectToScene(QRectF(0, 0, b->width(), b->height()));
                EXPECT_TRUE(inside.contains(at)) << button << " sticks out of its dialog";
                const bool outlined = b->property("outlined").toBool();
                // An outlined button lets the dialog show through, so its text is measured against
                // the dialog's colour; a filled one is measured against its own fill.
                EXPECT_GE(Theme::contrast(textColour(button), outlined ? dialogColour : fill(button)), 4.5) << button;
            }
            click("unsaved-changes-cancel");
            ASSERT_FALSE(actions().closeDialogOpen());
        }
    }
}

// Popups live in the window's overlay, outside the content that sets the scheme:
// each must take the dark scheme itself.
TEST_F(FrameUi, MenusTakeTheDarkScheme)
{
    Preferences& prefs = *ui->host().scope()->get<Preferences>();
    startSession();
    click("nav-item-athletes");
    for (const char* mode : {"light", "dark"}) {
        while (prefs.mode() != mode)
            prefs.toggleTheme();
        UiHarness::settle(50);
        click("filter-team-btn");
        QObject* menu = ui->find(QStringLiteral("filter-team-menu"));
        ASSERT_TRUE(menu);
        ASSERT_TRUE(menu->property("visible").toBool());
        auto* background = menu->property("background").value<QQuickItem*>();
        ASSERT_TRUE(background);
        const QColor fill = background->property("color").value<QColor>();
        // The two sides are compared as truth values, so one line covers both modes: the
        // background has to be darker than half lightness in dark mode and must not be in light
        // mode.
        EXPECT_EQ(fill.lightnessF() < 0.5, std::string(mode) == "dark") << mode << " " << fill.name().toStdString();
        // The menu is closed before the next mode, because a click on its button while it is open
        // would not open it afresh.
        key(Qt::Key_Escape);
        UiHarness::settle(250);
    }
}

// A tooltip goes with its control: a header button that hides under the pointer
// (the view changes from the keyboard) takes its tip along.
TEST_F(FrameUi, AHeaderTipGoesWhenItsButtonHides)
{
    startSession();
    click("nav-item-classes");
    // Open popups show as visible items in the window's overlay; counted are
    // those that show this text.
    const std::function<bool(QQuickItem*, const QString&)> shows = [&](QQuickItem* item, const QString& text) {
        if (item->property("text").toString() == text)
            return true;
        for (QQuickItem* child : item->childItems())
            if (shows(child, text))
                return true;
        return false;
    };
    // Counts popups and not texts, so a tip whose text appears on several nested items still
    // counts as one. Closed popups and those faded to opacity 0 are left out.
    const auto openTips = [&](const QString& text) {
        int open = 0;
        for (QQuickItem* layer : ui->window()->contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem* shown : layer->childItems())
                    open += shown->isVisible() && shown->opacity() > 0 && shows(shown, text) ? 1 : 0;
        return open;
    };
    QQuickItem* reset = must("reset-classes-btn");
    ASSERT_TRUE(reset && reset->isVisible());
    // The offscreen platform reports no hover-capable pointer; a desktop does.
    reset->setProperty("hoverEnabled", true);
    const QPointF centre(reset->width() / 2, reset->height() / 2);
    // The pointer first rests in the middle of the window, so that the next move is a real entry
    // into the button and starts its hover.
    QTest::mouseMove(ui->window(), QPoint(ui->window()->width() / 2, ui->window()->height() / 2));
    UiHarness::settle(30);
    QTest::mouseMove(ui->window(), reset->mapToScene(centre).toPoint());
    UiHarness::settle(1000);  // past the tip's delay
    ASSERT_TRUE(reset->property("hovered").toBool());
    const QString tip = QStringLiteral("Offizielle Kivora-Alters- und Gewichtsklassen wiederherstellen");
    EXPECT_EQ(openTips(tip), 1);
    // The tip opens below its button, over nothing of the header: not over Save.
    const auto tipRect = [&](const QString& text) {
        for (QQuickItem* layer : ui->window()->contentItem()->childItems())
            if (layer->inherits("QQuickOverlay"))
                for (QQuickItem* shown : layer->childItems())
                    if (shown->isVisible() && shows(shown, text))
                        return shown->mapRectToScene(QRectF(0, 0, shown->width(), shown->height()));
        return QRectF();
    };
    QQuickItem* save = must("header-save-btn");
    const QRectF saveRect = save->mapRectToScene(QRectF(0, 0, save->width(), save->height()));
    const QRectF shownTip = tipRect(tip);
    ASSERT_FALSE(shownTip.isEmpty());
    // The tip's upper edge must not lie above the button's lower edge. This keeps it clear of the
    // header row in general, and the check after it names the save button in particular.
    EXPECT_GE(shownTip.top(), reset->mapToScene(QPointF(0, reset->height())).y());
    EXPECT_FALSE(shownTip.intersects(saveRect));

    // The route changes by keyboard so that the pointer stays where it is. With a click on a nav
    // item the pointer would leave the button first, and the tip would close for that reason
    // instead.
    key(Qt::Key_PageDown, Qt::ControlModifier);
    UiHarness::settle(1000);  // past the tip's fading out
    ASSERT_NE(frame().currentPath(), "/classes");
    EXPECT_FALSE(reset->isVisible());
    EXPECT_EQ(openTips(tip), 0) << "the tip outlived its hidden button";
}
