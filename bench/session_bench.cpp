// Session file save and load for a tournament-sized working copy: 10,000
// athletes in 200 teams and 2,000 pools, with the official class set.
#include "host/scripted_host_services.h"
#include "host/session_storage.h"
#include "model/save_controller.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <random>

using namespace kivora;

namespace {

constexpr int kAthletes = 10'000;
constexpr int kPoolSize = 5;

// Fills a working copy as an organiser's session would look: athletes of every
// age, pools of about five of similar weight within one age and sex.
void fillTournament(WorkingCopy& copy)
{
    std::mt19937 rng(20260301);
    std::uniform_int_distribution<int> age(6, 40);
    std::normal_distribution<double> spread(0, 4);
    std::uniform_int_distribution<int> team(0, 199);

    copy.classes().resetToDefaults();
    Json teams = Json::array();
    for (int t = 0; t < 200; ++t)
        teams.push_back({{"uuid", newUuid().toStdString()}, {"label", "Judo-Club " + std::to_string(t)},
                         {"country", "DE"}, {"state", ""}});
    copy.teams().loadSession(teams);

    struct Entry {
        int year;
        bool female;
        double weight;
        std::string uuid;
    };
    std::vector<Entry> entries;
    Json athletes = Json::array();
    for (int i = 0; i < kAthletes; ++i) {
        const int a = age(rng);
        const bool female = rng() % 2;
        const double weight = std::round((std::min(a, 18) * 3.2 + 12 + spread(rng)) * 10) / 10;
        Entry e{2025 - a, female, weight, newUuid().toStdString()};
        athletes.push_back({{"lastName", "Nachname-" + std::to_string(i)}, {"firstName", "Vorname"},
                            {"sex", female ? "female" : "male"}, {"yearOfBirth", e.year}, {"weight", e.weight},
                            {"team", "Judo-Club " + std::to_string(team(rng))}, {"uuid", e.uuid}});
        entries.push_back(std::move(e));
    }
    copy.fighters().replaceAll(std::move(athletes));

    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return std::tie(x.year, x.female, x.weight) < std::tie(y.year, y.female, y.weight);
    });
    Json pools = Json::array();
    for (size_t i = 0; i < entries.size(); i += kPoolSize) {
        Json members = Json::array();
        for (size_t j = i; j < std::min(entries.size(), i + kPoolSize); ++j)
            members.push_back(entries[j].uuid);
        pools.push_back({{"uuid", newUuid().toStdString()}, {"athleteUuids", std::move(members)},
                         {"ageClassUuid", nullptr}});
    }
    copy.pools().setPools(std::move(pools));
    copy.flushMirrors();
}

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

