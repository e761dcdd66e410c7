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

// Why a drop would change nothing; Accepted when it would apply.
enum class DropVerdict {
    Accepted,
    SameList,      // onto the list it came from
    NoTarget,      // no list of that name, or a pool whose athleteUuids is no list
    NoAthlete,     // no athlete of that uuid
    AlreadyThere,  // a copy into a pool that holds him already
    OtherSex,      // a copy that would make a pool of the other sex mixed
    SameLane,      // a copy into the lane of a pool that holds him already
};

struct DropCheck {
    DropVerdict verdict = DropVerdict::Accepted;
    // SameLane: the other pool of that lane that holds him.
    const PoolAssociation* conflict = nullptr;
    bool accepted() const { return verdict == DropVerdict::Accepted; }
};

// Whether one drop would be applied, and why not. The drop itself, the drag's
// feedback and the keyboard's target lists all ask here, so they cannot disagree.
// A copy may put an athlete into several pools only when they lie in different
// lanes, and never into a pool of the other sex alone (that is a move's business).
DropCheck checkDrop(const PoolAnalysisResult& result, std::string_view athleteUuid, std::string_view source,
                    std::string_view target, bool copy);

// Whether a copy of the athlete may go into `target` (a pool's uuid or the new-pool
// target): checkDrop() for a copy from nowhere. The unassigned list always takes a copy.
bool canCopyInto(const PoolAnalysisResult& result, std::string_view athleteUuid, std::string_view target);

enum class KeptVisible { Unchanged, Enter, Leave };

struct MoveOutcome {
    bool applied = false;         // false: the list is untouched
    std::string createdPool;      // the uuid of the pool appended; "" when none
    KeptVisible kept = KeptVisible::Unchanged;
};

// Applies one drop to `pools`, the list that `result` analysed; the list is edited
// in place, so `result` is stale afterwards. Refused, with nothing changed, when
// checkDrop() does not accept it.
MoveOutcome moveAthlete(Json::array_t& pools, const PoolAnalysisResult& result, std::string_view athleteUuid,
                        std::string_view source, std::string_view target, bool copy, const UuidSource& newId);

} // namespace kivora
