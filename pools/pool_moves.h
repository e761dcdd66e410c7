#pragma once
// The drops of the pools view as operations on the pools list: whether a copy
// may go into a pool, and what one drop does to the list and to the athletes
// kept visible in the unassigned list.
#include "model/uuid_source.h"
#include "pools/pool_analysis_result.h"

#include <string>
#include <string_view>

namespace kivora {

// The two lists of the view that are no pool; every other list is named by its pool's uuid.
inline constexpr std::string_view kUnassignedList = "unassigned";
inline constexpr std::string_view kNewPoolList = "_virtual";

// Whether a copy of the athlete may go into `target` (a pool's uuid or the new-pool
// target). No when no athlete or no pool has that uuid, or when a pool other than
// the target that holds the athlete lies in the lane the target would have with
// him. The unassigned list always takes a copy.
bool canCopyInto(const PoolAnalysisResult& result, std::string_view athleteUuid, std::string_view target);

enum class KeptVisible { Unchanged, Enter, Leave };

struct MoveOutcome {
    bool applied = false;         // false: the list is untouched
    std::string createdPool;      // the uuid of the pool appended; "" when none
    KeptVisible kept = KeptVisible::Unchanged;
};

// Applies one drop to `pools`, the list that `result` analysed; the list is edited
// in place, so `result` is stale afterwards. Refused, with nothing changed: a copy
// that canCopyInto() does not allow, a drop onto its own source, a target that
// names no pool or a pool whose athleteUuids is no list.
MoveOutcome moveAthlete(Json::array_t& pools, const PoolAnalysisResult& result, std::string_view athleteUuid,
                        std::string_view source, std::string_view target, bool copy, const UuidSource& newId);

} // namespace kivora
