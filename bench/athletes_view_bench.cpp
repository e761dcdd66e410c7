// The athletes view's model work with 10,000 athletes, through its view model:
// a search keystroke, a new sort field, one committed cell edit.
#include "host/session_storage.h"
#include "model/lists/record_table_model.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "views/athletes/athletes_view_model.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace kivora;

namespace {

Json tenThousandAthletes()
{
    static const char* syllables[] = {"ber", "ka", "mül", "ler", "son", "ić", "sch", "ma", "nn", "ot", "to", "wa"};
    std::mt19937 rng(11);
    auto name = [&](int parts) {
        std::string s;
        for (int i = 0; i < parts; ++i)
            s += syllables[rng() % 12];
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return s;
    };
    Json list = Json::array();
    for (int i = 0; i < 10'000; ++i) {
        list.push_back({{"lastName", name(2 + static_cast<int>(rng() % 2))}, {"firstName", name(2)},
                        {"sex", rng() % 2 ? "male" : "female"}, {"yearOfBirth", 1990 + static_cast<int>(rng() % 30)},
                        {"weight", 20 + static_cast<int>(rng() % 800) / 10.0},
                        {"team", "Judo-Club " + std::to_string(rng() % 200)},
                        {"uuid", "00000000-0000-4000-8000-" + std::to_string(100000000000 + i)}});
    }
    return list;
}

struct AthletesView {
    SessionStorage storage;
    WorkingCopy copy{storage};
    ViewFilters filters;
    AthletesViewModel vm;

    AthletesView()
    {
        copy.fighters().replaceAll(tenThousandAthletes());
        copy.flushMirrors();
        vm.attach(copy, filters, nullptr);
    }
};

} // namespace

// One keystroke in the header's search field: the filter, the shown rows in sort
// order and the model reset. Alternating texts, so no search narrows the last one.
static void BM_AthletesViewSearchKeystroke(benchmark::State& state)
{
    AthletesView v;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        v.filters.setSearchText(flip ? QStringLiteral("mül") : QStringLiteral("er"));
        benchmark::DoNotOptimize(v.vm.count());
    }
}
BENCHMARK(BM_AthletesViewSearchKeystroke)->Unit(benchmark::kMillisecond);

// The sort select: new keys for every athlete, a stable sort, the model reset.
static void BM_AthletesViewSortFieldChange(benchmark::State& state)
{
    AthletesView v;
    const QString fields[] = {QStringLiteral("weight"), QStringLiteral("team"), QStringLiteral("firstName"),
                              QStringLiteral("yearOfBirth"), QStringLiteral("lastName")};
    size_t next = 0;
    for (auto _ : state) {
        v.vm.setSortField(fields[next++ % 5]);
        benchmark::DoNotOptimize(v.vm.count());
    }
}
BENCHMARK(BM_AthletesViewSortFieldChange)->Unit(benchmark::kMillisecond);

// A committed weight while the list is sorted by weight: read the text, write the
// record, mark unsaved, move the row across the whole list. The mirror step of
// the end of the event is not part of it.
static void BM_AthletesViewCommittedCellEdit(benchmark::State& state)
{
    AthletesView v;
    v.vm.setSortField(QStringLiteral("weight"));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const int row = flip ? 0 : v.vm.count() - 1;
        if (!v.vm.commit(row, AthletesViewModel::Weight, flip ? QStringLiteral("150,5") : QStringLiteral("10")))
            state.SkipWithError("the edit was not written");
    }
    if (!v.copy.hasUnsavedChanges())
        state.SkipWithError("no unsaved mark");
}
BENCHMARK(BM_AthletesViewCommittedCellEdit)->Unit(benchmark::kMicrosecond);

// A committed last name while sorted by last name (text keys, a move).
static void BM_AthletesViewCommittedNameEdit(benchmark::State& state)
{
    AthletesView v;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const int row = flip ? 0 : v.vm.count() - 1;
        v.vm.commit(row, AthletesViewModel::LastName, flip ? QStringLiteral("Zzyzx") : QStringLiteral("Aaberg"));
    }
}
BENCHMARK(BM_AthletesViewCommittedNameEdit)->Unit(benchmark::kMicrosecond);
