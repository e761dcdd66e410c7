#pragma once
// Pool suggestions: a proposal of pools for the athletes who sit in no pool,
// built lane by lane (age class × sex) and checked by the pool analysis itself.
//
// What organisers fear first is a child facing a much heavier opponent, so the
// 5 kg spread ranks above the pool size, and a pool that already breaks a rule
// never gains anyone:
//
// Existing pools: an athlete whose weight lies within an existing pool's range
// joins it only while the pool breaks no hard rule, marks nobody for a spread
// (and, where the size range cuts, has room); otherwise a pool of his own would
// overlap it, so he stays unplaced. No existing pool gains a hard violation.
// Existing pools keep their place, record and stored age class; they only gain
// appended members.
//
// Official mode: the athletes of one weight band of a lane form one pool,
// appended to the existing pool of that band when it stays free of hard
// violations. A second pool in a band would turn both virtual: where the band's
// defined class is held by an existing pool that cannot take them, they stay
// unplaced. Lanes without
// weight classes, and athletes heavier than every band of a lane without an open
// class, are cut as below; their pools are virtual whatever the grouping.
//
// Non-official mode: the lane's athletes, sorted by weight, are cut into
// consecutive pools by an exact dynamic programme: no new pool spans more than
// 5 kg; among such cuttings, sizes in the range wherever the lane allows, then as
// few pools of one, then sizes as near the range's middle as possible. Equal
// weights are never split, an athlete with nobody within 5 kg gets a pool of his
// own, and no new pool touches or overlaps another pool of its lane.
//
// Nothing here throws; records of any shape are read leniently.
#include "pools/pool_analysis_result.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivora {

struct PoolSizeRange {
    static constexpr int kLowest = 2;
    static constexpr int kHighest = 8;
    int min = 2;
    int max = 5;

    bool valid() const { return kLowest <= min && min <= max && max <= kHighest; }
    // Both ends clamped to kLowest..kHighest, max raised to min when below it.
    PoolSizeRange normalised() const;
};

enum class UnplacedReason : std::uint8_t {
    NoUuid,      // the record has no text identifier a pool could name
    NoSex,       // sex is neither "male" nor "female"
    NoWeight,    // weight missing, not a number, or not above 0
    NoAgeClass,  // no year of birth, or older than every age class
    NoRoom,      // the weight lies within an existing pool of the lane that has no room left
    UnsafePool,  // ... within an existing pool that breaks a hard rule or spans more than 5 kg
    ClassTaken,  // official: his weight class's pool cannot take him, and a second pool would turn it virtual
};

// "noUuid", "noSex", "noWeight", "noAgeClass", "noRoom", "unsafePool", "classTaken".
std::string_view unplacedReasonCode(UnplacedReason reason);

struct UnplacedAthlete {
    std::size_t athleteIndex = 0;  // position in the athletes list
    std::string uuid;              // "" for NoUuid
    UnplacedReason reason = UnplacedReason::NoSex;
    std::string poolUuid;          // NoRoom, UnsafePool: the pool whose range the weight lies in;
                                   // ClassTaken: the pool of his weight class
    // That pool's position in the pools list (a file may give two pools one uuid);
    // kNoPool for the other reasons.
    static constexpr std::size_t kNoPool = static_cast<std::size_t>(-1);
    std::size_t poolIndex = kNoPool;
};

// An athlete the suggestion puts into a new pool by himself: nobody of his lane
// was left within 5 kg (official mode: within his weight class).
struct AloneAthlete {
    std::size_t athleteIndex = 0;  // position in the athletes list
    std::string uuid;
    double weight = 0;
    std::size_t poolIndex = 0;     // his new pool in PoolSuggestion::pools
};

// A pool the suggestion creates or grows, with what the analysis predicts for it.
struct SuggestedPool {
    std::size_t poolIndex = 0;      // in PoolSuggestion::pools
    std::string uuid;
    bool isNew = false;
    std::size_t added = 0;          // members the suggestion puts in: the last ones of athleteUuids
    std::size_t athleteCount = 0;   // members after applying
    std::optional<std::string> ageClassUuid;  // the lane's age class
    QString ageClassLabel;
    std::string sex;                // "male" or "female"
    double minWeight = 0;
    double maxWeight = 0;
    QString classLabel;             // the defined or virtual class's label
    bool virtualClass = false;
    ViolationList hardViolations;
    ViolationList softViolations;
};

// One row of the preview: an age class and a sex.
struct SuggestionGroup {
    std::optional<std::string> ageClassUuid;
    QString ageClassLabel;
    std::string sex;
    int newPools = 0;
    int grownPools = 0;
    int placed = 0;          // athletes put into a pool
    int unplaced = 0;        // athletes of this group left unassigned (no weight, no room)
    int alone = 0;           // athletes put into a new pool by themselves
    // Official mode: the age class defines no weight classes for this sex, so
    // every pool of the group is virtual.
    bool noWeightClasses = false;
    int poolsWithHard = 0;   // among this group's new and grown pools
    int poolsWithSoft = 0;
};

// How many of the suggested pools carry a violation.
struct ViolationCount {
    Violation violation;
    int pools = 0;
};

struct PoolSuggestion {
    // The whole pools list after applying: the existing pools in their order (some
    // with appended members), then the new pools, sorted among themselves as the
    // pools view's sort would order them.
    Json pools = Json::array();
    std::size_t firstNewPool = 0;
    int newPools = 0;
    int grownPools = 0;                      // existing pools that gain members
    int placed = 0;                          // athletes put into a pool
    std::vector<SuggestedPool> suggested;    // grown pools in list order, then the new pools
    std::vector<UnplacedAthlete> unplaced;   // in the unassigned list's order
    std::vector<AloneAthlete> alone;         // in the unassigned list's order
    std::vector<SuggestionGroup> groups;     // in sort order: age class, then sex
    std::vector<ViolationCount> hardViolations;  // over `suggested`, by code order, none with 0
    std::vector<ViolationCount> softViolations;
    int poolsWithHard = 0;                   // among `suggested`
    int poolsWithSoft = 0;
    bool hasHardViolations = false;          // anywhere in the list after applying
    bool hasSoftViolations = false;

    // True when applying would change nothing.
    bool empty() const { return suggested.empty(); }
};

// Proposes pools for the athletes whom no pool names. `sizes` is normalised first;
// new pools get identifiers from `uuids` (random ones when empty) and a null ageClassUuid.
PoolSuggestion suggestPools(const PoolInputs& inputs, PoolSizeRange sizes = {},
                            const UuidSource& uuids = newUuid);

} // namespace kivora
