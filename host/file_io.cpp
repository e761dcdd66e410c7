#include "host/file_io.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kivora {
namespace {

QString osError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err)) + QStringLiteral(" (os error %1)").arg(err);
}

QByteArray nativePath(const QString& path)
{
    return QFile::encodeName(path);
}

} // namespace

WriteFailure writeFailureOf(int err)
{
    switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
        return WriteFailure::NoPermission;
    case ENOENT:
    case ENOTDIR: // a part of the path is a file, so the folder is not there either
        return WriteFailure::FolderMissing;
    case ENOSPC:
    case EDQUOT:
        return WriteFailure::DiskFull;
    default:
        return WriteFailure::Other;
    }
}

WriteError WriteError::fromErrno(int err)
{
    return WriteError{writeFailureOf(err), osError(err)};
}

std::optional<QString> decodeUtf8Strict(const QByteArray& bytes)
{
    // The command keeps a leading byte-order mark as the text's first character.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::ConvertInitialBom | QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    // 0x80-0x9F; the rest of the code page is Latin-1.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
        0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};
    QString text = QString::fromLatin1(bytes);
    char16_t* chars = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i)
        if (chars[i] >= 0x80 && chars[i] < 0xA0)
            chars[i] = kHigh[chars[i] - 0x80];
    return text;
}

ImportText decodeImportText(QByteArrayView bytes)
{
    // One pass for the common case: the UTF-8 decoder says whether it met an error.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() && !bytes.startsWith("\xEF\xBB\xBF"))
        return {decodeWindows1252(bytes), TextEncoding::Windows1252};
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return {std::move(text), TextEncoding::Utf8};
}

namespace {

Result<QByteArray> readFileBytes(const QString& path)
{
    const QByteArray native = nativePath(path);
    int fd;
    do {
        fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return Result<QByteArray>::fail(osError(errno));

    // Read into one buffer of the file's size, so a large file is not copied
    // while a buffer grows; past that size (a file that grows meanwhile, or one
    // whose size says nothing) through a small one.
    QByteArray bytes;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0)
        bytes.resize(static_cast<qsizetype>(st.st_size));
    qsizetype used = 0;
    char spill[65536];
    for (;;) {
        const bool inPlace = used < bytes.size();
        char* into = inPlace ? bytes.data() + used : spill;
        const size_t room = inPlace ? static_cast<size_t>(bytes.size() - used) : sizeof spill;
        const ssize_t n = ::read(fd, into, room);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return Result<QByteArray>::fail(osError(err));
        }
        if (n == 0)
            break;
        if (inPlace) {
            used += n;
        } else {
            bytes.append(spill, n);
            used = bytes.size();
        }
    }
    ::close(fd);
    bytes.resize(used);
    return Result<QByteArray>::ok(bytes);
}

} // namespace

Result<QString> readTextFile(const QString& path)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return Result<QString>::fail(bytes.error());
    auto text = decodeUtf8Strict(bytes.value());
    if (!text)
        return Result<QString>::fail(QString::fromLatin1(kInvalidUtf8Message));
    return Result<QString>::ok(*text);
}

Result<QByteArray> readUtf8TextFile(const QString& path)
{
    Result<QByteArray> bytes = readFileBytes(path);
    if (bytes && !QByteArrayView(bytes.value()).isValidUtf8())
        return Result<QByteArray>::fail(QString::fromLatin1(kInvalidUtf8Message));
    return bytes;
}

Result<ImportText> readImportTextFile(const QString& path)
{
    const Result<QByteArray> bytes = readFileBytes(path);
    if (!bytes)
        return Result<ImportText>::fail(bytes.error());
    return Result<ImportText>::ok(decodeImportText(bytes.value()));
}


WriteStatus writeTextFile(const QString& path, const QString& content)
{
    // Write through a symbolic link to the file it names, as an in-place write would.
    QString target = path;
    const QFileInfo info(path);
    if (info.isSymLink() && info.exists())
        target = info.canonicalFilePath();
    const QByteArray native = nativePath(target);

    struct stat st {};
    const bool exists = ::stat(native.constData(), &st) == 0;
    if (exists) {
        if (S_ISDIR(st.st_mode))
            return WriteStatus::fail(WriteError::fromErrno(EISDIR));
        // A read-only file stays read-only: the rename must not get around that.
        if (::access(native.constData(), W_OK) != 0)
            return WriteStatus::fail(WriteError::fromErrno(errno));
    }

    const QString dir = QFileInfo(target).absolutePath();
    QByteArray tmpl = nativePath(dir) + "/." + QFileInfo(target).fileName().toLocal8Bit() + ".XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return WriteStatus::fail(WriteError::fromErrno(errno));

    auto failWith = [&](const WriteError& error) {
        ::close(fd);
        ::unlink(tmpl.constData());
        return WriteStatus::fail(error);
    };

    const QByteArray bytes = content.toUtf8();
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failWith(WriteError::fromErrno(errno));
        }
        if (n == 0)
            return failWith(WriteError{WriteFailure::Other, QString::fromLatin1(kShortWriteMessage)});
        data += n;
        left -= n;
    }
    if (::fsync(fd) != 0)
        return failWith(WriteError::fromErrno(errno));
    // Keep the permissions of the file being replaced; a new file gets the usual ones.
    mode_t mode = 0666;
    if (exists) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode &= ~mask;
    }
    ::fchmod(fd, mode);
    if (::close(fd) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return WriteStatus::fail(WriteError::fromErrno(err));
    }
    if (::rename(tmpl.constData(), native.constData()) != 0) {
        const int err = errno;
        ::unlink(tmpl.constData());
        return WriteStatus::fail(WriteError::fromErrno(err));
    }
    return okWrite();
}

} // namespace kivora
