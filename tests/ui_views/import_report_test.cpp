/*
 * Tests the bar that reports the outcome of a CSV import, both as a model and on the real window.
 * The first test skips the window's import path: it decodes bytes, imports them into the working
 * copy and hands the result to the ImportReport. The other tests import through the home view or a
 * drop and then look up the bar's items by name. Both ways end in the one ImportReport held by the
 * scope, so a test can compare its state with what the window shows. Input is followed by a settle
 * before the window is read.
 */
#include "host/file_io.h"
#include "host/ui/theme.h"
#include "model/session_actions.h"
#include "views/athletes/import_report.h"
#include "views_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

// Saved in Windows-1252: two rows taken, two refused for their sex, and a team
// with a byte the code page leaves undefined (the names are read right).
const QByteArray kMixedFile = "surname;first name;sex;year of birth;weight;team\n"
                              "Berg;Anna;w;2012;41,5;JC Nord\n"
                              "Kaya;Emre;x;2011;38;JC Nord\n"
                              "M\xFCller;J\xF6rg;m;2010;50;JC N\x81rd\n"
                              "Ott;Max;;2010;50;JC Nord\n";

class ImportReportUi : public ::testing::Test, public ViewsUi {
protected:
    ImportReport& report() { return *scope().get<ImportReport>(); }
    // An item's rectangle in scene coordinates, so that items with different parents can be
    // compared. A missing item gives a null rectangle, which QRectF::contains rejects, so the
    // layout check fails instead of crashing.
    QRectF sceneRect(const char* name)
    {
        QQuickItem* i = item(name);
        return i ? i->mapRectToScene(QRectF(0, 0, i->width(), i->height())) : QRectF();
    }
    void importThroughTheHomeView(const QByteArray& bytes)
    {
        // The answer has to be queued before the click, which starts the import that asks for the
        // file.
        host().queueCsvAnswer(file(QStringLiteral("athletes.csv"), bytes));
        clickAt("home-card-csv", QPointF(60, 10), 300);
        settle(50);
    }
};

} // namespace

// The bar's texts for the outcomes an import can have, in both languages.
TEST_F(ImportReportUi, SaysWhatWasImportedAndWhatWasNot)
{
    struct Case {
        const char* locale;
        QByteArray bytes;
        QString summary;
        QString rejected;
        QString unreadable;
        QString encoding;
        // True as soon as a row was refused or a character was lost; the encoding note alone
        // leaves it false.
        bool warning;
    };
    const QByteArray header = "surname;first name;sex;year of birth;weight;team\n";
    const QString windowsDe = QStringLiteral("Die Datei war nicht als UTF-8 gespeichert und wurde als Windows-1252 gelesen.");
    const QString windowsEn = QStringLiteral("The file was not saved as UTF-8 and was read as Windows-1252.");
    // In the fifth case sex "q" is refused and Kern is taken, which gives one new athlete and the
    // singular "1 Zeile". The literal is split after \xFC because a hex escape takes every hex
    // digit that follows, and the "c" of "ck" is one.
    const std::vector<Case> cases = {
        {"de", header + "Berg;Anna;w;2012;40;A\n", "Neu: 1 · Aktualisiert: 0", "", "", "", false},
        {"en", header + "Berg;Anna;w;2012;40;A\n", "New: 1 · Updated: 0", "", "", "", false},
        {"de", kMixedFile, "Neu: 2 · Aktualisiert: 0", "2 Zeilen nicht importiert",
         "1 Zeichen konnte nicht gelesen werden.", windowsDe, true},
        {"en", kMixedFile, "New: 2 · Updated: 0", "2 rows not imported", "1 character could not be read.", windowsEn, true},
        {"de", header + "Berg;Anna;q;2012;40;A\nKern;Tom;m;2011;38;B\n", "Neu: 1 · Aktualisiert: 0",
         "1 Zeile nicht importiert", "", "", true},
        // Windows-1252 alone loses nothing: a note, no warning.
        {"en", header + "Br\xFC" "ck;Tom;m\xE4nnlich;2011;38;B\n", "New: 1 · Updated: 0", "", "", windowsEn, false},
        // After a UTF-8 byte-order mark a bad byte is a lost character.
        {"en", "\xEF\xBB\xBF" + header + "Br\xFC" "ck;Tom;m;2011;38;B\n", "New: 1 · Updated: 0", "",
         "1 character could not be read.", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.bytes.toStdString());
        setLocale(c.locale);
        // Anna Berg occurs in several cases and each summary expects no updates, so no athlete may
        // remain from the case before.
        copy().fighters().clear();
        report().show(importCsvSession(copy(), decodeImportText(c.bytes), nullptr));
        EXPECT_TRUE(report().active());
        EXPECT_EQ(report().summary(), c.summary);
        EXPECT_EQ(report().rejectedText(), c.rejected);
        EXPECT_EQ(report().unreadableText(), c.unreadable);
        EXPECT_EQ(report().encodingNote(), c.encoding);
        EXPECT_EQ(report().warning(), c.warning);
        // The hint comes exactly with lost characters: the case that is merely read as
        // Windows-1252 has a note but no hint.
        EXPECT_EQ(report().encodingHint().isEmpty(), c.unreadable.isEmpty());
    }
    // The tests below read German texts without setting a locale first.
    setLocale("de");
}

