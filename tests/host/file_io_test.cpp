/*
 * Checks reading and writing of text files against real files in a temporary folder, and the
 * decoding of imported bytes in memory. Strict reads must refuse anything that is not valid UTF-8,
 * while imports fall back to Windows-1252. Writes must replace a file completely or leave the old
 * one as it was, with no helper file left behind, and name the kind of failure. Several tests rest
 * on Linux: its error numbers and wording, /proc, /sys and a forked child with a file-size limit.
 */
#include "host/file_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kivora;

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so that a missing file
// and an empty one compare differently.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

// ASSERT_TRUE returns from the function it stands in, which is why this helper returns void. A
// failure is recorded but ends the helper, not the calling test.
void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Each test gets a new fixture object and with it an empty folder of its own, so the checks of the
// folder's whole listing see no files from other tests.
class FileIo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(FileIo, ReadKeepsByteOrderMarkAndDecodesUtf8)
{
    // EF BB BF is the byte-order mark in UTF-8. It must survive as the character U+FEFF, and the
    // CR LF must not be turned into a single LF.
    putBytes(path("bom.json"), "\xEF\xBB\xBF{\"name\":\"J\xC3\xBCrgen\"}\r\n");
    auto r = readTextFile(path("bom.json"));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_EQ(r.value(), QString(QChar(0xFEFF)) + QStringLiteral("{\"name\":\"Jürgen\"}\r\n"));
}

TEST_F(FileIo, ReadRejectsInvalidUtf8)
{
    // FF occurs nowhere in UTF-8, C3 lacks its second byte, ED A0 80 encodes the surrogate U+D800,
    // and C0 AF is a two-byte form of "/". The first literal is split because "c" and "d" are hex
    // digits and would be read as part of the escape.
    for (const QByteArray& bad : {QByteArray("ab\xFF" "cd"), QByteArray("\xC3"), QByteArray("\xED\xA0\x80"),
                                  QByteArray("\xC0\xAF")}) {
        putBytes(path("bad.csv"), bad);
        auto r = readTextFile(path("bad.csv"));
        ASSERT_FALSE(r) << bad.toHex().toStdString();
        EXPECT_EQ(r.error(), "stream did not contain valid UTF-8");
    }
}

