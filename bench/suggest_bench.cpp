// Pool suggestion right after a CSV import: the tournament's 10,000 athletes in
// no pool, the official class set; the proposal including its check by the analysis.
#include "bench/tournament_fixture.h"
#include "host/session_storage.h"
#include "pools/pool_suggestion.h"

#include <benchmark/benchmark.h>

using namespace kivora;

namespace {

struct FreshImport {
    SessionStorage storage;
    WorkingCopy copy{storage};

    FreshImport()
    {
        fillTournament(copy);
        copy.pools().clearPools();
        copy.flushMirrors();
    }
    PoolInputs inputs(bool official) const
    {
        return {&copy.fighters().fighters(), &copy.classes().ageClasses(), &copy.classes().weightClasses(),
                &copy.pools().pools(), official, 2025};
    }
};

void BM_SuggestPools(benchmark::State& state)
{
    const FreshImport session;
    const PoolInputs in = session.inputs(state.range(0) != 0);
    for (auto _ : state) {
        auto suggestion = suggestPools(in);
        benchmark::DoNotOptimize(suggestion.hasHardViolations);
    }
    const auto suggestion = suggestPools(in);
    state.counters["athletes"] = double(in.athletes->size());
    state.counters["newPools"] = suggestion.newPools;
    state.counters["placed"] = suggestion.placed;
    state.counters["hardPools"] = suggestion.poolsWithHard;
}
BENCHMARK(BM_SuggestPools)->ArgName("official")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
