/*
 * Runs a SaveController against a real temporary folder and a scripted host, and checks which file
 * is written, which path is remembered and whether the mark for unsaved changes stays. A test
 * first queues the dialog's answer or sets a write failure, then triggers the save; a dialog that
 * finds no queued answer counts as cancelled. The analysis source supplies the exported sections
 * and the violations that make requestSave ask for a confirmation before it saves. Outcomes are
 * read from the controller's state and signals, from the host's record of proposed and written
 * paths, and from the file on disk.
 */
#include "session_test_support.h"
#include "host/dialog_folders.h"
#include "host/scripted_host_services.h"
#include "host/session_storage.h"
#include "model/session_file.h"

#include <QDir>
#include <cerrno>

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// The single-digit hour, minute and second and the milliseconds make padding visible: the file has
// to show 09:05:07.123.
const QDateTime kStart(QDate(2026, 3, 1), QTime(9, 5, 7, 123), Qt::UTC);

// Scripted host services whose save dialog takes some time, to show when the
// file's moment is taken.
class SlowDialogHost final : public HostServices {
public:
    // Public, so that a test can script the answers and read the clock. Every call is passed on
    // unchanged; only the save dialog adds something of its own.
    ScriptedHostServices inner;
    Result<QString> readFile(const QString& p) override { return inner.readFile(p); }
    Result<QByteArray> readFileUtf8(const QString& p) override { return inner.readFileUtf8(p); }
    Result<ImportText> readImportFile(const QString& p) override { return inner.readImportFile(p); }
    WriteStatus writeFile(const QString& p, const QString& c) override { return inner.writeFile(p, c); }
    std::optional<QString> openSessionDialog() override { return inner.openSessionDialog(); }
    std::optional<QString> saveSessionDialog(const QString& proposed) override
    {
        // The clock moves by 90,000 ms before the answer comes back. A controller reading the time
        // after the dialog would therefore write 09:06:37.123 instead of 09:05:07.123.
        inner.advance(90'000);
        return inner.saveSessionDialog(proposed);
    }
    std::optional<QString> pickCsvFile() override { return inner.pickCsvFile(); }
    std::optional<QString> savePdfDialog(const QString& proposed) override { return inner.savePdfDialog(proposed); }
    Status openAddress(const QString& a) override { return inner.openAddress(a); }
    Status openWrittenFile(const QString& p) override { return inner.openWrittenFile(p); }
    Result<QString> appVersion() override { return inner.appVersion(); }
    QDateTime now() override { return inner.now(); }
};

// The order of the members matters: save is constructed with the working copy, the host and the
// analysis, so it stands after them. Members are destroyed in reverse order, which takes the
// controller down before the objects it was given.
struct SaveFixture : Fixture {
    QTemporaryDir dir;
    ScriptedHostServices host;
    FakeExportSource analysis;
    // The state is shared with the ManualTimer, because the timer itself is handed over to the
    // controller in the constructor and is out of the fixture's reach afterwards.
    std::shared_ptr<ManualTimer::State> timer = std::make_shared<ManualTimer::State>();
    SaveController save{*copy, host, analysis};

    SaveFixture()
    {
        host.setNow(kStart);
        auto manual = std::make_unique<ManualTimer>(timer);
        save.setAutoSaveTimer(std::move(manual));
    }
    // Only puts the path together; no file or folder is created, so a test can name targets that
    // do not exist.
    QString path(const char* name) const { return dir.filePath(QLatin1String(name)); }
    // A change by the user, with the end of its event.
    void change(const char* last = "Berg")
    {
        // Only the last name differs between calls, and each call adds one more record. Tests can
        // thus tell from the number of athletes in a file which save wrote it.
        copy->fighters().addFighter({last, "Anna", "female", "2012", "40", "JC Nord"});
        endOfEvent();
    }
};

} // namespace

