#pragma once
// The live pool analysis of the working copy: caches the last result and derives
// it anew on the first read after an input changed. Connect the stores' change
// signals and the officialMode preference to invalidate()/setOfficialMode().
// Readers look associations up again after every change (byPool).
#include "pools/pool_analysis_result.h"

#include <QObject>

namespace kivora {

class PoolAnalysis : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasHardViolations READ hasHardViolations NOTIFY changed)
    Q_PROPERTY(bool hasSoftViolations READ hasSoftViolations NOTIFY changed)
    Q_PROPERTY(bool hasVirtualClasses READ hasVirtualClasses NOTIFY changed)
    Q_PROPERTY(bool officialOnlyHard READ officialOnlyHard NOTIFY changed)
    Q_PROPERTY(bool officialMode READ officialMode WRITE setOfficialMode NOTIFY changed)

public:
    // The lists must outlive this object; a null pointer counts as an empty list.
    PoolAnalysis(const Json* athletes, const Json* ageClasses, const Json* weightClasses,
                 const Json* pools, bool officialMode, int referenceYear, QObject* parent = nullptr);

    // The whole result of the moment; valid until the next change.
    const PoolAnalysisResult& result() const;

    const std::vector<PoolAssociation>& associations() const { return result().associations(); }
    const PoolAssociation* byPool(std::string_view uuid) const { return result().byPool(uuid); }
    bool hasHardViolations() const { return result().hasHardViolations(); }
    bool hasSoftViolations() const { return result().hasSoftViolations(); }
    bool hasVirtualClasses() const { return result().hasVirtualClasses(); }
    bool officialOnlyHard() const { return result().officialOnlyHard(); }
    SessionExport buildExport() const { return result().buildExport(m_newUuid); }

    bool officialMode() const { return m_inputs.officialMode; }
    int referenceYear() const { return m_inputs.referenceYear; }
    void setUuidSource(UuidSource source) { m_newUuid = std::move(source); }

public slots:
    // Some input list changed: the next read derives everything anew.
    void invalidate();
    void setOfficialMode(bool on);

signals:
    void changed();

private:
    PoolInputs m_inputs;
    UuidSource m_newUuid = newUuid;
    mutable PoolAnalysisResult m_result;
    mutable bool m_dirty = true;
};

} // namespace kivora
