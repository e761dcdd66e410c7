// The teams view's model work beside 10,000 athletes in 200 teams: the athlete
// figures after one athlete changed team (one pass over the athletes), and one
// committed team name.
#include "host/session_storage.h"
#include "model/lists/record_table_model.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "views/teams/teams_view_model.h"

#include <benchmark/benchmark.h>

using namespace kivora;

namespace {

// Member order matters: the copy is built on the storage, and the view model comes last so that it
// is destroyed before the copy and filters it is attached to.
struct TeamsView {
    SessionStorage storage;
    WorkingCopy copy{storage};
    ViewFilters filters;
    TeamsViewModel vm;

    TeamsView()
    {
        Json athletes = Json::array();
        // Since 7 and 200 share no factor, the athletes spread evenly, 50 to each club. Row 42
        // starts in club 94, as 294 % 200 is 94.
        for (int i = 0; i < 10'000; ++i)
            athletes.push_back({{"lastName", "Name " + std::to_string(i)}, {"firstName", "Vorname"}, {"sex", "male"},
                                {"yearOfBirth", 2010}, {"weight", 40.5},
                                {"team", "Judo-Club " + std::to_string((i * 7) % 200)},
                                {"uuid", "athlete-" + std::to_string(i)}});
        copy.fighters().replaceAll(std::move(athletes));
        for (int t = 0; t < 200; ++t)
            copy.teams().addTeam(QStringLiteral("Judo-Club %1").arg(t), QStringLiteral("Deutschland"),
                                 QStringLiteral("Bayern"));
        // Settles the mirror writes caused by filling the copy before the view model attaches.
        copy.flushMirrors();
        vm.attach(copy, filters, nullptr);
    }
};

} // namespace

static void BM_TeamsViewAthleteChangesTeam(benchmark::State& state)
{
    TeamsView v;
    RecordList& athletes = v.copy.fighters().list();
    bool flip = false;
    for (auto _ : state) {
        // Alternating between two clubs makes every iteration a real change. The count is read
        // inside the loop so that work put off until the figure is asked for is timed too.
        flip = !flip;
        athletes.setField(42, "team", Json(flip ? "Judo-Club 1" : "Judo-Club 2"));
        benchmark::DoNotOptimize(v.vm.athleteCount(QStringLiteral("Judo-Club 1")));
    }
}
BENCHMARK(BM_TeamsViewAthleteChangesTeam)->Unit(benchmark::kMillisecond);

static void BM_TeamsViewCommitName(benchmark::State& state)
{
    TeamsView v;
    bool flip = false;
    for (auto _ : state) {
        // Two names in turn, so no commit repeats the name already there; neither matches another
        // team's "Judo-Club" label.
        flip = !flip;
        benchmark::DoNotOptimize(v.vm.commit(100, TeamsViewModel::Label, flip ? QStringLiteral("Budokan") : QStringLiteral("Dojo")));
    }
}
BENCHMARK(BM_TeamsViewCommitName)->Unit(benchmark::kMicrosecond);