TEST(SaveSession, FirstSaveAsksProposingTheDefaultNameAndRemembersThePath)
{
    SaveFixture f;
    // Half past midnight one hour ahead of UTC is 23:30 UTC on the day before. The proposed name
    // and savedAt must both say 1 March, although the local date is already 2 March.
    f.host.setNow(QDateTime(QDate(2026, 3, 2), QTime(0, 30), Qt::OffsetFromUTC, 3600));
    f.change();
    QSignalSpy pathChanged(&f.save, &SaveController::currentFilePathChanged);
    // The answer has to be queued before the save, since the dialog is answered within the
    // saveSession call.
    f.host.queueSaveAnswer(f.path("a.json"));

    EXPECT_TRUE(f.save.saveSession());
    EXPECT_EQ(f.host.proposedSavePaths(), QStringList{QStringLiteral("kivora-2026-03-01.json")});
    EXPECT_EQ(f.save.currentFilePath(), f.path("a.json"));
    EXPECT_EQ(pathChanged.count(), 1);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
    const std::optional<Json> written = parseJson(readAll(f.path("a.json")));
    ASSERT_TRUE(written);
    EXPECT_EQ((*written)["savedAt"], "2026-03-01T23:30:00.000Z");
    EXPECT_EQ((*written)["athletes"], f.copy->fighters().fighters());
    EXPECT_EQ((*written)["teams"], f.copy->teams().teams());

    // The remembered file is written again without a dialog.
    f.change("Kern");
    EXPECT_TRUE(f.save.saveSession());
    // Still one dialog. No second answer was queued, so a dialog opened by mistake would have been
    // cancelled and the save above would have returned false.
    EXPECT_EQ(f.host.saveDialogCalls(), 1);
    EXPECT_EQ(f.host.writtenPaths(), QStringList({f.path("a.json"), f.path("a.json")}));
    // The file is replaced as a whole: it now holds Berg and Kern, where the first save had
    // written Berg alone.
    EXPECT_EQ((*parseJson(readAll(f.path("a.json"))))["athletes"].size(), 2u);

    // Forced: the dialog proposes the remembered file; another answer moves the path.
    f.host.queueSaveAnswer(f.path("b.json"));
    EXPECT_TRUE(f.save.saveSession(true));
    EXPECT_EQ(f.host.proposedSavePaths().last(), f.path("a.json"));
    EXPECT_EQ(f.save.currentFilePath(), f.path("b.json"));
}

TEST(SaveSession, EmptyWorkingCopyWritesNineLines)
{
    SaveFixture f;
    f.host.queueSaveAnswer(f.path("empty.json"));
    ASSERT_TRUE(f.save.saveSession());
    const QString text = readAll(f.path("empty.json"));
    // Nine lines need eight line breaks, because nothing follows the closing brace.
    EXPECT_EQ(text.count(QLatin1Char('\n')), 8);
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    // The empty braces stand for an export without a rejection, age classes or pools. The file
    // must equal what sessionFileText gives for the same moment, so the controller adds nothing of
    // its own.
    EXPECT_EQ(text, QString::fromStdString(sessionFileText(kStart, Json::array(), Json::array(), {})));
    EXPECT_TRUE(text.contains(QLatin1String("\"savedAt\": \"2026-03-01T09:05:07.123Z\",")));
}

TEST(SaveSession, CancelAndFailedWriteChangeNothing)
{
    SaveFixture f;
    f.change();
    ASSERT_TRUE(f.copy->hasUnsavedChanges());

    // No answer queued: the dialog is cancelled.
    EXPECT_FALSE(f.save.saveSession());
    EXPECT_EQ(f.host.saveDialogCalls(), 1);
    // A cancelled dialog is no failed write: it ends before the host is asked to write, which is
    // why the list of written paths is empty as well.
    EXPECT_TRUE(f.save.currentFilePath().isEmpty());
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    EXPECT_TRUE(f.host.writtenPaths().isEmpty());

    // A failing write into a fresh file: no path remembered, mark stays, nothing created.
    f.host.setWriteFailure(QStringLiteral("Permission denied (os error 13)"));
    // This time the dialog is answered and only the write fails. The chosen path must not be
    // remembered before the write has succeeded, or the next save would go there without asking.
    f.host.queueSaveAnswer(f.path("a.json"));
    EXPECT_FALSE(f.save.saveSession());
    EXPECT_TRUE(f.save.currentFilePath().isEmpty());
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    EXPECT_FALSE(QFile::exists(f.path("a.json")));

    // With a remembered path: a failure keeps the path and the mark; a forced
    // dialog that is cancelled keeps them too.
    f.host.setWriteFailure(QString());
    f.host.queueSaveAnswer(f.path("a.json"));
    ASSERT_TRUE(f.save.saveSession());
    f.change("Kern");
    f.host.setWriteFailure(QStringLiteral("No space left on device (os error 28)"));
    EXPECT_FALSE(f.save.saveSession());
    EXPECT_EQ(f.save.currentFilePath(), f.path("a.json"));
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    // The write failure is taken back first, so that only the cancelled dialog can make the forced
    // save return false.
    f.host.setWriteFailure(QString());
    EXPECT_FALSE(f.save.saveSession(true));
    EXPECT_EQ(f.save.currentFilePath(), f.path("a.json"));
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    // The file still holds the one athlete of the successful save, while the working copy has two.
    // Neither the failed write nor the cancelled dialog touched it.
    EXPECT_EQ((*parseJson(readAll(f.path("a.json"))))["athletes"].size(), 1u);
}