TEST_F(ImportReportUi, ShowsTheBarAfterAnImportWithItsDetailsUntilClosed)
{
    importThroughTheHomeView(kMixedFile);
    ASSERT_EQ(frame().currentPath(), "/athletes");
    ASSERT_TRUE(shown("import-report"));
    EXPECT_EQ(text("import-report-summary"),
              "Neu: 2 · Aktualisiert: 0 · 2 Zeilen nicht importiert · 1 Zeichen konnte nicht gelesen werden. · "
              "Die Datei war nicht als UTF-8 gespeichert und wurde als Windows-1252 gelesen.");
    // The same parts as in the summary, joined as sentences: "nicht importiert" gains a full stop,
    // while "werden." already has one and must not get a second.
    EXPECT_EQ(report().announcement(),
              "Neu: 2 · Aktualisiert: 0. 2 Zeilen nicht importiert. 1 Zeichen konnte nicht gelesen werden. "
              "Die Datei war nicht als UTF-8 gespeichert und wurde als Windows-1252 gelesen.");
    EXPECT_EQ(item("import-report")->property("tone").value<QColor>(), scope().get<Theme>()->warning());

    // The line and its buttons side by side, in the bar: the buttons appear with
    // the bar and must be laid out again, not left on top of each other.
    const char* const row[] = {"import-report-summary", "import-report-details-btn", "import-report-copy-btn",
                               "import-report-close-btn"};
    for (std::size_t i = 0; i < std::size(row); ++i) {
        // Also fails for a button that is missing or has no size.
        EXPECT_TRUE(sceneRect("import-report").contains(sceneRect(row[i]))) << row[i];
        if (i > 0)
            EXPECT_LE(sceneRect(row[i - 1]).right(), sceneRect(row[i]).left()) << row[i - 1] << " reaches over " << row[i];
    }

    // The details: the rejected rows in the interface language, then the rows
    // that lost characters, by line number and name as read, with the team when
    // the characters were lost there.
    EXPECT_FALSE(shown("import-report-details"));
    click("import-report-details-btn", 100);
    ASSERT_TRUE(shown("import-report-details"));
    // The replacement character, which stands where byte 0x81 could not be decoded.
    const QString r(QChar(0xFFFD));
    const QString details = text("import-report-details-text");
    EXPECT_TRUE(details.startsWith(QStringLiteral("Zeile 3: ungültiges Geschlecht „x“ bei Emre Kaya\n"
                                                  "Zeile 5: ungültiges Geschlecht „“ bei Max Ott\n")))
        << details.toStdString();
    // Jörg was imported and is listed all the same, because his team lost a character.
    EXPECT_TRUE(details.contains(QStringLiteral("Zeile 4: Jörg Müller, Verein „JC N%1rd“").arg(r))) << details.toStdString();
    // The importer's own lines stay English for kivora-tool.
    EXPECT_EQ(report().rejectedLines().size(), 2);
    EXPECT_TRUE(details.contains(QStringLiteral("'CSV UTF-8'"))) << details.toStdString();

    // Emptied first, so that text left from earlier cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    click("import-report-copy-btn", 100);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), details);

    // The language follows at once.
    setLocale("en");
    // The details stay open and nothing is imported again; the texts of the same report change.
    EXPECT_TRUE(text("import-report-details-text").startsWith(QStringLiteral("Line 3: invalid sex value \"x\" for Emre Kaya\n")));
    EXPECT_TRUE(text("import-report-details-text").contains(QStringLiteral("Line 4: Jörg Müller, team “JC N%1rd”").arg(r)));
    EXPECT_TRUE(text("import-report-summary").startsWith(QStringLiteral("New: 2 · Updated: 0")));
    setLocale("de");

    click("import-report-close-btn", 100);
    EXPECT_FALSE(shown("import-report"));
    EXPECT_FALSE(report().active());
}

TEST_F(ImportReportUi, LeavingTheViewEndsTheReport)
{
    importThroughTheHomeView("surname;first name;sex;year of birth;weight;team\nBerg;Anna;w;2012;40;A\n");
    ASSERT_TRUE(shown("import-report"));
    EXPECT_FALSE(shown("import-report-details-btn")) << "a clean import has no details";
    EXPECT_FALSE(shown("import-report-copy-btn"));
    EXPECT_EQ(item("import-report")->property("tone").value<QColor>(), scope().get<Theme>()->brand());

    // The bar belongs to the athletes view, so only coming back shows whether the report has
    // ended.
    navigate("/teams");
    navigate("/athletes");
    EXPECT_FALSE(shown("import-report"));
    EXPECT_FALSE(report().active());
}

TEST_F(ImportReportUi, ADroppedFileIsReportedToo)
{
    auto dropped = files({file(QStringLiteral("dropped.csv"), kMixedFile)});
    ASSERT_TRUE(dropOn(*dropped));
    settle(50);
    // The test does not navigate itself: the drop has to lead to the athletes view.
    ASSERT_EQ(frame().currentPath(), "/athletes");
    ASSERT_TRUE(shown("import-report"));
    EXPECT_TRUE(text("import-report-summary").contains(QStringLiteral("2 Zeilen nicht importiert")));
}
