// The weight lanes of a tournament-sized working copy (10,000 athletes in 2,000
// pools, official class set): building every lane's data from the pool cards,
// and that build passed to the lanes model (compared row by row, nothing changed).
#include "bench/tournament_fixture.h"
#include "host/session_storage.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "views/pools/pools_view_model.h"

#include <benchmark/benchmark.h>

using namespace kivora;

namespace {

struct Session {
    SessionStorage storage;
    WorkingCopy copy{storage};
    PoolAnalysis* analysis;
    PoolsViewModel vm;

    explicit Session(bool assigned)
    {
        fillTournament(copy);
        if (!assigned)
            copy.pools().clearPools();
        analysis = makeWorkingCopyAnalysis(copy, true, 2025, &copy);
        copy.flushMirrors();
        vm.attach(copy, *analysis, nullptr, nullptr);
        vm.setLanesShown(true);
    }
};

// Arg 1: every athlete in a pool; 0: none, all 10,000 as unassigned dots.
void BM_WeightLanes_Build(benchmark::State& state)
{
    Session s(state.range(0) != 0);
    std::size_t lanes = 0;
    for (auto _ : state) {
        auto built = buildWeightLanes(s.analysis->result(), s.vm.poolCards().rows(), s.vm.unassignedModel().rows());
        lanes = built.size();
        benchmark::DoNotOptimize(built);
    }
    state.SetLabel(std::to_string(lanes) + " lanes, " + (state.range(0) ? "2,000 pools" : "10,000 unassigned"));
}
BENCHMARK(BM_WeightLanes_Build)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_WeightLanes_BuildAndUpdateModel(benchmark::State& state)
{
    Session s(true);
    for (auto _ : state)
        s.vm.lanes()->update(
            buildWeightLanes(s.analysis->result(), s.vm.poolCards().rows(), s.vm.unassignedModel().rows()));
    state.SetLabel("build, compare every row, no change");
}
BENCHMARK(BM_WeightLanes_BuildAndUpdateModel)->Unit(benchmark::kMillisecond);

} // namespace
