// Any bytes as a session file: loading never crashes, and an error result leaves
// the working copy as it was.
#include "host/file_io.h"
#include "host/session_storage.h"
#include "model/session_file.h"
#include "model/working_copy.h"

#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);

    const auto text = kivora::decodeUtf8Strict(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!text)
        return 0;
    kivora::SessionStorage storage;
    kivora::WorkingCopy copy(storage);
    const auto result = kivora::loadSession(copy, *text);
    if (!result.ok() && (copy.fighters().sessionActive() || !copy.fighters().fighters().empty()))
        std::abort();
    copy.flushMirrors();
    return 0;
}
