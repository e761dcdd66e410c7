// Any bytes as a session file: loading never crashes, and an error result leaves
// the working copy as it was.
#include "fuzz/fuzz_support.h"

using namespace kivora;
using namespace kivora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const auto text = decodeUtf8Strict(bytesOf(data, size));
    if (!text)
        return 0;
    SessionStorage storage;
    WorkingCopy copy(storage);
    const auto result = loadSession(copy, *text);
    if (!result.ok() && (copy.fighters().sessionActive() || !copy.fighters().fighters().empty()))
        fail("a refused session file changed the working copy");
    // The result as the tool prints it, and the mirrors written.
    writeJsonCompact(result.toJson());
    copy.flushMirrors();
    return 0;
}
