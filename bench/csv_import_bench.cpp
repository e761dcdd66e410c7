// Athlete CSV import of 10,000 rows against the time to read and decode the
// same bytes (budget: 20 ms and 10× that baseline).
#include "host/file_io.h"
#include "host/session_storage.h"
#include "model/athlete_csv.h"
#include "model/fighters_store.h"
#include "model/working_copy.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kivora;

namespace {

constexpr int kRows = 10000;

// A download-like file: semicolons, CR LF, quoted names, decimal commas,
// non-ASCII names, 200 teams, and a UUID per row unless told otherwise.
QByteArray generateCsv(bool withUuids)
{
    static const char* last[] = {"Müller", "Schmidt", "Özdemir", "Berg", "Kowalski", "Nguyen", "Weiß", "Rossi"};
    static const char* first[] = {"Anna", "Kim", "Jörg", "Lea", "Tom", "Zoë", "Ida", "Can"};
    QByteArray csv = "\xEF\xBB\xBFsurname;first name;sex;year of birth;weight;team;UUID\r\n";
    csv.reserve(kRows * 90);
    for (int i = 0; i < kRows; ++i) {
        csv += '"';
        csv += last[i % 8];
        csv += "\";";
        csv += first[(i / 8) % 8];
        csv += ';';
        csv += (i % 3 == 0) ? "w" : (i % 3 == 1 ? "male" : "F");
        csv += ';';
        csv += QByteArray::number(2005 + i % 15);
        csv += ';';
        csv += QByteArray::number(25 + i % 60) + ',' + QByteArray::number(i % 10);
        csv += ";JC Team ";
        csv += QByteArray::number(i % 200);
        csv += ';';
        if (withUuids)
            csv += QByteArrayLiteral("6f1c1d0e-2b7a-4c55-9a51-") + QByteArray::number(100000000000LL + i);
        csv += "\r\n";
    }
    return csv;
}

// The file on disk, written once.
const QString& csvPath()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("athletes.csv"));
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(generateCsv(true));
        return p;
    }();
    return path;
}

QString readCsv(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return decodeImportText(f.readAll()).text;
}

} // namespace

static void BM_CsvReadAndDecode(benchmark::State& state)
{
    const QString& path = csvPath();
    for (auto _ : state)
        benchmark::DoNotOptimize(readCsv(path));
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_CsvReadAndDecode)->Unit(benchmark::kMillisecond);

// The same rows written by a spreadsheet program on Western Windows: the UTF-8
// decoder gives up, and the bytes are read again as Windows-1252.
static void BM_CsvReadAndDecodeWindows1252(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("athletes-1252.csv"));
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(QString::fromUtf8(generateCsv(true).mid(3)).toLatin1());
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(readCsv(path));
    state.counters["bytes"] = static_cast<double>(QFile(path).size());
}
BENCHMARK(BM_CsvReadAndDecodeWindows1252)->Unit(benchmark::kMillisecond);

// The parser alone, over the UTF-8 text the import reads: what the import
// spends beyond it is building the records.
static void BM_CsvParseRows(benchmark::State& state)
{
    const QByteArray text = readCsv(csvPath()).toUtf8();
    for (auto _ : state) {
        QStringList errors;
        std::vector<RejectedRow> rejected;
        size_t rows = 0;
        csv_detail::parseRows(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                              [&](const csv_detail::RowView&, const csv_detail::RowView*) { ++rows; }, errors, rejected);
        if (rows != kRows)
            state.SkipWithError("unexpected row count");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_CsvParseRows)->Unit(benchmark::kMillisecond);

// The records alone: the 10,000 athlete records the import makes, built from
// rows already read, into a list. What the import costs beyond this and the
// parser is the lookups and the list's bookkeeping.
static void BM_CsvRecordsAlone(benchmark::State& state)
{
    const QByteArray text = readCsv(csvPath()).toUtf8();
    std::vector<csv_detail::RowView> rows;
    QStringList errors;
    std::vector<RejectedRow> rejected;
    csv_detail::parseRows(std::string_view(text.constData(), static_cast<size_t>(text.size())),
                          [&](const csv_detail::RowView& row, const csv_detail::RowView*) { rows.push_back(row); },
                          errors, rejected);
    if (rows.size() != kRows)
        state.SkipWithError("unexpected row count");
    for (auto _ : state) {
        auto list = std::make_unique<Json::array_t>();
        for (const csv_detail::RowView& row : rows)
            list->emplace_back(athleteRecordOf(row, Json::string_t(row.uuid)));
        benchmark::DoNotOptimize(list->data());
        state.PauseTiming();
        list.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvRecordsAlone)->Unit(benchmark::kMillisecond);

static void BM_CsvImportIntoEmpty(benchmark::State& state)
{
    const QString text = readCsv(csvPath());
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<SessionStorage>();
        auto copy = std::make_unique<WorkingCopy>(*storage);
        state.ResumeTiming();

        const CsvImportResult r = copy->fighters().importCSV(text);
        benchmark::DoNotOptimize(r.created);

        state.PauseTiming();
        if (r.created != kRows)
            state.SkipWithError("unexpected import result");
        copy.reset(); // writes the pending mirrors: not part of the import
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvImportIntoEmpty)->Unit(benchmark::kMillisecond);

static void BM_CsvImportUpdatingAll(benchmark::State& state)
{
    const QString text = readCsv(csvPath());
    SessionStorage storage;
    WorkingCopy copy(storage);
    copy.fighters().importCSV(text); // 10,000 athletes, each row now names one
    for (auto _ : state) {
        const CsvImportResult r = copy.fighters().importCSV(text);
        benchmark::DoNotOptimize(r.updated);
        if (r.updated != kRows)
            state.SkipWithError("unexpected import result");
    }
}
BENCHMARK(BM_CsvImportUpdatingAll)->Unit(benchmark::kMillisecond);

// For comparison: rows without UUIDs, so every athlete gets a new random one.
static void BM_CsvImportNewUuids(benchmark::State& state)
{
    const QString text = decodeImportText(generateCsv(false)).text;
    for (auto _ : state) {
        state.PauseTiming();
        auto storage = std::make_unique<SessionStorage>();
        auto copy = std::make_unique<WorkingCopy>(*storage);
        state.ResumeTiming();

        benchmark::DoNotOptimize(copy->fighters().importCSV(text).created);

        state.PauseTiming();
        copy.reset();
        storage.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CsvImportNewUuids)->Unit(benchmark::kMillisecond);

// The mirror step that follows the import at the end of the event.
static void BM_CsvImportMirrorStep(benchmark::State& state)
{
    const QString text = readCsv(csvPath());
    SessionStorage storage;
    WorkingCopy copy(storage);
    copy.fighters().importCSV(text);
    bool flip = false;
    for (auto _ : state) {
        state.PauseTiming();
        flip = !flip;
        copy.fighters().list().setField(0, "weight", flip ? 40 : 41); // something to write
        state.ResumeTiming();
        copy.flushMirrors();
    }
    if (storage.writeCount(copy.fighters().storageKey()) == 0)
        state.SkipWithError("nothing was written");
}
BENCHMARK(BM_CsvImportMirrorStep)->Unit(benchmark::kMillisecond);
