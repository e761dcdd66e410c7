/*
 * Checks that a file dialog starts in the folder last used for its kind of file, with sessions and
 * CSV lists kept apart, and in the documents folder when there is no usable one. A helper struct
 * makes real temporary folders, since a stored folder counts only while it exists on disk. The
 * later tests go beyond a single object: one carries the choice through a preferences file, the
 * other through scripted dialogs.
 */
#include "host/dialog_folders.h"
#include "host/preference_storage.h"
#include "host/scripted_host_services.h"
#include "host/session_storage.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Members are built in the order written, which matters here: the paths need dir, and folders
// needs prefs.
struct Folders {
    QTemporaryDir dir;
    QString documents = dir.filePath("Dokumente");
    QString judo = dir.filePath("Dokumente/Judo");
    QString lists = dir.filePath("Listen");
    SessionStorage prefs;
    DialogFolders folders{prefs, [this] { return documents; }};

    Folders()
    {
        // Creating Judo creates its parent Dokumente as well, so the documents folder exists too.
        QDir().mkpath(judo);
        QDir().mkpath(lists);
    }
};

} // namespace

TEST(DialogFolders, EachKindStartsInTheFolderOfItsLastFileElseInTheDocuments)
{
    Folders f;
    EXPECT_EQ(f.folders.startFolder(FileKind::Session), f.documents);
    EXPECT_EQ(f.folders.startFolder(FileKind::Csv), f.documents);

    f.folders.remember(FileKind::Session, f.judo + "/turnier.json");
    // The detour through ".." has to be resolved, as the expected folder is the plain path of
    // Listen.
    f.folders.remember(FileKind::Csv, f.lists + "/../Listen/meldung.csv");
    EXPECT_EQ(f.folders.startFolder(FileKind::Session), f.judo);
    EXPECT_EQ(f.folders.startFolder(FileKind::Csv), f.lists);

    // Later files move the start folder; relative or empty paths are no choice of a folder.
    f.folders.remember(FileKind::Session, f.lists + "/kopie.json");
    f.folders.remember(FileKind::Session, "relative/turnier.json");
    f.folders.remember(FileKind::Session, "");
    EXPECT_EQ(f.folders.startFolder(FileKind::Session), f.lists);
    EXPECT_EQ(f.folders.startFolder(FileKind::Csv), f.lists);
}

TEST(DialogFolders, AStoredFolderThatIsGoneOrNoFolderFallsBackToTheDocuments)
{
    Folders f;
    const QString file = f.dir.filePath("Dokumente/notiz.txt");
    QFile(file).open(QIODevice::WriteOnly);
    // In turn: a folder that does not exist, a plain file, a relative name, nothing, and text that
    // is no path. Judo does exist below the documents, yet the relative name must not lead there.
    const QString storedValues[] = {f.dir.filePath("entfernt"), file, "Judo", "", "{\"x\":1}"};
    for (const QString& stored : storedValues) {
        f.prefs.set(DialogFolders::storageKeyOf(FileKind::Session), stored);
        EXPECT_EQ(f.folders.startFolder(FileKind::Session), f.documents) << stored.toStdString();
    }
}

TEST(DialogFolders, ABareProposedNameIsPlacedInTheSessionFolder)
{
    Folders f;
    EXPECT_EQ(f.folders.proposedSavePath("kivora-2025-06-01.json"), f.documents + "/kivora-2025-06-01.json");
    f.folders.remember(FileKind::Session, f.judo + "/turnier.json");
    EXPECT_EQ(f.folders.proposedSavePath("kivora-2025-06-01.json"), f.judo + "/kivora-2025-06-01.json");
    // The remembered session file is proposed as it is.
    EXPECT_EQ(f.folders.proposedSavePath(f.lists + "/alt.json"), f.lists + "/alt.json");
}

TEST(DialogFolders, SurviveARestartThroughThePreferences)
{
    QTemporaryDir dir;
    const QString judo = dir.filePath("Judo");
    QDir().mkpath(judo);
    {
        // The block ends the first storage before a second one opens the same file, as a restart
        // would.
        PreferenceStorage prefs(dir.filePath("prefs.ini"));
        DialogFolders(prefs).remember(FileKind::Csv, judo + "/meldung.csv");
    }
    PreferenceStorage prefs(dir.filePath("prefs.ini"));
    EXPECT_EQ(DialogFolders(prefs).startFolder(FileKind::Csv), judo);
    // Only the CSV folder was stored, so the session kind falls back; without a callback that
    // means the platform's documents folder.
    EXPECT_EQ(DialogFolders(prefs).startFolder(FileKind::Session), DialogFolders::platformDocumentsFolder());
}

TEST(DialogFolders, ScriptedDialogsStartThereAndRememberWhatWasChosenOrWritten)
{
    Folders f;
    ScriptedHostServices host;
    host.setDialogFolders(&f.folders);

    // A save target becomes the start folder only once the file is written there.
    host.queueSaveAnswer(f.judo + "/turnier.json");
    EXPECT_EQ(host.saveSessionDialog("kivora-2025-06-01.json"), f.judo + "/turnier.json");
    // Judo was chosen just before but nothing is written there yet, so this dialog still starts in
    // the documents.
    host.openSessionDialog();
    host.noteSessionWritten(f.judo + "/turnier.json");
    host.openSessionDialog(); // cancelled: remembers nothing
    host.queueCsvAnswer(f.lists + "/meldung.csv");
    host.pickCsvFile();
    host.pickCsvFile();

    // One entry per dialog in the order of the calls: the save, two session opens, two CSV picks.
    // The CSV kind starts in the documents although a session folder is already remembered.
    EXPECT_EQ(host.dialogStartFolders(), QStringList({f.documents, f.documents, f.judo, f.documents, f.lists}));
    EXPECT_EQ(host.proposedSavePaths(), QStringList({"kivora-2025-06-01.json"}));
}
