#include "pools/pool_analyser.h"

#include "model/json/json_access.h"
#include "pools/athlete_order.h"

#include <algorithm>

namespace kivora {

using namespace pool_detail;

PoolAnalysisResult analysePools(const PoolInputs& inputs)
{
    return PoolAnalyser(inputs).run();
}

PoolAnalyser::PoolAnalyser(const PoolInputs& inputs)
    : d(*m_result.d)
{
    d.in = inputs;
}

PoolAnalysisResult PoolAnalyser::run()
{
    d.catalog.build(listOr(d.in.ageClasses), listOr(d.in.weightClasses), d.sexes);
    indexAthletes();
    resolveMembers();

    const std::size_t poolCount = m_fields.size();
    d.associations.resize(poolCount);
    m_memberIdx.reserve(listOr(d.in.athletes).size());
    m_begin.reserve(poolCount + 1);
    for (std::size_t p = 0; p < poolCount; ++p)
        describePool(p);
    m_begin.push_back(static_cast<std::uint32_t>(m_memberIdx.size()));
    linkMembers();

    for (const Lane& lane : m_lanes) {
        markOverlaps(lane);
        fitClasses(lane);
    }

    for (PoolAssociation& a : d.associations) {
        if (a.athletes.empty())
            continue;
        listViolations(a);
        summarise(a);
    }
    indexPools();
    return std::move(m_result);
}

// The facts of every athlete with a text uuid, and the index pools find them by.
void PoolAnalyser::indexAthletes()
{
    const Json& list = listOr(d.in.athletes);
    d.athletes.reserve(list.size());
    d.athleteIds.reserve(list.size());
    for (const Json& a : *list.get_ptr<const Json::array_t*>()) {
        const AthleteFields f = athleteFields(a);
        const auto* id = f.uuid ? f.uuid->get_ptr<const std::string*>() : nullptr;
        if (!id)
            continue;  // no pool can name it
        const double age = d.in.referenceYear - numberIn(f.yearOfBirth).value_or(0.0);
        const int position = d.catalog.positionOfAge(age);
        const int sex = d.sexes.idOfValue(f.sex);
        d.athletes.push_back({&a, numberIn(f.weight).value_or(0.0), position, sex,
                              orderRank(position, SexTable::order(sex))});
        d.athleteIds.push_back(*id);
    }
    // The first athlete with an identifier is the one pools name.
    d.athleteById.build(d.athleteIds);
}

// Every pool's fields, and all the identifiers the pools name resolved in one batch.
void PoolAnalyser::resolveMembers()
{
    const Json::array_t& pools = *listOr(d.in.pools).get_ptr<const Json::array_t*>();
    m_fields.reserve(pools.size());
    m_namedBegin.reserve(pools.size() + 1);
    for (const Json& pool : pools) {
        m_namedBegin.push_back(static_cast<std::uint32_t>(m_named.size()));
        m_fields.push_back(poolFields(pool));
        const Json* ids = m_fields.back().athleteUuids;
        if (const auto* list = ids ? ids->get_ptr<const Json::array_t*>() : nullptr)
            for (const Json& id : *list)
                if (const auto* text = id.get_ptr<const std::string*>())
                    m_named.push_back(*text);
    }
    m_namedBegin.push_back(static_cast<std::uint32_t>(m_named.size()));
    d.athleteById.findAll(m_named, m_resolved);
}

// Members, order, sex, weights, age classes and lane of one pool.
void PoolAnalyser::describePool(std::size_t p)
{
    PoolAssociation& a = d.associations[p];
    const std::size_t first = m_memberIdx.size();
    m_begin.push_back(static_cast<std::uint32_t>(first));

    const Json* uuid = m_fields[p].uuid;
    if (const auto* text = uuid ? uuid->get_ptr<const std::string*>() : nullptr)
        a.uuid = *text;
    else if (uuid && !uuid->is_null())
        a.uuid = d.texts.emplace_back(textOf(uuid).toStdString());
    a.storedAgeClassUuid = storedAgeClassOf(m_fields[p].ageClassUuid);

    collectMembers(p);
    const std::span<const std::uint32_t> members = std::span(m_memberIdx).subspan(first);
    if (members.empty()) {
        a.laneKey = "null|null";
        return;
    }
    const Group group = describeGroup(a, members);
    const bool honoured = chooseAgeClass(a, group.detected);
    markAthletes(a, members, honoured);
    joinLane(a, p, group.sex);
}

// The pool's resolved athletes, appended to m_memberIdx in athlete order.
void PoolAnalyser::collectMembers(std::size_t p)
{
    const std::size_t first = m_memberIdx.size();
    for (std::uint32_t k = m_namedBegin[p]; k < m_namedBegin[p + 1]; ++k)
        if (m_resolved[k] != TextIndex::npos)
            m_memberIdx.push_back(m_resolved[k]);
    stableSortSmall(m_memberIdx.begin() + static_cast<std::ptrdiff_t>(first), m_memberIdx.end(),
                    [&](std::uint32_t x, std::uint32_t y) {
                        const Facts& fx = d.athletes[x];
                        const Facts& fy = d.athletes[y];
                        return fx.rank != fy.rank ? fx.rank < fy.rank : fx.weight < fy.weight;
                    });
}

// Weight range, sex and age classes of a non-empty group in athlete order.
PoolAnalyser::Group PoolAnalyser::describeGroup(PoolAssociation& a, std::span<const std::uint32_t> members)
{
    const Facts& lowest = d.athletes[members.front()];
    double minW = lowest.weight;
    double maxW = lowest.weight;
    bool mixedSex = false;
    bool mixedAge = false;
    int detected = -1;
    const int classCount = d.catalog.classCount();
    for (const std::uint32_t i : members) {
        const Facts& f = d.athletes[i];
        minW = std::min(minW, f.weight);
        maxW = std::max(maxW, f.weight);
        mixedSex = mixedSex || f.sex != lowest.sex;
        mixedAge = mixedAge || d.catalog.differentClasses(f.position, lowest.position);
        if (f.position < classCount)
            detected = std::max(detected, f.position);
    }
    const int sex = mixedSex ? int(Mixed) : lowest.sex;
    a.minWeight = minW;
    a.maxWeight = maxW;
    a.hasMixedSex = mixedSex;
    a.sex = d.sexes.text(sex);
    a.hasMixedAgeClass = mixedAge;
    a.computedAgeClass = detected >= 0 ? d.catalog.sortedAgeClasses()[detected] : nullptr;
    return {sex, detected};
}

// The age class the pool counts for; true when its stored one is honoured.
bool PoolAnalyser::chooseAgeClass(PoolAssociation& a, int detected)
{
    const bool honoured = !d.in.officialMode && a.hasMixedAgeClass && a.storedAgeClassUuid;
    if (honoured) {
        a.effectiveAgeClassUuid = a.storedAgeClassUuid;
        a.effectiveAgeClass = d.catalog.ageClassById(*a.storedAgeClassUuid);
    } else if (detected >= 0) {
        a.effectiveAgeClassUuid = d.catalog.idAt(detected);
        a.effectiveAgeClass = d.catalog.byIdAt(detected);
    }
    return honoured;
}

// Weight violators and athletes older than the honoured stored class.
void PoolAnalyser::markAthletes(PoolAssociation& a, std::span<const std::uint32_t> members, bool honoured)
{
    // Any pair more than 5 kg apart: an athlete is in one exactly when it is
    // more than 5 kg from the lightest or the heaviest.
    std::vector<std::string_view> violators;
    std::vector<std::string_view> older;
    const double olderMax = honoured && a.effectiveAgeClass ? maxOf(*a.effectiveAgeClass) : kOpen;
    for (const std::uint32_t i : members) {
        const Facts& f = d.athletes[i];
        if (a.maxWeight - f.weight > 5 || f.weight - a.minWeight > 5)
            violators.push_back(d.athleteIds[i]);
        if (olderMax != kOpen && d.ageOf(*f.record) > olderMax)
            older.push_back(d.athleteIds[i]);
    }
    if (!violators.empty())
        a.weightViolators = IdSet(std::move(violators));
    if (!older.empty())
        a.olderThanAssigned = IdSet(std::move(older));
}

void PoolAnalyser::joinLane(PoolAssociation& a, std::size_t p, int sex)
{
    m_key.clear();
    appendLaneKey(m_key, a.effectiveAgeClassUuid, a.sex);
    auto lane = m_laneIndex.find(m_key);
    if (lane == m_laneIndex.end()) {
        const std::string& stored = d.texts.emplace_back(m_key);
        lane = m_laneIndex.emplace(stored, m_lanes.size()).first;
        m_lanes.push_back({a.effectiveAgeClassUuid, sex, {}});
    }
    a.laneKey = lane->first;
    m_lanes[lane->second].pools.push_back(static_cast<std::uint32_t>(p));
}

// Every association's athletes as one span of d.members.
void PoolAnalyser::linkMembers()
{
    d.members.reserve(m_memberIdx.size());
    for (const std::uint32_t i : m_memberIdx)
        d.members.push_back(d.athletes[i].record);
    for (std::size_t p = 0; p < d.associations.size(); ++p)
        d.associations[p].athletes =
            std::span<const Json* const>(d.members.data() + m_begin[p], m_begin[p + 1] - m_begin[p]);
}

// Each pool against its successor by maxWeight: touching or overlapping ranges mark both.
void PoolAnalyser::markOverlaps(const Lane& lane)
{
    auto& A = d.associations;
    m_byMax = lane.pools;
    std::stable_sort(m_byMax.begin(), m_byMax.end(),
                     [&](std::uint32_t x, std::uint32_t y) { return A[x].maxWeight < A[y].maxWeight; });
    for (std::size_t k = 0; k + 1 < m_byMax.size(); ++k) {
        if (A[m_byMax[k]].maxWeight >= A[m_byMax[k + 1]].minWeight) {
            A[m_byMax[k]].unresolvableOverlap = true;
            A[m_byMax[k + 1]].unresolvableOverlap = true;
        }
    }
}

// A defined class for every pool that fits a band no other pool reaches into;
// a virtual class for every other pool of the lane.
void PoolAnalyser::fitClasses(const Lane& lane)
{
    const Bands bands = d.catalog.bandsFor(lane.ageClassUuid, lane.sex);
    fitBands(lane, bands);
    countHits(lane, bands);
    assignClasses(lane, bands);
}

// The first band each pool fits as a whole, and how many pools fit each band.
void PoolAnalyser::fitBands(const Lane& lane, const Bands& bands)
{
    m_fit.assign(lane.pools.size(), -1);
    m_assigned.assign(bands.all.size(), 0);
    for (std::size_t j = 0; j < lane.pools.size(); ++j) {
        const PoolAssociation& a = d.associations[lane.pools[j]];
        m_fit[j] = bands.firstFit(a.minWeight, a.maxWeight);
        if (m_fit[j] >= 0)
            ++m_assigned[m_fit[j]];
    }
}

// Calls fn(band) for each band a member of the lane's j-th pool fits, until fn returns true.
template <class Fn>
void PoolAnalyser::forEachHit(const Lane& lane, const Bands& bands, std::size_t j, Fn&& fn) const
{
    const std::uint32_t pool = lane.pools[j];
    bool stop = false;
    for (std::uint32_t k = m_begin[pool]; k < m_begin[pool + 1] && !stop; ++k)
        bands.forEachFit(d.athletes[m_memberIdx[k]].weight, [&](std::size_t b) { return stop = fn(b); });
}

// Per band, the pools with at least one member in it: conflicts found in time
// linear in the athletes.
void PoolAnalyser::countHits(const Lane& lane, const Bands& bands)
{
    m_hitPools.assign(bands.all.size(), 0);
    m_lastHit.assign(bands.all.size(), -1);
    if (bands.all.empty())
        return;
    for (std::size_t j = 0; j < lane.pools.size(); ++j) {
        forEachHit(lane, bands, j, [&](std::size_t b) {
            if (m_lastHit[b] != static_cast<int>(j)) {
                m_lastHit[b] = static_cast<int>(j);
                ++m_hitPools[b];
            }
            return false;
        });
    }
}

// A pool is in conflict when another pool reaches into the band it fits, or it
// reaches into a band another pool fits.
void PoolAnalyser::assignClasses(const Lane& lane, const Bands& bands)
{
    for (std::size_t j = 0; j < lane.pools.size(); ++j) {
        PoolAssociation& a = d.associations[lane.pools[j]];
        const int fit = m_fit[j];
        bool conflict = fit >= 0 && m_hitPools[fit] >= 2;
        if (!conflict && !bands.all.empty()) {
            forEachHit(lane, bands, j, [&](std::size_t b) {
                const int others = m_assigned[b] - (fit == static_cast<int>(b) ? 1 : 0);
                conflict = others > 0;
                return conflict;
            });
        }
        if (fit >= 0 && !conflict) {
            a.definedClass = bands.all[fit].weightClass;
        } else {
            VirtualClass& v = a.virtualClass.emplace();
            v.label = virtualClassLabel(a.maxWeight);
            v.sex = a.sex;
            v.max = a.maxWeight;
            v.ageClassUuid = lane.ageClassUuid;
        }
    }
}

void PoolAnalyser::listViolations(PoolAssociation& a) const
{
    if (a.unresolvableOverlap)
        a.hardViolations.append(Violation::UnresolvableOverlap);
    if (d.in.officialMode) {
        if (a.virtualClass)
            a.hardViolations.append(Violation::VirtualClass);
        if (a.hasMixedAgeClass)
            a.hardViolations.append(Violation::MixedAgeClass);
        if (!a.weightViolators.empty())
            a.hardViolations.append(Violation::WeightSpread);
    } else {
        if (a.hasMixedAgeClass)
            a.softViolations.append(Violation::MixedAgeClass);
        if (!a.weightViolators.empty())
            a.softViolations.append(Violation::WeightSpread);
        if (!a.olderThanAssigned.empty())
            a.softViolations.append(Violation::OlderThanAssigned);
    }
    if (a.hasMixedSex)
        a.softViolations.append(Violation::MixedSex);
    if (a.athletes.size() == 1)
        a.softViolations.append(Violation::SingleAthlete);
}

// The summary flags over all pools.
void PoolAnalyser::summarise(const PoolAssociation& a)
{
    d.hard = d.hard || !a.hardViolations.empty();
    d.soft = d.soft || !a.softViolations.empty();
    d.hasVirtual = d.hasVirtual || a.virtualClass.has_value();
    if (d.in.officialMode)
        for (Violation v : a.hardViolations)
            d.officialOnlyHard = d.officialOnlyHard || v != Violation::UnresolvableOverlap;
}

void PoolAnalyser::indexPools()
{
    std::vector<std::string_view> poolIds;
    poolIds.reserve(d.associations.size());
    for (const PoolAssociation& a : d.associations)
        poolIds.push_back(a.uuid.data() ? a.uuid : std::string_view(""));  // no uuid: found under ""
    d.byPool.build(poolIds);
}

} // namespace kivora
