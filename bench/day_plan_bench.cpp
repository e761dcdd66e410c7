// The day plan of a tournament-sized working copy: 10,000 athletes in 2,000
// pools of three to seven, the official class set, twelve mats. Budget: 20 ms.
#include "bench/tournament_fixture.h"
#include "host/session_storage.h"
#include "pools/analysis_export_source.h"
#include "pools/day_plan.h"
#include "pools/pool_analysis.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace kivora;

namespace {

void BM_DayPlan_2000Pools_12Mats(benchmark::State& state)
{
    SessionStorage storage;
    WorkingCopy copy(storage);
    fillTournament(copy);
    // Pools of several sizes, so that their lengths differ as in a real tournament.
    Json members = Json::array();
    for (const Json& pool : copy.pools().pools())
        for (const Json& id : pool["athleteUuids"])
            members.push_back(id);
    const int sizes[] = {3, 4, 5, 6, 7, 5};
    Json pools = Json::array();
    for (std::size_t i = 0, n = 0; i < members.size(); ++n) {
        Json ids = Json::array();
        for (int k = 0; k < sizes[n % 6] && i < members.size(); ++k)
            ids.push_back(members[i++]);
        pools.push_back({{"uuid", "pool-" + std::to_string(n)}, {"athleteUuids", std::move(ids)}, {"ageClassUuid", nullptr}});
    }
    copy.pools().setPools(std::move(pools));
    copy.flushMirrors();
    std::unique_ptr<PoolAnalysis> analysis(makeWorkingCopyAnalysis(copy, true, 2025));
    const PoolAnalysisResult& result = analysis->result();

    DayPlanSettings settings;
    settings.mats = 12;
    settings.pauseEveryMinutes = 180;
    for (auto _ : state) {
        DayPlan plan = planDay(result, settings);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["pools"] = double(result.associations().size());
    const DayPlan plan = planDay(result, settings);
    state.counters["fights"] = plan.totalFights;
    state.counters["dayHours"] = double(plan.end - plan.start) / 3600.0;
}
BENCHMARK(BM_DayPlan_2000Pools_12Mats)->Unit(benchmark::kMillisecond);

} // namespace
