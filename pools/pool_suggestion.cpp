#include "pools/pool_suggestion.h"

#include "model/json/json_access.h"
#include "pools/pool_sort.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>
#include <numeric>
#include <span>
#include <unordered_map>

namespace kivora {

namespace {

constexpr double kOpen = std::numeric_limits<double>::infinity();
constexpr double kMaxSpread = 5;

const Json& emptyList()
{
    static const Json empty = Json::array();
    return empty;
}

const Json& listOr(const Json* list)
{
    return list && list->is_array() ? *list : emptyList();
}

const std::string* textMember(const Json& record, std::string_view key)
{
    const Json* v = member(record, key);
    return v ? v->get_ptr<const std::string*>() : nullptr;
}

struct Candidate {
    std::size_t index = 0;  // in the athletes list
    const Json* record = nullptr;
    std::string_view uuid;
    double weight = 0;
};

// A weight band as the analysis fits pools: (lower, upper], open when upper is kOpen.
struct Band {
    double lower;
    double upper;
    bool fits(double w) const { return w > lower && w <= upper; }
};

// The bands of the lane's defined weight classes: the catalog's classes of this
// age class and sex by max ascending (open classes last, ties in catalog order);
// each starts where the one before ends, from 0 after an open class.
std::vector<Band> laneBands(const Json* weightClasses, std::string_view ageClassUuid, std::string_view sex)
{
    std::vector<double> maxima;
    for (const Json& wc : listOr(weightClasses)) {
        if (!wc.is_object())
            continue;
        const std::string* owner = textMember(wc, "ageClassUuid");
        const std::string* wcSex = textMember(wc, "sex");
        if (!owner || *owner != ageClassUuid || !wcSex || *wcSex != sex)
            continue;
        maxima.push_back(numberOf(wc, "max").value_or(kOpen));
    }
    std::stable_sort(maxima.begin(), maxima.end());
    std::vector<Band> bands;
    double lower = 0;
    for (double max : maxima) {
        bands.push_back({lower, max});
        lower = max == kOpen ? 0 : max;
    }
    return bands;
}

// No band of the lane can take the pool's lightest athlete (none at all in a
// lane without weight classes): the pool is virtual whatever the grouping.
bool beyondEveryBand(const PoolAssociation& a, const std::vector<Band>& bands)
{
    return std::all_of(bands.begin(), bands.end(), [&](const Band& b) { return a.minWeight > b.upper; });
}

int firstFit(const std::vector<Band>& bands, double min, double max)
{
    for (std::size_t b = 0; b < bands.size(); ++b)
        if (min > bands[b].lower && max <= bands[b].upper)
            return static_cast<int>(b);
    return -1;
}

struct Lane {
    std::string key;                           // as the analysis forms lane keys
    std::optional<std::string_view> ageClassUuid;
    const Json* ageClass = nullptr;
    int position = 0;
    std::string_view sex;                      // "male" or "female"
    std::vector<Candidate> athletes;           // in athlete order
    std::vector<std::size_t> existing;         // pools of the lane, list order
    std::vector<double> starts;                // their lightest weights, ascending
    int unplaced = 0;
    bool noWeightClasses = false;              // official mode only
};

// Lexicographic cost of a cutting whose pools all span at most 5 kg: athletes
// beyond the size range, then pools of one, then the distance of the sizes from
// the range's middle.
struct Cost {
    int excess = 0;
    int single = 0;
    int distance = 0;  // doubled, so the middle of an even range stays whole

    Cost operator+(const Cost& o) const { return {excess + o.excess, single + o.single, distance + o.distance}; }
    friend bool operator<(const Cost& a, const Cost& b)
    {
        if (a.excess != b.excess)
            return a.excess < b.excess;
        if (a.single != b.single)
            return a.single < b.single;
        return a.distance < b.distance;
    }
};

class Planner {
public:
    Planner(const PoolInputs& in, const PoolAnalysisResult& current, PoolSizeRange sizes)
        : m_in(in), m_current(current), m_sizes(sizes)
    {
        m_appended.resize(current.associations().size());
        m_sizeOf.resize(current.associations().size());
        for (std::size_t i = 0; i < m_sizeOf.size(); ++i)
            m_sizeOf[i] = current.associations()[i].athletes.size();
    }

