// The pools view over a tournament-sized working copy (10,000 athletes in 2,000
// pools, official class set): one drop with the analysis and the list-model
// updates it causes, a sort of the pools, and building the unassigned list.
#include "bench/tournament_fixture.h"
#include "host/session_storage.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "views/pools/pools_view_model.h"

#include <benchmark/benchmark.h>

#include <algorithm>

using namespace kivora;

namespace {

struct Session {
    SessionStorage storage;
    WorkingCopy copy{storage};
    PoolAnalysis* analysis;
    PoolsViewModel vm;

    explicit Session(bool assigned = true)
    {
        fillTournament(copy);
        if (!assigned)
            copy.pools().clearPools();
        analysis = makeWorkingCopyAnalysis(copy, true, 2025, &copy);
        copy.flushMirrors();
        vm.attach(copy, *analysis, nullptr, nullptr);
    }

    QString pool(int i) const { return QString::fromStdString(copy.pools().pools()[size_t(i)]["uuid"].get<std::string>()); }
};

// Moves one athlete to the neighbouring pool of his lane and back, alternating:
// each iteration is one drop, its analysis and the rows it changes.
void BM_PoolsView_MoveAthlete(benchmark::State& state)
{
    Session s;
    const int at = 1000;
    const QString a = s.pool(at), b = s.pool(at + 1);
    const QString athlete =
        QString::fromStdString(s.copy.pools().pools()[size_t(at)]["athleteUuids"][0].get<std::string>());
    const bool mirror = state.range(0) != 0;
    bool there = false;
    for (auto _ : state) {
        if (!s.vm.moveAthlete(athlete, there ? b : a, there ? a : b, false))
            state.SkipWithError("drop refused");
        there = !there;
        if (mirror)
            s.copy.flushMirrors();  // the mirror write of the session storage, queued in the program
    }
    state.SetLabel(mirror ? "incl. mirror write" : "drop, analysis, model rows");
}
BENCHMARK(BM_PoolsView_MoveAthlete)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A copy onto the new-pool target and the plain drag of that new pool's only
// athlete back: pools inserted at the end and removed again.
void BM_PoolsView_NewPoolAndBack(benchmark::State& state)
{
    Session s;
    const QString athlete =
        QString::fromStdString(s.copy.pools().pools()[0]["athleteUuids"][0].get<std::string>());
    for (auto _ : state) {
        s.vm.moveAthlete(athlete, s.pool(0), QStringLiteral("_virtual"), false);
        s.vm.moveAthlete(athlete, s.pool(s.vm.poolCount() - 1), s.pool(0), false);
    }
    state.SetLabel("two drops per iteration");
}
BENCHMARK(BM_PoolsView_NewPoolAndBack)->Unit(benchmark::kMillisecond);

// Sort of a list in reverse order (set up outside the timing): the reordered
// list replaces the pools list, the analysis follows, the pool cards start afresh.
void BM_PoolsView_SortPools(benchmark::State& state)
{
    Session s;
    for (auto _ : state) {
        state.PauseTiming();
        Json reversed = s.copy.pools().pools();
        std::reverse(reversed.begin(), reversed.end());
        s.copy.pools().setPools(std::move(reversed));
        state.ResumeTiming();
        s.vm.sortPools();
    }
}
BENCHMARK(BM_PoolsView_SortPools)->Unit(benchmark::kMillisecond);

// Opening the view with all 10,000 athletes unassigned: both list models built
// from the analysis (the pool list is empty here).
void BM_PoolsView_BuildUnassigned(benchmark::State& state)
{
    Session s(false);
    for (auto _ : state) {
        PoolsViewModel vm;
        vm.attach(s.copy, *s.analysis, nullptr, nullptr);
        benchmark::DoNotOptimize(vm.unassignedCount());
    }
}
BENCHMARK(BM_PoolsView_BuildUnassigned)->Unit(benchmark::kMillisecond);

// Opening the view on the full tournament: 2,000 pool cards.
void BM_PoolsView_Open(benchmark::State& state)
{
    Session s;
    for (auto _ : state) {
        PoolsViewModel vm;
        vm.attach(s.copy, *s.analysis, nullptr, nullptr);
        benchmark::DoNotOptimize(vm.poolCount());
    }
}
BENCHMARK(BM_PoolsView_Open)->Unit(benchmark::kMillisecond);

} // namespace
