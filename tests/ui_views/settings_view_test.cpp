/*
 * Operates the settings view by mouse and keyboard and checks that the switches, the preferences
 * and the stored JSON agree. A change goes from a switch to the preferences and from there to
 * whatever depends on it, such as the saver's timer or the pool rules, as well as to storage.
 * Restarts show that the values are read back, and re-entering the view shows when the version is
 * requested.
 */
#include "model/prefs/preferences.h"
#include "pools/pool_analysis.h"
#include "views_support.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

class SettingsView : public ::testing::Test, public ViewsUi {
protected:
    Preferences& prefs() { return *scope().get<Preferences>(); }
    bool checked(const char* name) { return object(name)->property("checked").toBool(); }
    // The raw stored text. It is nullopt if nothing was ever written, which differs from stored
    // default values.
    std::optional<QString> storedSettings() { return ui.preferences().get(QStringLiteral("kivora-planner:settings")); }
};

} // namespace

TEST_F(SettingsView, FirstStartShowsAutoSaveOffAndOfficialModeOn)
{
    navigate("/settings");
    ASSERT_TRUE(shown("settings-view"));
    EXPECT_EQ(text("settings-title"), "Einstellungen");
    EXPECT_FALSE(checked("settings-autosave-switch"));
    EXPECT_TRUE(checked("settings-official-switch"));
    EXPECT_EQ(text("settings-autosave-switch"), "Automatisch speichern");
    EXPECT_EQ(text("settings-official-switch-hint"),
              "Erzwingt die Regeln offizieller Turniere: feste Klassenzuordnung, keine manuellen Altersklassen, "
              "strengere Pool-Prüfungen.");
    EXPECT_EQ(storedSettings(), std::nullopt) << "showing the view writes nothing";

    // The view is not entered again: its texts follow the language while it is showing.
    setLocale("en");
    EXPECT_EQ(text("settings-title"), "Settings");
    EXPECT_EQ(text("settings-autosave-switch"), "Auto Save");
    EXPECT_EQ(text("settings-autosave-switch-hint"),
              "Automatically save to the current file every minute when there are unsaved changes.");
    EXPECT_EQ(text("settings-official-switch"), "Official Mode");
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item("settings-official-switch"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), "Official Mode");
}

TEST_F(SettingsView, SwitchesActAtOnceAndSurviveARestart)
{
    navigate("/settings");
    // Auto-save writes to the current file, so one is set before the timer is checked.
    saver().setCurrentFilePath(ui.tempPath("plan.json"));
    auto* analysis = scope().get<PoolAnalysis>();
    ASSERT_NE(analysis, nullptr);
    // Only a difference matters below, so the flag is remembered as it is instead of being
    // expected to have a certain value.
    const bool unsavedBefore = copy().hasUnsavedChanges();

    click("settings-autosave-switch");
    EXPECT_TRUE(prefs().autoSave());
    EXPECT_TRUE(saver().autoSave());
    EXPECT_TRUE(saver().autoSaveRunning()) << "the auto-save timer starts at once";
    // Comparing the whole text shows that one click stores both preferences, including the one not
    // touched.
    EXPECT_EQ(storedSettings(), QString(R"({"autoSave":true,"officialMode":true})"));

    // Space on the focused switch toggles it as well.
    item("settings-official-switch")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Space);
    EXPECT_FALSE(prefs().officialMode());
    EXPECT_FALSE(analysis->officialMode()) << "the pool rules follow at once";
    EXPECT_EQ(storedSettings(), QString(R"({"autoSave":true,"officialMode":false})"));
    EXPECT_EQ(copy().hasUnsavedChanges(), unsavedBefore) << "a preference is no change of the working copy";

    ui.restart();
    navigate("/settings");
    EXPECT_TRUE(checked("settings-autosave-switch"));
    EXPECT_FALSE(checked("settings-official-switch"));

    // Changed elsewhere, the switch follows.
    prefs().setAutoSave(false);
    settle();
    EXPECT_FALSE(checked("settings-autosave-switch"));
    // The click starts from the value set by code, so it turns the switch on again and reaches the
    // preferences.
    click("settings-autosave-switch");
    EXPECT_TRUE(checked("settings-autosave-switch"));
    EXPECT_TRUE(prefs().autoSave());
}

TEST_F(SettingsView, TheVersionLineShowsTheHostsAnswerOrNothing)
{
    navigate("/settings");
    ASSERT_TRUE(shown("settings-version"));
    EXPECT_EQ(text("settings-version"), "Version 0.1.5");
    QQuickItem* version = item("settings-version");
    QQuickItem* view = item("settings-view");
    // The point at the bottom of the line is mapped into the view and must match the view's height
    // to within one pixel.
    EXPECT_NEAR(version->mapToItem(view, QPointF(0, version->height())).y(), view->height(), 1.0)
        << "it sits at the bottom edge";

    // Asked again each time the view is shown; a failed request hides the line.
    host().setVersionFails(true);
    navigate("/");
    navigate("/settings");
    EXPECT_FALSE(shown("settings-version"));
    // A failure is not remembered: the next entry asks again and the line returns.
    host().setVersionFails(false);
    navigate("/");
    navigate("/settings");
    EXPECT_TRUE(shown("settings-version"));
}
