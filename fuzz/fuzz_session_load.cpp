// Any bytes as a session file: loading never crashes, and an error result leaves
// the working copy as it was.
#include "fuzz/fuzz_support.h"

using namespace kivora;
using namespace kivora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const QByteArray bytes = bytesOf(data, size);
    const auto text = decodeUtf8Strict(bytes);
    if (!text)
        return 0;
    SessionStorage storage;
    WorkingCopy copy(storage);
    // As the program loads a file: its bytes straight to the reader.
    const auto result = loadSessionUtf8(copy, utf8View(bytes));
    if (!result.ok() && (copy.fighters().sessionActive() || !copy.fighters().fighters().empty()))
        fail("a refused session file changed the working copy");
    // The decoded text gives the same answer.
    SessionStorage otherStorage;
    WorkingCopy other(otherStorage);
    const auto again = loadSession(other, *text);
    if (again.error != result.error || again.loaded != result.loaded)
        fail("a session file's text and bytes load differently");
    // The result as the tool prints it, and the mirrors written.
    writeJsonCompact(result.toJson());
    copy.flushMirrors();
    return 0;
}
