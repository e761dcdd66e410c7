/*
 * Tests the home view in a running window: the cards for a fresh start, a CSV import and a session
 * file, dropped files, a file handed over at the start, and the questions asked before existing
 * data is replaced. Answers for the file dialogs are queued at the host before the click that
 * opens them. Afterwards the tests compare the route, the working copy, the remembered save path
 * and the dialogs. HomeCsvQuestion extends the HomeView fixture with a session that holds data,
 * for the choice between merging and starting fresh.
 */
#include "model/json/json_access.h"
#include "model/official_class_set.h"
#include "model/session_actions.h"
#include "model/session_export_source.h"
#include "views/athletes/import_report.h"
#include "views/home/home_view_model.h"
#include "views/home/start_file.h"
#include "views_support.h"

#include <QAccessible>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

// There is no UUID column, so an import can match these rows to nobody and adds them as new
// athletes. The weight 41,5 has a decimal comma.
const QByteArray kTwoAthletes = "surname;first name;sex;year of birth;weight;team\n"
                                "Berg;Anna;w;2012;41,5;JC Nord\n"
                                "Kaya;Emre;m;2011;38;Budokan Süd\n";

// The class catalog without its identifiers, for comparing with the official set.
Json withoutUuids(Json value)
{
    // Works on its own copy and strips "uuid" at every depth. Arrays keep their order, so a
    // catalog with the same classes in another order still counts as different.
    if (value.is_object()) {
        value.erase("uuid");
        for (auto& [key, member] : value.items())
            member = withoutUuids(member);
    } else if (value.is_array()) {
        for (auto& element : value)
            element = withoutUuids(element);
    }
    return value;
}

Json officialSetWithoutUuids()
{
    // The set needs a maker of identifiers; a constant will do, because they are stripped again at
    // once.
    return withoutUuids(officialClassSet([] { return QStringLiteral("x"); }));
}

class HomeView : public ::testing::Test, public ViewsUi {
protected:
    // Looked up anew on each call, because the view model goes with the view. It can be null after
    // a route change, so tests that may have left the home view check it first.
    HomeViewModel* vm() { return qobject_cast<HomeViewModel*>(object("home-view-model")); }
    // Cards are clicked in their top padding: a callout may sit at their centre.
    void clickCard(const char* name, int msecs = 300) { clickAt(name, QPointF(60, 10), msecs); }
    QString route() { return frame().currentPath(); }
    // The class catalog as a save would write it now.
    Json savedCatalog() { return scope().get<SessionExportSource>()->buildExport().ageClasses; }
    int athleteCount() { return static_cast<int>(copy().fighters().fighters().size()); }
    QString csvFile(const QString& name = QStringLiteral("athletes.csv")) { return file(name, kTwoAthletes); }
    QString sessionFile(const QString& name, const QByteArray& text) { return file(name, text); }
    // One athlete against the two of csvFile(), so the count alone tells which file was loaded.
    QString anySessionText()
    {
        return QString::fromUtf8(R"({"version": 1, "athletes": [{"uuid": "a1", "lastName": "Loaded"}],
                                    "teams": [], "ageClasses": [], "pools": []})");
    }
};

} // namespace

TEST_F(HomeView, WithoutASessionEveryChoiceRunsAtOnce)
{
    ASSERT_FALSE(copy().fighters().sessionActive());
    ASSERT_NE(vm(), nullptr);
    EXPECT_EQ(text("home-title"), "Kivora Planner");
    EXPECT_EQ(text("home-intro"), "Turnierdaten für den Import in Kivora vorbereiten.");

    // Load session, cancelled: no confirmation, the dialog was asked, nothing left behind.
    clickCard("home-card-session");
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    // No answer was queued, and the host then reports the dialog as cancelled. The count shows
    // that it was opened all the same.
    EXPECT_EQ(host().openDialogCalls(), 1);
    EXPECT_FALSE(vm()->sessionBusy());
    EXPECT_FALSE(shown("home-card-session-busy"));
    EXPECT_FALSE(shown("home-session-error"));
    EXPECT_EQ(route(), "/");

    // Import CSV by the picker.
    host().queueCsvAnswer(csvFile());
    // Without a session there is nothing to lose, so the click leads straight to the picker and
    // the two rows arrive.
    clickCard("home-card-csv");
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(athleteCount(), 2);
}

TEST_F(HomeView, StartFreshWithoutASessionStartsClean)
{
    click("home-card-fresh"); // on its text
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    EXPECT_TRUE(copy().fighters().sessionActive());
    EXPECT_EQ(route(), "/athletes");
    EXPECT_FALSE(copy().hasUnsavedChanges());
    // The first check could pass just because delayed work has not run yet; after a few turns of
    // the event loop the copy must still be clean.
    settle(50);
    EXPECT_FALSE(copy().hasUnsavedChanges()) << "no mirror step may mark it afterwards";
    EXPECT_EQ(withoutUuids(savedCatalog()), officialSetWithoutUuids());
    // The sidebar now offers the data views.
    QAbstractItemModel* items = frame().navItemsModel();
    ASSERT_GE(items->rowCount(), 2);
    EXPECT_TRUE(items->index(1, 0).data(NavItemsModel::ItemEnabledRole).toBool());
    ASSERT_NE(item("nav-item-athletes"), nullptr);
    EXPECT_TRUE(item("nav-item-athletes")->isEnabled());
}

