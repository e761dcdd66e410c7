#include "pools/day_plan.h"
#include "model/json/json_access.h"
#include "pools/pool_sort.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace kivora {

int roundRobinFights(int athletes, bool pairsBestOfThree)
{
    if (athletes < 2)
        return 0;
    if (athletes == 2)
        return pairsBestOfThree ? 3 : 1;
    return athletes * (athletes - 1) / 2;
}

namespace {

using Mats = std::vector<std::vector<std::size_t>>;

// Small tournaments are spread exactly: every partition of up to this many pools
// is tried (a few hundred thousand at most, with pruning far fewer).
constexpr std::size_t kExactLimit = 9;

struct Score {
    std::int64_t makespan = std::numeric_limits<std::int64_t>::max();
    int splits = std::numeric_limits<int>::max(); // (age class, mat) pairs
    double squares = 0;                           // sum of squared loads: the more even, the lower
    int runs = 0;                                 // stretches of consecutive pools on one mat
    friend bool operator<(const Score& a, const Score& b)
    {
        if (a.makespan != b.makespan)
            return a.makespan < b.makespan;
        if (a.splits != b.splits)
            return a.splits < b.splits;
        if (a.squares != b.squares)
            return a.squares < b.squares;
        return a.runs < b.runs;
    }
};

class Spreader {
public:
    Spreader(std::span<const SpreadItem> items, int mats) : m_items(items), m_mats(std::max(1, mats))
    {
        for (const SpreadItem& item : items)
            m_groups = std::max(m_groups, item.group + 1);
    }

    Mats run()
    {
        if (m_items.empty())
            return Mats(static_cast<std::size_t>(m_mats));
        if (m_items.size() <= kExactLimit)
            return normalised(exact());
        // Longest first keeps the mats busy by construction; the contiguous cuts
        // keep age classes together and win whenever they end the day as early.
        Mats best = longestFirst();
        Score bestScore = score(best);
        const Mats regrouped = regroup(best);
        consider(regrouped, best, bestScore);
        consider(contiguousOptimal(), best, bestScore);
        consider(contiguousProportional(), best, bestScore);
        return normalised(std::move(best));
    }

private:
    std::int64_t d(std::size_t i) const { return m_items[i].duration; }

    void consider(Mats candidate, Mats& best, Score& bestScore) const
    {
        if (!keepsMatsBusy(candidate))
            return;
        const Score s = score(candidate);
        if (s < bestScore) {
            best = std::move(candidate);
            bestScore = s;
        }
    }

    std::vector<std::int64_t> loads(const Mats& mats) const
    {
        std::vector<std::int64_t> out;
        out.reserve(mats.size());
        for (const auto& mat : mats) {
            std::int64_t sum = 0;
            for (std::size_t i : mat)
                sum += d(i);
            out.push_back(sum);
        }
        return out;
    }

    Score score(const Mats& mats) const
    {
        Score s;
        const std::vector<std::int64_t> load = loads(mats);
        s.makespan = *std::max_element(load.begin(), load.end());
        s.squares = 0;
        for (std::int64_t l : load)
            s.squares += double(l) * double(l);
        s.splits = 0;
        std::vector<char> seen(static_cast<std::size_t>(m_groups));
        for (const auto& mat : mats) {
            std::fill(seen.begin(), seen.end(), 0);
            for (std::size_t j = 0; j < mat.size(); ++j)
                s.runs += j == 0 || mat[j] != mat[j - 1] + 1;
            for (std::size_t i : mat) {
                char& g = seen[std::size_t(m_items[i].group)];
                s.splits += !g;
                g = 1;
            }
        }
        return s;
    }

    // At most one pool of a mat starts once another mat has finished: the start
    // of every mat's second-last pool (pools in running order, i.e. by index)
    // lies before the end of every other mat.
    bool keepsMatsBusy(const Mats& mats) const
    {
        const std::vector<std::int64_t> load = loads(mats);
        for (std::size_t b = 0; b < mats.size(); ++b) {
            const auto& mat = mats[b];
            if (mat.size() < 2)
                continue;
            const std::int64_t secondLastStart = load[b] - d(mat[mat.size() - 1]) - d(mat[mat.size() - 2]);
            for (std::size_t a = 0; a < mats.size(); ++a)
                if (a != b && secondLastStart >= load[a])
                    return false;
        }
        return true;
    }

