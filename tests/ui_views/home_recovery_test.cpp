/*
 * Plants a recovery file in a temporary folder, restarts the window on it and checks what the home
 * view offers: restoring the work, asking first when a session is active, or discarding a file
 * that cannot be loaded. The tests act through the window's named items, then compare the working
 * copy, the recovery state of the view model ("found", "broken" or empty) and the files in the
 * folder. Throughout, the old file may go only once the work is written elsewhere or the user
 * discards it.
 */
#include "app/frame_actions.h"
#include "model/json/json_access.h"
#include "model/session_file.h"
#include "model/session_recovery.h"
#include "views/home/home_view_model.h"
#include "views_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

const QByteArray kWork = R"({"version": 1, "savedAt": "2026-03-12T20:47:00.000Z", "rejectImport": false,
  "athletes": [{"uuid": "a1", "lastName": "Berg", "firstName": "Anna"},
               {"uuid": "a2", "lastName": "Kaya", "firstName": "Emre"}],
  "teams": [{"uuid": "t1", "label": "JC Nord"}], "ageClasses": [], "pools": []})";

// The home view at a start that finds the recovery file another run left behind.
class HomeRecovery : public ::testing::Test, public ViewsUi {
protected:
    QString folder() const { return ui.tempPath(QStringLiteral("recovery")); }
    QString leftover() const { return QDir(folder()).filePath(QStringLiteral("recovery-earlier.json")); }

    // File, file time and folder must all be in place before ui.restart(), because the view looks
    // for leftovers at the start. A failed ASSERT leaves just this helper, not the test that
    // called it.
    void startWithLeftover(const QByteArray& text)
    {
        ASSERT_TRUE(QDir().mkpath(folder()));
        file(QStringLiteral("recovery/recovery-earlier.json"), text);
        QFile f(leftover());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time is set after the text is written, since writing would move it again, and on an
        // open file, as setFileTime needs one. It is local time, the 21:47 the callout shows even
        // for broken files that carry no savedAt.
        f.setFileTime(QDateTime(QDate(2026, 3, 12), QTime(21, 47)), QFileDevice::FileModificationTime);
        f.close();
        host().setRecoveryFolder(folder());
        ui.restart();
        settle(50);
    }
    HomeViewModel* vm() { return qobject_cast<HomeViewModel*>(object("home-view-model")); }
    // Lists all JSON files in the folder, the leftover included. The result is this window's own
    // file only where the leftover is known to be gone.
    QStringList ownRecoveryFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.json")}, QDir::Files);
    }
    QStringList lastNames()
    {
        QStringList names;
        for (const Json& athlete : copy().fighters().fighters())
            names << textOf(athlete, "lastName");
        return names;
    }
};

} // namespace

TEST_F(HomeRecovery, RestoreGivesTheWorkBackUnsavedAndWithoutAFile)
{
    startWithLeftover(kWork);
    ASSERT_TRUE(shown("home-recovery"));
    EXPECT_EQ(vm()->recoveryState(), "found");
    EXPECT_EQ(text("home-recovery-text"), "Ungespeicherte Arbeit vom 12.03.2026, 21:47 wurde gefunden.");
    setLocale("en");
    EXPECT_EQ(text("home-recovery-text"), "Unsaved work from 12 Mar 2026, 21:47 was found.");
    setLocale("de");
    EXPECT_TRUE(shown("home-recovery-restore"));
    // Finding the file loads nothing yet; the session starts with the click on restore.
    EXPECT_FALSE(copy().fighters().sessionActive());

    click("home-recovery-restore", 200);
    EXPECT_EQ(frame().currentPath(), "/athletes");
    EXPECT_EQ(lastNames(), (QStringList{"Berg", "Kaya"}));
    EXPECT_EQ(copy().teams().sortedLabels(), QStringList{"JC Nord"});
    EXPECT_TRUE(copy().hasUnsavedChanges());
    // The restored work has no file to be saved to, so the next save cannot silently write to the
    // recovery file.
    EXPECT_EQ(saver().currentFilePath(), "");
    // The old file is gone; the work is safe in this window's own file at once.
    EXPECT_FALSE(QFile::exists(leftover()));
    const QStringList own = ownRecoveryFiles();
    ASSERT_EQ(own.size(), 1);
    SessionFileContent content;
    QFile ownFile(QDir(folder()).filePath(own.front()));
    ASSERT_TRUE(ownFile.open(QIODevice::ReadOnly));
    // The new recovery file has to pass the same reader as a session file, and hold both athletes.
    ASSERT_TRUE(readSessionFile(QString::fromUtf8(ownFile.readAll()), content).ok());
    EXPECT_EQ(content.athletes.size(), 2u);

    navigate("/");
    EXPECT_FALSE(shown("home-recovery"));

    // Closing without saving drops the work for good.
    scope().get<FrameActions>()->closeWithoutSaving();
    EXPECT_TRUE(ownRecoveryFiles().isEmpty());
}

