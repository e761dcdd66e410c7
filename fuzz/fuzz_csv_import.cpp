// Any bytes as an athlete CSV file, decoded as the home view does, imported into
// a working copy: never a crash, and an error result changes nothing.
#include "fuzz/fuzz_support.h"

using namespace kivora;
using namespace kivora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    SessionStorage storage;
    WorkingCopy copy(storage);
    const auto result = copy.fighters().importCSV(decodeImportText(bytesOf(data, size)).text);
    if (!result.ok() && (!copy.fighters().fighters().empty() || !copy.teams().teams().empty()
                         || copy.fighters().sessionActive()))
        fail("a refused CSV file changed the working copy");
    copy.flushMirrors();
    return 0;
}
