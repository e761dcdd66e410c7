/*
 * Checks the functions that answer the frame's questions about routes, header controls, filter
 * options, languages, platforms, keys and scrolling, without a window or an event loop. Each
 * function gets its whole input as arguments and is judged by its result alone, so the tests share
 * no state and can run in any order. Larger sets of cases stand in tables whose rows hold the
 * inputs next to the expected result; a new rule is best added as a row there.
 */
#include "app/frame_logic.h"

#include <gtest/gtest.h>

using namespace kivora;

TEST(FrameLogic, NavItemIdsAndRouteNames)
{
    // The id is the path without its slashes, so "/pools/day-plan" becomes "poolsday-plan", and
    // "/" becomes "home" since nothing would be left of it. An unknown path still gets an id, but
    // an empty route name.
    const struct { const char* path; const char* id; const char* route; } cases[] = {
        {"/", "nav-item-home", "home"},           {"/athletes", "nav-item-athletes", "athletes"},
        {"/teams", "nav-item-teams", "teams"},     {"/classes", "nav-item-classes", "classes"},
        {"/pools", "nav-item-pools", "pools"},     {"/check", "nav-item-check", "check"},
        {"/settings", "nav-item-settings", "settings"},
        {"/pools/day-plan", "nav-item-poolsday-plan", "dayPlan"}, {"/nowhere", "nav-item-nowhere", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(navItemId(QString::fromLatin1(c.path)), QString::fromLatin1(c.id));
        EXPECT_EQ(routeNameOf(QString::fromLatin1(c.path)), QString::fromLatin1(c.route));
    }
}

TEST(FrameLogic, CurrentItemMatching)
{
    // Every path starts with "/", so the home item may match nothing but itself. Other items also
    // match what lies below them, and the slash decides: "/athletes/x" belongs to "/athletes",
    // "/athletesx" does not.
    EXPECT_TRUE(isCurrentItem("/", "/"));
    EXPECT_FALSE(isCurrentItem("/", "/athletes"));
    EXPECT_TRUE(isCurrentItem("/athletes", "/athletes"));
    EXPECT_TRUE(isCurrentItem("/athletes", "/athletes/x"));
    EXPECT_FALSE(isCurrentItem("/athletes", "/athletesx"));
}

TEST(FrameLogic, CyclingSkipsDisabledItemsAndWraps)
{
    // With a session the ring is home, athletes, teams, classes, pools, check, settings; without
    // one just home and settings are left, so both directions lead to the other item. An unknown
    // path acts as a place one before home: forward gives "/", and back passes over "/settings" to
    // "/check".
    const struct { const char* from; int dir; bool session; const char* to; } cases[] = {
        {"/", +1, false, "/settings"},        {"/settings", +1, false, "/"},
        {"/", -1, false, "/settings"},        {"/pools", +1, true, "/check"},
        {"/check", +1, true, "/settings"},    {"/settings", -1, true, "/check"},
        {"/settings", +1, true, "/"},         {"/", +1, true, "/athletes"},
        {"/athletes", -1, true, "/"},         {"/unrouted", +1, false, "/"},
        {"/unrouted", -1, true, "/check"},
        // The day plan counts as the pools item it is reached from.
        {"/pools/day-plan", +1, true, "/check"}, {"/pools/day-plan", -1, true, "/classes"},
    };
    for (const auto& c : cases) {
        auto to = cyclePath(QString::fromLatin1(c.from), c.dir, c.session);
        // Stops before the result is dereferenced, since cyclePath can come back without a path.
        ASSERT_TRUE(to) << c.from;
        EXPECT_EQ(*to, QString::fromLatin1(c.to)) << c.from << " " << c.dir;
    }
}

TEST(FrameLogic, HeaderControlsByRoute)
{
    // search, sex, team, age class, weight toggle, end cluster, reset classes
    const struct { const char* path; const char* controls; } cases[] = {
        {"/", "0000010"},        {"/athletes", "1110010"}, {"/teams", "1000010"},
        {"/classes", "1001111"}, {"/pools", "0000010"},    {"/settings", "0000000"},
        {"/check", "0000010"},
        {"/nowhere", "0000010"},
    };
    for (const auto& c : cases) {
        const HeaderControls h = headerControlsFor(QString::fromLatin1(c.path));
        std::string shown;
        // The order of the flags has to match the columns named above the table. "/classes" then
        // reads "1001111", and a failure shows the route's whole row at once.
        for (bool on : {h.search, h.sexFilter, h.teamFilter, h.ageClassFilter, h.weightToggle, h.actions, h.resetClasses})
            shown += on ? '1' : '0';
        EXPECT_EQ(shown, c.controls) << c.path;
    }
}

TEST(FrameLogic, SexFilterOptionsStartWithAll)
{
    QStringList entries;
    for (const FilterOption& o : sexFilterOptions())
        entries << o.textKey + "=" + o.value;
    EXPECT_EQ(entries, (QStringList{"ATHLETES.filter.allSex=", "ATHLETES.sex.male=male", "ATHLETES.sex.female=female"}));
}

TEST(FrameLogic, LocaleCycle)
{
    EXPECT_EQ(nextLocale("de"), "en");
    EXPECT_EQ(nextLocale("en"), "de");
    // A language outside the pair leads to "de", so the cycle gets back to a language it knows.
    EXPECT_EQ(nextLocale("fr"), "de");
}

TEST(FrameLogic, ShortcutsNeedTheCommandModifierAndLowerCaseLetters)
{
    const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
    const auto ctrlShift = Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier);
    // With Ctrl held a key may produce a control character or no text: Ctrl+Z gives "\x1a", and
    // the key code then decides. When a printable letter is produced, its case counts, so "S"
    // without Shift is refused.
    const struct { int key; Qt::KeyboardModifiers mods; const char* text; Shortcut expected; } cases[] = {
        {Qt::Key_PageDown, ctrl, "", Shortcut::None}, // a Qt Quick shortcut, not the filter's
        {Qt::Key_Z, ctrl, "\x1a", Shortcut::Undo},
        {Qt::Key_Z, ctrlShift, "Z", Shortcut::Redo},
        {Qt::Key_Y, ctrl, "y", Shortcut::Redo},
        {Qt::Key_Z, Qt::MetaModifier, "z", Shortcut::None},
        {Qt::Key_K, ctrl, "\x0b", Shortcut::FocusSearch},
        {Qt::Key_F, ctrl, "f", Shortcut::FocusSearch},
        {Qt::Key_B, ctrl, "", Shortcut::ToggleSidebar},
        {Qt::Key_S, ctrl, "\x13", Shortcut::Save},
        {Qt::Key_K, ctrlShift, "\x0b", Shortcut::None},
        {Qt::Key_S, ctrlShift, "S", Shortcut::None},
        {Qt::Key_S, ctrl, "S", Shortcut::None},      // Caps Lock: the key produces "S"
        {Qt::Key_S, Qt::AltModifier, "s", Shortcut::None},
        {Qt::Key_X, ctrl, "x", Shortcut::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shortcutFor(c.key, c.mods, QString::fromLatin1(c.text), false), c.expected)
            << c.key << " " << c.text;
}

TEST(FrameLogic, ApplePlatformsByName)
{
    for (const char* name : {"macos", "Mac OS X", "iPhone", "iPad", "ios"})
        EXPECT_TRUE(isApplePlatform(QString::fromLatin1(name))) << name;
    for (const char* name : {"debian", "windows", "ubuntu", ""})
        EXPECT_FALSE(isApplePlatform(QString::fromLatin1(name))) << name;
}

// With the view 600 high, an item ending at 740 needs 740 + 16 - 600 = 156, and one starting at
// 100 needs 100 - 16 = 84. Results are held between 0 and 1000 - 600 = 400: the item ending at
// 1000 would ask for 416 and gets 400, the one starting at 8 would ask for -8 and gets 0.
TEST(FrameLogic, RevealOffsetMovesAsLittleAsNeeded)
{
    // A view of 600 over 1000 of content, margin 16.
    const struct { double contentY, top, bottom, expected; const char* what; } cases[] = {
        {0, 100, 140, 0, "in view: unchanged"},
        {200, 300, 340, 200, "in view while scrolled: unchanged"},
        {0, 700, 740, 156, "below: its bottom and the margin at the view's bottom"},
        {300, 100, 140, 84, "above: its top and the margin at the view's top"},
        {0, 960, 1000, 400, "at the end: no further than the content goes"},
        {300, 8, 40, 0, "at the start: not above the content"},
        {0, 200, 1000, 184, "taller than the view: its top"},
        {0, 580, 620, 36, "partly below: moved in whole"},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(revealOffset(c.contentY, 600, 1000, c.top, c.bottom, 16), c.expected) << c.what;
    // Content shorter than the view never scrolls.
    EXPECT_DOUBLE_EQ(revealOffset(0, 600, 400, 350, 390, 16), 0);
}
