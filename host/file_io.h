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

// Replaces the file's content with `content` (UTF-8, no byte-order mark, line ends
// unchanged). The new content goes to a temporary file in the same folder first and
// is renamed over the target, so a failed write leaves the old file as it was.
Status writeTextFile(const QString& path, const QString& content);

// Strict decoding: nullopt for any invalid UTF-8 sequence.
std::optional<QString> decodeUtf8Strict(const QByteArray& bytes);
// Lenient decoding for imports: BOM dropped, invalid sequences become U+FFFD.
QString decodeUtf8Lenient(const QByteArray& bytes);

inline const char* kInvalidUtf8Message = "stream did not contain valid UTF-8";
inline const char* kShortWriteMessage = "failed to write whole buffer";

} // namespace kivora
