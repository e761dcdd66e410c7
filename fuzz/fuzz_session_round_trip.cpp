// Any bytes that load as a session file are analysed in both modes, exported and
// written as session text. Loading that text again gives the same athletes, teams,
// class catalog and pools, and writing it again gives the same text (the virtual
// classes' identifiers come from the same counter, savedAt from the same clock).
#include "fuzz/fuzz_support.h"

#include <algorithm>

using namespace kivora;
using namespace kivora::fuzz;

namespace {

// A pool as the file keeps it: uuid, athleteUuids and ageClassUuid (weightClassUuid
// is computed anew at each save, further members are not written); an entry that
// is no record as it is.
Json savedPool(const Json& pool)
{
    if (!pool.is_object())
        return pool;
    const Json* uuid = member(pool, "uuid");
    const Json* ids = member(pool, "athleteUuids");
    const Json* ageClass = member(pool, "ageClassUuid");
    return Json{{"uuid", uuid ? *uuid : Json(nullptr)},
                {"athleteUuids", ids ? *ids : Json::array()},
                {"ageClassUuid", ageClass ? *ageClass : Json(nullptr)}};
}

// The save sorts the weight classes of an age class that gets a virtual class by
// their limit, so the flat list is compared regardless of order.
Json sortedByText(const Json& list)
{
    std::vector<std::string> texts;
    for (const Json& entry : list)
        texts.push_back(writeJsonCompact(entry));
    std::sort(texts.begin(), texts.end());
    Json out = Json::array();
    for (const std::string& t : texts)
        out.push_back(t);
    return out;
}

Json savedPools(const Json& pools)
{
    Json out = Json::array();
    for (const Json& p : pools)
        out.push_back(savedPool(p));
    return out;
}

void roundTrip(WorkingCopy& first, bool officialMode)
{
    const std::string text = sessionTextOf(first, officialMode);
    SessionStorage storage;
    WorkingCopy second(storage);
    const SessionLoadResult again = loadSession(second, QString::fromStdString(text));
    if (!again.ok())
        fail("a written session does not load", text);
    expectSame(first.fighters().fighters(), second.fighters().fighters(), "athletes differ after save and load");
    expectSame(first.teams().teams(), second.teams().teams(), "teams differ after save and load");
    expectSame(first.classes().ageClasses(), second.classes().ageClasses(), "age classes differ after save and load");
    expectSame(sortedByText(first.classes().weightClasses()), sortedByText(second.classes().weightClasses()),
               "weight classes differ after save and load");
    expectSame(savedPools(first.pools().pools()), savedPools(second.pools().pools()), "pools differ after save and load");

    const std::string rewritten = sessionTextOf(second, officialMode);
    if (rewritten != text)
        fail("writing the loaded session again gives another text", text, rewritten);
    // The mirrors of the reloaded copy are written as well (the recursive writer).
    second.flushMirrors();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ensureApplication();
    const auto text = decodeUtf8Strict(bytesOf(data, size));
    if (!text)
        return 0;
    SessionStorage storage;
    WorkingCopy copy(storage);
    if (!loadSession(copy, *text).ok())
        return 0;
    roundTrip(copy, true);
    roundTrip(copy, false);
    return 0;
}
