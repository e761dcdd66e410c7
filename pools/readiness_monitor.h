#pragma once
// The readiness check of the working copy, kept current without getting in the
// way: every change only marks it stale and (re)starts a short timer, so a burst
// of changes (typing, a drop, an import) costs one check once it has settled.
// Readers that must see the present state (the check view as it opens, the save
// confirmation) call flush().
#include "pools/readiness_check.h"

#include <QObject>
#include <QPointer>
#include <QTimer>

namespace kivora {

class PoolAnalysis;
class WorkingCopy;

class ReadinessMonitor final : public QObject {
    Q_OBJECT
    // Records of blockers and warnings: the badge's figure.
    Q_PROPERTY(int openCount READ openCount NOTIFY changed)

public:
    // How long the inputs must stay unchanged before the check runs.
    static constexpr int kSettleMs = 250;

    // Both must outlive this object.
    ReadinessMonitor(WorkingCopy& copy, PoolAnalysis& analysis, QObject* parent = nullptr);

    // The last check; stale until the timer ran or flush() was called.
    const ReadinessReport& report() const { return m_report; }
    int openCount() const { return m_report.openCount(); }
    bool stale() const { return m_stale; }
    void setSettleTime(int ms) { m_timer.setInterval(ms); }

    // Checks now when something changed since the last check.
    void flush();

signals:
    // After every check (the report may be unchanged).
    void changed();

private:
    void markStale();

    WorkingCopy& m_copy;
    PoolAnalysis& m_analysis;
    QTimer m_timer;
    ReadinessReport m_report;
    bool m_stale = true;
};

} // namespace kivora