    // Longest pool first onto the least loaded mat, or onto any mat less than
    // that pool's length above it that already holds the pool's age class. The
    // last (shortest) pool of a mat B so went where B stood below every other
    // mat's load plus that pool: B's load less its two shortest pools lies
    // below every other mat's end, whatever the order of B's pools.
    Mats longestFirst() const
    {
        std::vector<std::size_t> order(m_items.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) { return d(a) > d(b); });
        Mats mats(static_cast<std::size_t>(m_mats));
        std::vector<std::int64_t> load(std::size_t(m_mats), 0);
        std::vector<char> holds(std::size_t(m_mats) * std::size_t(m_groups), 0);
        for (std::size_t i : order) {
            const std::int64_t least = *std::min_element(load.begin(), load.end());
            const std::size_t g = std::size_t(m_items[i].group);
            std::size_t chosen = 0;
            bool chosenHolds = false;
            std::int64_t chosenLoad = std::numeric_limits<std::int64_t>::max();
            for (std::size_t k = 0; k < load.size(); ++k) {
                if (load[k] >= least + d(i))
                    continue;
                const bool h = holds[k * std::size_t(m_groups) + g];
                if ((h && !chosenHolds) || (h == chosenHolds && load[k] < chosenLoad)) {
                    chosen = k;
                    chosenHolds = h;
                    chosenLoad = load[k];
                }
            }
            mats[chosen].push_back(i);
            load[chosen] += d(i);
            holds[chosen * std::size_t(m_groups) + g] = 1;
        }
        for (auto& mat : mats)
            std::sort(mat.begin(), mat.end());
        return mats;
    }

    // Pools of equal length may trade places without changing any mat's load:
    // each length's pools are dealt out again in running order, the first mat
    // taking the youngest. Age classes so gather on neighbouring mats.
    Mats regroup(const Mats& mats) const
    {
        struct Slot {
            std::int64_t duration;
            std::size_t mat;
        };
        std::vector<Slot> places;
        for (std::size_t k = 0; k < mats.size(); ++k)
            for (std::size_t i : mats[k])
                places.push_back({d(i), k});
        std::stable_sort(places.begin(), places.end(), [](const Slot& a, const Slot& b) {
            return a.duration != b.duration ? a.duration < b.duration : a.mat < b.mat;
        });
        std::vector<std::size_t> byLength(m_items.size());
        std::iota(byLength.begin(), byLength.end(), std::size_t(0));
        std::stable_sort(byLength.begin(), byLength.end(), [this](std::size_t a, std::size_t b) { return d(a) < d(b); });
        Mats out(mats.size());
        for (std::size_t j = 0; j < places.size(); ++j)
            out[places[j].mat].push_back(byLength[j]);
        for (auto& mat : out)
            std::sort(mat.begin(), mat.end());
        return out;
    }

    // The running order cut into consecutive runs, one per mat, the longest run
    // as short as possible (the shortest such limit, filled greedily).
    Mats contiguousOptimal() const
    {
        std::int64_t total = 0, longest = 0;
        for (const SpreadItem& item : m_items) {
            total += item.duration;
            longest = std::max(longest, item.duration);
        }
        auto runsWithin = [this](std::int64_t limit) {
            int runs = 1;
            std::int64_t sum = 0;
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                if (sum + d(i) > limit) {
                    ++runs;
                    sum = 0;
                }
                sum += d(i);
            }
            return runs;
        };
        std::int64_t lo = std::max(longest, (total + m_mats - 1) / m_mats), hi = total;
        while (lo < hi) {
            const std::int64_t mid = lo + (hi - lo) / 2;
            if (runsWithin(mid) <= m_mats)
                hi = mid;
            else
                lo = mid + 1;
        }
        Mats mats(static_cast<std::size_t>(m_mats));
        std::size_t k = 0;
        std::int64_t sum = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (sum + d(i) > lo && !mats[k].empty() && k + 1 < mats.size()) {
                ++k;
                sum = 0;
            }
            mats[k].push_back(i);
            sum += d(i);
        }
        return mats;
    }

    // The running order cut where the running total passes each mat's share:
    // every pool goes to the mat whose share holds its middle.
    Mats contiguousProportional() const
    {
        std::int64_t total = 0;
        for (const SpreadItem& item : m_items)
            total += item.duration;
        Mats mats(static_cast<std::size_t>(m_mats));
        std::int64_t before = 0;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            const double middle = double(before) + double(d(i)) / 2;
            const auto k = std::min<std::size_t>(std::size_t(middle * m_mats / double(total)), mats.size() - 1);
            mats[k].push_back(i);
            before += d(i);
        }
        return mats;
    }

    Mats exact() const
    {
        Mats current(static_cast<std::size_t>(m_mats)), best = longestFirst();
        Score bestScore = score(best);
        std::vector<std::int64_t> load(std::size_t(m_mats), 0);
        search(0, current, load, best, bestScore);
        return best;
    }

    void search(std::size_t i, Mats& current, std::vector<std::int64_t>& load, Mats& best, Score& bestScore) const
    {
        if (i == m_items.size()) {
            if (!keepsMatsBusy(current))
                return;
            const Score s = score(current);
            if (s < bestScore) {
                best = current;
                bestScore = s;
            }
            return;
        }
        bool triedEmpty = false; // empty mats are alike: one of them is enough
        for (std::size_t k = 0; k < current.size(); ++k) {
            if (current[k].empty()) {
                if (triedEmpty)
                    continue;
                triedEmpty = true;
            }
            if (load[k] + d(i) > bestScore.makespan)
                continue;
            current[k].push_back(i);
            load[k] += d(i);
            search(i + 1, current, load, best, bestScore);
            load[k] -= d(i);
            current[k].pop_back();
        }
    }

    // Mat 1 is the one whose first pool comes first in running order; empty mats last.
    static Mats normalised(Mats mats)
    {
        std::stable_sort(mats.begin(), mats.end(), [](const auto& a, const auto& b) {
            if (a.empty() || b.empty())
                return !a.empty() && b.empty();
            return a.front() < b.front();
        });
        return mats;
    }

    std::span<const SpreadItem> m_items;
    int m_mats;
    int m_groups = 1;
};

