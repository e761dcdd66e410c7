#include "session_test_support.h"
#include "host/scripted_host_services.h"

#include <QSignalSpy>
#include <cerrno>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;
using namespace std::chrono_literals;

namespace {

// The save logic on a manual timer that a fake clock drives: advancing the clock
// fires the timer at every period boundary it passes, as a real timer would.
struct AutoSaveFixture : Fixture {
    QTemporaryDir dir;
    ScriptedHostServices host;
    FakeExportSource analysis;
    std::shared_ptr<ManualTimer::State> timerState = std::make_shared<ManualTimer::State>();
    ManualTimer* timer = nullptr;
    SaveController save{*copy, host, analysis};
    QDateTime timerStartedAt;
    int seenStarts = 0;

    AutoSaveFixture()
    {
        host.setNow(QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC));
        auto manual = std::make_unique<ManualTimer>(timerState);
        timer = manual.get();
        save.setAutoSaveTimer(std::move(manual));
    }
    QString file() const { return dir.filePath(QStringLiteral("s.json")); }

    void change(const char* last = "Berg")
    {
        copy->fighters().addFighter({last, "Anna", "female", "2012", "40", "JC Nord"});
        endOfEvent();
    }
    // Saves once through the dialog, so a path is remembered and nothing is unsaved.
    void saveAs()
    {
        host.queueSaveAnswer(file());
        ASSERT_TRUE(save.saveSession());
    }
    // Advances the clock by `span` in steps of one second.
    void advance(std::chrono::milliseconds span)
    {
        for (auto left = span; left > 0ms; left -= 1000ms) {
            if (timerState->starts != seenStarts) {
                seenStarts = timerState->starts;
                timerStartedAt = host.now();
            }
            host.advance(1000);
            if (timerState->active
                && timerStartedAt.msecsTo(host.now()) % timerState->period.count() == 0)
                timer->tick();
        }
    }
    int writes() const { return static_cast<int>(host.writtenPaths().size()); }
};

} // namespace

TEST(AutoSave, TimerRunsExactlyWhileEnabledWithARememberedPath)
{
    AutoSaveFixture f;
    QSignalSpy running(&f.save, &SaveController::autoSaveRunningChanged);

    f.save.setAutoSave(true);
    EXPECT_FALSE(f.save.autoSaveRunning()); // no path: no timer
    f.change();
    f.advance(300s);
    EXPECT_EQ(f.writes(), 0);
    EXPECT_EQ(f.host.saveDialogCalls(), 0);

    f.saveAs();
    EXPECT_TRUE(f.save.autoSaveRunning());
    EXPECT_EQ(f.timerState->period, 60s);
    EXPECT_EQ(f.timerState->starts, 1);

    // A new path while it runs does not restart it.
    f.save.setCurrentFilePath(f.dir.filePath(QStringLiteral("other.json")));
    EXPECT_EQ(f.timerState->starts, 1);
    EXPECT_TRUE(f.save.autoSaveRunning());

    f.save.setAutoSave(false);
    EXPECT_FALSE(f.save.autoSaveRunning());
    f.save.setAutoSave(true);
    EXPECT_EQ(f.timerState->starts, 2);
    f.save.forgetCurrentFilePath();
    EXPECT_FALSE(f.save.autoSaveRunning());
    EXPECT_EQ(running.count(), 4);
}

