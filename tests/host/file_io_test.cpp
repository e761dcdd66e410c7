#include "host/file_io.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace kivora;

namespace {

QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void putBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class FileIo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

} // namespace

TEST_F(FileIo, ReadKeepsByteOrderMarkAndDecodesUtf8)
{
    putBytes(path("bom.json"), "\xEF\xBB\xBF{\"name\":\"J\xC3\xBCrgen\"}\r\n");
    auto r = readTextFile(path("bom.json"));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_EQ(r.value(), QString(QChar(0xFEFF)) + QStringLiteral("{\"name\":\"Jürgen\"}\r\n"));
}

TEST_F(FileIo, ReadRejectsInvalidUtf8)
{
    for (const QByteArray& bad : {QByteArray("ab\xFF" "cd"), QByteArray("\xC3"), QByteArray("\xED\xA0\x80"),
                                  QByteArray("\xC0\xAF")}) {
        putBytes(path("bad.csv"), bad);
        auto r = readTextFile(path("bad.csv"));
        ASSERT_FALSE(r) << bad.toHex().toStdString();
        EXPECT_EQ(r.error(), "stream did not contain valid UTF-8");
    }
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

TEST_F(FileIo, LenientReadForImportsFailsOnlyOnUnreadableFiles)
{
    putBytes(path("a.csv"), "\xEF\xBB\xBF" "Gr\xFC\xDF;J\xC3\xBCrgen\r\n");
    auto r = readTextFileLenient(path("a.csv"));
    ASSERT_TRUE(r) << r.error().toStdString();
    EXPECT_EQ(r.value(), QStringLiteral("Gr\uFFFD\uFFFD;Jürgen\r\n")); // the mark dropped, Latin-1 bytes replaced

    auto missing = readTextFileLenient(path("nope.csv"));
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
    EXPECT_FALSE(readTextFileLenient(dir.path()));
}

TEST_F(FileIo, WriteReplacesLongerFileExactly)
{
    putBytes(path("s.json"), QByteArray(5000, 'x'));
    const QString content = QStringLiteral("{\r\n  \"ä\": 1\n}");
    ASSERT_TRUE(writeTextFile(path("s.json"), content));
    EXPECT_EQ(bytesOf(path("s.json")), content.toUtf8());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"s.json"});
}

TEST_F(FileIo, WriteEmptyContentLeavesEmptyFile)
{
    putBytes(path("e.json"), "old");
    ASSERT_TRUE(writeTextFile(path("e.json"), QString()));
    EXPECT_EQ(bytesOf(path("e.json")), QByteArray());
}

TEST_F(FileIo, WriteIntoMissingFolderFailsAndCreatesNothing)
{
    const QString target = path("missing/s.json");
    auto r = writeTextFile(target, QStringLiteral("x"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "No such file or directory (os error 2)");
    EXPECT_FALSE(QDir(path("missing")).exists());
}

TEST_F(FileIo, WriteKeepsReadOnlyFileAndReportsAccess)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root may write any file";
    putBytes(path("ro.json"), "old");
    QFile::setPermissions(path("ro.json"), QFile::ReadOwner);
    auto r = writeTextFile(path("ro.json"), QStringLiteral("new"));
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), "Permission denied (os error 13)");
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
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit lim { 100, 100 };
        ::setrlimit(RLIMIT_FSIZE, &lim);
        auto r = writeTextFile(target, QString(10000, QLatin1Char('n')));
        ::_exit(!r && r.error() == QStringLiteral("File too large (os error 27)") ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "write did not fail as expected";
    EXPECT_EQ(bytesOf(target), old);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"keep.json"});
}

TEST(Utf8Decoding, LenientDropsBomAndReplacesInvalidBytes)
{
    EXPECT_EQ(decodeUtf8Lenient("\xEF\xBB\xBF" "a\xFF" "b"), QStringLiteral("a\uFFFDb"));
    EXPECT_EQ(decodeUtf8Lenient(""), QString());
}
