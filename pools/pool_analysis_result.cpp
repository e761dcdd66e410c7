/*
 * Answers questions about a finished analysis, whose data all sits behind d. Look-ups by uuid use
 * indexes held there, while the queries that take athletes work out their answer at each call.
 * Where age matters they go through ageClassIndex(), which turns an athlete's age into a position
 * among the sorted age classes; a position equal to the class count means that no class matches.
 */
#include "pools/pool_analysis_result.h"

#include "pools/athlete_order.h"
#include "pools/pool_analysis_data.h"
#include "pools/pool_export.h"

#include <limits>

namespace kivora {

using namespace pool_detail;

PoolAnalysisResult::PoolAnalysisResult()
    : d(std::make_unique<Data>())
{
}
// Moving hands over the Data pointer, so a moved-from result has none: it may be destroyed or
// assigned to, but not queried.
PoolAnalysisResult::PoolAnalysisResult(PoolAnalysisResult&&) noexcept = default;
PoolAnalysisResult& PoolAnalysisResult::operator=(PoolAnalysisResult&&) noexcept = default;
PoolAnalysisResult::~PoolAnalysisResult() = default;

const PoolInputs& PoolAnalysisResult::inputs() const { return d->in; }
bool PoolAnalysisResult::officialMode() const { return d->in.officialMode; }
int PoolAnalysisResult::referenceYear() const { return d->in.referenceYear; }
const std::vector<const Json*>& PoolAnalysisResult::sortedAgeClasses() const { return d->catalog.sortedAgeClasses(); }
const std::vector<PoolAssociation>& PoolAnalysisResult::associations() const { return d->associations; }
bool PoolAnalysisResult::hasHardViolations() const { return d->hard; }
bool PoolAnalysisResult::hasSoftViolations() const { return d->soft; }
bool PoolAnalysisResult::hasVirtualClasses() const { return d->hasVirtual; }
bool PoolAnalysisResult::officialOnlyHard() const { return d->officialOnlyHard; }

std::vector<LaneBand> PoolAnalysisResult::laneBands(std::optional<std::string_view> ageClassUuid,
                                                   std::optional<std::string_view> sex) const
{
    std::vector<LaneBand> out;
    // A sex that the table does not know has no id and ends like a missing one, with an empty
    // list.
    const std::optional<int> id = sex ? d->sexes.find(*sex) : std::nullopt;
    if (!id)
        return out;
    // kOpen marks a band without an upper limit; callers get an empty optional instead.
    for (const Band& b : d->catalog.bandsFor(ageClassUuid, *id).all)
        out.push_back({b.lower, b.upper == kOpen ? std::nullopt : std::optional<double>(b.upper), b.weightClass});
    return out;
}

const Json* PoolAnalysisResult::matchAgeClass(const Json& athlete) const
{
    const int pos = ageClassIndex(athlete);
    return pos < d->catalog.classCount() ? d->catalog.sortedAgeClasses()[pos] : nullptr;
}

int PoolAnalysisResult::ageClassIndex(const Json& athlete) const
{
    return d->catalog.positionOfAge(d->ageOf(athlete));
}

std::vector<const Json*> PoolAnalysisResult::sortAthletes(std::span<const Json* const> athletes) const
{
    std::vector<OrderKey> keys;
    keys.reserve(athletes.size());
    // Null entries are dropped, so the output can be shorter than the input. Weight, position and
    // sex order are read once per athlete here rather than at each comparison.
    for (const Json* a : athletes)
        if (a)
            keys.push_back({a, weightOf(*a), ageClassIndex(*a), sexOrderOf(*a)});
    stableSortSmall(keys.begin(), keys.end(), athleteBefore);
    std::vector<const Json*> out;
    out.reserve(keys.size());
    for (const OrderKey& k : keys)
        out.push_back(k.record);
    return out;
}

const Json* PoolAnalysisResult::detectAgeClass(std::span<const Json* const> athletes) const
{
    // Classes with equal max are never matched after the first of them, so the
    // greatest max present is the highest position present.
    const int count = d->catalog.classCount();
    // With three classes, positions 0, 3 and 1 give 1: the 3 means no match and is skipped. If
    // nobody matches, best stays -1 and the answer is null.
    int best = -1;
    for (const Json* a : athletes) {
        if (!a)
            continue;
        const int pos = ageClassIndex(*a);
        if (pos < count && pos > best)
            best = pos;
    }
    return best < 0 ? nullptr : d->catalog.sortedAgeClasses()[best];
}

std::optional<std::string> PoolAnalysisResult::sexOfAthletes(std::span<const Json* const> athletes) const
{
    // The outer optional tells whether an athlete was seen, the inner one whether that athlete has
    // a sex text. So one athlete with a text and one without count as mixed, while a group in
    // which nobody has one yields an empty result, as does an empty group.
    std::optional<std::optional<std::string>> first;
    for (const Json* a : athletes) {
        if (!a)
            continue;
        auto sex = sexTextOf(*a);
        if (!first)
            first = std::move(sex);
        else if (*first != sex)
            return std::string("mixed");
    }
    return first ? *first : std::nullopt;
}

std::string PoolAnalysisResult::laneOf(std::span<const Json* const> athletes,
                                       std::optional<std::string_view> storedAgeClassUuid) const
{
    std::optional<int> first;
    bool mixedAgeClass = false;
    for (const Json* a : athletes) {
        if (!a)
            continue;
        const int pos = ageClassIndex(*a);
        if (!first)
            first = pos;
        else
            mixedAgeClass = mixedAgeClass || d->catalog.differentClasses(pos, *first);
    }
    std::optional<std::string_view> ageClass;
    // The stored class decides only outside official mode, and only for a group of mixed age
    // classes; otherwise the highest class present does. An empty group is never mixed, so its
    // stored class is ignored and its key is "null|null".
    if (!d->in.officialMode && mixedAgeClass && storedAgeClassUuid && !storedAgeClassUuid->empty())
        ageClass = storedAgeClassUuid;
    else if (const Json* detected = detectAgeClass(athletes))
        ageClass = idOf(*detected, "uuid");
    // Kept in a local because the key is built through a view into this string.
    const auto sex = sexOfAthletes(athletes);
    std::string key;
    appendLaneKey(key, ageClass, sex ? std::optional<std::string_view>(*sex) : std::nullopt);
    return key;
}

const PoolAssociation* PoolAnalysisResult::byPool(std::string_view uuid) const
{
    const auto i = d->byPool.find(uuid);
    return i ? &d->associations[*i] : nullptr;
}

const Json* PoolAnalysisResult::athleteByUuid(std::string_view uuid) const
{
    const auto i = d->athleteById.find(uuid);
    return i ? d->athletes[*i].record : nullptr;
}

SessionExport PoolAnalysisResult::buildExport(const UuidSource& uuids) const
{
    return exportSessionSections(*this, uuids);
}

} // namespace kivora
