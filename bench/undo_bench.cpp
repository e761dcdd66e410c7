// The undo history with 10,000 athletes: recording a one-field edit (time and
// heap per step), undo and redo of it, and undo of a 10,000-row CSV merge.
// Budgets: recording ≤ 0.1 ms and ≤ 1 KB; undo/redo ≤ 1 ms plus the store's
// usual change work; undo of the merge ≤ 20 ms.
#include "host/session_storage.h"
#include "model/working_copy.h"

#include <QString>
#include <benchmark/benchmark.h>
#include <malloc.h>

using namespace kivora;

namespace {

constexpr int kAthletes = 10'000;

std::string uuidOf(int i)
{
    return "00000000-0000-4000-8000-" + std::to_string(100000000000 + i);
}

Json athletes()
{
    Json list = Json::array();
    for (int i = 0; i < kAthletes; ++i)
        list.push_back({{"lastName", "Müller" + std::to_string(i % 97)}, {"firstName", "Anna"},
                        {"sex", i % 2 ? "male" : "female"}, {"yearOfBirth", 1990 + i % 30},
                        {"weight", 20 + (i % 800) / 10.0}, {"team", "Judo-Club " + std::to_string(i % 200)},
                        {"uuid", uuidOf(i)}});
    return list;
}

// Every athlete again with a new weight and a new team, by uuid: a merge that
// updates all 10,000 rows and creates 200 teams.
QString mergeCsv()
{
    QString csv = QStringLiteral("surname;first name;sex;year of birth;weight;team;UUID\n");
    for (int i = 0; i < kAthletes; ++i)
        csv += QStringLiteral("Müller%1;Anna;%2;%3;%4;Neuer Verein %5;%6\n")
                   .arg(i % 97)
                   .arg(i % 2 ? QStringLiteral("m") : QStringLiteral("w"))
                   .arg(1990 + i % 30)
                   .arg(30 + i % 50)
                   .arg(i % 200)
                   .arg(QString::fromStdString(uuidOf(i)));
    return csv;
}

struct Athletes {
    SessionStorage storage;
    WorkingCopy copy{storage};

    explicit Athletes(bool history = true)
    {
        copy.fighters().replaceAll(athletes());
        copy.flushMirrors();
        copy.markSaved();
        copy.history().clear();
        if (!history)
            copy.fighters().setHistory(nullptr);
    }
};

std::size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// One weight cell edit through the store; `history` records it or not. The
// difference of the two is the recording's cost.
void fieldEdits(benchmark::State& state, bool history)
{
    Athletes a(history);
    RecordList& list = a.copy.fighters().list();
    double weight = 50;
    qsizetype row = 0;
    for (auto _ : state) {
        weight += 0.5;
        row = (row + 997) % kAthletes;
        list.setField(row, "weight", weight);
    }
}

} // namespace

static void BM_FieldEditNotRecorded(benchmark::State& state)
{
    fieldEdits(state, false);
}
BENCHMARK(BM_FieldEditNotRecorded)->Unit(benchmark::kMicrosecond);

static void BM_FieldEditRecorded(benchmark::State& state)
{
    fieldEdits(state, true);
}
BENCHMARK(BM_FieldEditRecorded)->Unit(benchmark::kMicrosecond);

// The heap a recorded one-field edit keeps, from 100 steps (below the bound).
static void BM_FieldEditRecordedBytes(benchmark::State& state)
{
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            Athletes a;
            RecordList& list = a.copy.fighters().list();
            const std::size_t before = heapInUse();
            state.ResumeTiming();
            for (int i = 0; i < 100; ++i)
                list.setField(i * 13, "weight", 99.5 + i);
            state.PauseTiming();
            bytes = static_cast<double>(heapInUse() - before) / 100;
        }
        state.ResumeTiming();
    }
    state.counters["bytes_per_step"] = bytes;
}
BENCHMARK(BM_FieldEditRecordedBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

// Undo and redo of one field edit: two steps per iteration.
static void BM_UndoRedoFieldEdit(benchmark::State& state)
{
    Athletes a;
    a.copy.fighters().list().setField(4711, "weight", 99.5);
    for (auto _ : state) {
        a.copy.history().undo();
        a.copy.history().redo();
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoRedoFieldEdit)->Unit(benchmark::kMicrosecond);

// Undo of a CSV merge over 10,000 athletes (the redo between runs is not timed).
static void BM_UndoCsvMerge(benchmark::State& state)
{
    Athletes a;
    const QString csv = mergeCsv();
    if (!a.copy.fighters().importCSV(csv).ok()) {
        state.SkipWithError("import refused");
        return;
    }
    for (auto _ : state) {
        a.copy.history().undo();
        state.PauseTiming();
        a.copy.history().redo();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoCsvMerge)->Unit(benchmark::kMillisecond);

// The merge itself with the history keeping the list before it, against the
// same import without a history (the cost of keeping it).
static void csvMerge(benchmark::State& state, bool history)
{
    const QString csv = mergeCsv();
    for (auto _ : state) {
        state.PauseTiming();
        {
            Athletes a(history);
            if (!history)
                a.copy.teams().setHistory(nullptr);
            state.ResumeTiming();
            a.copy.fighters().importCSV(csv);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

static void BM_CsvMergeRecorded(benchmark::State& state)
{
    csvMerge(state, true);
}
BENCHMARK(BM_CsvMergeRecorded)->Unit(benchmark::kMillisecond);

static void BM_CsvMergeNotRecorded(benchmark::State& state)
{
    csvMerge(state, false);
}
BENCHMARK(BM_CsvMergeNotRecorded)->Unit(benchmark::kMillisecond);
