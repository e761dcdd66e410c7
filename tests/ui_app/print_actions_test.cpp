// The header's PDF export: the proposed name, the ".pdf" rule, writing, opening
// the written file, and a write error that changes nothing.
#include "support/window_harness.h"
#include "app/print_actions.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/working_copy.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::UiHarness;
using Outcome = PrintActions::Outcome;

namespace {

// Exercises the PDF export of printouts against a window harness whose services stand in for the
// clock, the save dialog and the opening of files. Each test starts from a small saved plan,
// queues a dialog answer or leaves it out, runs the export and then looks at the outcome, the
// disk, the opened addresses and the message state. The working copy is compared with its saved
// state where an export wrote or failed, because exporting must not alter the plan.
class PrintActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The fixed date is what the proposed file names end in, as in
        // "wiegeliste-2026-12-15.pdf".
        ui.services().setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 0), Qt::UTC));
        copy().fighters().replaceAll(Json::array(
            {Json{{"lastName", "Özdemir"}, {"firstName", "Can"}, {"sex", "male"}, {"yearOfBirth", 2015},
                  {"weight", 31.5}, {"team", "JC Nord"}, {"uuid", "a1"}},
             Json{{"lastName", "Berg"}, {"firstName", "Lea"}, {"sex", "female"}, {"yearOfBirth", 2014},
                  {"weight", 35}, {"team", "Budokan"}, {"uuid", "a2"}}}));
        copy().pools().setPools(Json::array({Json{{"uuid", "p1"}, {"athleteUuids", {"a1"}}, {"ageClassUuid", nullptr}}}));
        // Seeding has to settle before the copy is marked as saved and the pools are captured;
        // otherwise the seed data itself could show up later as an unsaved change.
        UiHarness::settle();
        copy().markSaved();
        before = copy().pools().pools();
    }

    WorkingCopy& copy() { return *ui.host().scope()->get<WorkingCopy>(); }
    PrintActions& actions() { return *ui.host().scope()->get<PrintActions>(); }
    void setLocale(const char* locale)
    {
        ui.host().scope()->get<L10nModule>()->useL10n().setLocale(QString::fromLatin1(locale));
        UiHarness::settle();
    }
    // Reads five bytes, the length of the "%PDF-" signature. A file that cannot be opened gives an
    // empty array, so the comparison fails plainly.
    static QByteArray head(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.read(5) : QByteArray();
    }

    UiHarness ui;
    Json before;
};

} // namespace

TEST(PdfExtension, AppendedOnlyToANameWithoutOne)
{
    // A trailing dot counts as no extension and is not doubled: "/tmp/liste." becomes
    // "/tmp/liste.pdf". An existing extension keeps its case, and an empty path stays empty rather
    // than turning into ".pdf".
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/tmp/liste", "/tmp/liste.pdf"},
        {"/tmp/liste.", "/tmp/liste.pdf"},
        {"/tmp/liste.pdf", "/tmp/liste.pdf"},
        {"/tmp/LISTE.PDF", "/tmp/LISTE.PDF"},
        {"/tmp/liste.txt", "/tmp/liste.txt"},  // the user chose another extension
        {"/tmp/v1.2/liste", "/tmp/v1.2/liste.pdf"},  // a dot in a folder name is no extension
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintActions::withPdfExtension(QString::fromUtf8(c.chosen)), QString::fromUtf8(c.written)) << c.chosen;
}