TEST(SaveFailure, AFailedSaveByTheUserIsKeptWithItsFileAndReason)
{
    // Every kind the dialog tells apart, from the write result as it comes.
    const WriteError errors[] = {
        WriteError::fromErrno(EACCES),
        WriteError::fromErrno(ENOENT),
        WriteError::fromErrno(ENOSPC),
        WriteError{WriteFailure::Other, QString::fromLatin1(kShortWriteMessage)},
    };
    for (const WriteError& error : errors) {
        SCOPED_TRACE(error.text.toStdString());
        // A new fixture for each error, so that paths, signal counts and failures from one round
        // cannot leak into the next.
        SaveFixture f;
        f.host.queueSaveAnswer(f.path("a.json"));
        // The first save succeeds, to get a remembered path. The failing save then needs no
        // dialog, and the failure has to name this file.
        ASSERT_TRUE(f.save.saveSession());
        f.change();
        const QString before = readAll(f.path("a.json"));
        QSignalSpy failed(&f.save, &SaveController::saveFailureChanged);

        f.host.setWriteFailure(error);
        EXPECT_FALSE(f.save.saveSession());
        ASSERT_TRUE(f.save.saveFailure());
        // Compared as a whole, with path, kind and text, so the controller must pass on the host's
        // error unaltered.
        EXPECT_EQ(*f.save.saveFailure(), (SaveFailure{f.path("a.json"), error}));
        EXPECT_EQ(failed.count(), 1);
        // Failures of the auto-save are kept apart from those of a save the user asked for; one
        // must not show up as the other.
        EXPECT_FALSE(f.save.autoSaveFailure());
        // Nothing else changes.
        EXPECT_EQ(f.save.currentFilePath(), f.path("a.json"));
        EXPECT_TRUE(f.copy->hasUnsavedChanges());
        EXPECT_EQ(f.copy->fighters().fighters().size(), 1u);
        EXPECT_EQ(readAll(f.path("a.json")), before);

        f.save.dismissSaveFailure();
        EXPECT_FALSE(f.save.saveFailure());
        // One signal came when the failure was set and a second when it was dismissed.
        EXPECT_EQ(failed.count(), 2);
    }
}

