/*
 * Passes a pool analysis's violation flags, export and change signal on to the save logic, and
 * sets up an analysis over a working copy's lists.
 */
#include "pools/analysis_export_source.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"

namespace kivora {

AnalysisExportSource::AnalysisExportSource(PoolAnalysis& analysis, QObject* parent)
    : SessionExportSource(parent)
    , m_analysis(analysis)
{
    // Signal to signal, so no slot is needed; Qt drops the link when either object is destroyed.
    connect(&m_analysis, &PoolAnalysis::changed, this, &SessionExportSource::changed);
}

bool AnalysisExportSource::hasHardViolations() const { return m_analysis.hasHardViolations(); }
bool AnalysisExportSource::hasSoftViolations() const { return m_analysis.hasSoftViolations(); }
bool AnalysisExportSource::hasVirtualClasses() const { return m_analysis.hasVirtualClasses(); }

SessionExport AnalysisExportSource::buildExport() const
{
    return m_analysis.buildExport();
}

PoolAnalysis* makeWorkingCopyAnalysis(WorkingCopy& copy, bool officialMode, int referenceYear,
                                      QObject* parent)
{
    auto* analysis = new PoolAnalysis(&copy.fighters().fighters(), &copy.classes().ageClasses(),
                                      &copy.classes().weightClasses(), &copy.pools().pools(),
                                      officialMode, referenceYear, parent);
    // The analysis is the receiver, so deleting it before the copy ends the connection by itself.
    QObject::connect(&copy, &WorkingCopy::changed, analysis, &PoolAnalysis::invalidate);
    return analysis;
}

} // namespace kivora