    struct NewPool {
        std::size_t lane;
        std::vector<const Candidate*> members;
    };

    std::vector<Lane> lanes;
    std::vector<UnplacedAthlete> unplaced;
    std::vector<NewPool> created;
    std::vector<std::size_t> rank;  // per athlete index: position in the unassigned list's order

    const std::vector<std::vector<const Candidate*>>& appended() const { return m_appended; }

    void collect();
    void planLane(std::size_t lane);

private:
    std::vector<const Candidate*> joinOrHold(std::size_t lane, const std::vector<const Candidate*>& athletes,
                                             const std::vector<Band>& bands);
    void planBands(std::size_t lane, const std::vector<Band>& bands, const std::vector<const Candidate*>& free);
    // Calls `take` with each stretch of `athletes` that no existing pool of the lane lies within.
    template<typename Take>
    void stretches(const Lane& lane, std::span<const Candidate* const> athletes, Take take) const;
    void cut(std::size_t lane, std::span<const Candidate* const> athletes);
    bool sound(std::size_t pool, const std::vector<Band>& bands) const;
    void append(std::size_t pool, const Candidate* c)
    {
        m_appended[pool].push_back(c);
        ++m_sizeOf[pool];
    }

    const PoolInputs& m_in;
    const PoolAnalysisResult& m_current;
    PoolSizeRange m_sizes;
    std::vector<std::vector<const Candidate*>> m_appended;  // per existing pool
    std::vector<std::size_t> m_sizeOf;                      // athletes per existing pool, growing
};

template<typename Take>
void Planner::stretches(const Lane& lane, std::span<const Candidate* const> athletes, Take take) const
{
    // The athletes lie outside every existing range, so a range between two of
    // them starts between their weights.
    const std::vector<double>& starts = lane.starts;
    std::size_t from = 0;
    for (std::size_t i = 1; i <= athletes.size(); ++i) {
        bool split = i == athletes.size();
        if (!split) {
            const auto it = std::upper_bound(starts.begin(), starts.end(), athletes[i - 1]->weight);
            split = it != starts.end() && *it < athletes[i]->weight;
        }
        if (split) {
            take(athletes.subspan(from, i - from));
            from = i;
        }
    }
}

void Planner::collect()
{
    const Json& athletes = listOr(m_in.athletes);
    const Json& pools = listOr(m_in.pools);

    // Sorted lists rather than hash sets: no allocation per identifier.
    std::vector<std::string_view> named;
    for (const Json& pool : pools) {
        const Json* ids = pool.is_object() ? member(pool, "athleteUuids") : nullptr;
        if (const auto* list = ids ? ids->get_ptr<const Json::array_t*>() : nullptr)
            for (const Json& id : *list)
                if (const auto* text = id.get_ptr<const std::string*>())
                    named.push_back(*text);
    }
    std::sort(named.begin(), named.end());

    // Each record read once: the members the proposal needs, found in one pass.
    struct Fields {
        const std::string* uuid = nullptr;
        const std::string* sex = nullptr;
        std::optional<double> year;
        double weight = 0;  // missing or not a number: 0
        int position = 0;
        int sexOrder = 3;
    };
    std::vector<Fields> fields(athletes.size());
    std::vector<std::pair<std::string_view, std::size_t>> ids;
    ids.reserve(athletes.size());
    for (std::size_t i = 0; i < athletes.size(); ++i) {
        const auto* members = athletes[i].get_ptr<const Json::object_t*>();
        if (!members)
            continue;
        Fields& f = fields[i];
        bool uuid = false, sex = false, year = false, weight = false;
        for (const auto& [key, value] : *members) {
            if (!uuid && key == "uuid") {
                uuid = true;
                f.uuid = value.get_ptr<const std::string*>();
            } else if (!sex && key == "sex") {
                sex = true;
                f.sex = value.get_ptr<const std::string*>();
            } else if (!year && key == "yearOfBirth") {
                year = true;
                if (value.is_number())
                    f.year = value.get<double>();
            } else if (!weight && key == "weight") {
                weight = true;
                if (value.is_number())
                    f.weight = value.get<double>();
            }
        }
        if (f.uuid)
            ids.emplace_back(*f.uuid, i);
    }

    // A pool names the first athlete with an identifier; later ones with the
    // same identifier can be placed by no pool of their own.
    std::sort(ids.begin(), ids.end());
    std::vector<bool> skip(athletes.size(), false);
    for (std::size_t k = 0; k < ids.size(); ++k)
        skip[ids[k].second] = (k > 0 && ids[k - 1].first == ids[k].first)
                              || std::binary_search(named.begin(), named.end(), ids[k].first);

    // Unassigned athletes in the unassigned list's order (age class, sex,
    // weight, list order), so lanes, pools and the unplaced list come out in a
    // stable, readable order.
    std::vector<std::size_t> ordered;
    ordered.reserve(athletes.size());
    for (std::size_t i = 0; i < athletes.size(); ++i) {
        if (skip[i])
            continue;
        Fields& f = fields[i];
        f.position = m_current.ageClassIndex(athletes[i]);
        f.sexOrder = f.sex ? sexOrder(std::string_view(*f.sex)) : 3;
        ordered.push_back(i);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [&](std::size_t x, std::size_t y) {
        const Fields& a = fields[x];
        const Fields& b = fields[y];
        if (a.position != b.position)
            return a.position < b.position;
        if (a.sexOrder != b.sexOrder)
            return a.sexOrder < b.sexOrder;
        return a.weight < b.weight;
    });
    rank.assign(athletes.size(), 0);
    for (std::size_t r = 0; r < ordered.size(); ++r)
        rank[ordered[r]] = r;

    const auto& sortedAgeClasses = m_current.sortedAgeClasses();
    std::map<std::pair<int, int>, std::size_t> laneOfGroup;  // (age-class position, sex) -> lane
    std::unordered_map<std::string, std::size_t> laneOfKey;
    for (const std::size_t index : ordered) {
        const Fields& f = fields[index];
        const auto skip = [&](UnplacedReason reason, std::string uuid = {}) {
            unplaced.push_back({index, std::move(uuid), reason, {}});
        };
        if (!f.uuid) {
            skip(UnplacedReason::NoUuid);
            continue;
        }
        const std::string& id = *f.uuid;
        const int sex = !f.sex ? -1 : *f.sex == "male" ? 0 : *f.sex == "female" ? 1 : -1;
        if (sex < 0) {
            skip(UnplacedReason::NoSex, id);
            continue;
        }
        // An unknown year gives no age at all, even where an open-ended class
        // would take it.
        const int position = f.position;
        if (!f.year || *f.year == 0 || position >= static_cast<int>(sortedAgeClasses.size())) {
            skip(UnplacedReason::NoAgeClass, id);
            continue;
        }

        auto group = laneOfGroup.find({position, sex});
        if (group == laneOfGroup.end()) {
            const Json* ageClass = sortedAgeClasses[static_cast<std::size_t>(position)];
            const std::string* acId = textMember(*ageClass, "uuid");
            std::string_view sexName = sex == 0 ? "male" : "female";
            std::string key = acId ? *acId : std::string("null");
            key += '|';
            key += sexName;
            auto known = laneOfKey.find(key);
            if (known == laneOfKey.end()) {
                Lane lane;
                lane.key = key;
                if (acId)
                    lane.ageClassUuid = *acId;
                lane.ageClass = ageClass;
                lane.position = position;
                lane.sex = sexName;
                lanes.push_back(std::move(lane));
                known = laneOfKey.emplace(std::move(key), lanes.size() - 1).first;
            }
            group = laneOfGroup.emplace(std::pair{position, sex}, known->second).first;
        }
        Lane& lane = lanes[group->second];

        if (!(f.weight > 0)) {
            skip(UnplacedReason::NoWeight, id);
            ++lane.unplaced;
            continue;
        }
        lane.athletes.push_back({index, &athletes[index], id, f.weight});
    }

    const auto& associations = m_current.associations();
    for (std::size_t p = 0; p < associations.size(); ++p) {
        const PoolAssociation& pa = associations[p];
        if (pa.athletes.empty())
            continue;
        if (const auto it = laneOfKey.find(std::string(pa.laneKey)); it != laneOfKey.end())
            lanes[it->second].existing.push_back(p);
    }
}

void Planner::planLane(std::size_t laneIndex)
{
    Lane& lane = lanes[laneIndex];
    const auto& associations = m_current.associations();
    for (std::size_t p : lane.existing)
        lane.starts.push_back(associations[p].minWeight);
    std::sort(lane.starts.begin(), lane.starts.end());

    std::vector<const Candidate*> byWeight;
    byWeight.reserve(lane.athletes.size());
    for (const Candidate& c : lane.athletes)
        byWeight.push_back(&c);
    std::stable_sort(byWeight.begin(), byWeight.end(),
                     [](const Candidate* a, const Candidate* b) { return a->weight < b->weight; });

    const std::vector<Band> bands = m_in.officialMode && lane.ageClassUuid
                                        ? laneBands(m_in.weightClasses, *lane.ageClassUuid, lane.sex)
                                        : std::vector<Band>{};
    const std::vector<const Candidate*> free = joinOrHold(laneIndex, byWeight, bands);
    if (m_in.officialMode && !bands.empty()) {
        planBands(laneIndex, bands, free);
        return;
    }
    // Every pool of a lane without weight classes is virtual in official mode,
    // whatever the grouping: it is cut like in non-official mode.
    lane.noWeightClasses = m_in.officialMode;
    cut(laneIndex, free);
}

// An existing pool may take athletes within its range while it breaks no hard
// rule and marks nobody for a spread: members within its range keep it so. A
// virtual class does not count where no grouping could avoid it (a lane without
// weight classes, or athletes heavier than every band).
bool Planner::sound(std::size_t pool, const std::vector<Band>& bands) const
{
    const PoolAssociation& a = m_current.associations()[pool];
    if (!a.weightViolators.empty())
        return false;
    for (Violation v : a.hardViolations)
        if (v != Violation::VirtualClass || !beyondEveryBand(a, bands))
            return false;
    return true;
}

// Athletes on or within an existing pool's range: a pool of their own would
// overlap it, so they join the first such pool that is sound (and, where the
// size range cuts the lane, has room) or stay unplaced. Returns the others, still sorted by weight.
std::vector<const Candidate*> Planner::joinOrHold(std::size_t laneIndex, const std::vector<const Candidate*>& athletes,
                                                  const std::vector<Band>& bands)
{
    Lane& lane = lanes[laneIndex];
    const auto& associations = m_current.associations();
    std::vector<const Candidate*> free;
    free.reserve(athletes.size());
    // Per pool of the lane, worked out once: whether it is sound, and whether the
    // size range limits joining it (wherever the range cuts, not the bands).
    std::vector<bool> soundPool(lane.existing.size());
    std::vector<bool> bySize(lane.existing.size());
    for (std::size_t k = 0; k < lane.existing.size(); ++k) {
        soundPool[k] = sound(lane.existing[k], bands);
        bySize[k] = !m_in.officialMode || beyondEveryBand(associations[lane.existing[k]], bands);
    }
    for (const Candidate* c : athletes) {
        if (lane.existing.empty() || c->weight < lane.starts.front()) {
            free.push_back(c);
            continue;
        }
        std::optional<std::size_t> inside;
        std::optional<std::size_t> target;
        for (std::size_t k = 0; k < lane.existing.size(); ++k) {
            const std::size_t p = lane.existing[k];
            const PoolAssociation& a = associations[p];
            if (c->weight < a.minWeight || c->weight > a.maxWeight)
                continue;
            if (!inside)
                inside = k;
            if (soundPool[k] && (!bySize[k] || m_sizeOf[p] < static_cast<std::size_t>(m_sizes.max))) {
                target = p;
                break;
            }
        }
        if (target) {
            append(*target, c);
        } else if (inside) {
            const std::size_t p = lane.existing[*inside];
            unplaced.push_back({c->index, std::string(c->uuid),
                                soundPool[*inside] ? UnplacedReason::NoRoom : UnplacedReason::UnsafePool,
                                std::string(associations[p].uuid), p});
            ++lane.unplaced;
        } else {
            free.push_back(c);
        }
    }
    return free;
}

// Official mode: one pool per band. The band's existing pool takes its athletes
// when it is sound, as many as keep its spread within 5 kg (inside the band nothing
// else can break: any other pool reaching into the band would already conflict
// with it); otherwise they form a new pool, split where an existing pool lies
// between them so that it overlaps nothing, unless that would turn the band's
// existing pool virtual.
void Planner::planBands(std::size_t laneIndex, const std::vector<Band>& bands, const std::vector<const Candidate*>& free)
{
    Lane& lane = lanes[laneIndex];
    const auto& associations = m_current.associations();
    std::vector<int> owner(bands.size(), -1);  // the first pool of the lane fitted to each band
    for (std::size_t p : lane.existing) {
        const int b = firstFit(bands, associations[p].minWeight, associations[p].maxWeight);
        if (b >= 0 && owner[static_cast<std::size_t>(b)] < 0)
            owner[static_cast<std::size_t>(b)] = static_cast<int>(p);
    }
    std::vector<std::vector<const Candidate*>> byBand(bands.size());
    std::vector<const Candidate*> beyond;  // heavier than every band of a lane without open class
    for (const Candidate* c : free) {
        const int b = firstFit(bands, c->weight, c->weight);
        (b < 0 ? beyond : byBand[static_cast<std::size_t>(b)]).push_back(c);
    }
    // The pool that holds each band's defined class: a new pool in the band
    // would turn it virtual, so then its athletes stay unplaced. Pools that are
    // virtual already lose nothing by another pool in their band.
    // A catalog may give bands that overlap (a second open class starts at 0).
    // As the analysis finds conflicts: a new pool may neither fit a band an
    // existing pool reaches into (`holder`, any band one of its members fits)
    // nor reach into the band an existing pool fits as a whole (`fitHolder`).
    std::vector<int> holder(bands.size(), -1);
    std::vector<int> fitHolder(bands.size(), -1);
    const auto hold = [](std::vector<int>& by, int b, std::size_t p) {
        if (b >= 0 && by[static_cast<std::size_t>(b)] < 0)
            by[static_cast<std::size_t>(b)] = static_cast<int>(p);
    };
    for (std::size_t p : lane.existing) {
        const PoolAssociation& a = associations[p];
        if (a.hardViolations.contains(Violation::VirtualClass))
            continue;
        hold(fitHolder, firstFit(bands, a.minWeight, a.maxWeight), p);
        for (const Json* athlete : a.athletes) {
            const double w = numberOf(*athlete, "weight").value_or(0);
            for (std::size_t b = 0; b < bands.size(); ++b)
                if (bands[b].fits(w))
                    hold(holder, static_cast<int>(b), p);
        }
    }
    // The pool whose whole band this weight reaches into, or -1.
    const auto fitHolderFor = [&](double w) {
        for (std::size_t b = 0; b < bands.size(); ++b)
            if (bands[b].fits(w) && fitHolder[b] >= 0)
                return fitHolder[b];
        return -1;
    };
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const std::vector<const Candidate*> group = byBand[b];
        if (group.empty())
            continue;
        std::span<const Candidate* const> rest = group;
        if (owner[b] >= 0 && sound(static_cast<std::size_t>(owner[b]), bands)) {
            // The sound pool takes as many as stay within 5 kg of its whole range.
            const auto p = static_cast<std::size_t>(owner[b]);
            const PoolAssociation& a = associations[p];
            // Windows of 5 kg that hold its range, starting at its lightest
            // member or at a lighter athlete.
            const auto below = [](const Candidate* c, double w) { return c->weight < w; };
            const auto above = [](double w, const Candidate* c) { return w < c->weight; };
            std::size_t bestFrom = 0, bestTo = 0;
            for (std::size_t i = 0; i <= group.size(); ++i) {
                const double lightest = i < group.size() ? std::min(a.minWeight, group[i]->weight) : a.minWeight;
                if (lightest + kMaxSpread < a.maxWeight)
                    continue;
                const auto from = static_cast<std::size_t>(
                    std::lower_bound(group.begin(), group.end(), lightest, below) - group.begin());
                const auto to = static_cast<std::size_t>(
                    std::upper_bound(group.begin(), group.end(), lightest + kMaxSpread, above) - group.begin());
                if (to > from && to - from > bestTo - bestFrom) {
                    bestFrom = from;
                    bestTo = to;
                }
            }
            for (std::size_t i = bestFrom; i < bestTo; ++i)
                append(p, group[i]);
            std::vector<const Candidate*> left(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(bestFrom));
            left.insert(left.end(), group.begin() + static_cast<std::ptrdiff_t>(bestTo), group.end());
            byBand[b] = std::move(left);
            rest = byBand[b];
        }
        std::vector<const Candidate*> open;
        for (const Candidate* c : rest) {
            const int by = holder[b] >= 0 ? holder[b] : fitHolderFor(c->weight);
            if (by < 0) {
                open.push_back(c);
                continue;
            }
            const auto at = static_cast<std::size_t>(by);
            unplaced.push_back({c->index, std::string(c->uuid), UnplacedReason::ClassTaken, std::string(associations[at].uuid), at});
            ++lane.unplaced;
        }
        if (open.empty())
            continue;
        stretches(lane, open, [&](std::span<const Candidate* const> part) {
            created.push_back({laneIndex, {part.begin(), part.end()}});
        });
    }
    if (!beyond.empty())
        cut(laneIndex, beyond);
}

// Exact cutting of the athletes between existing pools, sorted by weight. A pool
// may end only between two different weights and span at most 5 kg, so one pool
// per run of equal weights is always possible. Pools longer than the range's
// maximum are needed only where a run of equal weights forces them: a longer pool
// that could be split into two parts of at least the minimum would have fewer
// athletes outside the range and still span at most 5 kg. So besides the pools of
// up to `max` athletes only those are tried that hold a run of equal weights with
// fewer than `min` athletes on either side, which keeps the search linear and
// still exact.
void Planner::cut(std::size_t laneIndex, std::span<const Candidate* const> all)
{
    stretches(lanes[laneIndex], all, [&](std::span<const Candidate* const> athletes) {
        const std::size_t n = athletes.size();
        const std::size_t minSize = static_cast<std::size_t>(m_sizes.min);
        const std::size_t maxSize = static_cast<std::size_t>(m_sizes.max);
        const int middle2 = m_sizes.min + m_sizes.max;

        const auto w = [&](std::size_t i) { return athletes[i]->weight; };
        std::vector<std::size_t> runStart(n);
        for (std::size_t i = 0; i < n; ++i)
            runStart[i] = i > 0 && w(i - 1) == w(i) ? runStart[i - 1] : i;
        const auto canCut = [&](std::size_t i) { return i == 0 || i == n || w(i - 1) != w(i); };

        constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
        std::vector<Cost> best(n + 1);
        std::vector<std::size_t> prev(n + 1, none);
        prev[0] = 0;
        std::vector<std::size_t> starts;
        for (std::size_t to = 1; to <= n; ++to) {
            if (!canCut(to))
                continue;
            starts.clear();
            for (std::size_t from = to > maxSize ? to - maxSize : 0; from < to; ++from)
                starts.push_back(from);
            if (to > maxSize && to >= minSize) {
                const std::size_t run = runStart[to - minSize];
                const std::size_t lowest = run + 1 >= minSize ? run + 1 - minSize : 0;
                for (std::size_t from = lowest; from < to - maxSize; ++from)
                    starts.push_back(from);
            }
            for (std::size_t from : starts) {
                if (!canCut(from) || prev[from] == none || w(to - 1) - w(from) > kMaxSpread)
                    continue;
                const std::size_t size = to - from;
                const Cost c = best[from]
                               + Cost{static_cast<int>((size < minSize ? minSize - size : 0)
                                                       + (size > maxSize ? size - maxSize : 0)),
                                      size == 1, std::abs(2 * static_cast<int>(size) - middle2)};
                if (prev[to] == none || c < best[to]) {
                    best[to] = c;
                    prev[to] = from;
                }
            }
        }

        std::vector<std::pair<std::size_t, std::size_t>> pieces;
        for (std::size_t to = n; to > 0; to = prev[to])
            pieces.emplace_back(prev[to], to);
        std::reverse(pieces.begin(), pieces.end());
        for (const auto& [from, to] : pieces)
            created.push_back({laneIndex, {athletes.begin() + static_cast<std::ptrdiff_t>(from),
                                           athletes.begin() + static_cast<std::ptrdiff_t>(to)}});
    });
}

QString labelOf(const Json* record)
{
    return record ? textOf(*record, "label") : QString();
}

} // namespace

