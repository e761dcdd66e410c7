#pragma once
// Athlete order: age-class position, then sex order, then weight; stable.
#include "model/json/json_writer.h"

#include <algorithm>

namespace kivora::pool_detail {

struct OrderKey {
    const Json* record;
    double weight;
    int position;  // age-class position; the class count when none
    int sexOrder;
};

inline bool athleteBefore(const OrderKey& a, const OrderKey& b)
{
    if (a.position != b.position)
        return a.position < b.position;
    if (a.sexOrder != b.sexOrder)
        return a.sexOrder < b.sexOrder;
    return a.weight < b.weight;
}

// Position and sex order in one number, for sorting by one compare.
inline int orderRank(int position, int sexOrder) { return position * 4 + sexOrder; }

// Stable; insertion sort for the usual handful of pool members.
template <class It, class Less>
void stableSortSmall(It first, It last, Less less)
{
    if (last - first > 24) {
        std::stable_sort(first, last, less);
        return;
    }
    for (It i = first; i != last; ++i) {
        auto x = *i;
        It j = i;
        for (; j != first && less(x, *(j - 1)); --j)
            *j = *(j - 1);
        *j = x;
    }
}

} // namespace kivora::pool_detail
