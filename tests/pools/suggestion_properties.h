/*
 * Compares a suggestion with the inputs it was made from and collects a text for each deviation.
 * The raw pool lists come first, because later steps index the suggested pools and their analysis
 * by position. That pass also records which pools each added athlete went into, and the
 * bookkeeping, growth and final comparison steps share this map. The analysis then runs on the
 * list as it was and on the list as suggested, and most rules on violations, sizes and ranges are
 * read from these two results. Extra analyses of made-up lists answer what would have happened
 * with another grouping.
 */
#pragma once
// The promises of the pool suggestion, checked from outside with the analysis
// alone, for any inputs: the property tests use it on random sessions, a fuzz
// target can use it on any session file. Each broken promise gives one line of
// text; a sound suggestion gives none.
#include "model/json/json_access.h"
#include "pools/pool_analysis_result.h"
#include "pools/pool_sort.h"
#include "pools/pool_suggestion.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace kivora::test {

namespace suggestion_detail {

// Null when the record is no object, has no uuid or holds one that is not text, since get_ptr
// gives null on a type mismatch instead of throwing. The pointer refers to the stored text, so the
// record must outlive it.
inline const std::string* uuidOf(const Json& record)
{
    const Json* v = record.is_object() ? member(record, "uuid") : nullptr;
    return v ? v->get_ptr<const std::string*>() : nullptr;
}

// Null means no usable member list, which callers keep apart from an empty array: an existing pool
// without a list must stay equal as a whole, while a new pool may have neither a missing nor an
// empty one.
inline const Json* idsOf(const Json& pool)
{
    const Json* ids = pool.is_object() ? member(pool, "athleteUuids") : nullptr;
    return ids && ids->is_array() ? ids : nullptr;
}

// The pool an unplaced athlete is held back by, by its position (two pools of
// a file may share a uuid); null when it names none or its uuid disagrees.
inline const PoolAssociation* poolAt(const PoolAnalysisResult& r, const UnplacedAthlete& u)
{
    if (u.poolIndex >= r.associations().size())
        return nullptr;
    const PoolAssociation& a = r.associations()[u.poolIndex];
    return a.uuid == u.poolUuid ? &a : nullptr;
}

// An ordered set, because std::includes needs both ranges sorted the same way. It also makes
// comparisons independent of the order in which the analysis lists its violations.
inline std::set<Violation> setOf(const ViolationList& list)
{
    return {list.begin(), list.end()};
}

inline std::string codesOf(const ViolationList& list)
{
    std::string out;
    for (const std::string& c : list.codes())
        out += (out.empty() ? "" : ",") + c;
    return "[" + out + "]";
}

// Whether some weight class of the pool's lane could take its lightest athlete:
// where none can, the pool is virtual whatever the grouping.
inline bool bandCanTake(const Json* weightClasses, const PoolAssociation& a)
{
    // Without an age class and a sex the pool has no lane to match classes against. The answer is
    // then false, and the callers judge such a pool by size and spread instead.
    if (!weightClasses || !weightClasses->is_array() || !a.effectiveAgeClassUuid || !a.sex)
        return false;
    for (const Json& wc : *weightClasses) {
        if (!wc.is_object())
            continue;
        // Only classes of the same age class and sex count. A record with a missing or non-text
        // field is skipped, so malformed class lists do not stop the check.
        const Json* owner = member(wc, "ageClassUuid");
        const Json* sex = member(wc, "sex");
        if (!owner || !owner->is_string() || *owner != std::string(*a.effectiveAgeClassUuid) || !sex
            || !sex->is_string() || *sex != std::string(*a.sex))
            continue;
        // A class without a maximum is open upwards and takes anyone. For a lightest athlete of 62
        // kg, a class up to 60 does not fit but one up to 66 does, so a lane with both gives true.
        const std::optional<double> max = numberOf(wc, "max");
        if (!max || *max >= a.minWeight)
            return true;
    }
    return false;
}

} // namespace suggestion_detail

