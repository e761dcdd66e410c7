// The program's controls as an accessibility client sees them: the interfaces
// Qt hands to the platform bridge, their names, states and actions, on the real
// window. The end-to-end test accessibility_bus.sh reads the same over D-Bus.
#include "support/window_harness.h"
#include "app/frame_actions.h"
#include "app/frame_controller.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/json/json_access.h"
#include "model/prefs/preferences.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "pools/readiness_monitor.h"
#include "views/athletes/import_report.h"

#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::UiHarness;

namespace {

// State changes the bridge would pass on, per object.
std::vector<std::pair<QObject*, QAccessible::State>>& stateEvents()
{
    static std::vector<std::pair<QObject*, QAccessible::State>> events;
    return events;
}

void recordEvent(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::StateChanged)
        stateEvents().emplace_back(event->object(), static_cast<QAccessibleStateChangeEvent*>(event)->changedStates());
}

class AccessibilityUi : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The events stop here, so they can be looked at; the bridge starts
        // with the root object, as QApplication::exec() would set it.
        QAccessible::installUpdateHandler(recordEvent);
        QAccessible::setRootObject(qApp);
    }

    void SetUp() override
    {
        // Qt's controls keep their accessible state only while a client listens.
        if (qEnvironmentVariable("KIVORA_ACCESSIBILITY_SESSION") != u"1")
            GTEST_SKIP() << "needs the accessibility bus (tests/e2e/accessibility_session.sh)";
        stateEvents().clear();
        ui = std::make_unique<UiHarness>();
        for (int i = 0; i < 100 && !QAccessible::isActive(); ++i)
            UiHarness::settle(20);
        ASSERT_TRUE(QAccessible::isActive()) << "no accessibility bus";
        for (int i = 0; i < 50 && name("nav-item-home") != "Start"; ++i)
            UiHarness::settle(10);
    }

    FrameController& frame() { return *ui->host().scope()->get<FrameController>(); }
    FrameActions& actions() { return *ui->host().scope()->get<FrameActions>(); }
    WorkingCopy& copy() { return *ui->host().scope()->get<WorkingCopy>(); }
    Preferences& prefs() { return *ui->host().scope()->get<Preferences>(); }
    ViewFilters& filters() { return *ui->host().scope()->get<ViewFilters>(); }
    ImportReport& report() { return *ui->host().scope()->get<ImportReport>(); }

    // The bar over the athletes table after an import with a rejected row.
    void showImportReport()
    {
        CsvImportResult result;
        result.created = 1;
        result.rejected.push_back({3, QStringLiteral("x"), QStringLiteral("Emre"), QStringLiteral("Kaya")});
        result.failed << rejectedRowLine(result.rejected.back());
        report().show(result);
        UiHarness::settle(50);
    }

    void startSession()
    {
        copy().fighters().clear();
        copy().classes().resetToDefaults();
        copy().markSaved();
        UiHarness::settle(50);
    }

    // One athlete alone in a pool: saving asks for a confirmation.
    void startSessionThatAsksBeforeSaving()
    {
        startSession();
        copy().fighters().addFighter({"Kim", "Lee", "female", "2014", "30", ""});
        const QString uuid = textOf(copy().fighters().fighters()[0], "uuid");
        copy().pools().setPools(Json::array({{{"uuid", "p1"}, {"athleteUuids", {uuid.toStdString()}}, {"ageClassUuid", nullptr}}}));
        UiHarness::settle(50);
    }

    QAccessibleInterface* iface(const char* objectName)
    {
        QObject* object = ui->find(QString::fromLatin1(objectName));
        EXPECT_NE(object, nullptr) << objectName;
        return object ? QAccessible::queryAccessibleInterface(object) : nullptr;
    }

    QString name(const char* objectName)
    {
        QObject* object = ui->find(QString::fromLatin1(objectName));
        QAccessibleInterface* a = object ? QAccessible::queryAccessibleInterface(object) : nullptr;
        return a ? a->text(QAccessible::Name) : QString();
    }

    QAccessible::State state(const char* objectName)
    {
        QAccessibleInterface* a = iface(objectName);
        return a ? a->state() : QAccessible::State();
    }

    // Runs an accessible action as the bridge does, then lets the queued click run.
    void act(const char* objectName, const QString& action)
    {
        QAccessibleInterface* a = iface(objectName);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(a->actionInterface(), nullptr) << objectName;
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(action))
            << objectName << " offers " << a->actionInterface()->actionNames().join(", ").toStdString();
        a->actionInterface()->doAction(action);
        UiHarness::settle(250);
    }

    // Every object of the accessible tree below the window, depth first.
    std::vector<QAccessibleInterface*> tree()
    {
        std::vector<QAccessibleInterface*> out;
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i)
                if (QAccessibleInterface* child = node->child(i)) {
                    out.push_back(child);
                    walk(child);
                }
        };
        walk(QAccessible::queryAccessibleInterface(ui->window()));
        return out;
    }

    QAccessibleInterface* shownDialog(const QString& title)
    {
        for (QAccessibleInterface* node : tree())
            if (node->role() == QAccessible::Dialog && !node->state().invisible && node->text(QAccessible::Name) == title)
                return node;
        return nullptr;
    }

    std::unique_ptr<UiHarness> ui;
};