TEST(AutoSave, AChangeIsWrittenWithinOnePeriodWithoutADialog)
{
    AutoSaveFixture f;
    f.save.setAutoSave(true);
    f.saveAs();
    f.advance(125s); // ticks with nothing unsaved write nothing
    EXPECT_EQ(f.writes(), 1);

    f.change();
    const QDateTime changedAt = f.host.now();
    while (f.writes() == 1 && changedAt.msecsTo(f.host.now()) <= 120'000)
        f.advance(1s);
    ASSERT_EQ(f.writes(), 2);
    EXPECT_LE(changedAt.msecsTo(f.host.now()), 60'000);
    EXPECT_EQ(f.host.writtenPaths().last(), f.file());
    EXPECT_EQ(f.host.saveDialogCalls(), 1);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
    const Json written = *parseJson(readAll(f.file()));
    EXPECT_EQ(written["athletes"].size(), 1u);
    EXPECT_EQ(written["savedAt"], savedAtText(f.host.now()).toStdString());

    // Soft violations do not hold it back, and ask nothing.
    f.analysis.set(false, true, true);
    f.change("Kern");
    f.advance(60s);
    EXPECT_EQ(f.writes(), 3);
    EXPECT_TRUE(f.save.pendingSaveConfirmation().isNull());
}

TEST(AutoSave, HardViolationsPauseIt)
{
    AutoSaveFixture f;
    QSignalSpy pausedChanged(&f.save, &SaveController::autoSavePausedChanged);

    // Paused follows the setting and the hard flag, with or without a path.
    f.analysis.set(true, false);
    endOfEvent();
    EXPECT_FALSE(f.save.autoSavePaused());
    EXPECT_EQ(pausedChanged.count(), 0);
    f.save.setAutoSave(true);
    EXPECT_TRUE(f.save.autoSavePaused());
    EXPECT_EQ(pausedChanged.count(), 1);

    f.analysis.set(false, false);
    f.analysis.set(true, true); // one check per event-loop turn
    endOfEvent();
    EXPECT_EQ(pausedChanged.count(), 1);
    f.analysis.set(false, true);
    endOfEvent();
    EXPECT_FALSE(f.save.autoSavePaused());
    EXPECT_EQ(pausedChanged.count(), 2);

    f.saveAs();
    f.analysis.set(true, false);
    f.change();
    f.advance(180s);
    EXPECT_EQ(f.writes(), 1);
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    EXPECT_TRUE(f.save.autoSavePaused());

    f.analysis.set(false, false);
    f.advance(60s);
    EXPECT_EQ(f.writes(), 2);
}

TEST(AutoSave, FailedWriteIsRetriedOnTheNextTickAndWarnsWithoutADialog)
{
    AutoSaveFixture f;
    f.save.setAutoSave(true);
    f.saveAs();
    f.change();
    QSignalSpy warned(&f.save, &SaveController::autoSaveFailureChanged);
    const WriteError readOnly = WriteError::fromErrno(EROFS);
    f.host.setWriteFailure(readOnly);
    f.advance(60s);
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    EXPECT_EQ(f.save.currentFilePath(), f.file());
    EXPECT_EQ(f.save.autoSaveFailure(), readOnly);
    EXPECT_FALSE(f.save.saveFailure()); // no dialog: the user did not ask for this save
    // The same failure again changes nothing that is shown.
    f.advance(60s);
    EXPECT_EQ(warned.count(), 1);

    f.host.setWriteFailure(std::nullopt);
    f.advance(60s);
    EXPECT_EQ(f.writes(), 2);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
    EXPECT_FALSE(f.save.autoSaveFailure());
    EXPECT_EQ(warned.count(), 2);
}

TEST(AutoSave, WarningStaysUntilASaveSucceedsOrAnotherFileIsRemembered)
{
    AutoSaveFixture f;
    f.save.setAutoSave(true);
    f.saveAs();
    f.change();
    f.host.setWriteFailure(WriteError::fromErrno(ENOSPC));
    f.advance(60s);
    ASSERT_TRUE(f.save.autoSaveFailure());

    // A failing save by the user shows its own dialog; the warning stays.
    f.save.saveSession();
    EXPECT_TRUE(f.save.saveFailure());
    EXPECT_TRUE(f.save.autoSaveFailure());

    // The user's save that succeeds clears both.
    f.host.setWriteFailure(std::nullopt);
    EXPECT_TRUE(f.save.saveSession());
    EXPECT_FALSE(f.save.saveFailure());
    EXPECT_FALSE(f.save.autoSaveFailure());

    // Start fresh forgets the file, and with it a warning about writing it.
    f.change("Kern");
    f.host.setWriteFailure(WriteError::fromErrno(ENOSPC));
    f.advance(60s);
    ASSERT_TRUE(f.save.autoSaveFailure());
    f.save.forgetCurrentFilePath();
    EXPECT_FALSE(f.save.autoSaveFailure());
}

TEST(AutoSave, ChangeNotYetMirroredCountsAsUnsaved)
{
    AutoSaveFixture f;
    f.save.setAutoSave(true);
    f.saveAs();
    // The tick comes in the same turn as the change, before its mirror step.
    f.copy->fighters().addFighter({"Berg", "Anna", "female", "2012", "40", ""});
    f.timer->tick();
    EXPECT_EQ(f.writes(), 2);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
    endOfEvent();
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
}

TEST(AutoSave, DefaultTimerTicksOnItsOwn)
{
    Fixture base;
    ScriptedHostServices host;
    FakeExportSource analysis;
    SaveController save(*base.copy, host, analysis);
    QTemporaryDir dir;
    save.setAutoSavePeriod(20ms);
    save.setAutoSave(true);
    host.queueSaveAnswer(dir.filePath(QStringLiteral("s.json")));
    ASSERT_TRUE(save.saveSession());
    ASSERT_TRUE(save.autoSaveRunning());

    base.copy->fighters().addFighter({"Berg", "Anna", "female", "2012", "40", ""});
    QTRY_VERIFY_WITH_TIMEOUT(host.writtenPaths().size() == 2, 5000);
    EXPECT_FALSE(base.copy->hasUnsavedChanges());
}