TEST_F(HomeView, AnActiveSessionIsReplacedOnlyAfterContinue)
{
    activeCleanSession();
    copy().fighters().addFighter({"Alt", "Tom", "male", "2010", "50", "JC Nord"});
    // The pool is here to be lost: cancelling must leave it, continuing must empty the list.
    copy().pools().setPools(Json::array({Json{{"uuid", "p1"}, {"athleteUuids", Json::array()}}}));
    // Marked as saved after the edits, so that the question below is asked for the data itself and
    // not for unsaved changes.
    copy().markSaved();
    saver().setCurrentFilePath(ui.tempPath("older.json"));
    settle();
    // A copy of the list, not a reference, so the later comparisons are with the state before the
    // first click.
    const Json athletesBefore = copy().fighters().fighters();

    // Asked although nothing is unsaved; Escape runs nothing.
    clickCard("home-card-fresh");
    EXPECT_TRUE(dialogOpen("home-confirm-dialog"));
    EXPECT_TRUE(vm()->confirmationOpen());
    EXPECT_EQ(text("home-confirm-dialog-body"),
              "Alle bestehenden Daten werden ersetzt. Nicht gespeicherte Änderungen gehen verloren.");
    key(Qt::Key_Escape, 300);
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    EXPECT_FALSE(vm()->confirmationOpen());
    EXPECT_EQ(copy().fighters().fighters(), athletesBefore);
    EXPECT_EQ(route(), "/");

    // Cancel runs nothing either.
    clickCard("home-card-fresh");
    ASSERT_TRUE(dialogOpen("home-confirm-dialog"));
    click("home-confirm-cancel", 300);
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    EXPECT_EQ(copy().fighters().fighters(), athletesBefore);
    EXPECT_EQ(copy().pools().pools().size(), 1u);

    // Continue: athletes, teams and pools emptied, official classes, clean,
    // and the older file forgotten so the next save asks for one.
    clickCard("home-card-fresh");
    click("home-confirm-continue", 300);
    // Continuing has left the home view, so its view model may be gone; a missing one counts as no
    // open question.
    EXPECT_FALSE(vm() && vm()->confirmationOpen());
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(athleteCount(), 0);
    EXPECT_TRUE(copy().pools().pools().empty());
    EXPECT_EQ(withoutUuids(savedCatalog()), officialSetWithoutUuids());
    EXPECT_TRUE(copy().teams().teams().empty()) << "the confirmation said every datum goes";
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(saver().currentFilePath(), "");

    // The save dialog is answered with a cancel. That it opens at all proves the path of
    // older.json was forgotten, and after the cancel nothing may be written.
    host().queueSaveAnswer(std::nullopt);
    saver().requestSave(false);
    EXPECT_EQ(host().saveDialogCalls(), 1);
    EXPECT_TRUE(host().writtenPaths().isEmpty());
}

TEST_F(HomeView, CancellingTheConfirmationOfTheCsvCardOpensNoPicker)
{
    activeCleanSession();
    const QString path = csvFile();
    // The queued answer is the probe: had the cancelled question opened the picker, the answer
    // would be used up and the second try would import nothing.
    host().queueCsvAnswer(path);
    clickCard("home-card-csv");
    ASSERT_TRUE(dialogOpen("home-merge-dialog"));
    click("home-merge-cancel", 300);
    EXPECT_EQ(athleteCount(), 0);

    // The prepared answer is still there: the picker was not asked.
    clickCard("home-card-csv");
    click("home-merge-merge", 300);
    EXPECT_EQ(athleteCount(), 2);
    EXPECT_EQ(route(), "/athletes");
}

TEST_F(HomeView, CardsAreKeyboardControlsNamedByTheirTitles)
{
    QQuickItem* fresh = item("home-card-fresh");
    QQuickItem* csv = item("home-card-csv");
    QQuickItem* link = item("home-registration-link");
    QQuickItem* session = item("home-card-session");
    ASSERT_TRUE(fresh && csv && link && session);

    // From here Tab walks the view in order: fresh card, CSV card, registration link, session
    // card. The link is a stop of its own between the cards.
    fresh->forceActiveFocus(Qt::TabFocusReason);
    EXPECT_EQ(ui.window()->activeFocusItem(), fresh);
    key(Qt::Key_Tab);
    EXPECT_EQ(ui.window()->activeFocusItem(), csv);
    key(Qt::Key_Tab);
    EXPECT_EQ(ui.window()->activeFocusItem(), link);
    key(Qt::Key_Tab);
    EXPECT_EQ(ui.window()->activeFocusItem(), session);

    setLocale("en");
    // The link is left out of this list because its name is the host of its address, not a title;
    // it has a test of its own.
    const struct { QQuickItem* card; const char* name; } cards[] = {
        {fresh, "Start Fresh"}, {csv, "Import CSV"}, {session, "Load Session"}};
    for (const auto& c : cards) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c.card);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), c.name);
        EXPECT_EQ(a->role(), QAccessible::Button);
    }

    // Space on the session card, Enter on the fresh card.
    key(Qt::Key_Space);
    // Focus has rested on the session card since the last Tab, so Space opens its dialog. With no
    // answer queued it is cancelled, and the view stays for the next key.
    EXPECT_EQ(host().openDialogCalls(), 1);
    item("home-card-fresh")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Return);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_TRUE(copy().fighters().sessionActive());
}