TEST_F(FileIo, Utf8ReadAcceptsAndRefusesExactlyWhatTheTextReadDoes)
{
    // The text is 13 bytes long, so 20000 repeats make 260000 bytes.
    const QByteArray large = QByteArray("J\xC3\xBCrgen \xF0\x9F\x92\xAA ").repeated(20000); // past any read chunk
    // Each row is read both as bytes and as text, and the two must agree. U+FFFF is a noncharacter
    // but properly encoded, so it passes; F4 90 80 80 would be U+110000, one past the last code
    // point. The row with the NUL gives its length, since the literal alone would end at that
    // byte.
    const struct {
        const char* name;
        QByteArray bytes;
        bool valid;
    } cases[] = {
        {"empty", "", true},
        {"byte-order mark kept", "\xEF\xBB\xBF{}", true},
        {"two to four bytes", "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x92\xAA", true},
        {"noncharacter", "\xEF\xBF\xBF", true},
        {"nul byte", QByteArray("a\0b", 3), true},
        {"large", large, true},
        {"large, bad at the end", large + "\xC3", false},
        {"Latin-1", "M\xFCller", false},
        {"cut short", "\xC3", false},
        {"lone continuation", "\x80", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"overlong two", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"past U+10FFFF", "\xF4\x90\x80\x80", false},
        {"five-byte form", "\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        putBytes(path("f.json"), c.bytes);
        const Result<QByteArray> bytes = readUtf8TextFile(path("f.json"));
        const Result<QString> text = readTextFile(path("f.json"));
        ASSERT_EQ(bool(bytes), c.valid);
        ASSERT_EQ(bool(text), c.valid);
        if (c.valid) {
            EXPECT_EQ(bytes.value(), c.bytes);
            // Encoding the text again must give the same bytes, which shows that nothing was
            // replaced or dropped while decoding.
            EXPECT_EQ(text.value().toUtf8(), c.bytes);
        } else {
            EXPECT_EQ(bytes.error(), "stream did not contain valid UTF-8");
        }
    }

    // Short random byte strings, many of them near the edges of the encoding:
    // both reads agree on every one.
    std::mt19937 random(23);
    // The values sit on both sides of the encoding's limits: 7F and 80 part ASCII from
    // continuation bytes, C1 and C2 the overlong lead bytes from the valid ones, F4 and F5 the
    // last valid lead byte from those past U+10FFFF.
    const unsigned char pool[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC1, 0xC2,
                                  0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4, 0xF5, 0xFE, 0xFF};
    // 400 strings of 1 to 6 bytes. The fixed seed yields the same strings on each run, so a
    // failure can be repeated; its bytes are printed in hex.
    for (int i = 0; i < 400; ++i) {
        QByteArray bytes;
        for (int n = 1 + int(random() % 6); n > 0; --n)
            bytes += char(pool[random() % sizeof pool]);
        putBytes(path("r.json"), bytes);
        EXPECT_EQ(bool(readUtf8TextFile(path("r.json"))), bool(readTextFile(path("r.json"))))
            << bytes.toHex().toStdString();
    }

    // A file whose size says nothing about its content is read to its end too.
    QFile cmdline(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(cmdline.open(QIODevice::ReadOnly));
    const Result<QByteArray> proc = readUtf8TextFile(QStringLiteral("/proc/self/cmdline"));
    ASSERT_TRUE(proc) << proc.error().toStdString();
    EXPECT_EQ(proc.value(), cmdline.readAll());

    const Result<QByteArray> missing = readUtf8TextFile(path("nope.json"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

TEST_F(FileIo, ReadReportsOsErrors)
{
    auto missing = readTextFile(path("nope.json"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");

    auto folder = readTextFile(dir.path());
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error(), "Is a directory (os error 21)");
}

TEST_F(FileIo, ImportReadFailsOnlyOnUnreadableFiles)
{
    // FC cannot start a UTF-8 sequence, so the whole file is taken as Windows-1252, where FC is ü,
    // DF is ß and 80 is the euro sign.
    putBytes(path("a.csv"), "Gr\xFC\xDF;J\x80rgen\r\n");
    auto r = readImportTextFile(path("a.csv"));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_EQ(r.value().text, QStringLiteral("Grüß;J€rgen\r\n"));
    EXPECT_EQ(r.value().encoding, TextEncoding::Windows1252);

    auto missing = readImportTextFile(path("nope.csv"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
    EXPECT_FALSE(readImportTextFile(dir.path()));
}

TEST_F(FileIo, WriteReplacesLongerFileExactly)
{
    // The old content is much longer than the new, so any rest of it left behind the new end would
    // show in the comparison.
    putBytes(path("s.json"), QByteArray(5000, 'x'));
    const QString content = QStringLiteral("{\r\n  \"ä\": 1\n}");
    ASSERT_TRUE(writeTextFile(path("s.json"), content));
    EXPECT_EQ(bytesOf(path("s.json")), content.toUtf8());
    // Hidden files are listed too, so a temporary file left over from the write would be found.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.json"});
}

TEST_F(FileIo, WriteEmptyContentLeavesEmptyFile)
{
    putBytes(path("e.json"), "old");
    // A null QString is a valid content: the write succeeds and leaves 0 bytes, not the old text.
    ASSERT_TRUE(writeTextFile(path("e.json"), QString()));
    EXPECT_EQ(bytesOf(path("e.json")), QByteArray());
}

TEST_F(FileIo, WriteIntoMissingFolderFailsAndCreatesNothing)
{
    const QString target = path("missing/s.json");
    auto r = writeTextFile(target, QStringLiteral("x"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, "No such file or directory (os error 2)");
    EXPECT_EQ(r.error().kind, WriteFailure::FolderMissing);
    // The write must not create the folder on its own.
    EXPECT_FALSE(QDir(path("missing")).exists());
}

TEST_F(FileIo, WriteKeepsReadOnlyFileAndReportsAccess)
{
    // Root passes the permission check, so the write would succeed and the expectations below
    // would not hold.
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    putBytes(path("ro.json"), "old");
    // The folder itself stays writable, so renaming a new file over this one would be allowed. The
    // refusal has to come from the file's own permission.
    QFile::setPermissions(path("ro.json"), QFile::ReadOwner);
    auto r = writeTextFile(path("ro.json"), QStringLiteral("new"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().text, "Permission denied (os error 13)");
    EXPECT_EQ(r.error().kind, WriteFailure::NoPermission);
    EXPECT_EQ(bytesOf(path("ro.json")), "old");
}

TEST_F(FileIo, FailedWriteLeavesOldFileIntact)
{
    // A real mid-write failure: the file-size limit stops the write after a few
    // bytes. Run in a child so the limit does not touch the test process.
    const QByteArray old(4096, 'o');
    putBytes(path("keep.json"), old);
    const QString target = path("keep.json");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // Exceeding the limit raises SIGXFSZ, which would kill the child; with the signal ignored, the
    // write fails with error 27 instead. The child answers through its exit code, as a test
    // failure recorded in it would not reach the parent. _exit skips the destructors and so leaves
    // the shared temporary folder alone.
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // Soft and hard limit are both 100 bytes, so the 10000 bytes written below cannot fit.
        struct rlimit lim { 100, 100 };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        auto r = writeTextFile(target, QString(10000, QLatin1Char('n')));
        ::_exit(!r && r.error() == WriteError{WriteFailure::Other, QStringLiteral("File too large (os error 27)")} ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so both conditions are needed.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "write did not fail as expected";
    EXPECT_EQ(bytesOf(target), old);
    // The partly written data must be gone as well, hidden files included.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.json"});
}

// Failures that hold for root too, as CI runs: each says why in its kind.
TEST_F(FileIo, WriteFailuresTellTheirKind)
{
    putBytes(path("notes.txt"), "text");
    QDir(dir.path()).mkdir(QStringLiteral("taken.json"));
    // The three targets lie in a folder that does not exist, below a plain file used as a folder,
    // and on the name of an existing folder. The first two share a kind, since in both there is no
    // folder to write into.
    const struct {
        QString target;
        WriteFailure kind;
        const char* text;
    } cases[] = {
        {path("gone/s.json"), WriteFailure::FolderMissing, "No such file or directory (os error 2)"},
        {path("notes.txt/s.json"), WriteFailure::FolderMissing, "Not a directory (os error 20)"},
        {path("taken.json"), WriteFailure::Other, "Is a directory (os error 21)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.toStdString());
        const WriteStatus r = writeTextFile(c.target, QStringLiteral("{}"));
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), (WriteError{c.kind, QString::fromLatin1(c.text)}));
    }
    // None of the failed writes may have changed the file in the way or added anything to the
    // folder.
    EXPECT_EQ(bytesOf(path("notes.txt")), "text");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"notes.txt", "taken.json"}));

    // sysfs takes no new files, not even from root (read-only where it is mounted so).
    if (QFileInfo(QStringLiteral("/sys/kernel")).isDir()) {
        const WriteStatus r = writeTextFile(QStringLiteral("/sys/kernel/kivora.json"), QStringLiteral("{}"));
        ASSERT_FALSE(r);
        // Only the kind is compared: the error number depends on how /sys is mounted, and EACCES,
        // EPERM and EROFS all map to NoPermission.
        EXPECT_EQ(r.error().kind, WriteFailure::NoPermission) << r.error().text.toStdString();
    }
}

TEST(WriteFailure, SystemErrorsMapToWhatTheUserIsTold)
{
    // Calls the mapping directly, which covers errors that are hard to bring about for real, such
    // as a full disk or an exceeded quota.
    const struct {
        int err;
        WriteFailure kind;
    } cases[] = {
        {EACCES, WriteFailure::NoPermission}, {EPERM, WriteFailure::NoPermission},
        {EROFS, WriteFailure::NoPermission},  {ENOENT, WriteFailure::FolderMissing},
        {ENOTDIR, WriteFailure::FolderMissing}, {ENOSPC, WriteFailure::DiskFull},
        {EDQUOT, WriteFailure::DiskFull},     {EISDIR, WriteFailure::Other},
        {EIO, WriteFailure::Other},           {EFBIG, WriteFailure::Other},
        {ENAMETOOLONG, WriteFailure::Other},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const WriteError e = WriteError::fromErrno(c.err);
        EXPECT_EQ(e.kind, c.kind);
        // The wording belongs to the system, so just the number at the end is checked for every
        // error.
        EXPECT_TRUE(e.text.endsWith(QStringLiteral(" (os error %1)").arg(c.err))) << e.text.toStdString();
    }
    EXPECT_EQ(WriteError::fromErrno(ENOSPC).text, "No space left on device (os error 28)");
}

// An imported file is UTF-8 when it is valid UTF-8, else Windows-1252 byte for byte.
TEST(ImportDecoding, Utf8WhenValidElseWindows1252)
{
    // The replacement character U+FFFD, inserted below for each %1; arg replaces all places with
    // the same number at once.
    const QString r = QString(QChar(0xFFFD));
    // The choice holds for the whole input: one stray FC makes the valid pair C3 B6 before it read
    // as two characters, Ã and ¶. Unlike the plain text read, the import drops a leading
    // byte-order mark. Bytes that Windows-1252 leaves undefined become U+FFFD and do not make the
    // import fail.
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
        TextEncoding encoding;
    } cases[] = {
        {"empty", "", QString(), TextEncoding::Utf8},
        {"ASCII", "Berg;Anna", QStringLiteral("Berg;Anna"), TextEncoding::Utf8},
        {"UTF-8", "J\xC3\xB6rg Wei\xC3\x9F \xE2\x82\xAC", QStringLiteral("Jörg Weiß €"), TextEncoding::Utf8},
        {"UTF-8 with byte-order mark", "\xEF\xBB\xBFJ\xC3\xB6rg", QStringLiteral("Jörg"), TextEncoding::Utf8},
        {"lone E4", "M\xE4nnlich", QStringLiteral("Männlich"), TextEncoding::Windows1252},
        {"E4 at the very end", "B\xE4", QStringLiteral("Bä"), TextEncoding::Windows1252},
        {"one bad byte among valid UTF-8", "J\xC3\xB6rg \xFC", QStringLiteral("JÃ¶rg ü"), TextEncoding::Windows1252},
        {"0x80-0x9F by the code page", "\x80\x82\x84\x8A\x8C\x91\x92\x93\x94\x96\x97\x99\x9F",
         QStringLiteral("€‚„ŠŒ‘’“”–—™Ÿ"), TextEncoding::Windows1252},
        {"the five undefined bytes", "a\x81" "b\x8D" "c\x8F" "d\x90" "e\x9D",
         QStringLiteral("a%1b%1c%1d%1e%1").arg(r), TextEncoding::Windows1252},
        {"Latin-1 range", "\xA0\xDF\xE9\xFF", QStringLiteral("\u00A0ßéÿ"), TextEncoding::Windows1252},
        {"UTF-8 encoded surrogate is no UTF-8", "\xED\xA0\x80", QStringLiteral("í\u00A0€"), TextEncoding::Windows1252},
        {"overlong form is no UTF-8", "\xC0\xAF", QStringLiteral("À¯"), TextEncoding::Windows1252},
        // The mark says UTF-8: a broken sequence after it is a lost character, not another code page.
        {"byte-order mark, then a bad byte", "\xEF\xBB\xBF" "a\xFF" "b", QStringLiteral("a%1b").arg(r), TextEncoding::Utf8},
    };
    for (const auto& c : cases) {
        // decodeImportText returns a plain value, with no failure to check: whatever the bytes,
        // there is a text and the encoding it was read with.
        const ImportText decoded = decodeImportText(c.bytes);
        EXPECT_EQ(decoded.text, c.text) << c.name;
        EXPECT_EQ(decoded.encoding, c.encoding) << c.name;
    }
}
