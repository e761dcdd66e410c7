/*
 * Builds a lane's bands by sorting its classes by limit and letting each start at the previous
 * limit. Limits 30 and 40 give (0, 30] and (30, 40]; a second class of 40 gives (40, 40], which no
 * weight fits.
 */
#include "pools/weight_bands.h"

#include "pools/analysis_fields.h"

namespace kivora::pool_detail {

Bands Bands::of(std::vector<const WeightClassRef*> classes)
{
    std::stable_sort(classes.begin(), classes.end(),
                     [](const WeightClassRef* a, const WeightClassRef* b) { return a->max < b->max; });
    Bands bands;
    bands.all.reserve(classes.size());
    double lower = 0;
    for (const WeightClassRef* wc : classes) {
        bands.all.push_back({lower, wc->max, wc->record});
        // After an open class the next band starts from 0 again.
        lower = wc->max == kOpen ? 0 : wc->max;
    }
    // Without an open band the chain covers all bands.
    bands.chain = bands.all.size();
    for (std::size_t b = 0; b < bands.all.size(); ++b) {
        if (bands.all[b].upper == kOpen) {
            bands.chain = b + 1;
            break;
        }
    }
    return bands;
}

} // namespace kivora::pool_detail
