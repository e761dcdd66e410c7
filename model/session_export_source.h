#pragma once
// What the save logic needs from the pool analysis. The analysis lives in a
// library above this one, so it is reached through this interface; the adapter
// over PoolAnalysis is pools/analysis_export_source.h.
#include "model/session_file.h"

#include <QObject>

namespace kivora {

class SessionExportSource : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual bool hasHardViolations() const = 0;
    virtual bool hasSoftViolations() const = 0;
    virtual bool hasVirtualClasses() const = 0;
    // The classes and pools sections and rejectImport of a file saved now; draws
    // new identifiers for the virtual classes at each call.
    virtual SessionExport buildExport() const = 0;

signals:
    // Any input of the analysis changed; the flags may read differently now.
    void changed();
};

} // namespace kivora
