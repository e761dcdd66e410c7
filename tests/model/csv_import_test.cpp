/*
 * Tests the CSV import from raw bytes to the text of a saved session. decodeImportText turns bytes
 * into text, and importCSV creates or updates athletes, ensures their teams and returns counts,
 * rejected rows and unreadable characters. A row with an invalid sex value is left out and
 * reported while the others go in, whereas a text refused as a whole changes nothing.
 * importCsvSession can take the whole decoding result, and its own result then tells the encoding.
 * Lists in storage and the unsaved mark are checked after endOfEvent(), so that work put off until
 * then is seen.
 */
#include "model_test_support.h"
#include "model/json/json_access.h"
#include "model/storage_keys.h"
#include "host/file_io.h"
#include "model/session_actions.h"
#include "model/session_file.h"

#include <QFile>

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

const QString kHeader = QStringLiteral("surname;first name;sex;year of birth;weight;team;UUID\n");

// Keeps the order of the list, so the comparisons below also check in which order the teams were
// added.
QStringList teamLabels(const WorkingCopy& wc)
{
    QStringList out;
    for (const Json& t : wc.teams().teams())
        out << textOf(t, "label");
    return out;
}

} // namespace

TEST(CsvImport, CreatesAthletesInFieldOrderAndEnsuresTeams)
{
    Fixture f;
    // Covers empty cells, a decimal comma, a sex value that is not known, and a team named twice.
    // Of the four rows the second is rejected, which leaves three athletes.
    const CsvImportResult r = f.copy->fighters().importCSV(kHeader
        + "Berg;Anna;f;;41,5;JC Nord;\n"
        + "Kern;Tom;x;2011;38;Ghost Team\n"
        + "Roth;Ida;m;2010;;;file-id-1\n"
        + "Lutz;Eva;w;2012;40;JC Nord\n");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.created, 3);
    EXPECT_EQ(r.updated, 0);
    EXPECT_EQ(r.failed, QStringList{"Line 3: invalid sex value \"x\" for Tom Kern"});

    const Json& athletes = f.copy->fighters().fighters();
    ASSERT_EQ(athletes.size(), 3u);
    // "41,5" is read as 41.5, and the empty year becomes 0 rather than null or a missing member.
    EXPECT_EQ(compact(athletes[0]),
              R"({"lastName":"Berg","firstName":"Anna","sex":"female","yearOfBirth":0,"weight":41.5,"team":"JC Nord","uuid":"00000000-0000-4000-8000-000000000002"})");
    // The uuid from the file is taken over as it is; only a row without one gets a new uuid.
    EXPECT_EQ(compact(athletes[1]),
              R"({"lastName":"Roth","firstName":"Ida","sex":"male","yearOfBirth":2010,"weight":0,"team":"","uuid":"file-id-1"})");
    // A rejected row does not ensure its team; an empty team adds none.
    EXPECT_EQ(teamLabels(*f.copy), QStringList{"JC Nord"});
    // The team has the fixture's first uuid and its athlete the second, so the team is ensured
    // before the athlete's uuid is drawn.
    EXPECT_EQ(compact(f.copy->teams().teams()[0]),
              R"({"uuid":"00000000-0000-4000-8000-000000000001","label":"JC Nord","country":"","state":""})");

    EXPECT_TRUE(f.copy->fighters().sessionActive());
    // Checked before endOfEvent(): the flag for the active session is stored at once and does not
    // wait for the end of the event.
    EXPECT_EQ(f.storage.get(keys::sessionActive()), QStringLiteral("1"));
    endOfEvent();
    EXPECT_TRUE(f.copy->hasUnsavedChanges()); // an import leaves the copy changed
}

