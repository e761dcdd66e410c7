// Any bytes that load as a session file get pool suggestions in both modes, and
// the suggestion keeps its promises (the checker the property tests use):
// existing pools only gain appended members and no hard violation, every athlete
// whom no pool names is placed once or named unplaced once, no new pool spans
// more than 5 kg where no weight class decides it, and the predictions are the
// analysis of the list as applied.
#include "fuzz/fuzz_support.h"
#include "pools/pool_suggestion.h"
#include "tests/pools/suggestion_properties.h"

#include <string>

using namespace kivora;
using namespace kivora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const QByteArray bytes = bytesOf(data, size);
    if (!decodeUtf8Strict(bytes))
        return 0;
    SessionStorage storage;
    WorkingCopy copy(storage);
    if (!loadSessionUtf8(copy, utf8View(bytes)).ok())
        return 0;
    const ClassesStore& classes = copy.classes();
    // A size range of its own for each input, from its length (out-of-range
    // ends included: the suggestion clamps them).
    const PoolSizeRange sizes{1 + int(size % 9), 1 + int(size / 9 % 9)};
    for (const bool official : {true, false}) {
        const PoolInputs inputs{&copy.fighters().fighters(), &classes.ageClasses(), &classes.weightClasses(),
                                &copy.pools().pools(), official, 2026};
        const PoolSuggestion suggestion = suggestPools(inputs, sizes, counterUuids());
        const std::vector<std::string> faults = test::suggestionFaults(inputs, sizes, suggestion);
        if (!faults.empty()) {
            std::string all;
            for (const std::string& f : faults)
                all += f + '\n';
            fail(official ? "the suggestion broke a promise (official mode)"
                          : "the suggestion broke a promise (non-official mode)",
                 all, writeJson(suggestion.pools));
        }
    }
    return 0;
}
