/*
 * Bundles references to the live athletes and analysis with a list of the team labels.
 */
#include "print/print_source.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"

namespace kivora::print {

PrintSource printSource(const WorkingCopy& copy, const PoolAnalysis& analysis)
{
    return PrintSource{copy.fighters().fighters(), copy.teams().sortedLabels(), analysis.result()};
}

} // namespace kivora::print
