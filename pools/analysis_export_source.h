#pragma once
// The pool analysis as the save logic sees it (model/session_export_source.h).
#include "model/session_export_source.h"

namespace kivora {

class PoolAnalysis;
class WorkingCopy;

class AnalysisExportSource final : public SessionExportSource {
    Q_OBJECT
public:
    // `analysis` must outlive this object; its changed() is passed on.
    explicit AnalysisExportSource(PoolAnalysis& analysis, QObject* parent = nullptr);

    bool hasHardViolations() const override;
    bool hasSoftViolations() const override;
    bool hasVirtualClasses() const override;
    SessionExport buildExport() const override;

private:
    PoolAnalysis& m_analysis;
};

// A pool analysis over the lists of a working copy, invalidated by its changes.
// The working copy must outlive the analysis.
PoolAnalysis* makeWorkingCopyAnalysis(WorkingCopy& copy, bool officialMode, int referenceYear,
                                      QObject* parent = nullptr);

} // namespace kivora