TEST_F(HomeRecovery, RestoreOverAnActiveSessionAsksFirst)
{
    startWithLeftover(kWork);
    // The fresh start makes a session active but leaves the leftover alone, so the view offers it
    // again on return.
    click("home-card-fresh", 200);
    navigate("/");
    ASSERT_TRUE(shown("home-recovery"));
    click("home-recovery-restore", 200);
    ASSERT_TRUE(dialogOpen("home-confirm-dialog"));
    click("home-confirm-cancel", 200);
    // After Cancel the session is still the empty one and the file is still there for a second
    // try.
    EXPECT_TRUE(lastNames().isEmpty());
    EXPECT_TRUE(QFile::exists(leftover()));

    settle(300); // the dialog has faded out
    click("home-recovery-restore", 300);
    ASSERT_TRUE(dialogOpen("home-confirm-dialog"));
    click("home-confirm-continue", 300);
    EXPECT_EQ(lastNames(), (QStringList{"Berg", "Kaya"}));
    EXPECT_FALSE(QFile::exists(leftover()));
}

TEST_F(HomeRecovery, AFileThatCannotBeLoadedIsShownAndCanBeDiscarded)
{
    struct Case {
        const char* name;
        QByteArray text;
    };
    // Three ways to fail: JSON that breaks off half way, a byte that is not UTF-8 inside otherwise
    // whole JSON, and well-formed JSON with version 7.
    const Case cases[] = {
        {"cut off", kWork.left(kWork.size() / 2)},
        {"not UTF-8", "{\"version\": 1, \"athletes\": [{\"lastName\": \"\xff\"}]}"},
        {"another version", R"({"version": 7, "athletes": []})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round restarts the window, so the session that the last round began with the fresh
        // card is gone again.
        startWithLeftover(c.text);
        ASSERT_TRUE(shown("home-recovery"));
        EXPECT_EQ(vm()->recoveryState(), "broken");
        EXPECT_TRUE(text("home-recovery-text").startsWith(QStringLiteral("Ungespeicherte Arbeit vom 12.03.2026, 21:47")));
        EXPECT_TRUE(text("home-recovery-text").contains(QStringLiteral("beschädigt")));
        EXPECT_FALSE(shown("home-recovery-restore"));
        // The button is hidden, so the view model is called directly: it must refuse a broken file
        // by itself.
        vm()->restoreRecovery();
        EXPECT_FALSE(copy().fighters().sessionActive());

        // The start is not held up: the cards work beside the callout.
        click("home-card-fresh", 200);
        EXPECT_EQ(frame().currentPath(), "/athletes");
        navigate("/");
        click("home-recovery-discard", 100);
        EXPECT_FALSE(shown("home-recovery"));
        EXPECT_FALSE(QFile::exists(leftover()));
    }
}

TEST_F(HomeRecovery, AFileSpoiledAfterTheStartTurnsIntoTheBrokenState)
{
    startWithLeftover(kWork);
    ASSERT_EQ(vm()->recoveryState(), "found");
    // The state "found" dates from the start. The file is cut off afterwards, so the restore has
    // to read and judge it again rather than rely on that state.
    file(QStringLiteral("recovery/recovery-earlier.json"), "{\"version\": 1, \"athl");
    click("home-recovery-restore", 200);
    EXPECT_EQ(vm()->recoveryState(), "broken");
    EXPECT_FALSE(copy().fighters().sessionActive());
    EXPECT_EQ(frame().currentPath(), "/");
}

TEST_F(HomeRecovery, TheOldFileStaysUntilTheWorkIsSafeAgain)
{
    startWithLeftover(kWork);
    // With writes failing, the window cannot put the restored work into a file of its own. The
    // leftover is then the one copy on disk and must not be deleted.
    host().setWriteFailure(QStringLiteral("disk full"));
    click("home-recovery-restore", 200);
    EXPECT_EQ(lastNames(), (QStringList{"Berg", "Kaya"}));
    // Not offered again in this window, but kept for the next start.
    navigate("/");
    ASSERT_NE(vm(), nullptr);
    EXPECT_EQ(vm()->recoveryState(), "");
    EXPECT_FALSE(shown("home-recovery"));
    EXPECT_TRUE(QFile::exists(leftover()));
    EXPECT_EQ(ownRecoveryFiles(), QStringList{"recovery-earlier.json"});
}
