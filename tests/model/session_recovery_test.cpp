/*
 * Tests when a window's unsaved changes reach its recovery file, when that file goes away and
 * which files a later start offers. RecoveryFixture ties a working copy to a scripted host clock
 * and a SessionRecovery: change() edits the copy, advance() moves the clock and ticks the manual
 * timer, and the tests read the file back from a temporary folder. A lock beside the file marks
 * who owns it. Destroying a SessionRecovery without discard() frees that lock but leaves the file,
 * which the reload and leftover tests build on.
 */
#include "session_test_support.h"
#include "host/scripted_host_services.h"
#include "model/session_actions.h"
#include "model/session_recovery.h"

#include <QFileInfo>
#include <QLockFile>
#include <functional>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;
using namespace std::chrono_literals;

namespace {

const QString kId = QStringLiteral("recovery-a");

// One window's recovery on a manual timer that a fake clock drives, as in the
// auto-save tests: every period boundary the clock passes fires one tick.
struct RecoveryFixture : Fixture {
    QTemporaryDir dir;
    ScriptedHostServices host;
    FakeExportSource analysis;
    // Shared with the ManualTimer, whose destructor clears active in here. Once the timer is
    // destroyed, advance() sees it as inactive and does not follow the stale timer pointer.
    std::shared_ptr<ManualTimer::State> timerState = std::make_shared<ManualTimer::State>();
    ManualTimer* timer = nullptr;
    SaveController save{*copy, host, analysis};
    // Has to stay below the members above: makeRecovery uses dir, host, analysis and timerState,
    // and it sets timer, which an initializer running later would put back to null.
    std::unique_ptr<SessionRecovery> recovery = makeRecovery(kId, true);
    QDateTime timerStartedAt;
    int seenStarts = 0;

    // A fixed start makes the savedAt text of a written file predictable.
    RecoveryFixture() { host.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC)); }

    // Only this fixture's own window runs on the manual timer.
    std::unique_ptr<SessionRecovery> makeRecovery(const QString& id, bool manual = false)
    {
        auto made = std::make_unique<SessionRecovery>(*copy, host, analysis, dir.path(), id);
        if (manual) {
            // This manual hides the bool of the same name. The raw pointer is taken before the
            // move, which leaves the unique_ptr null.
            auto manual = std::make_unique<ManualTimer>(timerState);
            timer = manual.get();
            made->setTimer(std::move(manual));
        }
        return made;
    }
    QString file() const { return QDir(dir.path()).filePath(kId + QStringLiteral(".json")); }
    bool exists() const { return QFile::exists(file()); }

    void startSession()
    {
        startFreshSession(*copy, &save);
        endOfEvent();
    }
    void change(const char* last = "Berg")
    {
        copy->fighters().addFighter({last, "Anna", "female", "2012", "40", "JC Nord"});
        endOfEvent();
    }
    void advance(std::chrono::milliseconds span)
    {
        // Steps of one second, so that no period boundary inside a longer span is jumped over. A
        // span with a broken second is rounded up: 1500ms gives two steps.
        for (auto left = span; left > 0ms; left -= 1000ms) {
            // Periods count from the latest start. A start made since the last step shows as a
            // changed counter and is dated before the clock moves on.
            if (timerState->starts != seenStarts) {
                seenStarts = timerState->starts;
                timerStartedAt = host.now();
            }
            host.advance(1000);
            // active is tested first because the period is zero until the first start, and the
            // remainder would divide by it. With a start at 09:02:00 and a period of 30 s,
            // 09:02:29 leaves 29000 ms and 09:02:30 leaves 0, which ticks.
            if (timerState->active && timerStartedAt.msecsTo(host.now()) % timerState->period.count() == 0)
                timer->tick();
        }
    }
    int writes() const { return static_cast<int>(host.writtenPaths().count(file())); }
    // The last names in the recovery file, read as a session file.
    QStringList namesInFile() const
    {
        SessionFileContent content;
        // A marker instead of an empty list, so that an unreadable file cannot pass for a session
        // without athletes.
        if (!readSessionFile(readAll(file()), content).ok())
            return {QStringLiteral("<not a session file>")};
        QStringList names;
        for (const Json& athlete : content.athletes)
            names << QString::fromStdString(athlete.value("lastName", std::string()));
        return names;
    }
};

// A lock file as a killed window leaves it: a real lock whose process is gone.
void writeDeadLock(const QString& recoveryPath)
{
    const QString lockPath = recoveryLockPath(recoveryPath);
    QByteArray content;
    {
        QLockFile lock(lockPath);
        // A failed ASSERT leaves just this helper; the calling test carries on.
        ASSERT_TRUE(lock.tryLock(0));
        // Read while the lock is held, since QLockFile removes its file on release.
        content = readAll(lockPath).toUtf8();
    }
    const qsizetype endOfPid = content.indexOf('\n');
    ASSERT_GT(endOfPid, 0);
    // Exchanges the process id in the first line and keeps the rest. The host name in it must
    // still match, or QLockFile would not check whether the process is alive.
    writeAll(lockPath, "2147483000" + content.mid(endOfPid));
}

} // namespace

