// Pool analysis over a tournament-sized working copy: 10,000 athletes in 2,000
// pools with the official class set.
#include "pools/pool_analysis.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>

using kivora::Json;

namespace {

constexpr int kReferenceYear = 2025;

// One age class: max is its highest age, male and female its weight limits in ascending order.
struct Row {
    const char* label;
    int max;
    int fightTime;
    std::vector<int> male;
    std::vector<int> female;
};

// The order inside each limit list matters, because tournament() takes the last entry as the base
// of the open-ended class. An empty pair, as for U8, gives an age class without weight classes.
const std::vector<Row> kOfficial = {
    {"U8", 7, 120, {}, {}},
    {"U10", 9, 120, {22, 25, 28, 32, 36, 40, 44}, {20, 22, 25, 28, 32, 36, 40}},
    {"U12", 11, 120, {25, 28, 32, 36, 40, 44, 48, 52}, {22, 25, 28, 32, 36, 40, 44, 48}},
    {"U14", 13, 120, {32, 36, 40, 44, 48, 52, 56, 62, 69}, {25, 28, 32, 36, 40, 44, 48, 52, 57}},
    {"U16", 15, 180, {40, 44, 48, 52, 56, 62, 69, 77}, {32, 36, 40, 44, 48, 52, 57, 63}},
    {"U18", 17, 180, {48, 52, 56, 62, 69, 77, 85}, {40, 44, 48, 52, 57, 63, 70}},
    {"U21", 20, 180, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
    {"Adults", 35, 180, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
    {"Masters", 100, 120, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
};

// Two 64-bit draws fill the version 4 layout: the third group starts with a fixed 4, and 0x8000
// with 14 random bits keeps the fourth between 8000 and bfff. Each call advances the generator, so
// an added or removed call changes all data drawn after it.
std::string uuidFor(std::mt19937_64& rng)
{
    char buf[40];
    const auto a = rng(), b = rng();
    std::snprintf(buf, sizeof buf, "%08x-%04x-4%03x-%04x-%012llx", unsigned(a >> 32), unsigned(a >> 16) & 0xffff,
                  unsigned(a) & 0xfff, 0x8000 | (unsigned(b >> 48) & 0x3fff),
                  static_cast<unsigned long long>(b & 0xffffffffffffULL));
    return buf;
}

// The analysis takes the addresses of these four lists, so the object must outlive any analysis
// built on it.
struct WorkingCopyData {
    Json athletes = Json::array();
    Json ageClasses = Json::array();
    Json weightClasses = Json::array();
    Json pools = Json::array();
};

// Athletes of every age and both sexes, in pools of about five of similar weight
// within one age class and sex, as an organiser would build them.
const WorkingCopyData& tournament()
{
    // Built on the first call and then shared, from a fixed seed so that runs are comparable.
    // Callers fetch it before their timed loops.
    static const WorkingCopyData data = [] {
        WorkingCopyData d;
        std::mt19937_64 rng(20250301);
        for (const Row& row : kOfficial) {
            const std::string ac = uuidFor(rng);
            d.ageClasses.push_back({{"uuid", ac}, {"label", row.label}, {"max", row.max},
                                    {"fightTime", row.fightTime}, {"injuryTime", 180}, {"osaekomiTime", 15}});
            for (const auto& [sex, limits] : {std::pair{"male", &row.male}, std::pair{"female", &row.female}}) {
                for (int l : *limits)
                    d.weightClasses.push_back({{"uuid", uuidFor(rng)}, {"label", "-" + std::to_string(l) + "kg"},
                                               {"sex", sex}, {"max", l}, {"ageClassUuid", ac}});
                // The class above the last limit has a null max: male U10 ends with -44kg and
                // +44kg. The check also keeps back() from being called on an empty list.
                if (!limits->empty())
                    d.weightClasses.push_back({{"uuid", uuidFor(rng)},
                                               {"label", "+" + std::to_string(limits->back()) + "kg"},
                                               {"sex", sex}, {"max", nullptr}, {"ageClassUuid", ac}});
            }
        }

        std::uniform_int_distribution<int> age(6, 40);
        std::normal_distribution<double> spread(0, 4);
        struct Entry {
            double weight;
            std::string uuid;
        };
        // An ordered map, so pools come out in the same order on each run.
        std::map<std::pair<int, int>, std::vector<Entry>> groups;  // (age group, sex)
        for (int i = 0; i < 10000; ++i) {
            const int a = age(rng);
            const bool male = rng() % 2 == 0;
            // A boy of 10 gets 20 + 30 + 5 = 55 kg; the age part stops growing at 80 kg, reached
            // at 20.
            const double typical = std::min(20.0 + a * 3.0, 80.0) + (male ? 5 : 0);
            // Rounded to a tenth and never below 15 kg: 56.234 becomes 56.2.
            const double weight = std::max(15.0, std::round((typical + spread(rng)) * 10) / 10);
            const std::string id = uuidFor(rng);
            d.athletes.push_back({{"lastName", "Name" + std::to_string(i)}, {"firstName", "Given"},
                                  {"sex", male ? "male" : "female"}, {"yearOfBirth", kReferenceYear - a},
                                  {"weight", weight}, {"team", "Club " + std::to_string(i % 97)}, {"uuid", id}});
            // Raises the age to the max of its class, so 10 gives 11. These bounds repeat those in
            // kOfficial and must change with them.
            const int group = a <= 7 ? 7 : a <= 9 ? 9 : a <= 11 ? 11 : a <= 13 ? 13 : a <= 15 ? 15 : a <= 17 ? 17 : a <= 20 ? 20 : 35;
            groups[{group, male}].push_back({weight, id});
        }
        for (auto& [key, list] : groups) {
            std::stable_sort(list.begin(), list.end(), [](const Entry& x, const Entry& y) { return x.weight < y.weight; });
            // Neighbours by weight share a pool; a group of 12 gives pools of 5, 5 and 2.
            for (std::size_t i = 0; i < list.size(); i += 5) {
                Json ids = Json::array();
                for (std::size_t k = i; k < std::min(list.size(), i + 5); ++k)
                    ids.push_back(list[k].uuid);
                d.pools.push_back({{"uuid", uuidFor(rng)}, {"athleteUuids", std::move(ids)}, {"ageClassUuid", nullptr}});
            }
        }
        // Lay the records out in memory as a loaded session file would have them.
        const auto reload = [](Json& list) { list = *kivora::parseJson(kivora::writeJson(list)); };
        // Pools and weight classes refer to other records by uuid text, so replacing whole lists
        // breaks no link.
        reload(d.athletes);
        reload(d.ageClasses);
        reload(d.weightClasses);
        reload(d.pools);
        return d;
    }();
    return data;
}

void reportShape(benchmark::State& state, const kivora::PoolAnalysisResult& r, const WorkingCopyData& d)
{
    int virtualCount = 0, hard = 0;
    for (const auto& a : r.associations()) {
        virtualCount += a.virtualClass.has_value();
        // Counts pools with at least one hard violation, not the violations themselves.
        hard += !a.hardViolations.empty();
    }
    state.counters["athletes"] = double(d.athletes.size());
    state.counters["pools"] = double(d.pools.size());
    state.counters["virtual"] = virtualCount;
    state.counters["hardPools"] = hard;
}

void BM_PoolAnalysisFullRecompute(benchmark::State& state)
{
    const WorkingCopyData& d = tournament();
    const kivora::PoolInputs in{&d.athletes, &d.ageClasses, &d.weightClasses, &d.pools, state.range(0) != 0,
                                kReferenceYear};
    for (auto _ : state) {
        auto r = kivora::analysePools(in);
        benchmark::DoNotOptimize(r.hasHardViolations());
    }
    // A separate analysis after the loop supplies the counters, outside the timing.
    reportShape(state, kivora::analysePools(in), d);
}
BENCHMARK(BM_PoolAnalysisFullRecompute)->ArgName("official")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One drop in the pools view: an athlete moves between two pools, the store
// tells the analysis, and the next reader sees the new result.
void BM_PoolAnalysisSinglePoolChange(benchmark::State& state)
{
    // A copy, because the loop edits the pools and the other benchmarks share the original.
    WorkingCopyData d = tournament();
    kivora::PoolAnalysis analysis(&d.athletes, &d.ageClasses, &d.weightClasses, &d.pools, true, kReferenceYear);
    benchmark::DoNotOptimize(analysis.hasHardViolations());
    // These references stay valid because only the inner id arrays change size, not the pools
    // list.
    Json& from = d.pools[100]["athleteUuids"];
    Json& to = d.pools[101]["athleteUuids"];
    for (auto _ : state) {
        to.push_back(from.back());
        from.erase(from.size() - 1);
        // Swaps the contents, so the next pass moves the same athlete back. Two pools of five
        // become 6 and 4, then 5 and 5 again; without the swap the first would run empty.
        std::swap(from, to);
        // The lists were edited directly, so the analysis has to be told before it is read again.
        analysis.invalidate();
        benchmark::DoNotOptimize(analysis.hasHardViolations());
        benchmark::DoNotOptimize(analysis.byPool(d.pools[100]["uuid"].get_ref<const std::string&>()));
    }
}
BENCHMARK(BM_PoolAnalysisSinglePoolChange)->Unit(benchmark::kMillisecond);

void BM_PoolExport(benchmark::State& state)
{
    // The analysis runs once beforehand, which leaves only building the export in the timing.
    const WorkingCopyData& d = tournament();
    const auto r = kivora::analysePools({&d.athletes, &d.ageClasses, &d.weightClasses, &d.pools, true, kReferenceYear});
    for (auto _ : state)
        benchmark::DoNotOptimize(r.buildExport());
}
BENCHMARK(BM_PoolExport)->Unit(benchmark::kMillisecond);

} // namespace
