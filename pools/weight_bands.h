#pragma once
// The weight bands of one lane: the range each defined weight class covers,
// from the previous class's limit (exclusive) to its own (inclusive).
#include "model/json/json_writer.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace kivora::pool_detail {

// A weight class of the catalog as the analysis reads it.
struct WeightClassRef {
    const Json* record;
    int sex;     // SexTable id
    double max;  // kOpen for an open class
};

struct Band {
    double lower;  // exclusive
    double upper;  // inclusive; kOpen when open
    const Json* weightClass;
    bool fits(double w) const { return w > lower && w <= upper; }
};

// Up to the first open band each band starts where the one before ends, so those
// form a chain that one binary search covers; any later band (a further open
// class) starts from 0 again.
struct Bands {
    std::vector<Band> all;
    std::size_t chain = 0;

    // The lane's classes in catalog order; ordered here by max, open ones last.
    static Bands of(std::vector<const WeightClassRef*> classes);

    // The first band that every weight from min to max fits, or -1.
    int firstFit(double minWeight, double maxWeight) const
    {
        for (std::size_t b = 0; b < all.size(); ++b)
            if (minWeight > all[b].lower && maxWeight <= all[b].upper)
                return static_cast<int>(b);
        return -1;
    }

    // Calls fn(index) for every band that `w` fits until fn returns true.
    template <class Fn>
    void forEachFit(double w, Fn&& fn) const
    {
        const auto end = all.begin() + static_cast<std::ptrdiff_t>(chain);
        const auto it = std::lower_bound(all.begin(), end, w, [](const Band& b, double v) { return b.upper < v; });
        if (it != end && w > it->lower && fn(static_cast<std::size_t>(it - all.begin())))
            return;
        for (std::size_t b = chain; b < all.size(); ++b)
            if (all[b].fits(w) && fn(b))
                return;
    }
};

} // namespace kivora::pool_detail
