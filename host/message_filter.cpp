/*
 * Sorts Qt's log messages into those printed at once and those held back in a short queue shared
 * by all threads under g_mutex. A fatal message empties that queue to standard error before it is
 * printed itself.
 */
#include "host/message_filter.h"

#include <QString>
#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>

namespace kivora {
namespace {

QtMessageHandler g_next = nullptr;
const char* g_keptPrefix = nullptr;
// The last messages held back: a fatal error is printed after them, so that
// its cause (e.g. "could not connect to display") is not lost.
std::mutex g_mutex;
std::deque<QString> g_held;
constexpr size_t kHeld = 20;

bool kept(QtMsgType type, const char* category)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        return true;
    // With the prefix "kivora." the first 7 characters are compared: "kivora.host" is kept,
    // "kivora" is not.
    return g_keptPrefix && category && std::strncmp(category, g_keptPrefix, std::strlen(g_keptPrefix)) == 0;
}

void write(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (g_next) {
        g_next(type, context, message);
        return;
    }
    const QByteArray line = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", line.constData());
    std::fflush(stderr);
}

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!kept(type, context.category)) {
        const std::lock_guard lock(g_mutex);
        // Formatted now, because the context is only valid during this call.
        g_held.push_back(qFormatLogMessage(type, context, message));
        if (g_held.size() > kHeld)
            g_held.pop_front();
        return;
    }
    if (type == QtFatalMsg) {
        // Swapped out under the lock and printed after it is released, so slow output does not
        // block other threads' logging. Qt aborts once a fatal message has been handled, so this
        // cannot wait.
        std::deque<QString> held;
        {
            const std::lock_guard lock(g_mutex);
            held.swap(g_held);
        }
        for (const QString& text : held)
            std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    }
    write(type, context, message);
}

} // namespace

void installMessageFilter(bool verbose, const char* keptPrefix)
{
    if (verbose)
        return;
    // Only the pointer is kept, so the prefix must outlive the filter.
    g_keptPrefix = keptPrefix;
    g_next = qInstallMessageHandler(filter);
}

} // namespace kivora
