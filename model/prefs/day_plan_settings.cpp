/*
 * Converts the day plan settings to and from JSON and holds them within their limits. Reading
 * starts from the defaults, overwrites them with what the JSON holds in usable form and ends in
 * clamped(), so a number out of range lands on the nearest limit. The start time travels as clock
 * text, which parseClockMinutes turns back into minutes. Writing does not clamp; it takes the
 * values as given.
 */
#include "model/prefs/day_plan_settings.h"
#include "model/json/json_access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kivora {

DayPlanSettings DayPlanSettings::clamped() const
{
    DayPlanSettings s = *this;
    s.mats = std::clamp(mats, kMinMats, kMaxMats);
    // Minutes of one day, 0 to 1439.
    s.startMinute = std::clamp(startMinute, 0, 24 * 60 - 1);
    s.changeoverSeconds = std::clamp(changeoverSeconds, 0, kMaxChangeoverSeconds);
    s.pauseEveryMinutes = std::clamp(pauseEveryMinutes, 0, kMaxPauseEveryMinutes);
    s.pauseMinutes = std::clamp(pauseMinutes, kMinPauseMinutes, kMaxPauseMinutes);
    return s;
}

int parseClockMinutes(std::string_view text)
{
    const auto colon = text.find(':');
    // One or two hour digits and exactly two minute digits: "9:30" has its colon at 1 and size 4,
    // and yields 9 * 60 + 30 = 570.
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || text.size() != colon + 3)
        return -1;
    int hours = 0, minutes = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == colon)
            continue;
        const char c = text[i];
        if (c < '0' || c > '9')
            return -1;
        int& into = i < colon ? hours : minutes;
        into = into * 10 + (c - '0');
    }
    if (hours > 23 || minutes > 59)
        return -1;
    return hours * 60 + minutes;
}

Json dayPlanSettingsToJson(const DayPlanSettings& settings)
{
    char start[8];
    // 570 becomes "09:30", a form parseClockMinutes accepts.
    std::snprintf(start, sizeof start, "%02d:%02d", settings.startMinute / 60 % 100, settings.startMinute % 60);
    Json json = Json::object();
    json["mats"] = settings.mats;
    json["start"] = start;
    json["changeoverSeconds"] = settings.changeoverSeconds;
    json["pairsBestOfThree"] = settings.pairsBestOfThree;
    json["pauseEveryMinutes"] = settings.pauseEveryMinutes;
    json["pauseMinutes"] = settings.pauseMinutes;
    return json;
}

DayPlanSettings dayPlanSettingsFromJson(const Json& json)
{
    DayPlanSettings s;
    // Whole numbers only; a fraction is rounded, anything huge is clamped below.
    auto whole = [&json](std::string_view key, int& into) {
        // Bounded while still a double, because converting one outside the range of int is
        // undefined.
        if (const std::optional<double> n = numberOf(json, key))
            into = int(std::clamp(std::round(*n), -1e6, 1e6));
    };
    whole("mats", s.mats);
    whole("changeoverSeconds", s.changeoverSeconds);
    whole("pauseEveryMinutes", s.pauseEveryMinutes);
    whole("pauseMinutes", s.pauseMinutes);
    if (const Json* start = member(json, "start"); start && start->is_string()) {
        const int minutes = parseClockMinutes(start->get_ref<const std::string&>());
        // -1 marks unreadable text, and then the default start stays.
        if (minutes >= 0)
            s.startMinute = minutes;
    }
    if (const Json* pairs = member(json, "pairsBestOfThree"); pairs && pairs->is_boolean())
        s.pairsBestOfThree = pairs->get<bool>();
    return s.clamped();
}

} // namespace kivora