const QString Press = QAccessibleActionInterface::pressAction();
const QString Toggle = QAccessibleActionInterface::toggleAction();

} // namespace

TEST_F(AccessibilityUi, PressAndToggleActLikeAClick)
{
    const QString firstMode = prefs().mode();
    const bool official = prefs().officialMode();
    const bool autoSave = prefs().autoSave();
    // In order: each step starts where the one before left the program.
    const struct {
        const char* control;
        QString action;
        std::function<bool()> done;
        std::function<void()> before;
    } steps[] = {
        {"nav-item-settings", Press, [&] { return frame().currentPath() == "/settings"; }, {}},
        {"settings-official-switch", Toggle, [&] { return prefs().officialMode() != official; }, {}},
        {"settings-autosave-switch", Press, [&] { return prefs().autoSave() != autoSave; }, {}},
        {"footer-theme-btn", Press, [&] { return prefs().mode() != firstMode; }, {}},
        {"footer-locale-btn", Press, [&] { return frame().locale() == "en"; }, {}},
        {"footer-collapse-btn", Press, [&] { return frame().sidebarCollapsed(); }, {}},
        {"footer-collapse-btn", Press, [&] { return !frame().sidebarCollapsed(); }, {}},
        {"nav-item-home", Press, [&] { return frame().currentPath() == "/"; }, {}},
        {"home-registration-link", Press, [&] { return ui->services().openedAddresses().size() == 1; }, {}},
        // The card handles the action itself: it must run once, not twice (a
        // second run would ask whether to replace the session just started).
        {"home-card-fresh", Press, [&] { return copy().fighters().sessionActive() && !actions().confirmationOpen()
                                                && frame().currentPath() == "/athletes"; }, {}},
        {"import-report-details-btn", Press, [&] { return report().expanded(); }, [&] { showImportReport(); }},
        {"import-report-close-btn", Press, [&] { return !report().active(); }, {}},
        {"filter-sex-btn", Press, [&] { return ui->item("filter-sex-female") && ui->item("filter-sex-female")->isVisible(); }, {}},
        {"filter-sex-female", Press, [&] { return filters().sexFilter() == "female"; }, {}},
        {"header-save-btn", Press, [&] { return actions().confirmationOpen(); },
         [&] { startSessionThatAsksBeforeSaving(); }},
        {"save-confirm-cancel", Press, [&] { return !actions().confirmationOpen(); }, {}},
    };
    for (const auto& step : steps) {
        if (step.before)
            step.before();
        act(step.control, step.action);
        EXPECT_TRUE(step.done()) << step.control << " " << step.action.toStdString();
    }
}

