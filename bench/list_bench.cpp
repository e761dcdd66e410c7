// The data views' model work with 10,000 athletes: one cell edit through the
// store (with the unsaved mark and the mirror step), and the filter-and-sort
// index following a search keystroke or a new sort.
#include "host/session_storage.h"
#include "model/lists/record_table_model.h"
#include "model/working_copy.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace kivora;

namespace {

constexpr int kAthletes = 10'000;

Json athletes()
{
    static const char* syllables[] = {"ber", "ka", "mül", "ler", "son", "ić", "sch", "ma", "nn", "ot", "to", "wa"};
    std::mt19937 rng(7);
    auto name = [&](int parts) {
        std::string s;
        for (int i = 0; i < parts; ++i)
            s += syllables[rng() % 12];
        s[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
        return s;
    };
    Json list = Json::array();
    for (int i = 0; i < kAthletes; ++i) {
        list.push_back({{"lastName", name(2 + static_cast<int>(rng() % 2))}, {"firstName", name(2)},
                        {"sex", rng() % 2 ? "male" : "female"}, {"yearOfBirth", 1990 + static_cast<int>(rng() % 30)},
                        {"weight", 20 + static_cast<int>(rng() % 800) / 10.0},
                        {"team", "Judo-Club " + std::to_string(rng() % 200)},
                        {"uuid", "00000000-0000-4000-8000-" + std::to_string(100000000000 + i)}});
    }
    return list;
}

ColumnTable athleteColumns()
{
    return {
        {"lastName", ColumnKind::Text, cells::asTyped()},
        {"firstName", ColumnKind::Text, cells::asTyped()},
        {"sex", ColumnKind::Text, {}},
        {"yearOfBirth", ColumnKind::Number, cells::wholeNumberOrKeep()},
        {"weight", ColumnKind::Number, cells::decimalOrKeep()},
        {"team", ColumnKind::Text, cells::asTyped()},
    };
}

const RecordFilterIndex::Config kFilter{{"lastName", "firstName", "team"}, {"sex", "team"}};

struct Athletes {
    SessionStorage storage;
    WorkingCopy copy{storage};
    RecordTableModel model{copy.fighters().list(), athleteColumns(), kFilter};

    Athletes()
    {
        copy.fighters().replaceAll(athletes());
        copy.flushMirrors();
        copy.markSaved();
    }
};

} // namespace

// A committed weight cell of a view sorted by weight: parse, write into the
// record, mark unsaved, move the row to its new place. No mirror step.
static void BM_AthleteCellEditModelWork(benchmark::State& state)
{
    Athletes a;
    a.model.sortByColumn(a.model.columnOf("weight"), false);
    const int weight = a.model.columnOf("weight");
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // The lightest athlete becomes the heaviest and back: a move across the list.
        const int row = flip ? 0 : a.model.rowCount() - 1;
        if (!a.model.commit(row, weight, flip ? QStringLiteral("150") : QStringLiteral("10")))
            state.SkipWithError("the edit was not written");
    }
    if (!a.copy.hasUnsavedChanges())
        state.SkipWithError("no unsaved mark");
}
BENCHMARK(BM_AthleteCellEditModelWork)->Unit(benchmark::kMicrosecond);

// One field edit through the store, with the mark and the deferred mirror step
// (which leaves the 10,000 athletes' text to be produced when it is read).
static void BM_AthleteFieldEditWithMirror(benchmark::State& state)
{
    Athletes a;
    RecordList& list = a.copy.fighters().list();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        list.setField(5000, "weight", flip ? 40.5 : 41);
        a.copy.flushMirrors(); // the end of the event
    }
    if (!a.copy.hasUnsavedChanges() || a.storage.writeCount(a.copy.fighters().storageKey()) == 0)
        state.SkipWithError("not marked or not mirrored");
}
BENCHMARK(BM_AthleteFieldEditWithMirror)->Unit(benchmark::kMicrosecond);

// A search keystroke over 10,000 athletes sorted by last name: every row filtered
// again (nothing narrows), the shown rows in sort order, the model reset.
static void BM_FilterIndexSearchKeystroke(benchmark::State& state)
{
    Athletes a;
    a.model.sortByColumn(a.model.columnOf("lastName"), false);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        a.model.filterIndex().setSearchText(flip ? QStringLiteral("ma") : QStringLiteral("er"));
        benchmark::DoNotOptimize(a.model.rowCount());
    }
}
BENCHMARK(BM_FilterIndexSearchKeystroke)->Unit(benchmark::kMillisecond);

// A new sort field: new keys for every row and a stable sort, with a search set.
static void BM_FilterIndexSortChange(benchmark::State& state)
{
    Athletes a;
    a.model.filterIndex().setSearchText(QStringLiteral("ma"));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        a.model.sortByColumn(a.model.columnOf(flip ? "lastName" : "weight"), flip);
        benchmark::DoNotOptimize(a.model.rowCount());
    }
}
BENCHMARK(BM_FilterIndexSortChange)->Unit(benchmark::kMillisecond);

// The whole list replaced (a session load): all keys read from the records again,
// sorted and filtered.
static void BM_FilterIndexRebuildAfterReplace(benchmark::State& state)
{
    Athletes a;
    a.model.sortByColumn(a.model.columnOf("lastName"), false);
    a.model.filterIndex().setSearchText(QStringLiteral("ma"));
    const Json list = a.copy.fighters().fighters();
    for (auto _ : state) {
        state.PauseTiming();
        Json copy = list;
        state.ResumeTiming();
        a.copy.fighters().replaceAll(std::move(copy));
        benchmark::DoNotOptimize(a.model.rowCount());
    }
}
BENCHMARK(BM_FilterIndexRebuildAfterReplace)->Unit(benchmark::kMillisecond);