TEST(SaveFailure, EveryWayTheUserSavesReportsIt)
{
    // The violations flag decides the route. Without violations requestSave saves at once; with
    // them it only leaves a confirmation open, and the write follows in confirmSave. The last
    // entry calls saveSession directly, which saves without a confirmation even though there are
    // violations.
    const struct {
        const char* name;
        bool violations;
        std::function<void(SaveController&)> act;
    } ways[] = {
        {"button or Ctrl+S", false, [](SaveController& s) { s.requestSave(false); }},
        {"Shift-save", false, [](SaveController& s) { s.requestSave(true); }},
        {"Save anyway", true, [](SaveController& s) { s.requestSave(false); s.confirmSave(); }},
        {"Save anyway with Shift", true, [](SaveController& s) { s.requestSave(true); s.confirmSave(); }},
        {"Save & Close", true, [](SaveController& s) { s.saveSession(false); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        SaveFixture f;
        f.host.queueSaveAnswer(f.path("a.json"));
        ASSERT_TRUE(f.save.saveSession());
        f.change();
        // Only a soft violation is set, which is enough to make requestSave ask.
        f.analysis.set(false, way.violations);
        // The remembered file has become a folder; a Shift-save chooses a file in
        // a folder that is not there.
        QFile::remove(f.path("a.json"));
        // A folder now has the name of the remembered file, so writing there fails although the
        // parent folder exists. That gives the kind Other rather than FolderMissing.
        QDir().mkdir(f.path("a.json"));
        // Queued for each way, but used only by those that open a dialog. The others leave it in
        // the queue and write to a.json.
        f.host.queueSaveAnswer(f.path("gone/b.json"));
        way.act(f.save);
        ASSERT_TRUE(f.save.saveFailure());
        // The first save above was dialog number one, so a second call means this way asked for a
        // file. For example, Shift-save reports gone/b.json with FolderMissing, while the plain
        // button reports a.json with Other.
        const bool dialog = f.host.saveDialogCalls() == 2;
        EXPECT_EQ(f.save.saveFailure()->path, dialog ? f.path("gone/b.json") : f.path("a.json"));
        EXPECT_EQ(f.save.saveFailure()->error.kind, dialog ? WriteFailure::FolderMissing : WriteFailure::Other);
        // Even when the dialog was answered with another file, the failed write leaves the old
        // path in place.
        EXPECT_EQ(f.save.currentFilePath(), f.path("a.json"));
        EXPECT_TRUE(f.copy->hasUnsavedChanges());
    }
}

TEST(SaveFailure, SaveAsFromTheFailureChoosesAnotherFile)
{
    SaveFixture f;
    f.change();
    f.host.queueSaveAnswer(f.path("notes.txt/a.json"));
    // notes.txt is an ordinary file, so the chosen path has a file where its folder should be.
    // Such a path is reported as FolderMissing too, like a folder that does not exist.
    writeAll(f.path("notes.txt"), "text");
    EXPECT_FALSE(f.save.saveSession());
    ASSERT_TRUE(f.save.saveFailure());
    EXPECT_EQ(f.save.saveFailure()->error.kind, WriteFailure::FolderMissing);

    // Cancelled: the failure is gone with its dialog, the rest stays.
    EXPECT_FALSE(f.save.saveAsAfterFailure());
    EXPECT_FALSE(f.save.saveFailure());
    EXPECT_TRUE(f.copy->hasUnsavedChanges());

    // Without a failure there is nothing to save as.
    EXPECT_FALSE(f.save.saveAsAfterFailure());
    // One dialog for the first save and one for the cancelled save-as. The call without a failure
    // opened none.
    EXPECT_EQ(f.host.saveDialogCalls(), 2);

    // The failure has to be brought about again: the cancelled save-as cleared it, and
    // saveAsAfterFailure does nothing without one.
    f.host.queueSaveAnswer(f.path("notes.txt/a.json"));
    EXPECT_FALSE(f.save.saveSession());
    f.host.queueSaveAnswer(f.path("b.json"));
    EXPECT_TRUE(f.save.saveAsAfterFailure());
    // Nothing remembered yet: the dialog proposes the default name.
    EXPECT_EQ(f.host.proposedSavePaths().last(), QStringLiteral("kivora-2026-03-01.json"));
    EXPECT_FALSE(f.save.saveFailure());
    EXPECT_EQ(f.save.currentFilePath(), f.path("b.json"));
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
}

TEST(SaveFailure, OnlyAFolderThatTookTheFileIsWhereTheDialogsStart)
{
    SaveFixture f;
    const QString documents = f.path("Dokumente");
    QDir().mkpath(documents);
    SessionStorage prefs;
    // The lambda supplies the folder to start from as long as none is stored; the stored one is
    // kept in prefs.
    DialogFolders folders(prefs, [&] { return documents; });
    f.host.setDialogFolders(&folders);
    writeAll(f.path("notes.txt"), "text");
    f.change();

    // A save into a folder that is none fails; the next dialog starts where it did.
    f.host.queueSaveAnswer(f.path("notes.txt/a.json"));
    EXPECT_FALSE(f.save.saveSession());
    f.host.queueSaveAnswer(f.path("gone/a.json"));
    EXPECT_FALSE(f.save.saveSession(true));
    EXPECT_EQ(folders.startFolder(FileKind::Session), documents);
    // Neither failed save may leave a trace in the preferences, or later dialogs would open in a
    // folder that never took a file.
    EXPECT_FALSE(prefs.get(DialogFolders::storageKeyOf(FileKind::Session)));
    EXPECT_EQ(f.host.dialogStartFolders(), QStringList({documents, documents}));

    // A written file moves it.
    const QString judo = f.path("Judo");
    // The folder must exist before the save: as the case of gone/a.json shows, saving does not
    // create missing folders.
    QDir().mkpath(judo);
    f.host.queueSaveAnswer(judo + "/turnier.json");
    ASSERT_TRUE(f.save.saveSession(true));
    EXPECT_EQ(folders.startFolder(FileKind::Session), judo);
    // Locals are destroyed in reverse order, so folders goes before f. Without this line the host
    // would still point to it while the fixture is torn down.
    f.host.setDialogFolders(nullptr);
}

TEST(SaveSession, SavedAtIsTheMomentTheSaveBegan)
{
    // Put together by hand, because SaveFixture has a plain ScriptedHostServices built in and this
    // test needs the slow dialog around it.
    Fixture base;
    SlowDialogHost host;
    host.inner.setNow(kStart);
    FakeExportSource analysis;
    SaveController save(*base.copy, host, analysis);
    QTemporaryDir dir;
    host.inner.queueSaveAnswer(dir.filePath(QStringLiteral("s.json")));
    ASSERT_TRUE(save.saveSession());
    const Json written = *parseJson(readAll(dir.filePath(QStringLiteral("s.json"))));
    EXPECT_EQ(written["savedAt"], "2026-03-01T09:05:07.123Z");
    // Proves that the dialog did move the clock by 90 seconds; without that, the check of savedAt
    // would pass wherever the time was read.
    EXPECT_EQ(host.inner.now(), kStart.addSecs(90));
}

TEST(SaveSession, WritesTheSectionsTheExportSuppliesInFileOrder)
{
    SaveFixture f;
    // The event has not ended when the save runs, yet the new fighter must already be in the file.
    f.copy->fighters().addFighter({"Berg", "Anna", "female", "2012", "40", "JC Nord"});
    f.analysis.exported.ageClasses = Json::parse(R"([{"uuid":"ac","label":"U12","weightClasses":[]}])");
    // The pool names an athlete and an age class that exist nowhere. The save writes it as
    // supplied and does not check references.
    f.analysis.exported.pools = Json::parse(R"([{"uuid":"p","athleteUuids":["gone"],"ageClassUuid":"x","weightClassUuid":null}])");
    // A hard violation is set, and the file must say so in rejectImport. No confirmation gets in
    // the way, since saveSession does not ask.
    f.analysis.set(true, false);
    f.host.queueSaveAnswer(f.path("a.json"));
    ASSERT_TRUE(f.save.saveSession());
    // One save fetches the export once, so all its sections come from the same state.
    EXPECT_EQ(f.analysis.exports, 1);
    const Json written = *parseJson(readAll(f.path("a.json")));
    EXPECT_EQ(written["rejectImport"], true);
    EXPECT_EQ(written["ageClasses"], f.analysis.exported.ageClasses);
    EXPECT_EQ(written["pools"], f.analysis.exported.pools);
    EXPECT_EQ(written["athletes"], f.copy->fighters().fighters());
    // The parsed object keeps its members in the order of the text, so walking through it gives
    // the order in the file.
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "savedAt", "rejectImport", "athletes", "teams",
                                              "ageClasses", "pools"}));
}

