#pragma once
// The day plan: every pool's fights, its time on a mat, and when each mat and the
// day end. A pure function of the pool analysis and the settings.
//
// Fights: a round robin, n·(n−1)/2 for n athletes; a pool of two fights three
// times when pairs go best of three. One fight takes the effective age class's
// fightTime plus the changeover; a pool without age class (or whose class has no
// usable fightTime) takes the longest fight time of the catalog.
//
// Spreading: the mats should end as close together as possible; within that,
// an age class stays on as few mats as possible, and every mat runs its pools
// youngest age class first (then sex, then weight, as "sort pools" orders them).
// Whatever the spreading chooses, it never leaves a mat idle while another still
// starts two pools: for any two mats A and B, at most one pool of B starts at or
// after the moment A has finished (counted in fighting time, pauses aside).
#include "model/prefs/day_plan_settings.h"
#include "pools/pool_analysis_result.h"

#include <QString>
#include <cstdint>
#include <span>
#include <vector>

namespace kivora {

// Used when the catalog holds no age class with a positive fight time.
inline constexpr int kFallbackFightSeconds = 180;

// n·(n−1)/2; a pair 3 when best of three; 0 below two athletes.
int roundRobinFights(int athletes, bool pairsBestOfThree);

struct PlannedPool {
    std::size_t association = 0; // index into the analysis's associations
    int mat = 0;                 // from 0
    int athletes = 0;
    int fights = 0;
    int secondsPerFight = 0;     // fight time + changeover
    std::int64_t start = 0;      // seconds after midnight
    std::int64_t end = 0;
    bool hardViolation = false;
    std::int64_t duration() const { return end - start; }
};

struct PlannedPause {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

struct MatPlan {
    std::vector<std::size_t> pools;   // into DayPlan::pools, in running order
    std::vector<PlannedPause> pauses;
    std::int64_t end = 0;             // the end of its last pool; the day's start when it has none
    int fights = 0;
};

struct DayPlan {
    DayPlanSettings settings;         // as used (clamped)
    std::vector<PlannedPool> pools;   // mat by mat, each in running order
    std::vector<MatPlan> mats;        // settings.mats of them
    // Pools of one athlete: no fight, no time on a mat. Pools without athletes
    // are left out entirely.
    std::vector<std::size_t> withoutFights;
    int totalFights = 0;
    std::int64_t start = 0;           // seconds after midnight
    std::int64_t end = 0;             // the latest mat's end
    int hardViolations = 0;           // planned pools with a hard violation
};

DayPlan planDay(const PoolAnalysisResult& analysis, const DayPlanSettings& settings);

// The spreading on its own. Items are given in running order (youngest age class
// first …); `group` is the age class. Gives each mat's items, in running order.
struct SpreadItem {
    std::int64_t duration = 0; // > 0
    int group = 0;
};
std::vector<std::vector<std::size_t>> spreadOverMats(std::span<const SpreadItem> items, int mats);

// The seconds after midnight as "HH:MM", rounded to the minute; a time on a
// following day gets " (+1)", " (+2)" ….
QString clockText(std::int64_t secondsAfterMidnight);

} // namespace kivora
