// Pool suggestion for a freshly imported tournament: 10,000 athletes in no pool,
// the official class set; the proposal including its check by the analysis.
#include "model/official_class_set.h"
#include "pools/pool_suggestion.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

using kivora::Json;

namespace {

constexpr int kReferenceYear = 2025;

struct Session {
    Json athletes = Json::array();
    Json ageClasses = Json::array();
    Json weightClasses = Json::array();
    Json pools = Json::array();
};

QString uuidFrom(std::mt19937_64& rng)
{
    const auto a = rng(), b = rng();
    return QStringLiteral("%1-%2-4%3-%4-%5")
        .arg(a >> 32, 8, 16, QLatin1Char('0'))
        .arg((a >> 16) & 0xffff, 4, 16, QLatin1Char('0'))
        .arg(a & 0xfff, 3, 16, QLatin1Char('0'))
        .arg(0x8000 | ((b >> 48) & 0x3fff), 4, 16, QLatin1Char('0'))
        .arg(b & 0xffffffffffffULL, 12, 16, QLatin1Char('0'));
}

const Session& freshImport()
{
    static const Session session = [] {
        Session s;
        std::mt19937_64 rng(20250319);
        // The classes store's flat shape of the official set.
        for (Json ac : kivora::officialClassSet([&] { return uuidFrom(rng); })) {
            for (Json wc : ac["weightClasses"]) {
                wc["ageClassUuid"] = ac["uuid"];
                s.weightClasses.push_back(std::move(wc));
            }
            ac.erase("weightClasses");
            s.ageClasses.push_back(std::move(ac));
        }
        std::uniform_int_distribution<int> age(6, 40);
        std::normal_distribution<double> spread(0, 4);
        for (int i = 0; i < 10000; ++i) {
            const int a = age(rng);
            const bool male = rng() % 2 == 0;
            const double typical = std::min(20.0 + a * 3.0, 80.0) + (male ? 5 : 0);
            const double weight = std::max(15.0, std::round((typical + spread(rng)) * 10) / 10);
            s.athletes.push_back({{"lastName", "Name" + std::to_string(i)}, {"firstName", "Given"},
                                  {"sex", male ? "male" : "female"}, {"yearOfBirth", kReferenceYear - a},
                                  {"weight", weight}, {"team", "Club " + std::to_string(i % 97)},
                                  {"uuid", uuidFrom(rng).toStdString()}});
        }
        // Laid out in memory as a loaded file would have them.
        const auto reload = [](Json& list) { list = *kivora::parseJson(kivora::writeJson(list)); };
        reload(s.athletes);
        reload(s.ageClasses);
        reload(s.weightClasses);
        return s;
    }();
    return session;
}

void BM_SuggestPools(benchmark::State& state)
{
    const Session& s = freshImport();
    const kivora::PoolInputs in{&s.athletes, &s.ageClasses, &s.weightClasses, &s.pools, state.range(0) != 0,
                                kReferenceYear};
    for (auto _ : state) {
        auto suggestion = kivora::suggestPools(in);
        benchmark::DoNotOptimize(suggestion.hasHardViolations);
    }
    const auto suggestion = kivora::suggestPools(in);
    state.counters["athletes"] = double(s.athletes.size());
    state.counters["newPools"] = double(suggestion.newPools);
    state.counters["placed"] = suggestion.placed;
    state.counters["hardPools"] = suggestion.poolsWithHard;
}
BENCHMARK(BM_SuggestPools)->ArgName("official")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
