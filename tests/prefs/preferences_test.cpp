/*
 * Checks how user preferences are read from and written to a text store, and which signals their
 * changes send. A test puts text into the store and opens a Preferences object to see what it
 * makes of it, or calls setters and compares the stored text. Opening another object on the same
 * store plays the part of a restart. Signal spies and write counts show that setting an unchanged
 * value has no effect.
 */
#include "host/session_storage.h"
#include "model/prefs/color_scheme_source.h"
#include "model/prefs/preferences.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Spelled out in full, so the tests also fail if the preferences move to another key and users
// would lose their stored choices.
const QString kTheme = QStringLiteral("kivora-planner:theme");
const QString kSettings = QStringLiteral("kivora-planner:settings");

class PreferencesFixture : public ::testing::Test {
protected:
    // Each call builds a new object on the shared store and color scheme. Both are fixture members
    // and so outlive the objects a test holds.
    std::unique_ptr<Preferences> open() { return std::make_unique<Preferences>(storage, &system); }
    // The placeholder keeps a missing key apart from one that holds empty text.
    QString stored(const QString& key) const { return storage.get(key).value_or(QStringLiteral("<absent>")); }

    SessionStorage storage; // an in-memory key → text store
    ManualColorScheme system{false};
};

} // namespace

TEST_F(PreferencesFixture, StartsWithDefaultsAndWritesNothing)
{
    auto prefs = open();
    EXPECT_EQ(prefs->mode(), "auto");
    EXPECT_FALSE(prefs->autoSave());
    EXPECT_TRUE(prefs->officialMode());
    EXPECT_TRUE(prefs->storedLocale().isEmpty());
    EXPECT_FALSE(prefs->sidebarCollapsed());
    // Reading defaults must not store them; a write count of zero shows this for each key, where
    // comparing values could not.
    for (const char* key : {"theme", "settings", "locale", "sidebar-collapsed"})
        EXPECT_EQ(storage.writeCount(storageKey(key)), 0) << key;
}

TEST_F(PreferencesFixture, StoredThemeIsOneOfTheThreeModesOrAuto)
{
    // The match is exact and case-sensitive, so "Dark" falls back to auto just as unknown or empty
    // text does.
    const std::pair<const char*, const char*> cases[] = {
        {"light", "light"}, {"dark", "dark"}, {"auto", "auto"}, {"Dark", "auto"}, {"", "auto"}, {"system", "auto"},
    };
    for (const auto& [text, mode] : cases) {
        storage.set(kTheme, QString::fromUtf8(text));
        EXPECT_EQ(open()->mode(), QString::fromUtf8(mode)) << text;
    }
}

TEST_F(PreferencesFixture, ToggleCyclesLightDarkAutoAndStoresEachMode)
{
    auto prefs = open();
    QSignalSpy modes(prefs.get(), &Preferences::modeChanged);
    QStringList seen;
    // Starting from auto, three steps visit each mode once and the fourth shows that the cycle
    // begins again at light. Mode and stored text are paired to prove that each step is saved at
    // once.
    for (int i = 0; i < 4; ++i) {
        prefs->toggleTheme();
        seen << prefs->mode() + QLatin1Char('=') + stored(kTheme);
    }
    EXPECT_EQ(seen, QStringList({"light=light", "dark=dark", "auto=auto", "light=light"}));
    EXPECT_EQ(modes.count(), 4);
    EXPECT_EQ(open()->mode(), "light") << "a restart reads the stored mode";
}