TEST(CsvImport, MergesByExactUuid)
{
    Fixture f;
    // Two records share "abc-2", one has a number as uuid, and two have no other member than the
    // uuid, so the import meets duplicates and incomplete records.
    Json existing = Json::parse(R"([
        {"lastName":"Old","firstName":"Name","sex":"male","yearOfBirth":2000,"weight":90,"team":"Old Team","uuid":"abc-1","note":"keep"},
        {"lastName":"Other","firstName":"One","sex":"female","yearOfBirth":2001,"weight":50,"team":"T","uuid":"abc-2"},
        {"lastName":"Twin","firstName":"Second","sex":"female","yearOfBirth":2001,"weight":50,"team":"T","uuid":"abc-2"},
        {"uuid":42},
        {"uuid":"a-long-uuid-that-lives-on-the-heap"}
    ])");
    // Puts the athletes in without ensuring their teams, which is why "Old Team" is missing from
    // the team list at the end.
    f.copy->fighters().replaceAll(existing);

    const CsvImportResult r = f.copy->fighters().importCSV(kHeader
        + "New;Name;w;2012;41;;abc-1\n"       // updates in place, empty team clears it
        + "Upper;Case;m;2010;40;New Team;ABC-2\n" // case differs: a new athlete
        + "Pick;First;w;2001;50;;abc-2\n"    // of two athletes with the uuid, the first
        + "Dup;First;m;2010;40;;dup-9\n"      // creates...
        + "Dup;Second;m;2011;41;Late Team;dup-9\n" // ...then updates the one just created
        + "Num;Id;m;2010;40;;42\n"           // a numeric uuid in the list is no match
        + "Grow;Once;m;2010;40;T;a-long-uuid-that-lives-on-the-heap\n" // members appended...
        + "Grow;Twice;w;2010;40;T;a-long-uuid-that-lives-on-the-heap\n"); // ...then found again
    ASSERT_TRUE(r.ok());
    // New are ABC-2, dup-9 and 42. The other five rows update, among them the second dup-9 row, so
    // the lookup must also know athletes created earlier in the same import. The list grows from 5
    // to 8.
    EXPECT_EQ(r.created, 3);
    EXPECT_EQ(r.updated, 5);

    const Json& a = f.copy->fighters().fighters();
    ASSERT_EQ(a.size(), 8u);
    // An update writes the columns of the file over the old values, an empty team included.
    // Members the file does not know, such as "note", stay, and so does the order of the record.
    EXPECT_EQ(compact(a[0]),
              R"({"lastName":"New","firstName":"Name","sex":"female","yearOfBirth":2012,"weight":41,"team":"","uuid":"abc-1","note":"keep"})");
    EXPECT_EQ(textOf(a[1], "lastName"), QStringLiteral("Pick"));
    EXPECT_EQ(textOf(a[2], "lastName"), QStringLiteral("Twin"));
    // The numeric uuid stays a number; the row with "42" became an athlete of its own at the end
    // of the list.
    EXPECT_EQ(compact(a[3]["uuid"]), R"(42)");
    // Members the record lacked are appended behind its uuid in field order. The values are those
    // of the second row, which had to find the record again after it had grown from one member to
    // seven.
    EXPECT_EQ(compact(a[4]),
              R"({"uuid":"a-long-uuid-that-lives-on-the-heap","lastName":"Grow","firstName":"Twice","sex":"female","yearOfBirth":2010,"weight":40,"team":"T"})");
    EXPECT_EQ(textOf(a[5], "uuid"), QStringLiteral("ABC-2"));
    EXPECT_EQ(compact(a[6]),
              R"({"lastName":"Dup","firstName":"Second","sex":"male","yearOfBirth":2011,"weight":41,"team":"Late Team","uuid":"dup-9"})");
    EXPECT_EQ(textOf(a[7], "uuid"), QStringLiteral("42"));
    // Added in the order the rows name them. "T" comes from the rows with the long uuid and is
    // added once, though two rows name it; rows with an empty team add nothing.
    EXPECT_EQ(teamLabels(*f.copy), (QStringList{"New Team", "Late Team", "T"}));
}

