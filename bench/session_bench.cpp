// Session file save and load for a tournament-sized working copy: 10,000
// athletes in 200 teams and 2,000 pools, with the official class set.
#include "bench/tournament_fixture.h"
#include "host/file_io.h"
#include "host/scripted_host_services.h"
#include "host/session_storage.h"
#include "model/save_controller.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

using namespace kivora;

namespace {

struct Tournament {
    SessionStorage storage;
    WorkingCopy copy{storage};
    std::unique_ptr<PoolAnalysis> analysis{makeWorkingCopyAnalysis(copy, true, 2025)};
    AnalysisExportSource source{*analysis};

    Tournament() { fillTournament(copy); }
};

} // namespace

// What a save builds before it writes: the export of the analysis (results
// cached, as after the pools view has shown them) and the file text.
static void BM_SessionSaveText(benchmark::State& state)
{
    Tournament t;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = sessionFileText(now, t.copy.fighters().fighters(), t.copy.teams().teams(),
                                                 t.source.buildExport());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SessionSaveText)->Unit(benchmark::kMillisecond);

// The whole save to the remembered file: export, text, the atomic write.
static void BM_SessionSaveToFile(benchmark::State& state)
{
    Tournament t;
    QTemporaryDir dir;
    ScriptedHostServices host;
    SaveController save(t.copy, host, t.source);
    save.setCurrentFilePath(dir.filePath(QStringLiteral("session.json")));
    for (auto _ : state) {
        if (!save.saveSession())
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SessionSaveToFile)->Unit(benchmark::kMillisecond);

// loadSession of the saved text into a working copy.
static void BM_SessionLoad(benchmark::State& state)
{
    Tournament source;
    const QString text = QString::fromStdString(sessionFileText(
        QDateTime::currentDateTimeUtc(), source.copy.fighters().fighters(), source.copy.teams().teams(),
        source.source.buildExport()));
    SessionStorage storage;
    WorkingCopy copy(storage);
    for (auto _ : state) {
        const SessionLoadResult r = loadSession(copy, text);
        if (r.loaded != kAthletes)
            state.SkipWithError("load failed");
    }
}
BENCHMARK(BM_SessionLoad)->Unit(benchmark::kMillisecond);

// What the home view does with a chosen file: its bytes, checked as UTF-8, go
// straight to the reader; beside it the way through UTF-16 text it replaced.
static void sessionLoadFromFile(benchmark::State& state, bool asText)
{
    Tournament source;
    const std::string text = sessionFileText(QDateTime::currentDateTimeUtc(), source.copy.fighters().fighters(),
                                             source.copy.teams().teams(), source.source.buildExport());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("session.json"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        state.SkipWithError("cannot write the file");
        return;
    }
    file.close();
    SessionStorage storage;
    WorkingCopy copy(storage);
    for (auto _ : state) {
        int loaded = -1;
        if (asText) {
            if (const Result<QString> read = readTextFile(path))
                loaded = loadSession(copy, read.value()).loaded;
        } else if (const Result<QByteArray> read = readUtf8TextFile(path)) {
            loaded = loadSessionUtf8(copy, utf8View(read.value())).loaded;
        }
        if (loaded != kAthletes)
            state.SkipWithError("load failed");
    }
}
static void BM_SessionLoadFromFile(benchmark::State& state)
{
    sessionLoadFromFile(state, false);
}
BENCHMARK(BM_SessionLoadFromFile)->Unit(benchmark::kMillisecond);
static void BM_SessionLoadFromFileAsText(benchmark::State& state)
{
    sessionLoadFromFile(state, true);
}
BENCHMARK(BM_SessionLoadFromFileAsText)->Unit(benchmark::kMillisecond);

// The load together with the mirror writes it causes at the end of its event.
static void BM_SessionLoadAndMirror(benchmark::State& state)
{
    Tournament source;
    const QString text = QString::fromStdString(sessionFileText(
        QDateTime::currentDateTimeUtc(), source.copy.fighters().fighters(), source.copy.teams().teams(),
        source.source.buildExport()));
    SessionStorage storage;
    WorkingCopy copy(storage);
    for (auto _ : state) {
        loadSession(copy, text);
        copy.flushMirrors();
    }
}
BENCHMARK(BM_SessionLoadAndMirror)->Unit(benchmark::kMillisecond);

// For comparison: the same text through the general parser (parseJson), which
// the load no longer uses; and the analysis's export alone.
static void BM_SessionParseOnly(benchmark::State& state)
{
    Tournament source;
    const QString text = QString::fromStdString(sessionFileText(
        QDateTime::currentDateTimeUtc(), source.copy.fighters().fighters(), source.copy.teams().teams(),
        source.source.buildExport()));
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(text));
}
BENCHMARK(BM_SessionParseOnly)->Unit(benchmark::kMillisecond);

static void BM_SessionExportOnly(benchmark::State& state)
{
    Tournament t;
    for (auto _ : state)
        benchmark::DoNotOptimize(t.source.buildExport());
}
BENCHMARK(BM_SessionExportOnly)->Unit(benchmark::kMillisecond);

