#pragma once
// Helpers shared by the model tests.
#include "host/session_storage.h"
#include "model/json/json_writer.h"
#include "model/working_copy.h"

#include <QCoreApplication>
#include <QString>
#include <memory>

#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace kivora::test {

// Predictable identifiers: 00000000-0000-4000-8000-000000000001, ...002, ...
inline UuidSource countingUuids()
{
    auto next = std::make_shared<int>(0);
    return [next] {
        return QStringLiteral("00000000-0000-4000-8000-%1").arg(++*next, 12, 10, QLatin1Char('0'));
    };
}

// Lets the posted mirror steps run, as the end of a user event would.
inline void endOfEvent()
{
    QCoreApplication::sendPostedEvents();
}

inline std::string compact(const Json& value)
{
    return writeJsonCompact(value);
}

// A session storage and a working copy on it with counting identifiers.
struct Fixture {
    SessionStorage storage;
    std::unique_ptr<WorkingCopy> copy = make();

    std::unique_ptr<WorkingCopy> make()
    {
        auto wc = std::make_unique<WorkingCopy>(storage);
        wc->setUuidSource(countingUuids());
        return wc;
    }
    // Drops the working copy and builds a new one from the same storage.
    void reload()
    {
        copy.reset();
        copy = make();
    }
};

} // namespace kivora::test
