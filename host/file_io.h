#pragma once
// The two file commands of the host. Errors carry the operating system's own
// description followed by " (os error N)"; strict UTF-8 on reading.
#include "host/result.h"

namespace kivora {

// Whole file as text. A leading byte-order mark is kept as the first character.
Result<QString> readTextFile(const QString& path);
// The same file as its UTF-8 bytes, checked as strictly as readTextFile and with
// the same errors, for readers that take UTF-8 themselves (the session file): no
// UTF-16 copy of a large file. A leading byte-order mark is kept.
Result<QByteArray> readUtf8TextFile(const QString& path);
// Whole file as text for imports: decoded leniently (decodeUtf8Lenient), so only
// a file that cannot be read fails.
Result<QString> readTextFileLenient(const QString& path);

// Why a write failed, in the words a user is told.
enum class WriteFailure {
    NoPermission,  // the folder or the file may not be written (also a read-only file system)
    FolderMissing, // the folder does not exist, or a part of the path is no folder
    DiskFull,      // no space left (or the quota is used up)
    Other,         // anything else: only the system's text says what
};

struct WriteError {
    WriteFailure kind = WriteFailure::Other;
    // The system's description followed by " (os error N)", or the short-write text.
    QString text;

    // The kind and text of a failure the system reported with `err` (an errno value).
    static WriteError fromErrno(int err);
    friend bool operator==(const WriteError&, const WriteError&) = default;
};

WriteFailure writeFailureOf(int err);

using WriteStatus = Result<Unit, WriteError>;
inline WriteStatus okWrite() { return WriteStatus::ok(Unit{}); }

// Replaces the file's content with `content` (UTF-8, no byte-order mark, line ends
// unchanged). The new content goes to a temporary file in the same folder first and
// is renamed over the target, so a failed write leaves the old file as it was.
WriteStatus writeTextFile(const QString& path, const QString& content);

// Strict decoding: nullopt for any invalid UTF-8 sequence.
std::optional<QString> decodeUtf8Strict(const QByteArray& bytes);
// Lenient decoding for imports: BOM dropped, invalid sequences become U+FFFD.
QString decodeUtf8Lenient(const QByteArray& bytes);

inline const char* kInvalidUtf8Message = "stream did not contain valid UTF-8";
inline const char* kShortWriteMessage = "failed to write whole buffer";

} // namespace kivora
