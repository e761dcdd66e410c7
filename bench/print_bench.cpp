// The printable lists of a tournament-sized working copy: 10,000 athletes in
// 2,000 pools with the official class set, each list laid out, painted and
// written to a file; and how far memory grows above its level before writing.
#include "model/json/json_writer.h"
#include "pools/pool_analysis_result.h"
#include "print/pdf_painter.h"
#include "print/printout.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>

using kivora::Json;

namespace {

// Athletes are born in this year minus their drawn age, and the analysis gets the same year, so
// the two must stay equal: age 6 becomes 2019, and the analysis counts it back to 6.
constexpr int kReferenceYear = 2025;

// One age class with its weight limits in kg per sex. An empty list means the class gets no weight
// classes at all, not even an open one.
struct Row {
    const char* label;
    int max;
    std::vector<int> male;
    std::vector<int> female;
};

// Ordered by rising upper age. The limits in each list must rise too, because the last one also
// names the open class above it: U10 male ends at 44, which yields both "-44kg" and "+44kg".
const std::vector<Row> kOfficial = {
    {"U8", 7, {}, {}},
    {"U10", 9, {22, 25, 28, 32, 36, 40, 44}, {20, 22, 25, 28, 32, 36, 40}},
    {"U12", 11, {25, 28, 32, 36, 40, 44, 48, 52}, {22, 25, 28, 32, 36, 40, 44, 48}},
    {"U14", 13, {32, 36, 40, 44, 48, 52, 56, 62, 69}, {25, 28, 32, 36, 40, 44, 48, 52, 57}},
    {"U16", 15, {40, 44, 48, 52, 56, 62, 69, 77}, {32, 36, 40, 44, 48, 52, 57, 63}},
    {"U18", 17, {48, 52, 56, 62, 69, 77, 85}, {40, 44, 48, 52, 57, 63, 70}},
    {"U21", 20, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
    {"Adults", 35, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
    {"Masters", 100, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
};

const char* const kLastNames[] = {"Müller", "Schmidt", "Schneider", "Fischer", "Weber", "Meyer", "Wagner",
                                  "Becker", "Schulz", "Hoffmann", "Özdemir", "Çelik", "Krüger", "Schröder",
                                  "Neumann", "Zimmermann", "Braun", "Hartmann", "Lange", "Werner"};
const char* const kFirstMale[] = {"Lukas", "Finn", "Ben", "Jonas", "Elias", "Noah", "Leon", "Paul", "Emil", "Felix"};
const char* const kFirstFemale[] = {"Mia", "Emma", "Hannah", "Lea", "Sophie", "Marie", "Lina", "Ella", "Clara", "Ida"};

// The analysis takes these lists by address, so they must outlive it; the single instance in
// tournament() is static for that reason among others.
struct Tournament {
    Json athletes = Json::array();
    Json ageClasses = Json::array();
    Json weightClasses = Json::array();
    Json pools = Json::array();
    QStringList teamOrder;
};

// Athletes of every age and both sexes in about 100 clubs, in pools of five of
// similar weight within one age class and sex, as an organiser would build them.
const Tournament& tournament()
{
    // Built on the first call and then shared, so each benchmark prints the same data and none
    // pays for the generation inside its timed loop. The fixed seed repeats the same draws from
    // run to run.
    static const Tournament data = [] {
        Tournament t;
        std::mt19937_64 rng(20261215);
        int next = 0;
        // One counter serves every prefix, so ids are unique across all lists: U8 takes ac1, U10
        // takes ac2, and the first weight class is wc3.
        auto id = [&](const char* prefix) { return std::string(prefix) + std::to_string(++next); };
        for (const Row& row : kOfficial) {
            const std::string ac = id("ac");
            t.ageClasses.push_back({{"uuid", ac}, {"label", row.label}, {"max", row.max}, {"fightTime", 120},
                                    {"injuryTime", 180}, {"osaekomiTime", 15}});
            // The pairs hold pointers, so the limit vectors are not copied.
            for (const auto& [sex, limits] : {std::pair{"male", &row.male}, std::pair{"female", &row.female}}) {
                for (int l : *limits)
                    t.weightClasses.push_back({{"uuid", id("wc")}, {"label", "-" + std::to_string(l) + "kg"},
                                               {"sex", sex}, {"max", l}, {"ageClassUuid", ac}});
                // The open class has a null max instead of a limit. The check is needed because
                // back() on the empty lists of U8 would be undefined.
                if (!limits->empty())
                    t.weightClasses.push_back({{"uuid", id("wc")}, {"label", "+" + std::to_string(limits->back()) + "kg"},
                                               {"sex", sex}, {"max", nullptr}, {"ageClassUuid", ac}});
            }
        }
        // Names are padded to two digits, "Judo-Club 00" to "Judo-Club 96". The 97 here must match
        // the modulus used to pick a team below.
        for (int c = 0; c < 97; ++c)
            t.teamOrder.append(QStringLiteral("Judo-Club %1").arg(c, 2, 10, QLatin1Char('0')));

        std::uniform_int_distribution<int> age(6, 40);
        std::normal_distribution<double> spread(0, 4);
        struct Entry { double weight; std::string uuid; };
        std::map<std::pair<int, int>, std::vector<Entry>> groups;
        // The order of the random draws is part of the data set: adding, removing or moving one
        // changes every athlete after it, and figures can then no longer be compared with earlier
        // runs.
        for (int i = 0; i < 10000; ++i) {
            const int a = age(rng);
            const bool male = rng() % 2 == 0;
            // Three kilograms per year up to a cap reached at age 20, plus five for males: a boy
            // of 10 has 20 + 30 + 5 = 55. The spread is then added and the sum rounded to one
            // decimal, so 56.23 becomes 56.2, with a floor of 15.
            const double typical = std::min(20.0 + a * 3.0, 80.0) + (male ? 5 : 0);
            const double weight = std::max(15.0, std::round((typical + spread(rng)) * 10) / 10);
            const std::string uuid = id("a");
            t.athletes.push_back({{"lastName", std::string(kLastNames[rng() % 20]) + "-" + std::to_string(i)},
                                  {"firstName", male ? kFirstMale[rng() % 10] : kFirstFemale[rng() % 10]},
                                  {"sex", male ? "male" : "female"}, {"yearOfBirth", kReferenceYear - a},
                                  {"weight", weight}, {"team", t.teamOrder[int(rng() % 97)].toStdString()},
                                  {"uuid", uuid}});
            // The upper age bound stands for the group, so age 12 gives 13; ages above 20 all
            // share 35.
            const int group = a <= 7 ? 7 : a <= 9 ? 9 : a <= 11 ? 11 : a <= 13 ? 13 : a <= 15 ? 15 : a <= 17 ? 17 : a <= 20 ? 20 : 35;
            groups[{group, male}].push_back({weight, uuid});
        }
        // The map iterates in key order, by age bound and then females before males, which keeps
        // the pool order repeatable. Equal weights keep their drawing order through the stable
        // sort.
        for (auto& [key, list] : groups) {
            std::stable_sort(list.begin(), list.end(), [](const Entry& x, const Entry& y) { return x.weight < y.weight; });
            // Cuts the sorted group into runs of five neighbours. The last run takes what is left,
            // so 12 athletes make pools of 5, 5 and 2, and the total can lie a little above 2,000.
            for (std::size_t i = 0; i < list.size(); i += 5) {
                Json ids = Json::array();
                for (std::size_t k = i; k < std::min(list.size(), i + 5); ++k)
                    ids.push_back(list[k].uuid);
                t.pools.push_back({{"uuid", id("p")}, {"athleteUuids", std::move(ids)}, {"ageClassUuid", nullptr}});
            }
        }
        return t;
    }();
    return data;
}

// Printing needs fonts: a GUI application on the offscreen platform, made once.
void ensureGuiApplication()
{
    // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so both are
    // static like the application itself.
    static int argc = 1;
    static char name[] = "kivora-bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = [] {
        // Must happen before the constructor, which picks the platform. A value already set in the
        // environment wins.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// Resident memory in MiB: the current level and the peak since the last reset.
double statusMiB(const char* field)
{
    // The field name needs its colon, as in "VmRSS:". The kernel reports kB and stod stops before
    // the unit, so "204800 kB" gives 200. Without the file or the field the result is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}
void resetPeakMemory()
{
    // Writing 5 makes Linux set the peak (VmHWM) back to the current resident size. Otherwise the
    // peak would still include earlier benchmarks.
    std::ofstream("/proc/self/clear_refs") << "5";
}

void printToFile(benchmark::State& state, kivora::print::PrintKind kind)
{
    ensureGuiApplication();
    const Tournament& t = tournament();
    const kivora::PoolAnalysisResult analysis = kivora::analysePools(
        {&t.athletes, &t.ageClasses, &t.weightClasses, &t.pools, true, kReferenceYear});
    const kivora::print::PrintSource source{t.athletes, t.teamOrder, analysis};
    const auto language = kivora::print::PrintLanguage::embedded(QStringLiteral("de"));
    // The directory is deleted on return, so the file size has to be read before then. Each
    // iteration writes to the same path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.pdf"));

    // Comes after the data and the analysis are in place, so they count towards the starting level
    // and only growth during writing is reported.
    resetPeakMemory();
    const double before = statusMiB("VmRSS:");
    int pages = 0;
    for (auto _ : state) {
        const auto written = kivora::print::writePrintout(kind, source, language.value(), path);
        if (!written) {
            // After SkipWithError the loop must be left at once; the counters below are then not
            // set.
            state.SkipWithError(written.error().toStdString().c_str());
            return;
        }
        pages = written.value();
    }
    state.counters["pages"] = pages;
    state.counters["athletes"] = double(t.athletes.size());
    state.counters["pools"] = double(t.pools.size());
    state.counters["fileMiB"] = double(QFile(path).size()) / (1024.0 * 1024.0);
    // The peak covers all iterations together, not a single one.
    state.counters["peakMiBAbove"] = statusMiB("VmHWM:") - before;
}

void BM_PrintWeighInListToFile(benchmark::State& state)
{
    printToFile(state, kivora::print::PrintKind::WeighInList);
}
// Wall-clock time, so that waiting for the disk counts as well as computing. Three fixed
// iterations keep the slow run short.
BENCHMARK(BM_PrintWeighInListToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_PrintPoolSheetsToFile(benchmark::State& state)
{
    printToFile(state, kivora::print::PrintKind::PoolSheets);
}
BENCHMARK(BM_PrintPoolSheetsToFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The layout alone, without painting: where the time goes.
void BM_PrintLayoutOnly(benchmark::State& state)
{
    ensureGuiApplication();
    const Tournament& t = tournament();
    const kivora::PoolAnalysisResult analysis = kivora::analysePools(
        {&t.athletes, &t.ageClasses, &t.weightClasses, &t.pools, true, kReferenceYear});
    const kivora::print::PrintSource source{t.athletes, t.teamOrder, analysis};
    const auto language = kivora::print::PrintLanguage::embedded(QStringLiteral("de"));
    const kivora::print::PrintStyle style;
    // The argument selects the list: 0 for the weigh-in list, 1 for the pool sheets.
    const auto kind = state.range(0) ? kivora::print::PrintKind::PoolSheets : kivora::print::PrintKind::WeighInList;
    for (auto _ : state) {
        const auto doc = kivora::print::layOut(kind, source, language.value(), style);
        // Using the page count keeps the compiler from dropping the layout as unused.
        benchmark::DoNotOptimize(doc.pages.size());
    }
}
BENCHMARK(BM_PrintLayoutOnly)->ArgName("poolSheets")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