TEST(SaveRequest, ConfirmationOpensOnAnyViolation)
{
    // The expected answer is hard or soft. The virtual flag and Shift never decide whether to ask;
    // they are only carried along into the confirmation.
    const struct {
        bool hard, soft, virt, shift;
        bool asks;
    } cases[] = {
        {false, false, false, false, false},
        {false, false, true, true, false}, // virtual classes alone are no violation
        {false, true, false, false, true},
        {true, false, true, true, true},
        {true, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hard << c.soft << c.virt << c.shift);
        SaveFixture f;
        f.analysis.set(c.hard, c.soft, c.virt);
        QSignalSpy pendingChanged(&f.save, &SaveController::pendingSaveConfirmationChanged);
        f.save.requestSave(c.shift);
        if (!c.asks) {
            EXPECT_TRUE(f.save.pendingSaveConfirmation().isNull());
            EXPECT_EQ(f.host.saveDialogCalls(), 1); // no path yet: the dialog opens at once
            EXPECT_EQ(pendingChanged.count(), 0);
            continue;
        }
        // With a confirmation pending no dialog may open yet; it has to wait for confirmSave.
        EXPECT_EQ(f.host.saveDialogCalls(), 0);
        EXPECT_EQ(pendingChanged.count(), 1);
        const QVariantMap pending = f.save.pendingSaveConfirmation().toMap();
        EXPECT_EQ(pending.value(QStringLiteral("hard")).toBool(), c.hard);
        EXPECT_EQ(pending.value(QStringLiteral("soft")).toBool(), c.soft);
        EXPECT_EQ(pending.value(QStringLiteral("virtual")).toBool(), c.virt);
        EXPECT_EQ(pending.value(QStringLiteral("shiftKey")).toBool(), c.shift);
        // Exactly the four values checked above, so an additional entry would be noticed.
        EXPECT_EQ(pending.size(), 4);
    }
}