TEST_F(AccessibilityUi, ActionsOfDisabledControlsAndControlsBehindAModalDialogDoNothing)
{
    act("nav-item-athletes", Press);
    EXPECT_EQ(frame().currentPath(), "/") << "a disabled item took the action";

    startSessionThatAsksBeforeSaving();
    act("header-save-btn", Press);
    ASSERT_TRUE(actions().confirmationOpen());
    act("nav-item-settings", Press);
    EXPECT_EQ(frame().currentPath(), "/") << "the action reached behind the modal dialog";
    EXPECT_TRUE(actions().confirmationOpen());
    act("save-confirm-cancel", Press);
    EXPECT_FALSE(actions().confirmationOpen());
    act("nav-item-settings", Press);
    EXPECT_EQ(frame().currentPath(), "/settings");
}

TEST_F(AccessibilityUi, DisabledHiddenAndCheckedStatesAreReported)
{
    EXPECT_TRUE(state("nav-item-athletes").disabled);
    EXPECT_FALSE(state("nav-item-home").disabled);
    QObject* athletes = ui->find("nav-item-athletes");
    startSession();
    EXPECT_FALSE(state("nav-item-athletes").disabled);
    // Clients that cache states learn of the change.
    const bool announced = std::any_of(stateEvents().begin(), stateEvents().end(),
                                       [&](const auto& e) { return e.first == athletes && e.second.disabled; });
    EXPECT_TRUE(announced) << "no state change event for the enabled item";

    // On the home view the save button shows; on the settings view its cluster
    // keeps its place at opacity 0 and must not count as showing.
    act("nav-item-home", Press);
    EXPECT_FALSE(state("header-save-btn").invisible);
    act("nav-item-settings", Press);
    EXPECT_TRUE(state("header-save-btn").invisible);
    EXPECT_TRUE(state("header-save-btn").disabled);

    // visible: false
    act("footer-collapse-btn", Press);
    ASSERT_TRUE(frame().sidebarCollapsed());
    bool hiddenFooterButtonShown = false;
    for (QAccessibleInterface* node : tree())
        if (auto* item = qobject_cast<QQuickItem*>(node->object()); item && !item->isVisible() && !node->state().invisible)
            hiddenFooterButtonShown = true;
    EXPECT_FALSE(hiddenFooterButtonShown) << "an item with visible: false is reported showing";

    // Checked follows the switch both ways.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(state("settings-official-switch").checked, prefs().officialMode());
        EXPECT_TRUE(state("settings-official-switch").checkable);
        act("settings-official-switch", Toggle);
    }
}

TEST_F(AccessibilityUi, ControlsAreNamedDialogsByTitleAndTitlesAreHeadings)
{
    const auto checkNamed = [&](const char* where) {
        int controls = 0;
        for (QAccessibleInterface* node : tree()) {
            const QAccessible::Role role = node->role();
            const bool control = role == QAccessible::Button || role == QAccessible::CheckBox || role == QAccessible::MenuItem
                || role == QAccessible::ComboBox || role == QAccessible::PageTab || role == QAccessible::Link
                || role == QAccessible::EditableText || role == QAccessible::RadioButton;
            if (!control || node->state().invisible)
                continue;
            ++controls;
            EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty())
                << where << ": unnamed control " << node->object()->objectName().toStdString() << " role " << role;
        }
        EXPECT_GT(controls, 5) << where;
    };
    checkNamed("home");
    EXPECT_EQ(iface("home-title")->role(), QAccessible::Heading);
    EXPECT_EQ(iface("home-registration-link")->role(), QAccessible::Link);
    act("nav-item-settings", Press);
    checkNamed("settings");
    EXPECT_EQ(iface("settings-title")->role(), QAccessible::Heading);
    startSessionThatAsksBeforeSaving();
    act("footer-collapse-btn", Press);
    checkNamed("settings, collapsed sidebar");
    act("footer-locale-btn", Press);
    checkNamed("settings, collapsed sidebar, English");

    // A data view: every cell, the add button and each row's remove button.
    copy().teams().addTeam(QStringLiteral("JC Nord"), QStringLiteral("Deutschland"), QStringLiteral("Bayern"));
    act("nav-item-teams", Press);
    checkNamed("teams");
    EXPECT_EQ(iface("teams-title")->role(), QAccessible::Heading);
    EXPECT_EQ(name("teams-add-btn"), "Add team");

    act("nav-item-home", Press);
    act("header-save-btn", Press);
    ASSERT_TRUE(actions().confirmationOpen());
    EXPECT_NE(shownDialog("Save with constraint violations?"), nullptr);
    checkNamed("save confirmation");
}