inline std::vector<std::string> suggestionFaults(const PoolInputs& in, PoolSizeRange sizes, const PoolSuggestion& s)
{
    using namespace suggestion_detail;
    // The size checks further down compare with sizes.max, so they must see the normalised range
    // and not the one passed in.
    sizes = sizes.normalised();
    std::vector<std::string> faults;
    const auto fault = [&](std::string text) { faults.push_back(std::move(text)); };
    static const Json empty = Json::array();
    const Json& athletes = in.athletes && in.athletes->is_array() ? *in.athletes : empty;
    const Json& before = in.pools && in.pools->is_array() ? *in.pools : empty;

    // Existing pools keep their record; their members gain only a tail.
    if (s.firstNewPool != before.size() || !s.pools.is_array() || s.pools.size() < before.size()) {
        // Nothing after this can run on such a list: the loops below index s.pools with positions
        // of the old list, so the function returns at once instead of collecting more texts.
        fault("the existing pools are not kept in front");
        return faults;
    }
    // Filled from the existing pools first and the new ones second, both in rising order, so the
    // first entry of a vector is the lowest pool index. An athlete listed twice in one pool
    // appears with that index twice.
    std::map<std::string, std::vector<std::size_t>> poolsOfAdded;  // athlete -> pools he was put into
    for (std::size_t i = 0; i < before.size(); ++i) {
        const Json& was = before[i];
        const Json& now = s.pools[i];
        const Json* wasIds = idsOf(was);
        const Json* nowIds = idsOf(now);
        // With no member list on either side, or a shorter one than before, there is no tail to
        // split off, so the record has to be equal as a whole.
        if (!wasIds || !nowIds || nowIds->size() < wasIds->size()) {
            if (now != was)
                fault("existing pool " + std::to_string(i) + " changed");
            continue;
        }
        // The comparison works on a copy whose added members are cut off again. With three members
        // before and five now, entries 3 and 4 are recorded as added and erased, and the remainder
        // must equal the old record in every field, including the order of the first three.
        Json head = now;
        Json& ids = head["athleteUuids"];
        for (std::size_t k = wasIds->size(); k < ids.size(); ++k) {
            if (const auto* id = ids[k].get_ptr<const std::string*>())
                poolsOfAdded[*id].push_back(i);
            else
                fault("existing pool " + std::to_string(i) + " gained a member that is no text");
        }
        ids.erase(ids.begin() + static_cast<std::ptrdiff_t>(wasIds->size()), ids.end());
        if (head != was)
            fault("existing pool " + std::to_string(i) + " changed beyond its members' tail");
    }
    for (std::size_t i = s.firstNewPool; i < s.pools.size(); ++i) {
        const Json& pool = s.pools[i];
        const Json* ids = idsOf(pool);
        // The age class must be present and null, not merely absent. The contains test has to come
        // before the access, because operator[] on a const object requires the key to exist.
        if (!uuidOf(pool) || !ids || ids->empty() || !pool.contains("ageClassUuid") || !pool["ageClassUuid"].is_null()) {
            fault("new pool " + std::to_string(i) + " is malformed");
            continue;
        }
        for (const Json& id : *ids)
            if (const auto* text = id.get_ptr<const std::string*>())
                poolsOfAdded[*text].push_back(i);
    }

    // Every athlete whom no pool names is placed once or named as unplaced once.
    std::set<std::string> named;
    // Names are taken from the old list and not the suggested one, otherwise the athletes just
    // placed would count as already assigned.
    for (const Json& pool : before)
        if (const Json* ids = idsOf(pool))
            for (const Json& id : *ids)
                if (const auto* text = id.get_ptr<const std::string*>())
                    named.insert(*text);
    // emplace keeps the first entry, so of two records sharing an identifier the later one is
    // ignored and the identifier has to be accounted for only once.
    std::map<std::string, std::size_t> indexOf;  // unassigned athletes: first record with the identifier
    std::set<std::size_t> withoutUuid;
    for (std::size_t i = 0; i < athletes.size(); ++i) {
        if (const std::string* id = uuidOf(athletes[i])) {
            if (!named.contains(*id))
                indexOf.emplace(*id, i);
        } else {
            withoutUuid.insert(i);
        }
    }
    // Placements and unplaced entries add up in one counter per identifier. An athlete put into
    // pools 2 and 5 reaches 2, and so does one who is placed and also listed as unplaced; both are
    // reported.
    std::map<std::string, int> accounted;
    std::size_t placedCount = 0;
    for (const auto& [id, pools] : poolsOfAdded) {
        accounted[id] += static_cast<int>(pools.size());
        placedCount += pools.size();
    }
    std::set<std::size_t> unplacedWithoutUuid;
    for (const UnplacedAthlete& u : s.unplaced) {
        if (u.reason == UnplacedReason::NoUuid) {
            // Athletes without an identifier have no text to be counted by, so their record index
            // serves as the key. A failed insert means that the index was listed before.
            if (!unplacedWithoutUuid.insert(u.athleteIndex).second)
                fault("athlete " + std::to_string(u.athleteIndex) + " is named twice as unplaced");
        } else {
            ++accounted[u.uuid];
        }
    }
    // Set equality covers both directions: a record without identifier that is not listed, and a
    // listed index whose record does have one.
    if (unplacedWithoutUuid != withoutUuid)
        fault("the athletes without identifier are not exactly those unplaced for it");
    // This loop finds identifiers counted more than once or never unassigned; the next one finds
    // those not counted at all. Only both together prove exactly once.
    for (const auto& [id, count] : accounted)
        if (count != 1 || !indexOf.contains(id))
            fault("athlete " + id + " is accounted for " + std::to_string(count) + " times"
                  + (indexOf.contains(id) ? "" : " but was not unassigned"));
    for (const auto& [id, index] : indexOf)
        if (!accounted.contains(id))
            fault("athlete " + id + " is neither placed nor unplaced");
    if (static_cast<std::size_t>(s.placed) != placedCount)
        fault("placed says " + std::to_string(s.placed) + ", the pools gained " + std::to_string(placedCount));

    // The predictions are the analysis of the list as applied.
    const PoolAnalysisResult current = analysePools(in);
    // A shallow switch of the pool list: all other inputs stay the same, so differences between
    // the two results come from the suggestion alone.
    PoolInputs applied = in;
    applied.pools = &s.pools;
    const PoolAnalysisResult after = analysePools(applied);
    if (s.hasHardViolations != after.hasHardViolations() || s.hasSoftViolations != after.hasSoftViolations())
        fault("the predicted flags differ from the analysis");
    for (const SuggestedPool& p : s.suggested) {
        if (p.poolIndex >= after.associations().size()) {
            fault("a suggested pool lies outside the list");
            continue;
        }
        // Associations are addressed by pool position here and below, which is why the index is
        // checked against the size first.
        const PoolAssociation& a = after.associations()[p.poolIndex];
        if (!(p.hardViolations == a.hardViolations) || !(p.softViolations == a.softViolations))
            fault("pool " + std::to_string(p.poolIndex) + ": predicted violations differ from the analysis");
    }

    // No existing pool gains a hard violation.
    for (std::size_t p = 0; p < before.size(); ++p) {
        const std::set<Violation> was = setOf(current.associations()[p].hardViolations);
        const std::set<Violation> now = setOf(after.associations()[p].hardViolations);
        // The new violations must be a subset of the old ones. Losing a violation passes here;
        // only one that was not there before is reported.
        if (!std::includes(was.begin(), was.end(), now.begin(), now.end()))
            fault("existing pool " + std::to_string(p) + " went from " + codesOf(current.associations()[p].hardViolations)
                  + " to " + codesOf(after.associations()[p].hardViolations));
    }

    // A pool that gains members broke no hard rule (a virtual class aside, which
    // no grouping could avoid), marked nobody for a spread, and gains no violation.
    std::set<std::size_t> grown;
    // New pools are left out, as they have no earlier state to compare with. The set keeps a pool
    // that gained several athletes from being checked repeatedly.
    for (const auto& [id, pools] : poolsOfAdded)
        for (std::size_t p : pools)
            if (p < s.firstNewPool)
                grown.insert(p);
    for (std::size_t p : grown) {
        const PoolAssociation& was = current.associations()[p];
        const PoolAssociation& now = after.associations()[p];
        const std::set<Violation> hard = setOf(was.hardViolations);
        // all_of is true for an empty set, so a pool without hard violations passes as well as one
        // whose only violation is the virtual class.
        if (!std::all_of(hard.begin(), hard.end(), [](Violation v) { return v == Violation::VirtualClass; })
            || !was.weightViolators.empty())
            fault("pool " + std::to_string(p) + " " + codesOf(was.hardViolations) + " gained athletes");
        // Stricter than the subset test above: the hard violations must be equal, so a growing
        // pool may not lose its virtual class either.
        if (setOf(now.hardViolations) != hard || !now.weightViolators.empty())
            fault("pool " + std::to_string(p) + " went from " + codesOf(was.hardViolations) + " to "
                  + codesOf(now.hardViolations) + " by the athletes it gained");
        // Where a weight class decides the pool in official mode, the largest size does not apply.
        // Otherwise, with a largest size of 5, growth from 4 to 5 passes and growth from 4 to 6 is
        // reported.
        const bool bySize = !in.officialMode || !bandCanTake(in.weightClasses, was);
        if (bySize && now.athletes.size() > static_cast<std::size_t>(sizes.max) && now.athletes.size() > was.athletes.size())
            fault("pool " + std::to_string(p) + " grew beyond the largest size");
    }

    // New pools: one lane each, sorted, touching no other pool; no spread over
    // 5 kg wherever no weight class decides the pool.
    const PoolSortKeys keys(after);
    for (std::size_t i = s.firstNewPool; i < s.pools.size(); ++i) {
        const PoolAssociation& a = after.associations()[i];
        const std::string at = "new pool " + std::to_string(i);
        if (a.hasMixedSex || a.hasMixedAgeClass)
            fault(at + " mixes sexes or age classes");
        // Comparing neighbours is enough to prove the whole run sorted. Equal keys pass, and the
        // first new pool is not compared with the last existing one, whose place is fixed.
        if (i > s.firstNewPool && keys.of(a) < keys.of(after.associations()[i - 1]))
            fault(at + " is out of order");
        if (a.hardViolations.contains(Violation::UnresolvableOverlap))
            fault(at + " overlaps another pool");
        // The limit itself is allowed: a pool from 60 to 65 kg passes, one from 60 to 65.5 kg does
        // not.
        if ((!in.officialMode || !bandCanTake(in.weightClasses, a)) && a.maxWeight - a.minWeight > 5)
            fault(at + " spans more than 5 kg");
    }

    // Athletes left alone are exactly those in new pools of one.
    std::set<std::pair<std::string, std::size_t>> alone;
    for (std::size_t i = s.firstNewPool; i < s.pools.size(); ++i)
        if (const Json* ids = idsOf(s.pools[i]); ids && ids->size() == 1 && (*ids)[0].is_string())
            alone.emplace((*ids)[0].get<std::string>(), i);
    std::set<std::pair<std::string, std::size_t>> listed;
    for (const AloneAthlete& a : s.alone)
        listed.emplace(a.uuid, a.poolIndex);
    // The set would hide an athlete listed twice, so its size is compared with the length of the
    // original list too.
    if (listed != alone || listed.size() != s.alone.size())
        fault("the athletes left alone are not the members of the new pools of one");

    // Athletes held back by an existing pool lie within its range, in its lane.
    const auto laneAlone = [&](std::size_t index) {
        const Json* athlete = &athletes[index];
        return current.laneOf(std::span<const Json* const>(&athlete, 1), std::nullopt);
    };
    const auto heldBack = [](const UnplacedAthlete& u) {
        return u.reason == UnplacedReason::NoRoom || u.reason == UnplacedReason::UnsafePool
               || u.reason == UnplacedReason::ClassTaken;
    };
    for (const UnplacedAthlete& u : s.unplaced) {
        if (u.reason == UnplacedReason::ClassTaken) {
            // Official: a pool of his own would turn the pool of his weight class virtual.
            const PoolAssociation* pool = poolAt(current, u);
            // The pool must not be virtual beforehand. Otherwise the trial below would find it
            // virtual in any case and prove nothing about the added pool.
            if (!in.officialMode || u.athleteIndex >= athletes.size() || !pool
                || pool->hardViolations.contains(Violation::VirtualClass)) {
                fault("athlete " + u.uuid + " is said to find his weight class taken by a pool that is virtual or none");
                continue;
            }
            // The trial pool is appended at the end, so the existing pools keep their positions
            // and poolAt finds the same pool in the new result.
            Json beside = before;
            beside.push_back({{"uuid", "suggestion-check-beside"}, {"athleteUuids", {u.uuid}}, {"ageClassUuid", nullptr}});
            PoolInputs withHim = in;
            withHim.pools = &beside;
            const PoolAnalysisResult r = analysePools(withHim);
            const PoolAssociation* turned = poolAt(r, u);
            if (!turned || !turned->hardViolations.contains(Violation::VirtualClass))
                fault("athlete " + u.uuid + " is held back although a pool of his own leaves " + u.poolUuid
                      + " its class");
            continue;
        }
        if (u.reason != UnplacedReason::NoRoom && u.reason != UnplacedReason::UnsafePool)
            continue;
        const PoolAssociation* pool = poolAt(current, u);
        if (u.athleteIndex >= athletes.size() || !pool) {
            fault("athlete " + u.uuid + " is held back by no pool");
            continue;
        }
        const std::optional<double> weight = numberOf(athletes[u.athleteIndex], "weight");
        // Both ends of the range belong to it: in a pool from 60 to 64 kg, an athlete of exactly
        // 60 or 64 counts as held. The range is that of the pool before the suggestion.
        if (!weight || *weight < pool->minWeight || *weight > pool->maxWeight
            || pool->laneKey != laneAlone(u.athleteIndex)) {
            fault("athlete " + u.uuid + " is held back by a pool whose range does not hold him");
            continue;
        }
        const bool sound = std::all_of(pool->hardViolations.begin(), pool->hardViolations.end(),
                                       [](Violation v) { return v == Violation::VirtualClass; })
                           && pool->weightViolators.empty();
        // Fullness is judged after the suggestion, since the last places may have gone to athletes
        // it added.
        const PoolAssociation* full = after.byPool(u.poolUuid);
        const bool bySize = !in.officialMode || !bandCanTake(in.weightClasses, *pool);
        // No room is a valid reason only for a sound pool limited by size that has reached the
        // largest size. With a limit of 5, a pool that ends with 4 members is reported.
        if (u.reason == UnplacedReason::NoRoom
            && (!sound || !bySize || !full || full->athletes.size() < static_cast<std::size_t>(sizes.max)))
            fault("athlete " + u.uuid + " is said to find no room in a pool that has room or is unsound");
        if (u.reason == UnplacedReason::UnsafePool && pool->hardViolations.empty() && pool->weightViolators.empty())
            fault("athlete " + u.uuid + " is held back by a sound pool");
    }

    // Against the trivial proposal (one new pool per lane and weight band, the
    // athletes of a lane beyond its bands or without any together): no placed
    // athlete's pool breaks a hard rule that the trivial one would not break.
    std::map<std::pair<std::string, std::string>, Json> groups;
    // Lane and weight class are found by analysing the athlete as the sole member of a pool, so
    // the grouping follows the same rules as the analysis. This costs one analysis per call.
    // Identifiers that were not unassigned are skipped.
    const auto addTrivial = [&](const std::string& id) {
        const auto it = indexOf.find(id);
        if (it == indexOf.end())
            return;
        Json single = Json::array({{{"uuid", "single"}, {"athleteUuids", {id}}}});
        PoolInputs one = in;
        one.pools = &single;
        const PoolAnalysisResult r = analysePools(one);
        const PoolAssociation& a = r.associations()[0];
        const std::string* band = a.definedClass ? uuidOf(*a.definedClass) : nullptr;
        // Athletes for whom no class with an identifier is found share one group per lane. Their
        // key starts with a control character to keep it apart from ordinary identifiers.
        Json& group = groups[{std::string(a.laneKey), band ? *band : std::string("\x01none")}];
        if (group.is_null())
            group = Json::array();
        group.push_back(id);
    };
    for (const auto& [id, pools] : poolsOfAdded)
        addTrivial(id);
    // Athletes held back by a pool join the trivial groups too, because that proposal would have
    // placed them. Those unplaced for other reasons stay out.
    for (const UnplacedAthlete& u : s.unplaced)
        if (heldBack(u))
            addTrivial(u.uuid);
    Json trivial = before;
    std::map<std::string, std::size_t> trivialPool;
    for (auto& [key, ids] : groups) {
        // The index is noted before the push, while the size still equals the position the pool
        // will get. With four existing pools the first group becomes pool 4.
        for (const Json& id : ids)
            trivialPool[id.get<std::string>()] = trivial.size();
        trivial.push_back({{"uuid", "trivial-" + std::to_string(trivial.size())}, {"athleteUuids", ids},
                           {"ageClassUuid", nullptr}});
    }
    PoolInputs trivialInputs = in;
    trivialInputs.pools = &trivial;
    const PoolAnalysisResult t = analysePools(trivialInputs);
    for (const auto& [id, pools] : poolsOfAdded) {
        // Identifiers that were not unassigned have no trivial pool and were already reported by
        // the bookkeeping above.
        if (!trivialPool.contains(id))
            continue;
        const PoolAssociation& mine = after.associations()[pools.front()];
        const PoolAssociation& theirs = t.associations()[trivialPool[id]];
        const std::set<Violation> got = setOf(mine.hardViolations);
        const std::set<Violation> bound = setOf(theirs.hardViolations);
        // The athlete's violations must be a subset of those in his trivial pool. Having none
        // always passes, even where the trivial pool has some.
        if (!std::includes(bound.begin(), bound.end(), got.begin(), got.end()))
            fault("athlete " + id + " gets " + codesOf(mine.hardViolations) + " where the trivial proposal gives "
                  + codesOf(theirs.hardViolations));
    }
    return faults;
}

} // namespace kivora::test
