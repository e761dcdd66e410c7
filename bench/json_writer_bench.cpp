/*
 * Times turning an array of 10,000 small athlete records into JSON text, with the main function
 * supplied by the benchmark library's macro.
 */
#include "model/json/json_writer.h"

#include <benchmark/benchmark.h>

using kivora::Json;

static void BM_WriteAthletes(benchmark::State& state)
{
    Json list = Json::array();
    for (int i = 0; i < state.range(0); ++i)
        list.push_back({{"lastName", "Müller"}, {"firstName", "Kim"}, {"sex", "female"},
                        {"yearOfBirth", 2012}, {"weight", 41.5}, {"team", "JC Nord"},
                        {"uuid", "0c2d3f54-9d2b-4a3e-8f00-0000000" + std::to_string(10000 + i)}});
    // The list is built before this loop, so only the writing is timed.
    for (auto _ : state)
        benchmark::DoNotOptimize(kivora::writeJson(list));
}
BENCHMARK(BM_WriteAthletes)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