TEST_F(HomeView, TheRegistrationLinkOnlyOpensTheAddress)
{
    activeCleanSession();
    // This local name hides the fixture's host() for the rest of the test, so the host's methods
    // cannot be called by that name below.
    const QString host = QUrl(QStringLiteral(KIVORA_REGISTRATION_URL)).host();
    ASSERT_FALSE(host.isEmpty());
    EXPECT_EQ(vm()->registrationHost(), host);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item("home-registration-link"));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->text(QAccessible::Name), host);

    click("home-registration-link", 300);
    // Comparing the whole list also catches a click that opens the address twice.
    EXPECT_EQ(ui.services().openedAddresses(), QStringList{QStringLiteral(KIVORA_REGISTRATION_URL)});
    EXPECT_FALSE(dialogOpen("home-confirm-dialog")) << "the card around the link was activated";
    EXPECT_EQ(route(), "/");
}

TEST_F(HomeView, CsvErrorsShowTheirMessageAndChangeNothing)
{
    activeCleanSession();
    // A path is remembered beforehand, because a refused import must not forget it; a successful
    // one does.
    saver().setCurrentFilePath(ui.tempPath("older.json"));
    const Json classesBefore = savedCatalog();
    // The first file has a row, but one made of separators alone, and counts as empty. The second
    // has data under two headings that are not the expected ones.
    const struct { const char* name; QByteArray bytes; const char* de; const char* en; } cases[] = {
        {"blank.csv", "\n;;\n", "Die Datei ist leer.", "The file is empty."},
        {"header.csv", "Name;Vorname\nBerg;Anna\n",
         "Ungültiges CSV-Format — erwartete Spalten: surname; first name; sex; year of birth; weight; team; UUID.",
         "Invalid CSV format — expected columns: surname; first name; sex; year of birth; weight; team; UUID."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round ends in English, so German has to be set again before the message is
        // produced.
        setLocale("de");
        host().queueCsvAnswer(file(QString::fromLatin1(c.name), c.bytes));
        clickCard("home-card-csv");
        // A session is active, so the picker opens only after the question is answered; without
        // this click the queued file would not be read.
        click("home-merge-merge", 300);
        EXPECT_EQ(route(), "/");
        ASSERT_TRUE(shown("home-csv-error"));
        EXPECT_EQ(text("home-csv-error-text"), QString::fromUtf8(c.de));
        // The language changes while the callout is open: the message must follow it and not keep
        // the words it was first shown with.
        setLocale("en");
        EXPECT_EQ(text("home-csv-error-text"), QString::fromUtf8(c.en));
        EXPECT_FALSE(vm()->csvBusy());
        EXPECT_EQ(athleteCount(), 0);
        EXPECT_EQ(savedCatalog(), classesBefore);
        EXPECT_FALSE(copy().hasUnsavedChanges());
        EXPECT_EQ(saver().currentFilePath(), ui.tempPath("older.json"));
    }

    // A click inside the callout does not activate the card.
    click("home-csv-error", 300);
    EXPECT_FALSE(dialogOpen("home-merge-dialog"));

    // A file that cannot be read: nothing changes, and the last error is cleared
    // by the attempt.
    host().queueCsvAnswer(ui.tempPath("missing.csv"));
    clickCard("home-card-csv");
    click("home-merge-merge", 300);
    // An unreadable CSV file gives no message of its own, unlike an unreadable session file, which
    // is reported as invalid.
    EXPECT_FALSE(shown("home-csv-error"));
    EXPECT_FALSE(vm()->csvBusy());
    EXPECT_EQ(route(), "/");
    EXPECT_EQ(athleteCount(), 0);
}

TEST_F(HomeView, ACsvImportLeavesChangesUnsavedWithTheOfficialClasses)
{
    activeCleanSession();
    // This extra class must be gone after the import, even though the question is answered with
    // merge: the catalog is then the official set again.
    copy().classes().addAgeClass(Json{{"label", "Eigene"}, {"max", 99}});
    // Saved here, so that the unsaved state found below can come from the import alone.
    copy().markSaved();
    saver().setCurrentFilePath(ui.tempPath("older.json"));
    // A byte-order mark and a byte that is no UTF-8 do not stop the import.
    const QString path = file("bom.csv", QByteArray("\xEF\xBB\xBF") + kTwoAthletes + "M\xFCller;Kim;w;2012;40;\n");
    host().queueCsvAnswer(path);
    clickCard("home-card-csv");
    click("home-merge-merge", 300);
    EXPECT_EQ(route(), "/athletes");
    settle(20);
    EXPECT_TRUE(copy().hasUnsavedChanges());
    EXPECT_EQ(withoutUuids(savedCatalog()), officialSetWithoutUuids());
    EXPECT_EQ(saver().currentFilePath(), "") << "an import must not be saved over an older file unasked";
    ASSERT_EQ(athleteCount(), 3);
    // The first row is read properly only if the byte-order mark did not stick to the first
    // heading, "surname".
    EXPECT_EQ(textOf(copy().fighters().fighters()[0], "lastName"), "Berg");
    // The single byte 0xFC is ü in Latin-1 but no valid UTF-8, so U+FFFD takes its place and the
    // rest of the row survives.
    EXPECT_EQ(textOf(copy().fighters().fighters()[2], "lastName"), QString::fromUtf8("M\uFFFDller"));
}

TEST_F(HomeView, TheSameCsvFileTwiceImportsTwice)
{
    const QString path = csvFile();
    host().queueCsvAnswer(path);
    clickCard("home-card-csv");
    ASSERT_EQ(athleteCount(), 2);

    navigate("/");
    host().queueCsvAnswer(path);
    clickCard("home-card-csv");
    // The second import meets a session with two athletes, so this time the question is asked.
    // Merging gives 2 + 2 = 4.
    click("home-merge-merge", 300);
    EXPECT_EQ(athleteCount(), 4) << "rows without a UUID are added again";
    EXPECT_EQ(route(), "/athletes");
}

TEST_F(HomeView, OnlyOneCsvFileQualifiesForADrop)
{
    const QString csv = csvFile();
    // The files under /tmp need not exist, since the URLs alone are judged: exactly one, local,
    // with a fitting extension in upper or lower case. A web address ending in .csv fails for not
    // being local.
    const struct { const char* what; QList<QUrl> urls; bool qualifies; } cases[] = {
        {"one csv", {QUrl::fromLocalFile(csv)}, true},
        {"upper-case extension", {QUrl::fromLocalFile("/tmp/LISTE.CSV")}, true},
        {"spreadsheet type", {QUrl::fromLocalFile("/tmp/liste.xls")}, true},
        {"two csv", {QUrl::fromLocalFile(csv), QUrl::fromLocalFile("/tmp/b.csv")}, false},
        {"pdf", {QUrl::fromLocalFile("/tmp/liste.pdf")}, false},
        {"plain text", {QUrl::fromLocalFile("/tmp/liste.txt")}, false},
        {"no extension", {QUrl::fromLocalFile("/tmp/liste")}, false},
        {"web address", {QUrl("https://example.org/liste.csv")}, false},
        {"nothing", {}, false},
    };
    // The check is static and needs no view; the drag and drop tests below go through the window.
    for (const auto& c : cases)
        EXPECT_EQ(HomeViewModel::qualifiesForImport(c.urls), c.qualifies) << c.what;
}

TEST_F(HomeView, ADraggedCsvFileShowsTheOverlayOthersDoNot)
{
    setLocale("en");
    const QString csv = csvFile();
    const QString pdf = file("liste.pdf", "%PDF-1.4");
    EXPECT_FALSE(shown("drop-overlay"));

    // Each file would qualify alone; it is the pair that is refused.
    auto two = files({csv, csvFile("second.csv")});
    EXPECT_FALSE(dragEnter(*two));
    EXPECT_FALSE(shown("drop-overlay"));
    dragLeave();
    auto other = files({pdf});
    EXPECT_FALSE(dragEnter(*other));
    EXPECT_FALSE(shown("drop-overlay"));
    dragLeave();
    // The path as plain text is not a file: the drag has to carry URLs.
    QMimeData textOnly;
    textOnly.setText(csv);
    EXPECT_FALSE(dragEnter(textOnly));
    EXPECT_FALSE(shown("drop-overlay"));
    dragLeave();

    auto one = files({csv});
    EXPECT_TRUE(dragEnter(*one));
    EXPECT_TRUE(vm()->dragActive());
    EXPECT_TRUE(shown("drop-overlay"));
    EXPECT_EQ(text("drop-overlay-text"), "Release here to import");
    QQuickItem* overlay = item("drop-overlay");
    EXPECT_EQ(overlay->size(), QSizeF(ui.window()->size())) << "it covers the whole window";
    // A disabled item gets no mouse or touch events in Qt Quick, so the overlay cannot take input
    // from the view it covers.
    EXPECT_FALSE(overlay->isEnabled()) << "it takes no pointer input";
    dragLeave();
    EXPECT_FALSE(vm()->dragActive());
    EXPECT_FALSE(shown("drop-overlay"));

    // Dropping the others is left alone.
    EXPECT_FALSE(dropOn(*two));
    EXPECT_FALSE(dropOn(*other));
    EXPECT_EQ(athleteCount(), 0);
    EXPECT_FALSE(copy().fighters().sessionActive());

    // Drops belong to the home view: elsewhere a CSV file is not taken.
    navigate("/settings");
    // The very data that was welcome on the home view is refused here, so it is the route that
    // makes the difference and not the file.
    EXPECT_FALSE(dragEnter(*one));
    EXPECT_FALSE(shown("drop-overlay"));
    EXPECT_FALSE(dropOn(*one));
    EXPECT_EQ(athleteCount(), 0);
}

TEST_F(HomeView, ADroppedFileIsImportedAtOnceWithoutASession)
{
    auto one = files({csvFile()});
    // No session is active, so the drop imports without a question and moves on to the athletes.
    EXPECT_TRUE(dropOn(*one));
    EXPECT_EQ(athleteCount(), 2);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_FALSE(shown("drop-overlay"));
}

TEST_F(HomeView, CancellingTheConfirmationOfADropImportsNothing)
{
    activeCleanSession();
    auto one = files({csvFile()});

    // Through the window's drop handling, closed by Cancel.
    EXPECT_TRUE(dropOn(*one));
    EXPECT_FALSE(vm()->dragActive());
    EXPECT_TRUE(dialogOpen("home-merge-dialog"));
    click("home-merge-cancel", 300);
    EXPECT_EQ(athleteCount(), 0);

    // The view model's entry point, closed by Escape.
    EXPECT_TRUE(vm()->drop({QUrl::fromLocalFile(csvFile())}));
    settle(300);
    EXPECT_TRUE(dialogOpen("home-merge-dialog"));
    key(Qt::Key_Escape, 300);
    EXPECT_FALSE(dialogOpen("home-merge-dialog"));
    EXPECT_EQ(athleteCount(), 0);
    EXPECT_EQ(route(), "/");
    EXPECT_FALSE(copy().hasUnsavedChanges());

    // Continue imports the dropped file.
    EXPECT_TRUE(dropOn(*one));
    click("home-merge-merge", 300);
    EXPECT_EQ(athleteCount(), 2);
    EXPECT_EQ(route(), "/athletes");
}

TEST_F(HomeView, SessionLoadErrorsAreShownAndChangeNothing)
{
    activeCleanSession();
    const Json athletesBefore = copy().fighters().fighters();
    // Three cases concern the version, and the message names what was found: v2 for the number 2,
    // v? when it is missing, “1” in quotes for a text. The others get one common message, whether
    // the JSON is a list, breaks off, holds bytes that are not UTF-8, starts with a byte-order
    // mark, encodes a surrogate (ED A0 80), has a stray byte behind the closing brace, or has an
    // object where the athletes should be a list.
    const struct { const char* name; QByteArray text; const char* de; const char* en; } cases[] = {
        {"v2.json", R"({"version": 2, "athletes": []})",
         "Nicht unterstützte Dateiversion v2 (supported: v1)", "Unsupported file version v2 (supported: v1)"},
        {"noversion.json", R"({"athletes": []})",
         "Nicht unterstützte Dateiversion v? (supported: v1)", "Unsupported file version v? (supported: v1)"},
        {"textversion.json", R"({"version": "1", "athletes": []})",
         "Nicht unterstützte Dateiversion „1“ (supported: v1)", "Unsupported file version “1” (supported: v1)"},
        {"list.json", "[]", "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.",
         "Invalid file — not a valid Kivora session."},
        {"broken.json", "{\"version\": 1, \"athletes\": [", "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.",
         "Invalid file — not a valid Kivora session."},
        {"latin1.json", "{\"version\": 1, \"athletes\": [{\"lastName\": \"M\xFCller\"}]}",
         "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.", "Invalid file — not a valid Kivora session."},
        // The file is read as bytes: each of these must still be refused as a whole.
        {"bom.json", "\xEF\xBB\xBF{\"version\": 1, \"athletes\": []}",
         "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.", "Invalid file — not a valid Kivora session."},
        {"surrogate.json", "{\"version\": 1, \"athletes\": [], \"x\": \"\xED\xA0\x80\"}",
         "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.", "Invalid file — not a valid Kivora session."},
        {"badbyte-outside.json", "{\"version\": 1, \"athletes\": []}\xFF",
         "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.", "Invalid file — not a valid Kivora session."},
        {"athletes-object.json", R"({"version": 1, "athletes": {"lastName": "Kern"}})",
         "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.", "Invalid file — not a valid Kivora session."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setLocale("de");
        host().queueOpenAnswer(file(QString::fromLatin1(c.name), c.text));
        clickCard("home-card-session");
        // A session is active, so the file dialog and its queued answer come after this
        // confirmation.
        click("home-confirm-continue", 300);
        EXPECT_EQ(route(), "/");
        ASSERT_TRUE(shown("home-session-error"));
        EXPECT_EQ(text("home-session-error-text"), QString::fromUtf8(c.de));
        setLocale("en");
        EXPECT_EQ(text("home-session-error-text"), QString::fromUtf8(c.en));
        EXPECT_FALSE(vm()->sessionBusy());
        // The whole list is compared and the copy must still be clean: a refused file may not load
        // even a part of itself.
        EXPECT_EQ(copy().fighters().fighters(), athletesBefore);
        EXPECT_FALSE(copy().hasUnsavedChanges());
    }

    // A click inside the callout does not activate the card.
    const int dialogsBefore = host().openDialogCalls();
    click("home-session-error", 300);
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    EXPECT_EQ(host().openDialogCalls(), dialogsBefore);

    // A file that cannot be read is an invalid file too.
    host().queueOpenAnswer(ui.tempPath("missing.json"));
    clickCard("home-card-session");
    click("home-confirm-continue", 300);
    EXPECT_EQ(text("home-session-error-text"), "Invalid file — not a valid Kivora session.");

    // Cancelling the dialog clears the error and leaves no spinner.
    clickCard("home-card-session");
    // No answer is queued this time, so the dialog is cancelled. The error of the missing file
    // goes because a new attempt has begun.
    click("home-confirm-continue", 300);
    EXPECT_FALSE(shown("home-session-error"));
    EXPECT_FALSE(shown("home-card-session-busy"));
    EXPECT_FALSE(vm()->sessionBusy());

    // Errors do not survive leaving the view.
    host().queueOpenAnswer(ui.tempPath("missing.json"));
    clickCard("home-card-session");
    click("home-confirm-continue", 300);
    // Must hold before leaving, or the check after the return would pass without an error ever
    // having been there.
    ASSERT_TRUE(shown("home-session-error"));
    navigate("/settings");
    navigate("/");
    EXPECT_FALSE(shown("home-session-error"));
}

TEST_F(HomeView, ALoadedSessionIsSavedBackToItsFileWithoutADialog)
{
    const QString path = sessionFile("plan.json", anySessionText().toUtf8());
    host().queueOpenAnswer(path);
    clickCard("home-card-session");
    EXPECT_EQ(route(), "/athletes");
    EXPECT_TRUE(copy().fighters().sessionActive());
    ASSERT_EQ(athleteCount(), 1);
    // Loading fills the copy, and work that follows on later turns must not mark it as changed.
    settle(50);
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(saver().currentFilePath(), path);

    // The plain save shortcut writes the loaded file without asking.
    copy().fighters().addFighter({"Neu", "Ida", "female", "2012", "40", ""});
    // The new athlete has to be known as an unsaved change before the shortcut is pressed.
    settle();
    EXPECT_TRUE(copy().hasUnsavedChanges());
    QTest::keyClick(ui.window(), Qt::Key_S, Qt::ControlModifier);
    settle(50);
    EXPECT_EQ(host().saveDialogCalls(), 0);
    // Exactly one write, to the path the session was loaded from.
    EXPECT_EQ(host().writtenPaths(), QStringList{path});
    EXPECT_FALSE(copy().hasUnsavedChanges());
    // Read back from disk: the list of written paths alone would not show that the new athlete is
    // in the file.
    const Result<QString> written = readTextFile(path);
    ASSERT_TRUE(written);
    EXPECT_TRUE(written.value().contains(QStringLiteral("\"Neu\"")));
}

// A file given at the start (command line, "Open with") takes the card's way,
// with the card's errors on the view; only the first showing opens it, and
// only the first load of the content gets it.
TEST_F(HomeView, AFileGivenAtTheStartOpensAsItsCardWould)
{
    const QString broken = file(QStringLiteral("broken.json"), "{\"version\": 1, \"athletes\": [");
    const QString v2 = file(QStringLiteral("v2.json"), R"({"version": 2, "athletes": []})");
    const QString empty = file(QStringLiteral("empty.csv"), "\n");
    const QString csv = csvFile();
    const QString session = sessionFile(QStringLiteral("plan.json"), anySessionText().toUtf8());
    // Leaves the home view first, so that coming back is a new showing, which is what takes up an
    // offered file. offer() empties the string passed to it; that is how the caller knows the path
    // was handed over.
    const auto startWith = [this](const QString& path) {
        navigate("/settings");
        QString pending = path;
        StartFile::offer(scope(), pending);
        EXPECT_TRUE(pending.isEmpty());
        navigate("/");
        settle(100);
    };

    // Errors: the view stays, with the card's message; nothing changes.
    const struct { QString path; const char* shownError; const char* text; } errors[] = {
        {broken, "home-session-error-text", "Ungültige Datei — kein gültiges Kivora-Sitzungsformat."},
        {v2, "home-session-error-text", "Nicht unterstützte Dateiversion v2 (supported: v1)"},
        {empty, "home-csv-error-text", "Die Datei ist leer."},
    };
    for (const auto& e : errors) {
        SCOPED_TRACE(e.path.toStdString());
        startWith(e.path);
        EXPECT_EQ(route(), "/");
        EXPECT_EQ(text(e.shownError), QString::fromUtf8(e.text));
        // No session has begun, so the next file is opened without a question as well.
        EXPECT_FALSE(copy().fighters().sessionActive());
    }

    // An athlete list: imported with the report, classes official, unsaved.
    startWith(csv);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(athleteCount(), 2);
    // The import report is up, just as after an import by the card.
    EXPECT_TRUE(scope().get<ImportReport>()->active());
    EXPECT_TRUE(copy().hasUnsavedChanges());
    EXPECT_EQ(withoutUuids(savedCatalog()), officialSetWithoutUuids());

    // Taken once: the next showing of the view opens nothing (it would ask first now).
    navigate("/");
    settle(100);
    EXPECT_FALSE(dialogOpen("home-confirm-dialog"));
    EXPECT_EQ(athleteCount(), 2);

    // A session file while a session is active: asked first, then loaded clean
    // and remembered as the file a save writes to.
    startWith(session);
    // By now the CSV import has made a session active, so the offered file has to wait for an
    // answer; the two athletes stay until then.
    EXPECT_TRUE(dialogOpen("home-confirm-dialog"));
    EXPECT_EQ(athleteCount(), 2);
    click("home-confirm-continue", 300);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(athleteCount(), 1);
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(saver().currentFilePath(), session);

    // Offered to one load of the content only; each taken one is gone.
    settle();
    // An offer lives as a child object of the scope until the view takes it. Those made above have
    // all been taken, so none may be left.
    EXPECT_EQ(scope().findChildren<StartFile*>().size(), 0);
    QString pending = csv;
    StartFile::offer(scope(), pending);
    // The first call has emptied pending, so the second has nothing to offer and adds no object. A
    // repeated load of the content therefore does not get the file again.
    StartFile::offer(scope(), pending);
    EXPECT_EQ(scope().findChildren<StartFile*>().size(), 1);
}

namespace {

// Tom is known by his UUID u1 and comes with a new weight, 52 for 50, and a new team. Emre has no
// UUID and is added as new.
const QByteArray kUpdate = "surname;first name;sex;year of birth;weight;team;UUID\n"
                           "Alt;Tom;m;2010;52;JC Nord;u1\n"
                           "Kaya;Emre;m;2011;38;Budokan Süd;\n";

class HomeCsvQuestion : public HomeView {
protected:
    // A session with an athlete (uuid u1), his team and a pool, saved.
    void sessionWithData()
    {
        // Starting fresh wipes what an earlier case left, so the helper can be called once for
        // each case of a table.
        startFreshSession(copy(), &saver());
        copy().fighters().importCSV(QStringLiteral("surname;first name;sex;year of birth;weight;team;UUID\n"
                                                   "Alt;Tom;m;2010;50;Altverein;u1\n"));
        // The pool refers to u1 from the CSV text above. Merging keeps the athlete under that
        // UUID, so the pool stays valid.
        copy().pools().setPools(Json::array({Json{{"uuid", "p1"}, {"athleteUuids", Json::array({"u1"})}}}));
        copy().markSaved();
        settle();
    }
    QStringList lastNames()
    {
        QStringList names;
        for (const Json& athlete : copy().fighters().fighters())
            names << textOf(athlete, "lastName");
        return names;
    }
    // Every dialog notes its start folder; only the CSV picker is used here.
    int pickerCalls() { return static_cast<int>(host().dialogStartFolders().size()); }
    // Labels in the order the copy holds them, not sorted; the expected lists compare that order
    // too.
    QStringList teams()
    {
        QStringList labels;
        for (const Json& team : copy().teams().teams())
            labels << textOf(team, "label");
        return labels;
    }
};

} // namespace

// Each way a CSV file reaches an active session, and each answer to the question.
TEST_F(HomeCsvQuestion, TheAnswerDecidesBetweenMergingAndStartingFresh)
{
    const QString update = file(QStringLiteral("update.csv"), kUpdate);
    const QString refused = file(QStringLiteral("refused.csv"), "Name;Vorname\nBerg;Anna\n");
    enum Entry { Card, Dropped, GivenAtStart };
    enum Answer { Merge, Fresh, Cancel };
    // Each case names the way in, the answer and the state expected afterwards. Merging ends with
    // three teams, because Altverein stays although Tom has moved to JC Nord, and keeps the pool.
    // Starting fresh ends with the two teams of the file and no pool. Cancelling, or a file that
    // is refused, leaves Tom, Altverein and the pool as they were.
    const struct {
        const char* what;
        Entry entry;
        QString path;
        Answer answer;
        QStringList names;
        QStringList teams;
        size_t pools;
        const char* route;
        // The error code the view model reports, not the translated text; empty means no error.
        const char* error;
    } cases[] = {
        {"card, merge", Card, update, Merge, {"Alt", "Kaya"}, {"Altverein", "JC Nord", "Budokan Süd"}, 1, "/athletes", ""},
        {"drop, merge", Dropped, update, Merge, {"Alt", "Kaya"}, {"Altverein", "JC Nord", "Budokan Süd"}, 1, "/athletes", ""},
        {"start file, merge", GivenAtStart, update, Merge, {"Alt", "Kaya"}, {"Altverein", "JC Nord", "Budokan Süd"}, 1,
         "/athletes", ""},
        {"card, fresh", Card, update, Fresh, {"Alt", "Kaya"}, {"JC Nord", "Budokan Süd"}, 0, "/athletes", ""},
        {"drop, fresh", Dropped, update, Fresh, {"Alt", "Kaya"}, {"JC Nord", "Budokan Süd"}, 0, "/athletes", ""},
        {"start file, fresh", GivenAtStart, update, Fresh, {"Alt", "Kaya"}, {"JC Nord", "Budokan Süd"}, 0, "/athletes", ""},
        {"drop, cancel", Dropped, update, Cancel, {"Alt"}, {"Altverein"}, 1, "/", ""},
        // A file the import refuses empties nothing, whatever the answer.
        {"drop, fresh, refused file", Dropped, refused, Fresh, {"Alt"}, {"Altverein"}, 1, "/", "invalid_format"},
        {"card, fresh, picker cancelled", Card, QString(), Fresh, {"Alt"}, {"Altverein"}, 1, "/", ""},
        // Last: its prepared answer stays unasked.
        {"card, cancel", Card, update, Cancel, {"Alt"}, {"Altverein"}, 1, "/", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        navigate("/settings"); // a new showing of the view: no error of the last case
        navigate("/");
        // Every case starts from the same saved state; without it the merged or emptied session of
        // the last case would decide the outcome.
        sessionWithData();
        ASSERT_NE(vm(), nullptr);
        if (c.entry == Card) {
            // An empty path stands for a picker that is cancelled. The question comes before the
            // picker, so even then it is asked and answered.
            if (!c.path.isEmpty())
                host().queueCsvAnswer(c.path);
            else
                host().queueCsvAnswer(std::nullopt);
            // The view model is called directly here and in the other branches, so the table does
            // not have to wait for dialogs to fade; the buttons are tested through the window
            // further down.
            vm()->activateCsv();
        } else if (c.entry == Dropped) {
            EXPECT_TRUE(vm()->drop({QUrl::fromLocalFile(c.path)}));
        } else {
            vm()->openFile(c.path);
        }
        ASSERT_TRUE(vm()->mergeQuestionOpen());
        EXPECT_FALSE(vm()->confirmationOpen()) << "only the CSV question is asked";
        EXPECT_EQ(lastNames(), QStringList{"Alt"}) << "nothing before the answer";
        // The host counts over the whole test, so each case compares with its own starting value.
        const int picksBefore = pickerCalls();
        switch (c.answer) {
        case Merge: vm()->mergeCsv(); break;
        case Fresh: vm()->freshAndImportCsv(); break;
        case Cancel: vm()->cancelCsv(); break;
        }
        settle(50);
        EXPECT_FALSE(vm() && vm()->mergeQuestionOpen());
        // Dropped and given files have their path already, and a cancelled question must not open
        // the picker.
        if (c.entry == Card && c.answer != Cancel)
            EXPECT_EQ(pickerCalls(), picksBefore + 1) << "the picker opens after the answer";
        EXPECT_EQ(lastNames(), c.names);
        EXPECT_EQ(teams(), c.teams);
        EXPECT_EQ(copy().pools().pools().size(), c.pools);
        EXPECT_EQ(route(), c.route);
        if (c.answer == Merge) {
            // Stops here if the count is off, since the next lines read the first athlete. He
            // keeps his place and UUID, and his weight goes from 50 to 52.
            ASSERT_EQ(copy().fighters().fighters().size(), 2u);
            EXPECT_EQ(textOf(copy().fighters().fighters()[0], "uuid"), "u1") << "updated in place";
            EXPECT_EQ(copy().fighters().fighters()[0]["weight"], 52);
        }
        // On another route the view model is gone, so the error is read only where the view is
        // still showing.
        if (route() == "/")
            EXPECT_EQ(vm()->csvError(), QString::fromLatin1(c.error));
    }
}

TEST_F(HomeCsvQuestion, NoQuestionWhileTheSessionHoldsNothing)
{
    // Started fresh: active, but nothing to merge with.
    clickCard("home-card-fresh");
    // Being active is not enough to cause the question, which is what the next steps show.
    ASSERT_TRUE(copy().fighters().sessionActive());
    navigate("/");
    host().queueCsvAnswer(csvFile());
    clickCard("home-card-csv");
    EXPECT_FALSE(dialogOpen("home-merge-dialog"));
    EXPECT_EQ(athleteCount(), 2);
    EXPECT_EQ(route(), "/athletes");

    // Unsaved changes alone (a class edited) are worth the question.
    startFreshSession(copy(), &saver());
    // Left unsaved on purpose: the session still has no athletes and no pools, so the changed
    // catalog is the one reason to ask.
    copy().classes().addAgeClass(Json{{"label", "Eigene"}, {"max", 99}});
    settle();
    navigate("/");
    EXPECT_TRUE(vm()->drop({QUrl::fromLocalFile(csvFile())}));
    EXPECT_TRUE(vm()->mergeQuestionOpen());
    vm()->cancelCsv();
}

// Start fresh empties the teams an earlier import brought in.
TEST_F(HomeCsvQuestion, StartFreshEmptiesTheTeams)
{
    sessionWithData();
    ASSERT_EQ(teams(), QStringList{"Altverein"});
    // Goes through the general confirmation, not the CSV question: a fresh start has nothing to
    // merge.
    vm()->activateFresh();
    ASSERT_TRUE(vm()->confirmationOpen());
    vm()->continueReplace();
    EXPECT_TRUE(copy().teams().teams().empty());
    EXPECT_TRUE(copy().fighters().fighters().empty());
    // Emptying the lists causes later work too, and it must not mark the new session as changed.
    settle(50);
    EXPECT_FALSE(copy().hasUnsavedChanges());
}

// The question through the window: its texts in both languages, its buttons
// named for assistive technology, Escape cancels, "Start fresh and import" replaces.
TEST_F(HomeCsvQuestion, TheQuestionInTheWindow)
{
    sessionWithData();
    auto one = files({file(QStringLiteral("update.csv"), kUpdate)});
    EXPECT_TRUE(dropOn(*one));
    ASSERT_TRUE(dialogOpen("home-merge-dialog"));
    EXPECT_EQ(text("home-merge-dialog-body"),
              QString::fromUtf8("CSV in die bestehende Sitzung übernehmen? Athleten mit bekannter UUID werden "
                                "aktualisiert, alle anderen hinzugefügt; Pools bleiben erhalten."));
    const struct { const char* name; const char* de; const char* en; } buttons[] = {
        {"home-merge-merge", "Zusammenführen", "Merge"},
        {"home-merge-fresh", "Neu beginnen und importieren", "Start fresh and import"},
        {"home-merge-cancel", "Abbrechen", "Cancel"},
    };
    // The dialog's own item, which holds its content and its buttons.
    auto* content = object("home-merge-dialog")->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(content, nullptr);
    QQuickItem* dialogItem = content->parentItem();
    ASSERT_NE(dialogItem, nullptr);
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(item(b.name));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(b.de));
        EXPECT_EQ(a->role(), QAccessible::Button);
        // The next line dereferences this interface, so the test stops here when it is missing.
        ASSERT_NE(a->actionInterface(), nullptr);
        EXPECT_TRUE(a->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    }
    // Switched while the dialog is open: body and buttons have to change in place, and the English
    // labels have to fit as well.
    setLocale("en");
    EXPECT_EQ(text("home-merge-dialog-body"),
              "Merge the CSV into the current session? Athletes with a known UUID are updated, all others added; "
              "pools are kept.");
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        QQuickItem* button = item(b.name);
        EXPECT_EQ(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QString::fromUtf8(b.en));
        // Inside the dialog, not sticking out of it.
        const QRectF inDialog = button->mapRectToItem(dialogItem, QRectF(0, 0, button->width(), button->height()));
        EXPECT_GE(inDialog.left(), 0);
        EXPECT_LE(inDialog.right(), dialogItem->width());
    }

    key(Qt::Key_Escape, 300);
    EXPECT_FALSE(dialogOpen("home-merge-dialog"));
    // Escape acts as Cancel: the dropped file is forgotten and Tom is still alone.
    EXPECT_EQ(lastNames(), QStringList{"Alt"});

    EXPECT_TRUE(dropOn(*one));
    ASSERT_TRUE(dialogOpen("home-merge-dialog"));
    click("home-merge-fresh", 300);
    EXPECT_EQ(route(), "/athletes");
    // Tom is in the update file too, so both names appear after the replacement. That the old
    // session is gone shows in the missing Altverein and the empty pools.
    EXPECT_EQ(lastNames(), (QStringList{"Alt", "Kaya"}));
    EXPECT_EQ(teams(), (QStringList{"JC Nord", "Budokan Süd"}));
    EXPECT_TRUE(copy().pools().pools().empty());
    EXPECT_TRUE(copy().hasUnsavedChanges());
}
