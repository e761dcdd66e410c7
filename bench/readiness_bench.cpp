// The readiness check over a tournament-sized session: 10,000 athletes in 2,000 pools.
#include "host/session_storage.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/readiness_check.h"
#include "tournament_fixture.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace kivora;

struct Tournament {
    SessionStorage storage;
    WorkingCopy copy{storage};
    std::unique_ptr<PoolAnalysis> analysis;

    Tournament()
    {
        fillTournament(copy);
        // A few of everything the check looks for.
        Json& first = copy.fighters().list().editQuietly()[0];
        first.erase("weight");
        copy.fighters().list().announceReplaced();
        analysis.reset(makeWorkingCopyAnalysis(copy, true, 2025));
    }
};

// The check alone, over an analysis already derived.
void BM_ReadinessCheck(benchmark::State& state)
{
    Tournament t;
    const PoolAnalysisResult& result = t.analysis->result();
    for (auto _ : state)
        benchmark::DoNotOptimize(checkReadiness(result, &t.copy.teams().teams()).openCount());
    const ReadinessReport r = checkReadiness(result, &t.copy.teams().teams());
    state.counters["items"] = double(r.items.size());
    state.counters["open"] = r.openCount();
}
BENCHMARK(BM_ReadinessCheck)->Unit(benchmark::kMillisecond);

// What follows a change: the analysis derived anew, then the check.
void BM_ReadinessCheckAfterChange(benchmark::State& state)
{
    Tournament t;
    for (auto _ : state) {
        t.analysis->invalidate();
        benchmark::DoNotOptimize(checkReadiness(t.analysis->result(), &t.copy.teams().teams()).openCount());
    }
}
BENCHMARK(BM_ReadinessCheckAfterChange)->Unit(benchmark::kMillisecond);

} // namespace