TEST(SaveRequest, ShiftDecidesTheDialogOnlyOnceAPathIsKnown)
{
    SaveFixture f;
    f.host.queueSaveAnswer(f.path("a.json"));
    f.save.requestSave(false);
    ASSERT_EQ(f.save.currentFilePath(), f.path("a.json"));

    f.change();
    f.save.requestSave(false);
    // The count stays at one: the path is known and Shift was not held, so the save goes straight
    // to the file.
    EXPECT_EQ(f.host.saveDialogCalls(), 1);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());

    f.save.requestSave(true); // cancelled dialog
    EXPECT_EQ(f.host.saveDialogCalls(), 2);
    EXPECT_EQ(f.host.proposedSavePaths().last(), f.path("a.json"));
}

TEST(SaveRequest, ConfirmSavesAsRequestedAndCancelSavesNothing)
{
    SaveFixture f;
    f.host.queueSaveAnswer(f.path("a.json"));
    ASSERT_TRUE(f.save.saveSession());
    f.analysis.set(false, true);

    // Cancelled: nothing written, the confirmation closes.
    f.change();
    f.save.requestSave(false);
    f.save.cancelSaveConfirmation();
    EXPECT_TRUE(f.save.pendingSaveConfirmation().isNull());
    // The only write so far is the first save, made before the violation was set.
    EXPECT_EQ(f.host.writtenPaths().size(), 1);
    EXPECT_TRUE(f.copy->hasUnsavedChanges());

    // Confirmed without Shift: written to the remembered file.
    f.save.requestSave(false);
    f.save.confirmSave();
    EXPECT_TRUE(f.save.pendingSaveConfirmation().isNull());
    EXPECT_EQ(f.host.writtenPaths().size(), 2);
    EXPECT_EQ(f.host.saveDialogCalls(), 1);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());

    // Confirmed with Shift: the dialog opens, proposing the remembered file.
    f.save.requestSave(true);
    // Queuing after the request is early enough, since the dialog opens only in confirmSave.
    f.host.queueSaveAnswer(f.path("b.json"));
    f.save.confirmSave();
    EXPECT_EQ(f.host.saveDialogCalls(), 2);
    EXPECT_EQ(f.host.proposedSavePaths().last(), f.path("a.json"));
    EXPECT_EQ(f.save.currentFilePath(), f.path("b.json"));

    // Nothing pending: confirm does nothing.
    f.save.confirmSave();
    // The count was already three after the save to b.json: the first save, the confirmed one and
    // the one with Shift. A confirmation must not work twice.
    EXPECT_EQ(f.host.writtenPaths().size(), 3);
}

TEST(SaveSession, ForgottenPathMakesTheNextSaveAsk)
{
    SaveFixture f;
    f.host.queueSaveAnswer(f.path("old.json"));
    ASSERT_TRUE(f.save.saveSession());
    const QString old = readAll(f.path("old.json"));

    // Start fresh or a CSV import replaced the working copy.
    f.save.forgetCurrentFilePath();
    f.change();
    EXPECT_TRUE(f.save.currentFilePath().isEmpty());
    EXPECT_FALSE(f.save.saveSession()); // asks; cancelled
    // The forgotten path is not even proposed; the dialog falls back to the default name, so the
    // old session is not overwritten by accident.
    EXPECT_EQ(f.host.proposedSavePaths().last(), QStringLiteral("kivora-2026-03-01.json"));
    EXPECT_EQ(readAll(f.path("old.json")), old);
}

TEST(SaveSession, LoadedSessionIsSavedToItsOwnFile)
{
    SaveFixture f;
    const QString file = f.path("loaded.json");
    writeAll(file, R"({"version":1,"athletes":[{"uuid":"a","weight":41.5,"x":[]}],"teams":[]})");
    // What the home view does after reading the file.
    ASSERT_TRUE(loadSession(*f.copy, readAll(file)).ok());
    f.save.setCurrentFilePath(file);
    // Must come after the load, because loading counts as a change and would otherwise leave the
    // copy marked as unsaved right after opening.
    f.copy->markSaved();
    EXPECT_FALSE(f.copy->hasUnsavedChanges());

    f.copy->fighters().list().setField(0, "weight", 42);
    endOfEvent();
    f.save.requestSave(false);
    // The path set by hand counts just like one from a dialog, so the first save after a load does
    // not ask.
    EXPECT_EQ(f.host.saveDialogCalls(), 0);
    const Json written = *parseJson(readAll(file));
    // Only the weight has changed, from 41.5 to 42. It keeps its place among the members, and the
    // unknown member x survives loading, editing and saving.
    EXPECT_EQ(compact(written["athletes"]), R"([{"uuid":"a","weight":42,"x":[]}])");
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
}