TEST_F(PrintActionsTest, WritesTheChosenFileAndOpensIt)
{
    // The typed name is the dialog's answer and the written name is what must exist on disk:
    // "wiegen" ends up as "wiegen.pdf", while "matten.pdf" is left alone. The proposed name
    // depends only on locale, kind and date.
    const struct {
        const char* locale;
        const char* kind;
        const char* proposed;
        const char* typed;
        const char* written;
    } cases[] = {
        {"de", "weighIn", "wiegeliste-2026-12-15.pdf", "wiegen", "wiegen.pdf"},
        {"de", "poolSheets", "poolblaetter-2026-12-15.pdf", "matten.pdf", "matten.pdf"},
        {"en", "weighIn", "weigh-in-2026-12-15.pdf", "scales", "scales.pdf"},
        {"en", "poolSheets", "pool-sheets-2026-12-15.pdf", "mats # 1", "mats # 1.pdf"},
        {"de", "matPlan", "mattenplan-2026-12-15.pdf", "matten-plan", "matten-plan.pdf"},
        {"en", "matPlan", "mat-plan-2026-12-15.pdf", "plan", "plan.pdf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        setLocale(c.locale);
        // The answer must be queued before the export, which asks for the path while it runs.
        ui.services().queuePdfAnswer(ui.tempPath(QString::fromUtf8(c.typed)));
        EXPECT_EQ(actions().exportPrintout(QString::fromLatin1(c.kind)), Outcome::Written);
        EXPECT_EQ(ui.services().proposedPdfPaths().constLast(), QString::fromUtf8(c.proposed));
        const QString path = ui.tempPath(QString::fromUtf8(c.written));
        EXPECT_EQ(head(path), "%PDF-");
        // Guards the constLast() call below, which must not be used on an empty list.
        ASSERT_FALSE(ui.services().openedAddresses().isEmpty());
        // Going through QUrl checks the encoding: an unescaped "#" in "mats # 1.pdf" would begin a
        // fragment and cut the local path short.
        EXPECT_EQ(QUrl(ui.services().openedAddresses().constLast()).toLocalFile(), QDir::cleanPath(path));
        EXPECT_FALSE(actions().messageOpen());
    }
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(copy().pools().pools(), before);
}

TEST_F(PrintActionsTest, CancelledDialogWritesAndOpensNothing)
{
    // With no answer queued, the dialog counts as cancelled. The name was still proposed once, so
    // the export got as far as asking.
    EXPECT_EQ(actions().exportPrintout("weighIn"), Outcome::Cancelled);
    EXPECT_EQ(ui.services().proposedPdfPaths().size(), 1);
    EXPECT_TRUE(ui.services().openedAddresses().isEmpty());
    EXPECT_TRUE(QDir(ui.tempPath("")).entryList({"*.pdf"}).isEmpty());
    EXPECT_FALSE(actions().messageOpen());
}

TEST_F(PrintActionsTest, WriteErrorIsShownAndChangesNothing)
{
    // An earlier list of the same name stays as it was when the new one cannot be written.
    const QString kept = ui.tempPath("kept.pdf");
    {
        // The inner block closes the file, which flushes its content to disk before the
        // permissions change.
        QFile f(kept);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-earlier");
    }
    QFile(kept).setPermissions(QFileDevice::ReadOwner);
    // The folder loses its write permission too, because a read-only file could still be replaced
    // by renaming a new one over it.
    QFile(ui.tempPath("")).setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    // Root ignores permission bits, so the probe opens and only the missing folder is tested as a
    // cause of failure.
    const bool folderReadOnly = !QFile(ui.tempPath("probe")).open(QIODevice::WriteOnly);  // false when run as root
    const QString missing = ui.tempPath("no-such-folder/liste.pdf");
    for (const QString& path : folderReadOnly ? QStringList{missing, kept} : QStringList{missing}) {
        SCOPED_TRACE(path.toStdString());
        ui.services().queuePdfAnswer(path);
        EXPECT_EQ(actions().exportPrintout("poolSheets"), Outcome::Failed);
        ASSERT_TRUE(actions().messageOpen());
        // No locale is set in this test, so the German texts come from the one the harness starts
        // with.
        EXPECT_EQ(actions().messageTitle(), "PDF nicht geschrieben");
        EXPECT_TRUE(actions().messageBody().startsWith("Die Datei " + QDir::toNativeSeparators(path)))
            << actions().messageBody().toStdString();
        EXPECT_TRUE(actions().messageBody().endsWith("Ihre Planung ist unverändert."));
        EXPECT_TRUE(ui.services().openedAddresses().isEmpty());
        // Closing the message makes sure that an open one in the next pass comes from that pass's
        // own failure.
        actions().closeMessage();
        EXPECT_FALSE(actions().messageOpen());
    }
    // Without write permission on the folder, its entries could not be deleted afterwards.
    QFile(ui.tempPath("")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile f(kept);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Comparing the whole content shows that the failed export neither truncated nor partly
    // overwrote the earlier file.
    EXPECT_EQ(f.readAll(), "%PDF-earlier");
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(copy().pools().pools(), before);
}
