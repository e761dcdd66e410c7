/*
 * Judges one drop against the analysis and, if it is accepted, rewrites the pools list to match.
 * checkDrop() reads the analysis result and changes nothing; moveAthlete() calls it first, so a
 * refused drop returns before any edit. An accepted one runs in a fixed order: take the athlete
 * out of the source unless copying, add him to the target, drop empty pools, then work out the
 * change to the unassigned list. The small helpers read raw JSON and pass over values of an
 * unexpected type instead of throwing.
 */
#include "pools/pool_moves.h"

#include "model/record_list.h"

#include <algorithm>
#include <vector>

namespace kivora {
namespace {

bool isUuid(const Json& value, std::string_view uuid)
{
    // get_ptr() gives null for a value that is no string, so a number or null in a member list
    // matches nobody.
    const auto* text = value.get_ptr<const std::string*>();
    return text && *text == uuid;
}

// Works on the athlete records the analysis attached to the pool, while the edits below compare
// the raw identifiers in the list.
bool holds(const PoolAssociation& pool, std::string_view athleteUuid)
{
    return std::any_of(pool.athletes.begin(), pool.athletes.end(), [&](const Json* a) {
        const std::string* id = uuidOf(*a);
        return id && *id == athleteUuid;
    });
}

// The first pool record with this uuid; nullptr when none.
Json* poolNamed(Json::array_t& pools, std::string_view uuid)
{
    for (Json& pool : pools)
        if (const std::string* id = uuidOf(pool); id && *id == uuid)
            return &pool;
    return nullptr;
}

// The member list of a pool; nullptr when it is there but no list.
Json* membersOf(Json& pool, bool create)
{
    auto it = pool.find("athleteUuids");
    if (it == pool.end()) {
        if (!create)
            return nullptr;
        // operator[] inserts the key, so the returned pointer leads to the array stored in the
        // record and appending to it edits the pool.
        return &(pool["athleteUuids"] = Json::array());
    }
    return it->is_array() ? &*it : nullptr;
}

bool sitsInSomePool(const Json::array_t& pools, std::string_view athleteUuid)
{
    for (const Json& pool : pools) {
        if (!pool.is_object())
            continue;
        const auto it = pool.find("athleteUuids");
        if (it != pool.end() && it->is_array()
            && std::any_of(it->begin(), it->end(), [&](const Json& id) { return isUuid(id, athleteUuid); }))
            return true;
    }
    return false;
}

} // namespace

DropCheck checkDrop(const PoolAnalysisResult& result, std::string_view athleteUuid, std::string_view source,
                    std::string_view target, bool copy)
{
    const auto refuse = [](DropVerdict verdict, const PoolAssociation* conflict = nullptr) {
        return DropCheck{verdict, conflict};
    };
    // Comes before the comparison with the source, so the empty source that canCopyInto() passes
    // can never count as the same list.
    if (target.empty())
        return refuse(DropVerdict::NoTarget);
    if (target == source)
        return refuse(DropVerdict::SameList);
    const Json* athlete = result.athleteByUuid(athleteUuid);
    if (!athlete)
        return refuse(DropVerdict::NoAthlete);
    if (target == kUnassignedList)
        return {};
    const PoolAssociation* pool = nullptr;
    if (target != kNewPoolList) {
        pool = result.byPool(target);
        if (!pool)
            return refuse(DropVerdict::NoTarget);
        // The record itself: a member list of another type is never edited.
        if (const Json* records = result.inputs().pools; records && records->is_array()) {
            for (const Json& record : *records) {
                const std::string* id = uuidOf(record);
                if (!id || *id != target)
                    continue;
                // A missing member list is fine, since moveAthlete() creates it. Only the first
                // record with the uuid counts, the same one poolNamed() picks for the edit.
                const auto members = record.find("athleteUuids");
                if (members != record.end() && !members->is_array())
                    return refuse(DropVerdict::NoTarget);
                break;
            }
        }
    }
    // A move skips the rules below on duplicates, sex and lanes.
    if (!copy)
        return {};

    std::vector<const Json*> members;
    if (pool) {
        if (holds(*pool, athleteUuid))
            return refuse(DropVerdict::AlreadyThere);
        members.assign(pool->athletes.begin(), pool->athletes.end());
        // Taken before the athlete joins, so it is the sex of the present members. A "female"
        // athlete is refused by a "male" pool but not by a "mixed" one, and an unknown sex on
        // either side refuses nothing.
        const std::optional<std::string> poolSex = result.sexOfAthletes(members);
        const Json* alone[] = {athlete};
        const std::optional<std::string> ownSex = result.sexOfAthletes(alone);
        if (poolSex && ownSex && *poolSex != "mixed" && *poolSex != *ownSex)
            return refuse(DropVerdict::OtherSex);
        members.push_back(athlete);
    } else {
        members.push_back(athlete);
    }
    // The lane is worked out as if the athlete were already a member, because he may change it. A
    // new pool has him alone and no stored age class.
    const std::string lane = result.laneOf(members, pool ? pool->storedAgeClassUuid : std::nullopt);
    for (const PoolAssociation& other : result.associations()) {
        if (&other != pool && other.laneKey == lane && holds(other, athleteUuid))
            return refuse(DropVerdict::SameLane, &other);
    }
    return {};
}

bool canCopyInto(const PoolAnalysisResult& result, std::string_view athleteUuid, std::string_view target)
{
    return checkDrop(result, athleteUuid, {}, target, true).accepted();
}

MoveOutcome moveAthlete(Json::array_t& pools, const PoolAnalysisResult& result, std::string_view athleteUuid,
                        std::string_view source, std::string_view target, bool copy, const UuidSource& newId)
{
    MoveOutcome out;
    if (!checkDrop(result, athleteUuid, source, target, copy).accepted())
        return out;
    const bool toPool = target != kUnassignedList && target != kNewPoolList;
    // The list is the one analysed; a pool the analysis knows is there.
    if (toPool && !poolNamed(pools, target))
        return out;

    // From here on the analysis may point into edited records: it is not read again.
    if (!copy && source != kUnassignedList) {
        // A source that is not found, or has no member list, leaves nothing to remove; the athlete
        // is still added to the target.
        if (Json* pool = poolNamed(pools, source)) {
            if (Json* members = membersOf(*pool, false)) {
                auto& ids = members->get_ref<Json::array_t&>();
                // Takes out every occurrence, so an identifier listed twice does not leave him
                // behind.
                ids.erase(std::remove_if(ids.begin(), ids.end(), [&](const Json& id) { return isUuid(id, athleteUuid); }),
                          ids.end());
            }
        }
    }

    if (target == kNewPoolList) {
        out.createdPool = newId().toStdString();
        Json pool = Json::object();
        pool["uuid"] = out.createdPool;
        pool["athleteUuids"] = Json::array({std::string(athleteUuid)});
        pool["ageClassUuid"] = nullptr;
        pools.push_back(std::move(pool));
    } else if (toPool) {
        // Neither pointer can be null here: the pool was looked up before the first edit, and
        // checkDrop() refused a member list of another type.
        Json& members = *membersOf(*poolNamed(pools, target), true);
        // A move may go to a pool that already lists him. Moved from p1 to p2 while in both, he
        // leaves p1 and stays in p2 once.
        if (std::none_of(members.begin(), members.end(), [&](const Json& id) { return isUuid(id, athleteUuid); }))
            members.push_back(std::string(athleteUuid));
    }

    // Runs after the insertion, or an empty target would be deleted before it got its athlete. It
    // clears every pool with an empty list, not just the source; records without a member list
    // stay.
    pools.erase(std::remove_if(pools.begin(), pools.end(),
                               [](const Json& pool) {
                                   if (!pool.is_object())
                                       return false;
                                   const auto it = pool.find("athleteUuids");
                                   return it != pool.end() && it->is_array() && it->empty();
                               }),
                pools.end());

    // Asked after the edits: an athlete moved out of one of two pools still sits in the other and
    // enters, while one moved out of his last pool leaves. A drop from pool to pool keeps
    // Unchanged.
    if (target == kUnassignedList)
        out.kept = sitsInSomePool(pools, athleteUuid) ? KeptVisible::Enter : KeptVisible::Leave;
    else if (source == kUnassignedList)
        out.kept = copy ? KeptVisible::Enter : KeptVisible::Leave;
    out.applied = true;
    return out;
}

} // namespace kivora