TEST(SessionRecovery, WritesTheWorkingCopyWithinOnePeriodOfAChangeAndAtMostOncePerPeriod)
{
    RecoveryFixture f;
    ASSERT_TRUE(f.recovery->usable());
    f.startSession();
    f.advance(120s);
    EXPECT_FALSE(f.exists()) << "a fresh session has nothing to recover";

    f.change("Berg");
    EXPECT_EQ(f.timerState->period, SessionRecovery::kPeriod);
    // Stops one second short of the boundary. The two changes that follow at 29 s must join the
    // pending write and not start the period over.
    f.advance(29s);
    EXPECT_FALSE(f.exists());
    f.change("Kaya");
    f.change("Lind");
    f.advance(1s);
    ASSERT_TRUE(f.exists());
    EXPECT_EQ(f.writes(), 1) << "three changes in one period give one write";
    EXPECT_EQ(f.namesInFile(), (QStringList{"Berg", "Kaya", "Lind"}));

    // Nothing new: nothing written; a change is written at the next boundary.
    f.advance(90s);
    EXPECT_EQ(f.writes(), 1);
    f.change("Ost");
    // The clock has now moved 120 + 29 + 1 + 90 + 30 = 270 s from 09:00:00, which gives the
    // savedAt of 09:04:30 below.
    f.advance(30s);
    EXPECT_EQ(f.writes(), 2);
    EXPECT_EQ(f.namesInFile(), (QStringList{"Berg", "Kaya", "Lind", "Ost"}));
    // The file is the session-file text of the moment it was written.
    EXPECT_TRUE(readAll(f.file()).contains(QStringLiteral("\"savedAt\": \"2026-03-01T09:04:30.000Z\"")));
}

