#pragma once
// The session file (version 1): the whole working copy plus the pool-derived
// sections, as one JSON document. Pure pieces here; the save logic is in
// save_controller.h.
#include "model/json/json_writer.h"

#include <QDateTime>
#include <QString>
#include <string_view>

namespace kivora {

class WorkingCopy;

inline constexpr int kSessionFileVersion = 1;
// Deeper nesting than this makes a file "invalid_format"; real files nest about five deep.
inline constexpr int kMaxSessionNesting = 512;

// The sections the pool analysis contributes to a saved file.
struct SessionExport {
    Json ageClasses = Json::array(); // nested catalog with the virtual classes added
    Json pools = Json::array();      // exported pools
    bool rejectImport = false;       // some pool has a hard violation
};

// The moment in UTC as YYYY-MM-DDTHH:MM:SS.sssZ (24 characters).
QString savedAtText(const QDateTime& moment);

// "kivora-" + the UTC date of the moment as YYYY-MM-DD + ".json".
QString defaultSessionFileName(const QDateTime& moment);

// The file text: version, savedAt, rejectImport, athletes, teams, ageClasses,
// pools, in this order, in the one pretty layout of writeJson.
std::string sessionFileText(const QDateTime& savedAt, const Json& athletes, const Json& teams,
                            const SessionExport& exported);

// Outcome of reading a session file: `loaded` on success, else an error code with,
// for "unsupported_version", the version found ("?" when missing or null).
struct SessionLoadResult {
    QString error;          // "", "invalid_format" or "unsupported_version"
    int loaded = 0;         // number of athletes on success
    Json found;             // the file's version value, only for "unsupported_version"
    bool noVersion = false; // no version, or null: `found` is "?"
    int supported = kSessionFileVersion;

    bool ok() const { return error.isEmpty(); }
    // {"loaded": n} or {"error": code} or {"error", "found", "supported"}.
    Json toJson() const;
};

// The version an unsupported file gives, as it stands there, for the message: a
// number after the letter v ("v2"), a text between the language's quotes
// ("„1“", so that it does not pass for the number), "v?" for none, anything else
// as its JSON text.
QString foundVersionText(const SessionLoadResult& result, QStringView openQuote, QStringView closeQuote);

// The four collections of a file that passed the checks.
struct SessionFileContent {
    Json athletes = Json::array(); // as it stands in the file
    Json teams;                    // missing members as null; the stores take non-lists as empty
    Json ageClasses;
    Json pools;
};

// Parses and checks a session file's text without touching anything. A text that
// begins with a byte-order mark is not a session file (the host passes the file's
// text on unchanged, and the JSON parser would skip the mark silently), nor is one
// nested deeper than kMaxSessionNesting.
SessionLoadResult readSessionFile(const QString& text, SessionFileContent& content);
// The same on the file's UTF-8 bytes, as read from disk: what a load uses, so a
// large file is parsed without a UTF-16 copy of its text. A leading EF BB BF is
// the byte-order mark.
SessionLoadResult readSessionFileUtf8(std::string_view utf8, SessionFileContent& content);
inline std::string_view utf8View(const QByteArray& bytes)
{
    return {bytes.constData(), static_cast<size_t>(bytes.size())};
}

// The session load of the athletes store: replaces the whole working copy with the
// file's content (athletes as they are, teams, nested classes with virtual ones
// dropped, pools; a missing section gives an empty one) and activates the session.
// On an error result nothing changes. The unsaved mark is left to the caller.
SessionLoadResult loadSession(WorkingCopy& copy, const QString& text);
SessionLoadResult loadSessionUtf8(WorkingCopy& copy, std::string_view utf8);

} // namespace kivora
