#include "model_test_support.h"
#include "model/json/json_access.h"
#include "model/storage_keys.h"
#include "host/file_io.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

const QString kHeader = QStringLiteral("surname;first name;sex;year of birth;weight;team;UUID\n");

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
    EXPECT_EQ(compact(athletes[0]),
              R"({"lastName":"Berg","firstName":"Anna","sex":"female","yearOfBirth":0,"weight":41.5,"team":"JC Nord","uuid":"00000000-0000-4000-8000-000000000002"})");
    EXPECT_EQ(compact(athletes[1]),
              R"({"lastName":"Roth","firstName":"Ida","sex":"male","yearOfBirth":2010,"weight":0,"team":"","uuid":"file-id-1"})");
    // A rejected row does not ensure its team; an empty team adds none.
    EXPECT_EQ(teamLabels(*f.copy), QStringList{"JC Nord"});
    EXPECT_EQ(compact(f.copy->teams().teams()[0]),
              R"({"uuid":"00000000-0000-4000-8000-000000000001","label":"JC Nord","country":"","state":""})");

    EXPECT_TRUE(f.copy->fighters().sessionActive());
    EXPECT_EQ(f.storage.get(keys::sessionActive()), QStringLiteral("1"));
    endOfEvent();
    EXPECT_TRUE(f.copy->hasUnsavedChanges()); // an import leaves the copy changed
}

TEST(CsvImport, MergesByExactUuid)
{
    Fixture f;
    Json existing = Json::parse(R"([
        {"lastName":"Old","firstName":"Name","sex":"male","yearOfBirth":2000,"weight":90,"team":"Old Team","uuid":"abc-1","note":"keep"},
        {"lastName":"Other","firstName":"One","sex":"female","yearOfBirth":2001,"weight":50,"team":"T","uuid":"abc-2"},
        {"lastName":"Twin","firstName":"Second","sex":"female","yearOfBirth":2001,"weight":50,"team":"T","uuid":"abc-2"},
        {"uuid":42},
        {"uuid":"a-long-uuid-that-lives-on-the-heap"}
    ])");
    f.copy->fighters().replaceAll(existing);

    const CsvImportResult r = f.copy->fighters().importCSV(kHeader
        + "New;Name;w;2012;41;;abc-1\n"       // updates in place, empty team clears it
        + "Upper;Case;m;2010;40;New Team;ABC-2\n" // case differs: a new athlete
        + "Dup;First;m;2010;40;;dup-9\n"      // creates...
        + "Dup;Second;m;2011;41;Late Team;dup-9\n" // ...then updates the one just created
        + "Num;Id;m;2010;40;;42\n"           // a numeric uuid in the list is no match
        + "Grow;Once;m;2010;40;T;a-long-uuid-that-lives-on-the-heap\n" // members appended...
        + "Grow;Twice;w;2010;40;T;a-long-uuid-that-lives-on-the-heap\n"); // ...then found again
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.created, 3);
    EXPECT_EQ(r.updated, 4);

    const Json& a = f.copy->fighters().fighters();
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(compact(a[0]),
              R"({"lastName":"New","firstName":"Name","sex":"female","yearOfBirth":2012,"weight":41,"team":"","uuid":"abc-1","note":"keep"})");
    EXPECT_EQ(textOf(a[1], "lastName"), QStringLiteral("Other"));
    EXPECT_EQ(textOf(a[2], "lastName"), QStringLiteral("Twin"));
    EXPECT_EQ(compact(a[3]["uuid"]), R"(42)");
    EXPECT_EQ(compact(a[4]),
              R"({"uuid":"a-long-uuid-that-lives-on-the-heap","lastName":"Grow","firstName":"Twice","sex":"female","yearOfBirth":2010,"weight":40,"team":"T"})");
    EXPECT_EQ(textOf(a[5], "uuid"), QStringLiteral("ABC-2"));
    EXPECT_EQ(compact(a[6]),
              R"({"lastName":"Dup","firstName":"Second","sex":"male","yearOfBirth":2011,"weight":41,"team":"Late Team","uuid":"dup-9"})");
    EXPECT_EQ(textOf(a[7], "uuid"), QStringLiteral("42"));
    EXPECT_EQ(teamLabels(*f.copy), (QStringList{"New Team", "Late Team", "T"}));
}

TEST(CsvImport, ErrorChangesNothing)
{
    for (const QString& text : {QString(), QStringLiteral("name;first;sex;year;weight;team\nBerg;Anna;f;2012;40;X")}) {
        Fixture f;
        const CsvImportResult r = f.copy->fighters().importCSV(text);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.created + r.updated, 0);
        EXPECT_TRUE(r.failed.isEmpty());
        EXPECT_FALSE(f.copy->fighters().sessionActive());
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
    QSignalSpy changed(&f.copy->fighters(), &FightersStore::changed);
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

// What the import tells the user beside the athletes: the rejected rows and the
// characters that were not valid UTF-8, from the file's bytes as the planner reads them.
TEST(CsvImport, ReportsRejectedRowsAndUnreadableCharacters)
{
    const QByteArray header = "surname;first name;sex;year of birth;weight;team\n";
    struct Case {
        const char* name;
        QByteArray bytes;
        int created;
        QStringList failed;
        qsizetype replaced;
        std::vector<UnreadableLine> lines;
    };
    const QString r = QString(QChar(0xFFFD));
    const std::vector<Case> cases = {
        {"clean", header + "Berg;Anna;f;2012;40;A\nKern;Tom;m;2011;38;B\n", 2, {}, 0, {}},
        {"three unknown sex values",
         header + "Berg;Anna;x;2012;40;A\n\nKern;Tom;m;2011;38;B\nLang;Ida;;2012;30;A\nOtt;Max;mann;2010;50;B\n", 1,
         {QStringLiteral("Line 2: invalid sex value \"x\" for Anna Berg"),
          QStringLiteral("Line 5: invalid sex value \"\" for Ida Lang"),
          QStringLiteral("Line 6: invalid sex value \"mann\" for Max Ott")},
         0, {}},
        // Windows-1252: ü, ö and ä are single bytes, each read as one replacement.
        {"single-byte code page", header + "M\xfcller;Kim;w;2012;40;JC\nKern;Tom;m;2011;38;JC\nBr\xfc" "ck;J\xf6rg;m\xe4nnlich;2010;50;JC\n", 2,
         {QStringLiteral("Line 4: invalid sex value \"m%1nnlich\" for J%1rg Br%1ck").arg(r)}, 4,
         {{2, QStringLiteral("Kim"), QStringLiteral("M%1ller").arg(r)},
          {4, QStringLiteral("J%1rg").arg(r), QStringLiteral("Br%1ck").arg(r)}}},
        {"byte-order mark and umlauts in UTF-8", "\xef\xbb\xbf" + header + "M\xc3\xbcller;Kim;w;2012;40;JC\n", 1, {}, 0, {}},
        {"replacement in the header's extra cell", "surname;first name;sex;year of birth;weight;team;UU\xffID\nBerg;Anna;f;2012;40;A\n",
         1, {}, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        const CsvImportResult result = f.copy->fighters().importCSV(decodeUtf8Lenient(c.bytes));
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.created, c.created);
        EXPECT_EQ(result.failed, c.failed);
        EXPECT_EQ(result.unreadable.characters, c.replaced);
        EXPECT_EQ(result.unreadable.lines, c.lines);
    }
}
