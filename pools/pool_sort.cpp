/*
 * Gives each analysed pool a key, sorts indices by those keys and copies the records out in that
 * order, leaving the input list as it was. The age classes are numbered once, when PoolSortKeys is
 * built, and looked up for each pool.
 */
#include "pools/pool_sort.h"

#include "model/json/json_access.h"

#include <algorithm>
#include <numeric>

namespace kivora {

int sexOrder(std::optional<std::string_view> sex)
{
    if (!sex)
        return 3;
    if (*sex == "male")
        return 0;
    if (*sex == "female")
        return 1;
    if (*sex == "mixed")
        return 2;
    return 3;
}

// The map's keys are views of the uuid text inside the age-class records, so this object must not
// outlive them.
PoolSortKeys::PoolSortKeys(const PoolAnalysisResult& result)
{
    const auto& sorted = result.sortedAgeClasses();
    m_count = static_cast<int>(sorted.size());
    for (int i = 0; i < m_count; ++i) {
        const Json* id = member(*sorted[static_cast<std::size_t>(i)], "uuid");
        // A class without a text uuid gets no entry but still uses up its position: a, none, b
        // gives a 0, b 2 and a count of 3.
        if (const auto* text = id ? id->get_ptr<const std::string*>() : nullptr)
            m_position.try_emplace(std::string_view(*text), i);
    }
}

PoolSortKey PoolSortKeys::of(std::optional<std::string_view> effectiveAgeClassUuid,
                             std::optional<std::string_view> sex, double maxWeight) const
{
    PoolSortKey key;
    key.ageClass = m_count;
    if (effectiveAgeClassUuid) {
        if (const auto it = m_position.find(*effectiveAgeClassUuid); it != m_position.end())
            key.ageClass = it->second;
    }
    key.sex = sexOrder(sex);
    key.maxWeight = maxWeight;
    return key;
}

PoolSortKey PoolSortKeys::of(const PoolAssociation& a) const
{
    return of(a.effectiveAgeClassUuid, a.sex, a.maxWeight);
}

std::vector<std::size_t> sortedPoolOrder(const PoolAnalysisResult& result)
{
    const PoolSortKeys keys(result);
    const auto& associations = result.associations();
    std::vector<PoolSortKey> key;
    key.reserve(associations.size());
    for (const PoolAssociation& a : associations)
        key.push_back(keys.of(a));
    std::vector<std::size_t> order(associations.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Each slot holds the old index of the pool that belongs there: weights 60, 50, 50 in one
    // class and sex give 1, 2, 0.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) { return key[x] < key[y]; });
    return order;
}

Json sortPools(const Json& pools, const PoolAnalysisResult& result)
{
    // The indices come from the associations, so a list of another length is returned unsorted.
    // Only the length is compared.
    if (!pools.is_array() || pools.size() != result.associations().size())
        return pools;
    Json out = Json::array();
    for (std::size_t i : sortedPoolOrder(result))
        out.push_back(pools[i]);
    return out;
}

} // namespace kivora
