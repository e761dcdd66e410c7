// Any bytes as an athlete CSV file imported into an empty working copy, then
// saved and loaded again: every imported athlete and team survives with the same
// values, and the saved file loads.
#include "fuzz/fuzz_support.h"
#include "model/session_actions.h"

using namespace kivora;
using namespace kivora::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    SessionStorage storage;
    WorkingCopy copy(storage);
    copy.setUuidSource(counterUuids());
    // As the home view imports: the official classes follow, so the save's analysis has classes.
    const auto imported = importCsvSession(copy, decodeImportText(bytesOf(data, size)), nullptr);
    if (!imported.error.isEmpty())
        return 0;

    const std::string text = sessionTextOf(copy, true);
    SessionStorage otherStorage;
    WorkingCopy loaded(otherStorage);
    if (!loadSession(loaded, QString::fromStdString(text)).ok())
        fail("the saved import does not load", text);
    expectSame(copy.fighters().fighters(), loaded.fighters().fighters(), "imported athletes differ after save and load");
    expectSame(copy.teams().teams(), loaded.teams().teams(), "teams differ after save and load");
    if (loaded.fighters().fighters().size() != size_t(imported.created))
        fail("an imported athlete is missing after save and load");
    return 0;
}
