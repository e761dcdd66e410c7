/*
 * Checks the list of recent session files through its roles, its model signals and its stored
 * preference value. The fixture keeps the preferences in memory, creates real files in a temporary
 * folder and gives the list a clock that the tests set by hand. Noting a file as opened or saved
 * puts it at the top and stores the list; reopen() then builds a new list from the stored value,
 * as a restart would. One test goes through a settings file on disk instead, and one checks the
 * folder display without a list.
 */
#include "host/preference_storage.h"
#include "host/session_storage.h"
#include "model/recent_sessions.h"
#include "model_test_support.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivora;
using Role = RecentSessions::Role;
using State = RecentSessions::FileState;

namespace {

// The texts as "key(name=value …)", so the tests see which message was chosen
// and with what, whatever the catalogs say.
QString keyedText(const QString& key, const QVariantMap& data)
{
    // QVariantMap iterates in key order, so date comes before time whatever order they were filled
    // in. Without data the bare key is returned.
    QStringList parts;
    for (auto it = data.begin(); it != data.end(); ++it)
        parts << it.key() + QLatin1Char('=') + it.value().toString();
    return parts.isEmpty() ? key : key + QLatin1Char('(') + parts.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// The members depend on each other in the order of declaration: the list uses prefs and now, and
// the tester watches the list. Destruction runs the other way round, so nothing outlives what it
// refers to.
class RecentSessionsTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    SessionStorage prefs;
    // The list asks for the time through a lambda that reads this member, so assigning to it moves
    // the clock of a list that exists already.
    QDateTime now{QDate(2025, 6, 12), QTime(14, 5)};
    std::unique_ptr<RecentSessions> recent;
    std::unique_ptr<QAbstractItemModelTester> tester;

    void SetUp() override { reopen(); }

    // As after a restart: a new list from what the preferences hold.
    void reopen()
    {
        // The tester goes first, since it watches the model that the next line replaces.
        tester.reset();
        recent = std::make_unique<RecentSessions>(prefs, [this] { return now; });
        // Folders below this one are shown relative to it, so the expected texts do not depend on
        // where the temporary folder lies.
        recent->setHomeFolder(dir.path());
        tester = std::make_unique<QAbstractItemModelTester>(recent.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
    }

    QString file(const QString& name)
    {
        const QString path = dir.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("{}");
        return path;
    }

    QVariant at(int row, int role) const { return recent->data(recent->index(row), role); }
    QStringList names() const
    {
        QStringList list;
        for (int row = 0; row < recent->rowCount(); ++row)
            list << at(row, Role::FileNameRole).toString();
        return list;
    }
};

} // namespace

TEST_F(RecentSessionsTest, NewestFirstAtMostEightAndAReopenedFileMovesToTheTop)
{
    QSignalSpy resets(recent.get(), &QAbstractItemModel::modelReset);
    QSignalSpy moves(recent.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy removes(recent.get(), &QAbstractItemModel::rowsRemoved);
    EXPECT_EQ(recent->count(), 0);

    // Ten files for eight places: t9 pushes out t1 and t10 pushes out t2, which makes the two
    // removals counted below.
    for (int i = 1; i <= 10; ++i)
        recent->noteSaved(file(QStringLiteral("t%1.json").arg(i)));
    EXPECT_EQ(names(), QStringList({"t10.json", "t9.json", "t8.json", "t7.json", "t6.json", "t5.json", "t4.json",
                                    "t3.json"}));
    EXPECT_EQ(removes.size(), 2); // the oldest fell out, one at a time

    now = now.addSecs(60);
    // t5 stands in row 5 and goes to row 0 as a single row move. The clock was advanced before, so
    // AtRole shows that the time was renewed too.
    recent->noteOpened(dir.filePath("t5.json"));
    EXPECT_EQ(names(), QStringList({"t5.json", "t10.json", "t9.json", "t8.json", "t7.json", "t6.json", "t4.json",
                                    "t3.json"}));
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(at(0, Role::KindRole), "opened");
    EXPECT_EQ(at(0, Role::AtRole).toDateTime(), now);

    // Another spelling of the same path is the same entry; the top entry stays where it is.
    recent->noteSaved(dir.filePath("sub/../t5.json"));
    // No folder sub is created, so the two spellings have to match without it. The entry takes the
    // new kind in place, which is why moves stays at 1.
    EXPECT_EQ(recent->count(), 8);
    EXPECT_EQ(at(0, Role::PathRole), QDir::toNativeSeparators(dir.filePath("t5.json")));
    EXPECT_EQ(at(0, Role::KindRole), "saved");
    EXPECT_EQ(moves.size(), 1);
    EXPECT_EQ(resets.size(), 0);
}

TEST_F(RecentSessionsTest, OnlyAbsolutePathsAreTaken)
{
    for (const QString& path : {QString(), QStringLiteral("turnier.json"), QStringLiteral("./Judo/turnier.json")})
        recent->noteSaved(path);
    EXPECT_EQ(recent->count(), 0);
    EXPECT_EQ(prefs.get(RecentSessions::storageKeyName()), std::nullopt);
}

TEST_F(RecentSessionsTest, MissingAndUnreadableFilesAreMarkedAndCanBeRemoved)
{
    const QString kept = file("Judo/turnier.json");
    const QString gone = file("Judo/alt.json");
    // A folder with the name of a session file: the path exists but cannot be read as a file, so
    // its state is unreadable and not missing.
    const QString folder = dir.filePath("Judo/ordner.json");
    QDir().mkpath(folder);
    recent->noteOpened(kept);
    recent->noteSaved(gone);
    recent->noteOpened(folder);
    // The newest is on top: row 0 is the folder, row 1 alt.json and row 2 turnier.json.
    EXPECT_EQ(at(1, Role::StateRole), "available");
    EXPECT_EQ(at(0, Role::StateRole), "unreadable");
    EXPECT_FALSE(at(0, Role::AvailableRole).toBool());

    QSignalSpy changed(recent.get(), &QAbstractItemModel::dataChanged);
    QFile::remove(gone);
    recent->refresh();
    ASSERT_EQ(changed.size(), 1); // only the row whose file went
    EXPECT_EQ(changed.constFirst().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(at(1, Role::StateRole), "missing");
    EXPECT_EQ(recent->state(1), State::Missing);
    EXPECT_EQ(at(2, Role::StateRole), "available");

    recent->remove(1);
    EXPECT_EQ(names(), QStringList({"ordner.json", "turnier.json"}));
    recent->remove(5); // no such row
    EXPECT_EQ(recent->count(), 2);

    // The file comes back: a look at it finds it readable again.
    QDir(folder).removeRecursively();
    file("Judo/ordner.json");
    EXPECT_TRUE(recent->recheck(0));
    EXPECT_EQ(at(0, Role::StateRole), "available");

    reopen();
    EXPECT_EQ(names(), QStringList({"ordner.json", "turnier.json"}));
}

TEST_F(RecentSessionsTest, SurvivesARestartThroughThePreferenceStorage)
{
    const QString ini = dir.filePath("prefs.ini");
    const QString a = file("Judo/turnier.json"), b = file("kreis.json");
    const QDateTime first = now;
    {
        // The block ends the first list and storage before the same file is opened again, so the
        // second pair knows what reached the disk and nothing else.
        PreferenceStorage disk(ini);
        RecentSessions list(disk, [this] { return now; });
        list.noteOpened(a);
        now = now.addSecs(3600);
        list.noteSaved(b);
    }
    // Removed before the second list is built, so the missing state must be found on loading,
    // without refresh().
    QFile::remove(a);
    PreferenceStorage disk(ini);
    RecentSessions list(disk, [this] { return now; });
    QAbstractItemModelTester check(&list, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.path(0), b);
    EXPECT_EQ(list.data(list.index(0), Role::KindRole), "saved");
    EXPECT_EQ(list.data(list.index(0), Role::AtRole).toDateTime(), now);
    EXPECT_EQ(list.path(1), a);
    EXPECT_EQ(list.data(list.index(1), Role::KindRole), "opened");
    EXPECT_EQ(list.data(list.index(1), Role::AtRole).toDateTime(), first);
    // Gone while the program was closed: marked at the start.
    EXPECT_EQ(list.state(1), State::Missing);
}

TEST_F(RecentSessionsTest, AStoredValueThatCannotBeReadIsAnEmptyList)
{
    const char* unreadable[] = {"", "not json", "{\"path\": \"/a.json\"}", "42", "\"/a.json\"", "null", "[1, 2"};
    for (const char* stored : unreadable) {
        prefs.set(RecentSessions::storageKeyName(), QString::fromUtf8(stored));
        reopen();
        EXPECT_EQ(recent->count(), 0) << stored;
    }

    // In a list, entries that make no sense are passed over; the rest stay, eight at most.
    const QString good = file("gut.json");
    // The first four entries have no usable path. The file gut.json then comes twice and the first
    // entry counts, with its kind saved; its unreadable time leaves an invalid date but does not
    // drop the entry. arg() replaces both %1, and the bracket stays open for the loop below.
    QString list = QStringLiteral(R"([{"path": 5}, "x", {"path": "relativ.json"}, {"kind": "saved"},
        {"path": "%1", "kind": "saved", "at": "kaputt"}, {"path": "%1", "kind": "opened"})").arg(good);
    for (int i = 0; i < 10; ++i)
        list += QStringLiteral(R"(, {"path": "/weg/%1.json", "kind": "opened", "at": "2025-06-01T10:00:00.000Z"})").arg(i);
    prefs.set(RecentSessions::storageKeyName(), list + QLatin1Char(']'));
    reopen();
    // gut.json and the first seven of the ten /weg paths fill the eight places, so row 7 is
    // /weg/6.json.
    ASSERT_EQ(recent->count(), 8);
    EXPECT_EQ(recent->path(0), good);
    EXPECT_EQ(at(0, Role::KindRole), "saved");
    EXPECT_FALSE(at(0, Role::AtRole).toDateTime().isValid());
    EXPECT_EQ(recent->path(1), "/weg/0.json");
    EXPECT_EQ(recent->path(7), "/weg/6.json");
    EXPECT_EQ(recent->state(7), State::Missing);
}

TEST_F(RecentSessionsTest, TextsSayWhereAndWhenInTheCurrentLanguage)
{
    QString locale = QStringLiteral("de");
    recent->setTranslate(keyedText, [&locale] { return locale; });
    const QString path = file("Dokumente/Judo/turnier.json");

    struct Case {
        QDateTime at;
        RecentSessions::Kind kind;
        // Null where the text contains a formatted date; that case comes last and is checked after
        // the loop.
        const char* when;
    };
    const QDateTime today = now;
    const Case cases[] = {
        {today.addSecs(-3600), RecentSessions::Kind::Saved, "HOME.recent.saved(when=HOME.recent.today(time=13:05))"},
        {QDateTime(today.date().addDays(-1), QTime(9, 30)), RecentSessions::Kind::Opened,
         "HOME.recent.opened(when=HOME.recent.yesterday(time=09:30))"},
        {QDateTime(today.date().addDays(-2), QTime(23, 59)), RecentSessions::Kind::Saved, nullptr},
    };
    for (const Case& c : cases) {
        // The entry is noted with the clock set back and read with the clock restored: noted at
        // 13:05, read at 14:05. The path is the same in each case, so the entry stays in row 0.
        const QDateTime clock = now;
        now = c.at;
        c.kind == RecentSessions::Kind::Saved ? recent->noteSaved(path) : recent->noteOpened(path);
        now = clock;
        if (c.when)
            EXPECT_EQ(at(0, Role::WhenTextRole), c.when);
    }
    // 10 June 23:59 is about 38 hours before now but two calendar days back, so it gets a date and
    // not yesterday.
    EXPECT_TRUE(at(0, Role::WhenTextRole).toString().startsWith("HOME.recent.saved(when=HOME.recent.onDate("));
    EXPECT_TRUE(at(0, Role::WhenTextRole).toString().endsWith(" time=23:59))"));

    // The date follows the language's format (the format comes from the catalog).
    recent->setTranslate([](const QString& key, const QVariantMap& data) {
        // The date format is asked for as a text of its own. Here onDate returns the bare date and
        // the outer text returns its when, so the formatted date comes out alone.
        if (key == u"HOME.recent.dateFormat")
            return QStringLiteral("d. MMMM yyyy");
        return key == u"HOME.recent.onDate" ? data.value("date").toString() : data.value("when").toString();
    }, [&locale] { return locale; });
    EXPECT_EQ(at(0, Role::WhenTextRole), "10. Juni 2025");
    locale = QStringLiteral("en");
    recent->retranslate();
    EXPECT_EQ(at(0, Role::WhenTextRole), "10. June 2025");

    recent->setTranslate(keyedText, [] { return QStringLiteral("de"); });
    recent->noteSaved(path);
    EXPECT_EQ(at(0, Role::FileNameRole), "turnier.json");
    EXPECT_EQ(at(0, Role::FolderRole), QDir::toNativeSeparators("Dokumente/Judo"));
    EXPECT_EQ(at(0, Role::AccessibleNameRole),
              QDir::toNativeSeparators("turnier.json, Dokumente/Judo, HOME.recent.saved(when=HOME.recent.today(time=14:05))"));
    QFile::remove(path);
    recent->refresh();
    EXPECT_EQ(at(0, Role::StateTextRole), "HOME.recent.missing");
    EXPECT_TRUE(at(0, Role::AccessibleNameRole).toString().endsWith(", HOME.recent.missing"));
}

TEST(RecentSessionsFolder, BelowHomeWithoutItElseTheWholePath)
{
    struct Case { const char* folder; const char* home; const char* shown; };
    // /home/annabell begins with the letters of /home/anna without lying below it, so a bare
    // prefix test would shorten it wrongly. With / as home nothing is shortened.
    const Case cases[] = {
        {"/home/anna/Dokumente/Judo", "/home/anna", "Dokumente/Judo"},
        {"/home/anna", "/home/anna", "~"},
        {"/home/annabell/Judo", "/home/anna", "/home/annabell/Judo"},
        {"/srv/turniere", "/home/anna", "/srv/turniere"},
        {"/srv/turniere", "/", "/srv/turniere"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecentSessions::displayFolder(c.folder, c.home), QDir::toNativeSeparators(c.shown)) << c.folder;
}
