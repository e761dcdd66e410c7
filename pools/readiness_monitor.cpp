/*
 * Turns each change signal from the analysis into one delayed check: markStale() raises the flag
 * and restarts the timer, and flush() does the work, whether the timer or a reader calls it.
 */
#include "pools/readiness_monitor.h"

#include "model/working_copy.h"
#include "pools/pool_analysis.h"

namespace kivora {

ReadinessMonitor::ReadinessMonitor(WorkingCopy& copy, PoolAnalysis& analysis, QObject* parent)
    : QObject(parent)
    , m_copy(copy)
    , m_analysis(analysis)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kSettleMs);
    connect(&m_timer, &QTimer::timeout, this, &ReadinessMonitor::flush);
    // The analysis follows every change of the working copy and of official mode.
    connect(&analysis, &PoolAnalysis::changed, this, &ReadinessMonitor::markStale);
    markStale();
}

void ReadinessMonitor::markStale()
{
    m_stale = true;
    m_timer.start();
}

void ReadinessMonitor::flush()
{
    if (!m_stale)
        return;
    m_timer.stop();
    // Cleared before changed() goes out, so a slot that calls flush() returns at once.
    m_stale = false;
    m_report = checkReadiness(m_analysis.result(), &m_copy.teams().teams());
    emit changed();
}

} // namespace kivora