TEST_F(PreferencesFixture, AutoFollowsTheSystemSchemeOtherModesIgnoreIt)
{
    auto prefs = open();
    QSignalSpy dark(prefs.get(), &Preferences::effectiveDarkChanged);
    EXPECT_FALSE(prefs->effectiveDark());
    system.setDark(true);
    EXPECT_TRUE(prefs->effectiveDark());
    EXPECT_EQ(dark.count(), 1);

    prefs->toggleTheme(); // light
    EXPECT_FALSE(prefs->effectiveDark());
    // Two flips that end on dark again: neither may reach the light mode, and the system now
    // differs from the chosen mode.
    system.setDark(false);
    system.setDark(true);
    EXPECT_FALSE(prefs->effectiveDark());
    // One signal came when the system went dark and one when light mode was chosen; the two system
    // flips added none.
    EXPECT_EQ(dark.count(), 2);

    prefs->toggleTheme(); // dark
    EXPECT_TRUE(prefs->effectiveDark());
    system.setDark(false);
    EXPECT_TRUE(prefs->effectiveDark());

    prefs->toggleTheme(); // auto, system light
    EXPECT_FALSE(prefs->effectiveDark());
    // Choosing dark was the third change and returning to auto under a light system the fourth.
    // The system change in between was ignored, so it sent nothing.
    EXPECT_EQ(dark.count(), 4);
}

TEST_F(PreferencesFixture, WithoutASystemSourceAutoIsLight)
{
    Preferences prefs(storage, nullptr);
    EXPECT_EQ(prefs.mode(), "auto");
    EXPECT_FALSE(prefs.effectiveDark());
}

TEST_F(PreferencesFixture, StoredSettingsAreReadLeniently)
{
    struct Case { const char* text; bool autoSave; bool official; };
    // Each field falls back by itself: a missing, null or wrongly typed value gives false for
    // autoSave and true for officialMode, while a valid neighbour is kept. Text that is no JSON
    // object gives both defaults.
    const Case cases[] = {
        {R"({"autoSave":true,"officialMode":false})", true, false},
        {R"({"autoSave":true})", true, true},
        {R"({"officialMode":null,"autoSave":null})", false, true},
        {R"({"autoSave":"yes","officialMode":0})", false, true},
        {R"([true,false])", false, true},
        {"not json", false, true},
        {"", false, true},
    };
    for (const Case& c : cases) {
        storage.set(kSettings, QString::fromUtf8(c.text));
        auto prefs = open();
        EXPECT_EQ(prefs->autoSave(), c.autoSave) << c.text;
        EXPECT_EQ(prefs->officialMode(), c.official) << c.text;
    }
}

TEST_F(PreferencesFixture, EveryChangeWritesBothSettingsAutoSaveFirst)
{
    auto prefs = open();
    QSignalSpy autoSave(prefs.get(), &Preferences::autoSaveChanged);
    prefs->setAutoSave(true);
    // The whole text is compared, so the order of the fields is part of the expectation as well as
    // their values.
    EXPECT_EQ(stored(kSettings), R"({"autoSave":true,"officialMode":true})");
    prefs->setOfficialMode(false);
    EXPECT_EQ(stored(kSettings), R"({"autoSave":true,"officialMode":false})");
    prefs->setAutoSave(true);
    EXPECT_EQ(storage.writeCount(kSettings), 2) << "setting the same value changes nothing";
    EXPECT_EQ(autoSave.count(), 1);

    // Unreadable text counts as defaults, and the next change replaces it completely: autoSave is
    // written as false although only officialMode was set.
    storage.set(kSettings, "{broken");
    auto fresh = open();
    fresh->setOfficialMode(false);
    EXPECT_EQ(stored(kSettings), R"({"autoSave":false,"officialMode":false})");
}

TEST_F(PreferencesFixture, FrameKeysLocaleAndSidebar)
{
    auto prefs = open();
    // The object is opened once and the store changed afterwards, so these cases also show that
    // the locale is read anew on each call. Only the two exact lower-case codes are accepted;
    // others read as empty.
    const std::pair<const char*, const char*> locales[] = {{"de", "de"}, {"en", "en"}, {"fr", ""}, {"EN", ""}, {"", ""}};
    for (const auto& [text, locale] : locales) {
        storage.set(storageKey("locale"), QString::fromUtf8(text));
        EXPECT_EQ(prefs->storedLocale(), QString::fromUtf8(locale)) << text;
    }
    prefs->setStoredLocale("en");
    EXPECT_EQ(prefs->storedLocale(), "en");

    // Only the exact text "true" means collapsed; other spellings and "1" read as false.
    for (const auto& [text, collapsed] : {std::pair{"true", true}, {"false", false}, {"TRUE", false}, {"1", false}}) {
        storage.set(storageKey("sidebar-collapsed"), QString::fromUtf8(text));
        EXPECT_EQ(prefs->sidebarCollapsed(), collapsed) << text;
    }
    prefs->setSidebarCollapsed(true);
    EXPECT_EQ(stored(storageKey("sidebar-collapsed")), "true");
    prefs->setSidebarCollapsed(false);
    EXPECT_EQ(stored(storageKey("sidebar-collapsed")), "false");
}

