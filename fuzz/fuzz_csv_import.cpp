// Any bytes as an athlete CSV file, decoded as the home view does, imported into
// a working copy: never a crash, and an error result changes nothing.
#include "host/file_io.h"
#include "host/session_storage.h"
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

    const QString text = kivora::decodeUtf8Lenient(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    kivora::SessionStorage storage;
    kivora::WorkingCopy copy(storage);
    const auto result = copy.fighters().importCSV(text);
    if (!result.error.isEmpty() && !copy.fighters().fighters().empty())
        std::abort();
    copy.flushMirrors();
    return 0;
}
