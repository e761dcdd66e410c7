#pragma once
// The two file commands of the host. Errors carry the operating system's own
// description followed by " (os error N)"; strict UTF-8 on reading.
#include "host/result.h"

#include <QByteArrayView>
#include <cstdint>

namespace kivora {

// Whole file as text. A leading byte-order mark is kept as the first character.
Result<QString> readTextFile(const QString& path);
// The same file as its UTF-8 bytes, checked as strictly as readTextFile and with
// the same errors, for readers that take UTF-8 themselves (the session file): no
// UTF-16 copy of a large file. A leading byte-order mark is kept.
Result<QByteArray> readUtf8TextFile(const QString& path);
// How an imported file's bytes were read.
enum class TextEncoding : std::uint8_t { Utf8, Windows1252 };

// An imported file's text and the encoding it was read in.
struct ImportText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// Whole file as text for imports (decodeImportText), so only a file that cannot
// be read fails.
Result<ImportText> readImportTextFile(const QString& path);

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
// Decoding for imports. Valid UTF-8 (a leading byte-order mark dropped) is read
// as UTF-8. Anything else is what spreadsheet programs write on Western Windows:
// Windows-1252, byte for byte, its five undefined bytes as U+FFFD. A file that
// begins with the UTF-8 byte-order mark says it is UTF-8 and stays so, its invalid
// sequences as U+FFFD.
ImportText decodeImportText(QByteArrayView bytes);
// Windows-1252, byte for byte (0x81, 0x8D, 0x8F, 0x90, 0x9D as U+FFFD).
QString decodeWindows1252(QByteArrayView bytes);

inline const char* kInvalidUtf8Message = "stream did not contain valid UTF-8";
inline const char* kShortWriteMessage = "failed to write whole buffer";

} // namespace kivora
