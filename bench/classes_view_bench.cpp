// The classes view's model work through its view model: a search keystroke over
// the official class set and over a catalog ten times its size, and one
// committed cell edit.
#include "host/session_storage.h"
#include "model/json/json_access.h"
#include "views/classes/class_rows_model.h"
#include "model/official_class_set.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "views/classes/classes_view_model.h"

#include <benchmark/benchmark.h>

using namespace kivora;

namespace {

// The official set `copies` times over (copies of 1: 9 age classes, 130 weight classes).
Json catalog(int copies)
{
    int next = 0;
    const UuidSource uuids = [&next] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(next++, 12, 10, QLatin1Char('0')); };
    Json nested = Json::array();
    for (int c = 0; c < copies; ++c) {
        for (Json& ageClass : officialClassSet(uuids)) {
            if (c > 0)
                ageClass["label"] = textOf(ageClass, "label").toStdString() + " " + std::to_string(c);
            nested.push_back(std::move(ageClass));
        }
    }
    return nested;
}

struct ClassesView {
    SessionStorage storage;
    WorkingCopy copy{storage};
    ViewFilters filters;
    ClassesViewModel vm;

    explicit ClassesView(int copies)
    {
        copy.classes().loadSession(catalog(copies));
        copy.flushMirrors();
        vm.attach(copy, filters, nullptr);
    }
};

} // namespace

// One keystroke in the header's search field: the rows listed again and the
// model told. Alternating texts, so no search narrows the last one.
static void BM_ClassesViewSearchKeystroke(benchmark::State& state)
{
    ClassesView v(static_cast<int>(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        v.filters.setSearchText(flip ? QStringLiteral("4") : QStringLiteral("u1"));
        benchmark::DoNotOptimize(v.vm.rows()->rowCount());
    }
    state.counters["rows"] = v.vm.rows()->rowCount();
}
BENCHMARK(BM_ClassesViewSearchKeystroke)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// From no search to a search and back: the largest change of rows one keystroke makes.
static void BM_ClassesViewSearchFromEverything(benchmark::State& state)
{
    ClassesView v(static_cast<int>(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        v.filters.setSearchText(flip ? QStringLiteral("u") : QString());
        benchmark::DoNotOptimize(v.vm.rows()->rowCount());
    }
}
BENCHMARK(BM_ClassesViewSearchFromEverything)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// A committed weight limit: the record written, relabelled, the rows listed again
// and its row moved.
static void BM_ClassesViewCommitWeightLimit(benchmark::State& state)
{
    ClassesView v(static_cast<int>(state.range(0)));
    auto& rows = *v.vm.table();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        // The first weight class of the first listed age class that has any (male U10).
        int row = 0;
        while (rows.rowAt(row)->kind != ClassRowKind::WeightClass)
            ++row;
        v.vm.commit(row, ClassesViewModel::Max, flip ? QStringLiteral("21") : QStringLiteral("22"));
    }
}
BENCHMARK(BM_ClassesViewCommitWeightLimit)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);

// A committed fight time: the record written and its three rows changed.
static void BM_ClassesViewCommitTime(benchmark::State& state)
{
    ClassesView v(static_cast<int>(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        v.vm.commit(2, ClassesViewModel::FightTime, flip ? QStringLiteral("150") : QStringLiteral("120"));
    }
}
BENCHMARK(BM_ClassesViewCommitTime)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond);
