#pragma once
// The order of the pools list after "sort pools": by the position of the pool's
// effective age class among the sorted age classes (none, or one that names no
// age class, after all classes), then by sex order, then by maxWeight; stable.
// Shared by the pools view's sort and by the pool suggestion, which sorts its new
// pools the same way among themselves.
#include "pools/pool_analysis_result.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivora {

struct PoolSortKey {
    int ageClass = 0;   // position among sortedAgeClasses; their count when none
    int sex = 3;        // "male" 0, "female" 1, "mixed" 2, anything else or none 3
    double maxWeight = 0;

    friend bool operator<(const PoolSortKey& a, const PoolSortKey& b)
    {
        if (a.ageClass != b.ageClass)
            return a.ageClass < b.ageClass;
        if (a.sex != b.sex)
            return a.sex < b.sex;
        return a.maxWeight < b.maxWeight;
    }
};

// "male" 0, "female" 1, "mixed" 2, any other value or none 3.
int sexOrder(std::optional<std::string_view> sex);

// Sort keys against the age classes of one analysis result.
class PoolSortKeys {
public:
    explicit PoolSortKeys(const PoolAnalysisResult& result);

    PoolSortKey of(const PoolAssociation& a) const;
    PoolSortKey of(std::optional<std::string_view> effectiveAgeClassUuid, std::optional<std::string_view> sex,
                   double maxWeight) const;

private:
    std::unordered_map<std::string_view, int> m_position;  // the first sorted class with each uuid
    int m_count = 0;
};

// Indices into the analysed pools list in sorted order.
std::vector<std::size_t> sortedPoolOrder(const PoolAnalysisResult& result);

// The analysed pools list reordered; `pools` must be the list `result` analysed.
Json sortPools(const Json& pools, const PoolAnalysisResult& result);

} // namespace kivora