// A screen reader going down the remove buttons hears which row each removes;
// a team row tells how many athletes name the team.
TEST_F(AccessibilityUi, RemoveButtonsAreNamedAfterTheirRowsAndTeamRowsTellTheirFigure)
{
    startSession();
    Json athletes = Json::array();
    for (int i = 0; i < 14; ++i)
        athletes.push_back({{"lastName", i == 0 ? "Albers" : "Berg"}, {"firstName", i == 0 ? "Ben" : "Mia"},
                            {"sex", "male"}, {"yearOfBirth", 2014}, {"weight", 30.5}, {"team", "JC Nord"},
                            {"uuid", "a" + std::to_string(i)}});
    athletes.push_back({{"lastName", "Kaya"}, {"firstName", "Emre"}, {"sex", "male"}, {"team", "TSV Süd"},
                        {"uuid", "kaya"}});
    athletes.push_back({{"lastName", ""}, {"firstName", ""}, {"sex", "male"}, {"uuid", "nameless"}});
    copy().fighters().replaceAll(athletes);
    for (const char* team : {"JC Nord", "TSV Süd", "SC Leer"})
        copy().teams().ensureTeam(QString::fromUtf8(team));
    UiHarness::settle(50);

    const auto teamUuid = [&](const char* label) {
        for (const Json& team : copy().teams().teams())
            if (textOf(team, "label") == QString::fromUtf8(label))
                return textOf(team, "uuid").toStdString();
        return std::string("<no team>");
    };
    std::string u12, minus36;
    for (const Json& ageClass : copy().classes().ageClasses())
        if (textOf(ageClass, "label") == u"U12")
            u12 = textOf(ageClass, "uuid").toStdString();
    for (const Json& weightClass : copy().classes().weightClasses())
        if (textOf(weightClass, "ageClassUuid").toStdString() == u12 && textOf(weightClass, "label") == u"-36kg"
            && textOf(weightClass, "sex") == u"male")
            minus36 = textOf(weightClass, "uuid").toStdString();
    ASSERT_FALSE(u12.empty());
    ASSERT_FALSE(minus36.empty());

    const auto description = [&](const std::string& objectName) {
        QAccessibleInterface* a = iface(objectName.c_str());
        return a ? a->text(QAccessible::Description) : QStringLiteral("<none>");
    };
    const struct {
        const char* locale;
        const char* ben;
        const char* nameless;
        const char* nord;
        const char* nordFigure;
        const char* sued;
        const char* leer;
        const char* u12;
        const char* minus36;
    } cases[] = {
        {"de", "Ben Albers entfernen", "Entfernen", "JC Nord entfernen", "14 Athleten", "1 Athlet", "keine Athleten",
         "U12 entfernen", "-36kg entfernen"},
        {"en", "Remove Ben Albers", "Remove", "Remove JC Nord", "14 athletes", "1 athlete", "no athletes",
         "Remove U12", "Remove -36kg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        ui->host().scope()->get<L10nModule>()->useL10n().setLocale(QString::fromLatin1(c.locale));
        frame().navigate(QStringLiteral("/athletes"));
        UiHarness::settle(100);
        EXPECT_EQ(name("athlete-a0-remove").toStdString(), c.ben);
        EXPECT_EQ(name("athlete-nameless-remove").toStdString(), c.nameless) << "no name: the plain word";
        EXPECT_EQ(iface("athlete-a0-remove")->role(), QAccessible::Button);

        frame().navigate(QStringLiteral("/teams"));
        UiHarness::settle(100);
        EXPECT_EQ(name(("team-" + teamUuid("JC Nord") + "-remove").c_str()).toStdString(), c.nord);
        EXPECT_EQ(description("team-row-" + teamUuid("JC Nord")).toStdString(), c.nordFigure);
        EXPECT_EQ(description("team-row-" + teamUuid("TSV Süd")).toStdString(), c.sued);
        EXPECT_EQ(description("team-row-" + teamUuid("SC Leer")).toStdString(), c.leer);

        frame().navigate(QStringLiteral("/classes"));
        filters().setAgeClassFilter(QString::fromStdString(u12)); // its rows within the window
        UiHarness::settle(100);
        EXPECT_EQ(name(("age-class-male-" + u12 + "-remove").c_str()).toStdString(), c.u12);
        EXPECT_EQ(name(("weight-class-" + minus36 + "-remove").c_str()).toStdString(), c.minus36);
    }
}

TEST_F(AccessibilityUi, TheCheckIsNamedWithItsOpenPointsAndWorksByItsActions)
{
    // A pool of one athlete: one warning.
    startSessionThatAsksBeforeSaving();
    UiHarness::settle(ReadinessMonitor::kSettleMs + 100);
    EXPECT_EQ(name("nav-item-check"), "Prüfen, 1 offener Punkt");

    act("header-save-btn", Press);
    ASSERT_TRUE(actions().confirmationOpen());
    EXPECT_EQ(name("save-confirm-check-link"), "Noch 1 offener Punkt — Prüfen");
    EXPECT_EQ(iface("save-confirm-check-link")->role(), QAccessible::Link);
    act("save-confirm-check-link", Press);
    EXPECT_FALSE(actions().confirmationOpen());
    EXPECT_EQ(frame().currentPath(), "/check");

    // The view keeps which items are open for the window's life: Press toggles either way.
    const bool wasOpen = name("check-item-singleAthletePools").endsWith(QStringLiteral("zuklappen"));
    act("check-item-singleAthletePools", Press);
    EXPECT_EQ(name("check-item-singleAthletePools"),
              wasOpen ? "Pools mit nur einem Athleten: 1, aufklappen" : "Pools mit nur einem Athleten: 1, zuklappen");
    if (wasOpen)
        act("check-item-singleAthletePools", Press);
    act("check-show-singleAthletePools-p1", Press);
    EXPECT_EQ(frame().currentPath(), "/pools");
}

TEST_F(AccessibilityUi, SidebarButtonsOutliveEveryChangeOfTheirItems)
{
    const char* names[] = {"nav-item-home", "nav-item-athletes", "nav-item-teams", "nav-item-classes", "nav-item-pools",
                           "nav-item-settings"};
    std::vector<QPointer<QObject>> buttons;
    for (const char* n : names)
        buttons.emplace_back(ui->find(QString::fromLatin1(n)));
    QQuickItem* settings = ui->item("nav-item-settings");
    settings->forceActiveFocus(Qt::TabFocusReason);

    // Each changes the items' flags or texts; none may rebuild the buttons. (The
    // settings view takes no focus when it opens; a data view may.)
    startSession();
    frame().navigate(QStringLiteral("/settings"));
    frame().switchLocale();
    frame().toggleSidebar();
    UiHarness::settle(250);
    for (size_t i = 0; i < buttons.size(); ++i) {
        ASSERT_FALSE(buttons[i].isNull()) << names[i] << " was destroyed";
        EXPECT_EQ(buttons[i], ui->find(QString::fromLatin1(names[i]))) << names[i] << " was replaced";
    }
    EXPECT_TRUE(settings->hasActiveFocus()) << "the focused sidebar button lost the focus";
}

TEST_F(AccessibilityUi, TabAndShiftTabFollowTheVisualOrder)
{
    // One round of Tab (or Shift+Tab) presses: the focused controls until the
    // first comes back; an unnamed control by its type.
    const auto cycle = [&](Qt::KeyboardModifiers mods) {
        // Guarded: a table cell's input is deleted when the focus moves on, and a
        // later one may be made at its address.
        QList<QPointer<QQuickItem>> seen;
        QStringList names;
        // A data view's table holds a tab stop per cell of every row it has made.
        for (int i = 0; i < 400; ++i) {
            QTest::keyClick(ui->window(), Qt::Key_Tab, mods);
            UiHarness::settle(10);
            QQuickItem* focus = ui->window()->activeFocusItem();
            const QString name = !focus ? QStringLiteral("<none>")
                                        : (focus->objectName().isEmpty() ? QString::fromLatin1(focus->metaObject()->className())
                                                                         : focus->objectName());
            // A table cell makes its input anew each time it takes the focus:
            // a named control is known again by its name, an unnamed one by itself.
            const bool named = focus && !focus->objectName().isEmpty();
            if (!seen.isEmpty() && (named ? name == names.first() : (seen.first() && focus == seen.first())))
                return names;
            seen << focus;
            names << name;
        }
        ADD_FAILURE() << "the focus never came back: a trap in " << names.join(", ").toStdString();
        return names;
    };
    const auto fromStart = [&](QStringList order) {
        // The cycle starts wherever the focus was: rotate to the first control.
        const qsizetype at = order.indexOf(QStringLiteral("nav-item-home"));
        if (at > 0)
            order = order.mid(at) + order.mid(0, at);
        return order;
    };
    const auto reversed = [](QStringList order) {
        std::reverse(order.begin(), order.end());
        return order;
    };

    const QStringList home{"nav-item-home", "nav-item-settings", "footer-theme-btn", "footer-locale-btn",
                           "footer-collapse-btn", "home-card-fresh", "home-card-csv", "home-registration-link",
                           "home-card-session"};
    const QStringList forward = fromStart(cycle(Qt::NoModifier));
    EXPECT_EQ(forward, home);
    const QStringList backward = fromStart(reversed(cycle(Qt::ShiftModifier)));
    EXPECT_EQ(backward, home);

    startSession();
    act("nav-item-settings", Press);
    const QStringList settings{"nav-item-home", "nav-item-athletes", "nav-item-teams", "nav-item-classes",
                               "nav-item-pools", "nav-item-check", "nav-item-settings", "footer-theme-btn", "footer-locale-btn",
                               "footer-collapse-btn", "settings-autosave-switch", "settings-official-switch"};
    EXPECT_EQ(fromStart(cycle(Qt::NoModifier)), settings);
    EXPECT_EQ(fromStart(reversed(cycle(Qt::ShiftModifier))), settings);

    // A data route: the header's controls start to end after the sidebar; the
    // view's own controls, whatever it holds, follow the header.
    act("nav-item-classes", Press);
    // The session's start can be undone (redo has nothing and is skipped).
    ASSERT_TRUE(copy().history().canUndo());
    const QStringList frameOrder = settings.mid(0, 10) + QStringList{"header-search", "filter-age-class-btn",
                                                                     "toggle-weight-btn", "header-undo-btn",
                                                                     "reset-classes-btn", "export-pdf-btn",
                                                                     "header-save-btn"};
    for (const bool back : {false, true}) {
        const QStringList order = fromStart(back ? reversed(cycle(Qt::ShiftModifier)) : cycle(Qt::NoModifier));
        EXPECT_EQ(order.mid(0, frameOrder.size()), frameOrder) << (back ? "Shift+Tab: " : "Tab: ")
                                                               << order.join(", ").toStdString();
        for (const QString& name : order.mid(frameOrder.size()))
            EXPECT_FALSE(frameOrder.contains(name)) << name.toStdString() << " reached twice";
    }
}