TEST(CsvImport, ErrorChangesNothing)
{
    // Either nothing at all or a header with other column names; in the second text the row below
    // the header is not imported either.
    for (const QString& text : {QString(), QStringLiteral("name;first;sex;year;weight;team\nBerg;Anna;f;2012;40;X")}) {
        Fixture f;
        const CsvImportResult r = f.copy->fighters().importCSV(text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.created + r.updated, 0);
        EXPECT_TRUE(r.failed.isEmpty());
        EXPECT_FALSE(f.copy->fighters().sessionActive());
        // Without this, a write or an unsaved mark that waits for the end of the event would slip
        // past the checks below.
        endOfEvent();
        EXPECT_TRUE(f.copy->fighters().fighters().empty());
        EXPECT_TRUE(f.copy->teams().teams().empty());
        EXPECT_FALSE(f.storage.get(keys::sessionActive()).has_value());
        EXPECT_FALSE(f.storage.get(keys::fighters()).has_value());
        EXPECT_FALSE(f.copy->hasUnsavedChanges());
    }
}

TEST(CsvImport, HeaderOnlyActivatesTheSessionWithoutChanges)
{
    Fixture f;
    // Has to be connected before the import, as a spy does not see earlier signals.
    QSignalSpy changed(&f.copy->fighters(), &FightersStore::changed);
    // The UUID column and the line end may both be missing.
    const CsvImportResult r = f.copy->fighters().importCSV(QStringLiteral("surname;first name;sex;year of birth;weight;team"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.created, 0);
    EXPECT_EQ(r.updated, 0);
    EXPECT_TRUE(r.failed.isEmpty());
    EXPECT_TRUE(f.copy->fighters().sessionActive());
    EXPECT_EQ(f.storage.get(keys::sessionActive()), QStringLiteral("1"));
    endOfEvent();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
}

// What the import tells the user beside the athletes: the rejected rows (as
// English lines and as data) and the characters that could not be read, from
// the file's bytes as the planner reads them.
TEST(CsvImport, ReportsRejectedRowsAndUnreadableCharacters)
{
    const QByteArray header = "surname;first name;sex;year of birth;weight;team\n";
    // The cases fill the fields by position, so their order matters. "failed" and "rejected"
    // describe the same rows, once as text and once as data. "replaced" counts characters in the
    // whole text, while "lines" has one entry for an affected row, however many characters it
    // lost.
    struct Case {
        const char* name;
        QByteArray bytes;
        int created;
        QStringList failed;
        std::vector<RejectedRow> rejected;
        qsizetype replaced;
        std::vector<UnreadableLine> lines;
    };
    // The replacement character, which stands in the text for a byte that could not be read.
    const QString r = QString(QChar(0xFFFD));
    const std::vector<Case> cases = {
        {"clean", header + "Berg;Anna;f;2012;40;A\nKern;Tom;m;2011;38;B\n", 2, {}, {}, 0, {}},
        {"three unknown sex values",
         header + "Berg;Anna;x;2012;40;A\n\nKern;Tom;m;2011;38;B\nLang;Ida;;2012;30;A\nOtt;Max;mann;2010;50;B\n", 1,
         {QStringLiteral("Line 2: invalid sex value \"x\" for Anna Berg"),
          QStringLiteral("Line 5: invalid sex value \"\" for Ida Lang"),
          QStringLiteral("Line 6: invalid sex value \"mann\" for Max Ott")},
         {{2, QStringLiteral("x"), QStringLiteral("Anna"), QStringLiteral("Berg")},
          {5, QString(), QStringLiteral("Ida"), QStringLiteral("Lang")},
          {6, QStringLiteral("mann"), QStringLiteral("Max"), QStringLiteral("Ott")}},
         0, {}},
        // Windows-1252: every umlaut comes in, and "männlich" is a sex value again.
        {"Windows-1252", header + "M\xfcller;Kim;w;2012;40;JC\nBr\xfc" "ck;J\xf6rg;m\xe4nnlich;2010;50;JC \x80\n", 2,
         {}, {}, 0, {}},
        // An undefined byte of the code page only in the team: the names look right, so the team is named.
        {"unreadable team only", header + "K\xf6hler;Kim;w;2012;40;JC\x81 Nord\nBerg;A\x8dna;w;2012;40;JC\n", 2,
         {}, {}, 2,
         {{2, QStringLiteral("Kim"), QStringLiteral("Köhler"), QStringLiteral("JC%1 Nord").arg(r)},
          {3, QStringLiteral("A%1na").arg(r), QStringLiteral("Berg"), QString()}}},
        {"byte-order mark and umlauts in UTF-8", "\xef\xbb\xbf" + header + "M\xc3\xbcller;Kim;w;2012;40;JC\n", 1, {}, {}, 0, {}},
        // After the UTF-8 byte-order mark a bad byte stays a lost character.
        {"byte-order mark, then a bad byte", "\xef\xbb\xbf" + header + "M\xfcller;Kim;m\xe4nnlich;2012;40;JC\n", 0,
         {QStringLiteral("Line 2: invalid sex value \"m%1nnlich\" for Kim M%1ller").arg(r)},
         {{2, QStringLiteral("m%1nnlich").arg(r), QStringLiteral("Kim"), QStringLiteral("M%1ller").arg(r)}},
         2, {{2, QStringLiteral("Kim"), QStringLiteral("M%1ller").arg(r), QString()}}},
        {"replacement in the header's extra cell", "surname;first name;sex;year of birth;weight;team;UU\x81ID\nBerg;Anna;f;2012;40;A\n",
         1, {}, {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        // Only the text is passed on, so the import has to find the unreadable characters in the
        // text itself.
        const CsvImportResult result = f.copy->fighters().importCSV(decodeImportText(c.bytes).text);
        // A failure here ends the whole test, including the cases after it; the trace names the
        // one that failed.
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.created, c.created);
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_EQ(result.rejected, c.rejected);
        EXPECT_EQ(result.unreadable.characters, c.replaced);
        EXPECT_EQ(result.unreadable.lines, c.lines);
    }
}

// The file as read: a Windows-1252 file brings every name in, says how it was
// read, and the session written afterwards is UTF-8.
TEST(CsvImport, Windows1252FileImportsEveryRowAndSavesAsUtf8)
{
    Fixture f;
    // The macro must expand to a string literal, since the compiler joins it to the file name.
    QFile file(QStringLiteral(KIVORA_TEST_DATA "/athletes_windows1252.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Passes the whole decoding result rather than its text; the encoding checked below comes from
    // there.
    const CsvImportResult result = importCsvSession(*f.copy, decodeImportText(file.readAll()), nullptr);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.encoding, TextEncoding::Windows1252);
    EXPECT_EQ(result.created, 5);
    EXPECT_TRUE(result.failed.isEmpty());
    EXPECT_EQ(result.unreadable.characters, 0);

    QStringList names;
    for (const Json& a : f.copy->fighters().fighters())
        names << textOf(a, "firstName") + u' ' + textOf(a, "lastName") + u'/' + textOf(a, "sex") + u'/' + textOf(a, "team");
    EXPECT_EQ(names, (QStringList{"Jörg Müller/male/JC Nürnberg", "Käthe Weiß/female/€uro Judo",
                                  "Ümit Öztürk/male/SC Köln-Süd", "Anneliese Strauß/female/€uro Judo",
                                  "Zoë Çelik/female/Budokan Süd"}));
    // Five athletes but four teams: "€uro Judo" is named twice and added where it first appears.
    EXPECT_EQ(teamLabels(*f.copy), (QStringList{"JC Nürnberg", "€uro Judo", "SC Köln-Süd", "Budokan Süd"}));

    const std::string text = sessionFileText(QDateTime::currentDateTimeUtc(), f.copy->fighters().fighters(),
                                             f.copy->teams().teams(), SessionExport{});
    // The bytes are written as escapes so that the check is about UTF-8 itself: ß takes two bytes
    // and the euro sign three, where Windows-1252 has one for each.
    EXPECT_NE(text.find("\"lastName\": \"Wei\xC3\x9F\""), std::string::npos);
    EXPECT_NE(text.find("\"team\": \"\xE2\x82\xACuro Judo\""), std::string::npos);

    // A file that is UTF-8 says so.
    Fixture g;
    // A header alone is enough, because the encoding is reported even if no athlete comes in.
    // Plain ASCII is valid UTF-8 and is reported as such.
    EXPECT_EQ(importCsvSession(*g.copy, decodeImportText("surname;first name;sex;year of birth;weight;team\n"), nullptr).encoding,
              TextEncoding::Utf8);
}