TEST(SessionRecovery, GoesAwayWhenNothingIsLeftToRecover)
{
    struct Case {
        const char* name;
        // Returns void because ASSERT_TRUE ends its function with a plain return; inside an action
        // it ends that action, not the test.
        std::function<void(RecoveryFixture&)> act;
    };
    const Case cases[] = {
        {"save", [](RecoveryFixture& f) {
             f.host.queueSaveAnswer(f.dir.filePath(QStringLiteral("s.json")));
             ASSERT_TRUE(f.save.saveSession());
         }},
        {"start fresh", [](RecoveryFixture& f) { f.startSession(); }},
        {"session load", [](RecoveryFixture& f) {
             ASSERT_TRUE(loadSession(*f.copy, QStringLiteral(R"({"version": 1, "athletes": []})")).ok());
             f.copy->markSaved();
         }},
        {"close without saving or a clean exit", [](RecoveryFixture& f) { f.recovery->discard(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecoveryFixture f;
        f.startSession();
        f.change();
        f.advance(30s);
        // Without a file at this point, the check after the action would pass for the wrong
        // reason.
        ASSERT_TRUE(f.exists());
        c.act(f);
        endOfEvent();
        EXPECT_FALSE(f.exists());
        // And it stays away until the next change.
        f.advance(60s);
        EXPECT_FALSE(f.exists());
    }
}

TEST(SessionRecovery, AFailedWriteKeepsTheLastCompleteFileAndIsRetried)
{
    RecoveryFixture f;
    f.startSession();
    f.change("Berg");
    f.advance(30s);
    ASSERT_EQ(f.namesInFile(), QStringList{"Berg"});

    f.change("Kaya");
    // The next tick falls into the failure. The change has to stay pending, because nothing edits
    // the copy again before the retry 30 s later.
    f.host.setWriteFailure(QStringLiteral("disk full"));
    f.advance(30s);
    EXPECT_EQ(f.namesInFile(), QStringList{"Berg"});
    f.host.setWriteFailure(QString());
    f.advance(30s);
    EXPECT_EQ(f.namesInFile(), (QStringList{"Berg", "Kaya"}));
    // Only the file and its lock: no temporary file is left beside them.
    EXPECT_EQ(QDir(f.dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"recovery-a.json", "recovery-a.lock"}));
}

TEST(SessionRecovery, AReloadedWindowKeepsItsFileAndWritesItsChanges)
{
    RecoveryFixture f;
    f.startSession();
    f.change("Berg");
    f.advance(30s);
    ASSERT_TRUE(f.exists());

    // The content goes and comes back over the same session storage.
    f.recovery.reset();
    EXPECT_TRUE(f.exists());
    f.reload();
    f.recovery = f.makeRecovery(kId, true);
    // Usable only if the destroyed recovery gave up its lock on the same file.
    ASSERT_TRUE(f.recovery->usable());
    f.change("Kaya");
    f.advance(30s);
    EXPECT_EQ(f.namesInFile(), (QStringList{"Berg", "Kaya"}));
}

TEST(SessionRecovery, TwoWindowsNeverShareAFile)
{
    RecoveryFixture f;
    // A second window claiming the same file gets nothing and writes nothing.
    auto sameId = f.makeRecovery(QStringLiteral("recovery-a"));
    EXPECT_FALSE(sameId->usable());
    // The refused window goes away while the first one still holds the file, and the first must
    // still be able to write below.
    sameId.reset();

    auto other = f.makeRecovery(QStringLiteral("recovery-b"));
    ASSERT_TRUE(other->usable());
    EXPECT_NE(other->path(), f.file());
    f.startSession();
    f.change();
    f.advance(30s);
    // This window does not run on the manual timer, so its write is asked for directly. Both
    // recoveries watch the same working copy, so the one change gives each of them something to
    // write.
    other->writeNow();
    EXPECT_TRUE(QFile::exists(other->path()));
    EXPECT_TRUE(f.exists());

    // Both windows live: a third start finds no leftover.
    RecoveryLeftovers third(f.host, f.dir.path(), QStringLiteral("recovery-c"));
    EXPECT_TRUE(third.isEmpty());

    // The second window ends without cleaning up: its file is offered, the first's not.
    other.reset();
    RecoveryLeftovers fourth(f.host, f.dir.path(), QStringLiteral("recovery-d"));
    ASSERT_FALSE(fourth.isEmpty());
    EXPECT_EQ(fourth.current().path, QDir(f.dir.path()).filePath(QStringLiteral("recovery-b.json")));
    EXPECT_TRUE(fourth.current().readable);
    fourth.removeCurrent();
    EXPECT_TRUE(fourth.isEmpty());

    // And a leftover offered by one start is not offered by another at the same time.
    f.recovery.reset();
    RecoveryLeftovers fifth(f.host, f.dir.path(), QStringLiteral("recovery-e"));
    // Made while fifth is still alive, because fifth's claim on the leftover is what keeps it from
    // being offered here.
    RecoveryLeftovers sixth(f.host, f.dir.path(), QStringLiteral("recovery-f"));
    EXPECT_FALSE(fifth.isEmpty());
    EXPECT_TRUE(sixth.isEmpty());
}

TEST(RecoveryLeftovers, OffersFilesNoRunningWindowHoldsNewestFirst)
{
    QTemporaryDir dir;
    ScriptedHostServices host;
    const QDir folder(dir.path());
    const QByteArray session = R"({"version": 1, "athletes": [{"lastName": "Berg"}]})";
    struct Case {
        const char* id;
        QByteArray text;
        enum { NoLock, DeadOwner, LiveOwner } lock;
        int ageMinutes;
    };
    const Case cases[] = {
        {"recovery-killed", session, Case::DeadOwner, 5},
        {"recovery-nolock", session, Case::NoLock, 60},
        {"recovery-broken", "{\"version\": 1, \"athl", Case::DeadOwner, 1},
        {"recovery-v2", R"({"version": 2, "athletes": []})", Case::NoLock, 90},
        {"recovery-live", session, Case::LiveOwner, 0},
        {"recovery-own", session, Case::NoLock, 0},
    };
    // Keeps the live locks until the test ends. A QLockFile going out of scope would release its
    // lock, and the file would count as a leftover.
    std::vector<std::unique_ptr<QLockFile>> live;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Case& c : cases) {
        const QString path = folder.filePath(QString::fromLatin1(c.id) + QStringLiteral(".json"));
        writeAll(path, c.text);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Set after the text is written, since writing stamps the file with the present time.
        f.setFileTime(now.addSecs(-60 * c.ageMinutes), QFileDevice::FileModificationTime);
        if (c.lock == Case::DeadOwner)
            writeDeadLock(path);
        if (c.lock == Case::LiveOwner) {
            live.push_back(std::make_unique<QLockFile>(recoveryLockPath(path)));
            ASSERT_TRUE(live.back()->tryLock(0));
        }
    }

    RecoveryLeftovers found(host, dir.path(), QStringLiteral("recovery-own"));
    QStringList offered;
    QList<bool> readable;
    // Ends only because removeCurrent moves on to the next leftover, so path and readable have to
    // be noted before it.
    while (!found.isEmpty()) {
        offered << QFileInfo(found.current().path).completeBaseName();
        readable << found.current().readable;
        found.removeCurrent();
    }
    // Ages of 1, 5, 60 and 90 minutes give this order. The live and the own file are the newest at
    // 0 minutes, so it is not their age that keeps them out.
    EXPECT_EQ(offered, (QStringList{"recovery-broken", "recovery-killed", "recovery-nolock", "recovery-v2"}));
    // Truncated JSON and version 2 are still offered, but marked as not readable.
    EXPECT_EQ(readable, (QList<bool>{false, true, true, false}));
    // Discarded files and their locks are gone; the live window's and our own stay.
    EXPECT_EQ(folder.entryList({QStringLiteral("*.json")}, QDir::Files),
              (QStringList{"recovery-live.json", "recovery-own.json"}));
    EXPECT_FALSE(QFile::exists(recoveryLockPath(folder.filePath(QStringLiteral("recovery-killed.json")))));
}

TEST(RecoveryLeftovers, AMissingFolderOffersNothing)
{
    ScriptedHostServices host;
    for (const QString& folder : {QString(), QStringLiteral("/nonexistent/kivora-recovery")}) {
        RecoveryLeftovers found(host, folder, kId);
        EXPECT_TRUE(found.isEmpty()) << folder.toStdString();
    }
}
