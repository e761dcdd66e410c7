#pragma once
// The day plan's settings: how many mats, when the day starts, the changeover
// per fight, pairs as best of three, and an optional pause. They are the
// organiser's habits, not part of a tournament, so they live in the preferences
// (key "kivora-planner:day-plan"), never in the session file.
#include "model/json/json_writer.h"

namespace kivora {

struct DayPlanSettings {
    static constexpr int kMinMats = 1;
    static constexpr int kMaxMats = 12;
    static constexpr int kMaxChangeoverSeconds = 600;
    static constexpr int kMaxPauseEveryMinutes = 720;
    static constexpr int kMinPauseMinutes = 1;
    static constexpr int kMaxPauseMinutes = 240;

    int mats = 2;
    int startMinute = 9 * 60;       // minutes after midnight, 0 … 1439
    int changeoverSeconds = 60;     // added to every fight
    bool pairsBestOfThree = true;   // a pool of two fights three times
    int pauseEveryMinutes = 0;      // 0: no pauses
    int pauseMinutes = 15;

    // Every value moved into its range.
    DayPlanSettings clamped() const;
    friend bool operator==(const DayPlanSettings&, const DayPlanSettings&) = default;
};

// {mats, start: "09:00", changeoverSeconds, pairsBestOfThree, pauseEveryMinutes, pauseMinutes}
Json dayPlanSettingsToJson(const DayPlanSettings& settings);
// Lenient: a member that is missing or of another type keeps its default, a
// number out of range is moved into it, a start that is no "HH:MM" keeps 09:00.
DayPlanSettings dayPlanSettingsFromJson(const Json& json);

// "HH:MM" (hours 0–23, minutes 0–59, one or two digits for the hour) → minutes
// after midnight; -1 for anything else.
int parseClockMinutes(std::string_view text);

} // namespace kivora