// The fight time of an age class: its fightTime when that is a positive number.
std::optional<int> fightTimeOf(const Json* ageClass)
{
    if (!ageClass)
        return std::nullopt;
    const std::optional<double> seconds = numberOf(*ageClass, "fightTime");
    if (!seconds || !(*seconds > 0) || *seconds > 24 * 3600)
        return std::nullopt;
    return int(*seconds + 0.5);
}

} // namespace

std::vector<std::vector<std::size_t>> spreadOverMats(std::span<const SpreadItem> items, int mats)
{
    return Spreader(items, mats).run();
}

DayPlan planDay(const PoolAnalysisResult& analysis, const DayPlanSettings& requested)
{
    DayPlan plan;
    plan.settings = requested.clamped();
    const DayPlanSettings& s = plan.settings;
    plan.start = std::int64_t(s.startMinute) * 60;
    plan.end = plan.start;

    int longest = 0;
    if (const Json* ageClasses = analysis.inputs().ageClasses; ageClasses && ageClasses->is_array())
        for (const Json& ageClass : *ageClasses)
            longest = std::max(longest, fightTimeOf(&ageClass).value_or(0));
    if (longest == 0)
        longest = kFallbackFightSeconds;

    // The pools with fights, in running order: the order of "sort pools".
    const PoolSortKeys keys(analysis);
    const auto& associations = analysis.associations();
    struct Candidate {
        PoolSortKey key;
        std::size_t association;
        PlannedPool pool;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(associations.size());
    for (std::size_t a = 0; a < associations.size(); ++a) {
        const PoolAssociation& pool = associations[a];
        if (pool.athletes.empty())
            continue;
        PlannedPool planned;
        planned.association = a;
        planned.athletes = int(pool.athletes.size());
        planned.fights = roundRobinFights(planned.athletes, s.pairsBestOfThree);
        planned.hardViolation = !pool.hardViolations.empty();
        if (planned.fights == 0) {
            plan.withoutFights.push_back(a);
            continue;
        }
        planned.secondsPerFight = fightTimeOf(pool.effectiveAgeClass).value_or(longest) + s.changeoverSeconds;
        candidates.push_back({keys.of(pool), a, planned});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& x, const Candidate& y) { return x.key < y.key; });

    std::vector<SpreadItem> items;
    items.reserve(candidates.size());
    for (const Candidate& c : candidates)
        items.push_back({std::int64_t(c.pool.fights) * c.pool.secondsPerFight, c.key.ageClass});
    const Mats mats = spreadOverMats(items, s.mats);

    plan.mats.resize(std::size_t(s.mats));
    plan.pools.reserve(candidates.size());
    for (std::size_t k = 0; k < mats.size(); ++k) {
        MatPlan& mat = plan.mats[k];
        std::int64_t t = plan.start, sincePause = 0;
        for (std::size_t i : mats[k]) {
            PlannedPool pool = candidates[i].pool;
            // A pause comes between pools, once the mat has fought long enough.
            if (s.pauseEveryMinutes > 0 && sincePause >= std::int64_t(s.pauseEveryMinutes) * 60) {
                mat.pauses.push_back({t, t + std::int64_t(s.pauseMinutes) * 60});
                t = mat.pauses.back().end;
                sincePause = 0;
            }
            pool.mat = int(k);
            pool.start = t;
            pool.end = t + items[i].duration;
            t = pool.end;
            sincePause += items[i].duration;
            mat.fights += pool.fights;
            plan.totalFights += pool.fights;
            plan.hardViolations += pool.hardViolation;
            mat.pools.push_back(plan.pools.size());
            plan.pools.push_back(pool);
        }
        mat.end = t;
        plan.end = std::max(plan.end, t);
    }
    return plan;
}

QString clockText(std::int64_t secondsAfterMidnight)
{
    const std::int64_t minutes = (std::max<std::int64_t>(0, secondsAfterMidnight) + 30) / 60;
    const std::int64_t days = minutes / (24 * 60);
    const int inDay = int(minutes % (24 * 60));
    QString text = QStringLiteral("%1:%2").arg(inDay / 60, 2, 10, QLatin1Char('0')).arg(inDay % 60, 2, 10, QLatin1Char('0'));
    if (days > 0)
        text += QStringLiteral(" (+%1)").arg(days);
    return text;
}

} // namespace kivora