PoolSizeRange PoolSizeRange::normalised() const
{
    PoolSizeRange r;
    r.min = std::clamp(min, kLowest, kHighest);
    r.max = std::clamp(max, kLowest, kHighest);
    r.max = std::max(r.max, r.min);
    return r;
}

std::string_view unplacedReasonCode(UnplacedReason reason)
{
    switch (reason) {
    case UnplacedReason::NoUuid: return "noUuid";
    case UnplacedReason::NoSex: return "noSex";
    case UnplacedReason::NoWeight: return "noWeight";
    case UnplacedReason::NoAgeClass: return "noAgeClass";
    case UnplacedReason::NoRoom: return "noRoom";
    case UnplacedReason::UnsafePool: return "unsafePool";
    case UnplacedReason::ClassTaken: return "classTaken";
    }
    return "noSex";
}

PoolSuggestion suggestPools(const PoolInputs& inputs, PoolSizeRange sizes, const UuidSource& uuids)
{
    sizes = sizes.normalised();
    const PoolAnalysisResult current = analysePools(inputs);
    Planner planner(inputs, current, sizes);
    planner.collect();
    for (std::size_t lane = 0; lane < planner.lanes.size(); ++lane)
        planner.planLane(lane);

    PoolSuggestion out;
    out.pools = listOr(inputs.pools);
    out.firstNewPool = out.pools.size();

    // Grown pools: members appended in athlete order.
    const auto& appended = planner.appended();
    for (std::size_t p = 0; p < appended.size(); ++p) {
        if (appended[p].empty())
            continue;
        Json& ids = out.pools[p]["athleteUuids"];
        for (const Candidate* c : appended[p])
            ids.push_back(std::string(c->uuid));
    }

    // New pools, ordered among themselves as the pools view sorts.
    const PoolSortKeys keys(current);
    std::vector<PoolSortKey> key;
    key.reserve(planner.created.size());
    for (const auto& pool : planner.created) {
        const Lane& lane = planner.lanes[pool.lane];
        key.push_back(keys.of(lane.ageClassUuid, lane.sex, pool.members.back()->weight));
    }
    std::vector<std::size_t> order(planner.created.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return key[x] < key[y]; });
    std::vector<std::size_t> laneOfPool;  // lane per pool of out.pools from firstNewPool on
    for (std::size_t k : order) {
        const auto& pool = planner.created[k];
        Json ids = Json::array();
        for (const Candidate* c : pool.members)
            ids.push_back(std::string(c->uuid));
        Json record = Json::object();
        record["uuid"] = (uuids ? uuids() : newUuid()).toStdString();
        record["athleteUuids"] = std::move(ids);
        record["ageClassUuid"] = nullptr;
        if (pool.members.size() == 1) {
            const Candidate* c = pool.members.front();
            out.alone.push_back({c->index, std::string(c->uuid), c->weight, out.pools.size()});
        }
        out.pools.push_back(std::move(record));
        laneOfPool.push_back(pool.lane);
    }

    // The check: the real analysis of the list as it would be applied.
    PoolInputs after = inputs;
    after.pools = &out.pools;
    const PoolAnalysisResult result = analysePools(after);
    out.hasHardViolations = result.hasHardViolations();
    out.hasSoftViolations = result.hasSoftViolations();

    std::vector<std::size_t> laneOfSuggested;
    std::unordered_map<std::string_view, std::size_t> laneOfKey;
    for (std::size_t l = 0; l < planner.lanes.size(); ++l)
        laneOfKey.emplace(planner.lanes[l].key, l);
    const auto describe = [&](std::size_t poolIndex, bool isNew, const std::vector<const Candidate*>& added) {
        const PoolAssociation& a = result.associations()[poolIndex];
        SuggestedPool s;
        s.poolIndex = poolIndex;
        s.uuid = std::string(a.uuid);
        s.isNew = isNew;
        s.added = added.size();
        s.athleteCount = a.athletes.size();
        if (a.effectiveAgeClassUuid)
            s.ageClassUuid = std::string(*a.effectiveAgeClassUuid);
        s.ageClassLabel = labelOf(a.effectiveAgeClass);
        s.sex = a.sex ? std::string(*a.sex) : std::string();
        s.minWeight = a.minWeight;
        s.maxWeight = a.maxWeight;
        if (a.definedClass) {
            s.classLabel = labelOf(a.definedClass);
        } else if (a.virtualClass) {
            s.classLabel = QString::fromStdString(a.virtualClass->label);
            s.virtualClass = true;
        }
        s.hardViolations = a.hardViolations;
        s.softViolations = a.softViolations;
        out.placed += static_cast<int>(added.size());
        (isNew ? out.newPools : out.grownPools) += 1;
        out.suggested.push_back(std::move(s));
    };
    for (std::size_t p = 0; p < appended.size(); ++p) {
        if (appended[p].empty())
            continue;
        describe(p, false, appended[p]);
        laneOfSuggested.push_back(laneOfKey.at(std::string_view(current.associations()[p].laneKey)));
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        describe(out.firstNewPool + k, true, planner.created[order[k]].members);
        laneOfSuggested.push_back(laneOfPool[k]);
    }

    // Preview rows per lane, and the tallies of violations.
    std::vector<SuggestionGroup> groups(planner.lanes.size());
    for (std::size_t l = 0; l < planner.lanes.size(); ++l) {
        const Lane& lane = planner.lanes[l];
        SuggestionGroup& g = groups[l];
        if (lane.ageClassUuid)
            g.ageClassUuid = std::string(*lane.ageClassUuid);
        g.ageClassLabel = labelOf(lane.ageClass);
        g.sex = std::string(lane.sex);
        g.unplaced = lane.unplaced;
        g.noWeightClasses = lane.noWeightClasses;
    }
    std::array<int, 7> hardCount{};
    std::array<int, 7> softCount{};
    for (std::size_t i = 0; i < out.suggested.size(); ++i) {
        const SuggestedPool& s = out.suggested[i];
        SuggestionGroup& g = groups[laneOfSuggested[i]];
        (s.isNew ? g.newPools : g.grownPools) += 1;
        g.placed += static_cast<int>(s.added);
        g.alone += s.isNew && s.athleteCount == 1;
        g.poolsWithHard += !s.hardViolations.empty();
        g.poolsWithSoft += !s.softViolations.empty();
        out.poolsWithHard += !s.hardViolations.empty();
        out.poolsWithSoft += !s.softViolations.empty();
        for (Violation v : s.hardViolations)
            ++hardCount[static_cast<std::size_t>(v)];
        for (Violation v : s.softViolations)
            ++softCount[static_cast<std::size_t>(v)];
    }
    for (std::size_t v = 0; v < hardCount.size(); ++v) {
        if (hardCount[v])
            out.hardViolations.push_back({static_cast<Violation>(v), hardCount[v]});
        if (softCount[v])
            out.softViolations.push_back({static_cast<Violation>(v), softCount[v]});
    }
    std::vector<std::size_t> groupOrder(groups.size());
    std::iota(groupOrder.begin(), groupOrder.end(), std::size_t{0});
    std::stable_sort(groupOrder.begin(), groupOrder.end(), [&](std::size_t x, std::size_t y) {
        const Lane& a = planner.lanes[x];
        const Lane& b = planner.lanes[y];
        return std::pair(a.position, sexOrder(a.sex)) < std::pair(b.position, sexOrder(b.sex));
    });
    for (std::size_t l : groupOrder)
        out.groups.push_back(std::move(groups[l]));

    std::stable_sort(out.alone.begin(), out.alone.end(), [&](const AloneAthlete& a, const AloneAthlete& b) {
        return planner.rank[a.athleteIndex] < planner.rank[b.athleteIndex];
    });
    out.unplaced = std::move(planner.unplaced);
    std::stable_sort(out.unplaced.begin(), out.unplaced.end(), [&](const UnplacedAthlete& a, const UnplacedAthlete& b) {
        return planner.rank[a.athleteIndex] < planner.rank[b.athleteIndex];
    });
    return out;
}

} // namespace kivora
