#pragma once
// What a printout is made from: the athletes of the working copy, the teams in
// the order the program lists them, and the pool analysis of the same lists.
#include "pools/pool_analysis_result.h"

#include <QStringList>

namespace kivora {
class PoolAnalysis;
class WorkingCopy;
}

namespace kivora::print {

struct PrintSource {
    const Json& athletes;               // the athletes store's list
    QStringList teamOrder;              // the teams store's sortedLabels
    const PoolAnalysisResult& analysis; // over `athletes`, in pools-list order
};

// The working copy and its live analysis as they are now. Valid until either changes.
PrintSource printSource(const WorkingCopy& copy, const PoolAnalysis& analysis);

} // namespace kivora::print