TEST_F(PreferencesFixture, DayPlanSettingsAreReadLenientlyAndStoredInRange)
{
    const QString key = QStringLiteral("kivora-planner:day-plan");
    const DayPlanSettings defaults;
    EXPECT_EQ(open()->dayPlan(), defaults) << "nothing stored";

    struct Case {
        const char* stored;
        // The start is expected in minutes after midnight: "07:30" is 7 * 60 + 30 = 450, and the
        // default 540 is 09:00.
        int mats, start, changeover;
        bool pairs;
        int pauseEvery, pause;
    };
    // Numbers out of range are moved to the nearest limit: 40 mats become 12, 0 become 1, and a
    // changeover of -5 becomes 0. Fractions are rounded, 2.6 to 3. Values of the wrong type or
    // form give the default instead, so mats "3" becomes 2 and "24:00" or "9.30" becomes 540,
    // while "7:05" is accepted as 425.
    const Case cases[] = {
        {R"({"mats":3,"start":"07:30","changeoverSeconds":45,"pairsBestOfThree":false,"pauseEveryMinutes":120,"pauseMinutes":30})",
         3, 450, 45, false, 120, 30},
        {R"({"mats":40,"changeoverSeconds":-5,"pauseMinutes":0})", 12, 540, 0, true, 0, 1},
        {R"({"mats":0,"start":"7:05"})", 1, 425, 60, true, 0, 15},
        {R"({"mats":"3","start":"24:00","pairsBestOfThree":"no"})", 2, 540, 60, true, 0, 15},
        {R"({"start":"9.30","mats":2.6})", 3, 540, 60, true, 0, 15},
        {R"([1,2])", 2, 540, 60, true, 0, 15},
        {"not json", 2, 540, 60, true, 0, 15},
    };
    for (const Case& c : cases) {
        storage.set(key, QString::fromUtf8(c.stored));
        const DayPlanSettings s = open()->dayPlan();
        EXPECT_EQ(s.mats, c.mats) << c.stored;
        EXPECT_EQ(s.startMinute, c.start) << c.stored;
        EXPECT_EQ(s.changeoverSeconds, c.changeover) << c.stored;
        EXPECT_EQ(s.pairsBestOfThree, c.pairs) << c.stored;
        EXPECT_EQ(s.pauseEveryMinutes, c.pauseEvery) << c.stored;
        EXPECT_EQ(s.pauseMinutes, c.pause) << c.stored;
    }

    // The key is removed so that the object starts from the defaults and not from the last case
    // above.
    storage.remove(key);
    auto prefs = open();
    QSignalSpy changed(prefs.get(), &Preferences::dayPlanChanged);
    DayPlanSettings next = prefs->dayPlan();
    next.mats = 15;
    // 8 * 60 + 15 = 495 has to come back as "08:15" in the stored text, with the leading zero.
    next.startMinute = 8 * 60 + 15;
    prefs->setDayPlan(next);
    EXPECT_EQ(prefs->dayPlan().mats, 12) << "kept in range";
    EXPECT_EQ(stored(key), R"({"mats":12,"start":"08:15","changeoverSeconds":60,"pairsBestOfThree":true,"pauseEveryMinutes":0,"pauseMinutes":15})");
    // The argument still asks for 15 mats while 12 are held. No second signal may follow, so the
    // comparison has to use the value after it is brought into range.
    prefs->setDayPlan(next);
    EXPECT_EQ(changed.count(), 1) << "the same settings again change nothing";
    EXPECT_EQ(storage.writeCount(kSettings), 0) << "the other settings are left alone";
    EXPECT_EQ(open()->dayPlan(), prefs->dayPlan()) << "a restart reads them back";
}
