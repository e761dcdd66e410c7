/*
 * Holds the analysis inputs and one cached result; changes only mark the cache stale and signal
 * it, so several changes in a row cost one analysePools() run at the next read.
 */
#include "pools/pool_analysis.h"

namespace kivora {

PoolAnalysis::PoolAnalysis(const Json* athletes, const Json* ageClasses, const Json* weightClasses,
                           const Json* pools, bool officialMode, int referenceYear, QObject* parent)
    : QObject(parent)
{
    m_inputs.athletes = athletes;
    m_inputs.ageClasses = ageClasses;
    m_inputs.weightClasses = weightClasses;
    m_inputs.pools = pools;
    m_inputs.officialMode = officialMode;
    m_inputs.referenceYear = referenceYear;
}

const PoolAnalysisResult& PoolAnalysis::result() const
{
    if (m_dirty) {
        m_result = analysePools(m_inputs);
        m_dirty = false;
    }
    return m_result;
}

void PoolAnalysis::invalidate()
{
    // Set before the signal, so a slot that reads the result during changed() already gets the new
    // one.
    m_dirty = true;
    emit changed();
}

void PoolAnalysis::setOfficialMode(bool on)
{
    if (m_inputs.officialMode == on)
        return;
    m_inputs.officialMode = on;
    invalidate();
}

} // namespace kivora
