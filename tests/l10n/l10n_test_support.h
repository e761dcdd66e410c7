#pragma once
// Helpers for the localisation tests: a catalog loader from fixed records, and a
// capture of the diagnostic log.
#include "host/host_document.h"
#include "l10n/l10n_instance.h"

#include <QCoreApplication>
#include <QStringList>
#include <map>
#include <ostream>

// Readable failure messages for Qt texts.
inline std::ostream& operator<<(std::ostream& os, const QString& text)
{
    return os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QString& text, std::ostream* os) { *os << text; }
inline void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace kivora::test {

inline void runQueued()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// Answers from a table; a locale missing from it fails with "no <locale>".
struct TableLoader {
    std::map<QString, Json> table;
    QStringList* calls = nullptr;
    QString tag;

    Result<Json> operator()(const QString& locale) const
    {
        if (calls)
            calls->append(tag + QLatin1Char(':') + locale);
        auto it = table.find(locale);
        if (it == table.end())
            return Result<Json>::fail(QStringLiteral("no ") + locale);
        return Result<Json>::ok(it->second);
    }
};

// Collects the messages of the category kivora.l10n while it lives.
class LogCapture {
public:
    LogCapture()
    {
        s_current = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_current = nullptr;
    }
    const QStringList& messages() const { return m_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_current && type == QtWarningMsg && qstrcmp(context.category, "kivora.l10n") == 0)
            s_current->m_messages.append(message);
    }
    static inline LogCapture* s_current = nullptr;
    QtMessageHandler m_previous = nullptr;
    QStringList m_messages;
};

} // namespace kivora::test
