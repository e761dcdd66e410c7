/*
 * Checks both directions of the session file: records of a working copy become text, and such text
 * replaces the contents of a working copy. The writing tests fix the moment and compare the text
 * whole, in parts or parsed back. The loading tests first cover rejected files, which must leave
 * each collection as it was, and then accepted ones, where records are kept as found but weight
 * classes are taken out of their age classes. Tests that look at the mirrors in storage end the
 * event first, because the mirrors follow at that point.
 */
#include "session_test_support.h"
#include "model/session_file.h"
#include "model/storage_keys.h"

#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// The offset is counted in seconds and is positive ahead of UTC: 3600 means one hour ahead, so
// 00:30 there is 23:30 UTC on the day before.
QDateTime at(int y, int mo, int d, int h, int mi, int s, int ms, int offsetSeconds)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::OffsetFromUTC, offsetSeconds);
}

// A working copy with something in every collection, so a failed load can show
// that nothing moved.
void fill(WorkingCopy& wc)
{
    wc.fighters().addFighter({"Berg", "Anna", "female", "2012", "40", "JC Nord"});
    wc.classes().resetToDefaults();
    // The pool refers to an athlete x that does not exist, which the working copy accepts.
    wc.pools().setPools(Json::parse(R"([{"uuid":"p1","athleteUuids":["x"],"ageClassUuid":null}])"));
    // Ending the event here settles the mirrors. A mirror found pending later can then only come
    // from the load under test.
    endOfEvent();
}

// Holds the collections by value, so later changes to the working copy do not reach it and a
// comparison shows whether anything moved.
struct Snapshot {
    Json fighters, teams, ages, weights, pools;
    bool active;
    explicit Snapshot(const WorkingCopy& wc)
        : fighters(wc.fighters().fighters())
        , teams(wc.teams().teams())
        , ages(wc.classes().ageClasses())
        , weights(wc.classes().weightClasses())
        , pools(wc.pools().pools())
        , active(wc.fighters().sessionActive())
    {
    }
    // Compares every member, the session flag included, so a load that only switched the session
    // on would be noticed as well.
    bool operator==(const Snapshot&) const = default;
};

} // namespace

TEST(SessionFile, TimesAndDefaultNameUseTheUtcDate)
{
    // The file name and savedAt have to agree on the UTC day. In the second case 00:05:07.123 on 1
    // January, two hours ahead of UTC, becomes 22:05:07.123 on 31 December, so even the year
    // differs. The third case also shows that 9 ms is padded to .009.
    const struct {
        QDateTime moment;
        const char* savedAt;
        const char* name;
    } cases[] = {
        // Shortly after midnight in a zone ahead of UTC: still the previous day in UTC.
        {at(2026, 3, 2, 0, 30, 0, 0, 3600), "2026-03-01T23:30:00.000Z", "kivora-2026-03-01.json"},
        {at(2026, 1, 1, 0, 5, 7, 123, 2 * 3600), "2025-12-31T22:05:07.123Z", "kivora-2025-12-31.json"},
        // Late evening in a zone behind UTC: already the next day.
        {at(2026, 3, 1, 21, 0, 0, 9, -5 * 3600), "2026-03-02T02:00:00.009Z", "kivora-2026-03-02.json"},
        {at(2026, 3, 1, 9, 5, 7, 123, 0), "2026-03-01T09:05:07.123Z", "kivora-2026-03-01.json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(savedAtText(c.moment), QLatin1String(c.savedAt));
        EXPECT_EQ(defaultSessionFileName(c.moment), QLatin1String(c.name));
    }
}

TEST(SessionFile, EmptyWorkingCopyIsNineLines)
{
    const std::string text = sessionFileText(at(2026, 3, 1, 9, 5, 7, 123, 0), Json::array(),
                                             Json::array(), SessionExport{});
    // The literal fixes the layout down to the last character: two spaces of indentation, empty
    // lists on one line and no line break after the closing brace.
    EXPECT_EQ(text,
              "{\n"
              "  \"version\": 1,\n"
              "  \"savedAt\": \"2026-03-01T09:05:07.123Z\",\n"
              "  \"rejectImport\": false,\n"
              "  \"athletes\": [],\n"
              "  \"teams\": [],\n"
              "  \"ageClasses\": [],\n"
              "  \"pools\": []\n"
              "}");
}

TEST(SessionFile, RecordsKeepTheirMembersValuesAndOrder)
{
    // Chosen for what is easily lost on the way: a name with an umlaut, escaped quotes, a null
    // year, an empty team and an unknown member with a nested value.
    const Json athletes = Json::parse(
        R"([{"lastName":"Müller","firstName":"Zoë \"Z\"","sex":"female","yearOfBirth":null,
             "weight":72.5,"team":"","uuid":"a1","extra":{"b":1,"a":[]}}])");
    SessionExport exported;
    exported.rejectImport = true;
    exported.pools = Json::parse(R"([{"uuid":"p","athleteUuids":["a1"],"ageClassUuid":null,
                                     "weightClassUuid":"w"}])");
    const std::string text = sessionFileText(at(2026, 3, 1, 9, 5, 7, 123, 0), athletes,
                                             Json::array(), exported);
    // Parsing back proves that the values survive; the searches in the text below prove how they
    // are written, which a parsed comparison cannot show.
    const std::optional<Json> back = parseJson(text);
    ASSERT_TRUE(back);
    EXPECT_EQ((*back)["athletes"], athletes); // ordered: member order compared too
    EXPECT_EQ((*back)["pools"], exported.pools);
    EXPECT_NE(text.find("\"lastName\": \"Müller\""), std::string::npos); // non-ASCII as is
    EXPECT_NE(text.find("\"weight\": 72.5,"), std::string::npos);
    EXPECT_NE(text.find("\"rejectImport\": true,"), std::string::npos);
    // Members of a record are indented by six spaces and those of a nested object by eight, while
    // an empty list stays on its line as [].
    EXPECT_NE(text.find("\"extra\": {\n        \"b\": 1,\n        \"a\": []\n      }"), std::string::npos);
}

TEST(SessionFile, TextIsTheWritersLayoutOfTheWholeDocument)
{
    // Covers a line break inside a string, an empty object and list, lists within lists, a
    // negative fraction, and entries that are no records at all, such as 3 and "s".
    const Json athletes = Json::parse(R"([{"lastName":"A\nB","x":{},"y":[],"z":[[1,{"q":null}]],"w":-0.5}, 3, "s"])");
    const Json teams = Json::parse(R"([{"label":"Süd \"1\"","tab":"a\tb"}])");
    SessionExport exported;
    exported.ageClasses = Json::parse(R"([{"uuid":"ac","weightClasses":[{"uuid":"w","max":null,"virtual":true}]}])");
    exported.pools = Json::parse(R"([{"uuid":"p","athleteUuids":[],"ageClassUuid":null,"weightClassUuid":null}])");
    const QDateTime moment(QDate(2026, 3, 1), QTime(9, 5, 7, 123), Qt::UTC);

    // The same document is put together as one value. Members are added in file order, because the
    // value keeps the order of insertion and the writer follows it.
    Json whole = Json::object();
    whole["version"] = 1;
    whole["savedAt"] = "2026-03-01T09:05:07.123Z";
    whole["rejectImport"] = false;
    whole["athletes"] = athletes;
    whole["teams"] = teams;
    whole["ageClasses"] = exported.ageClasses;
    whole["pools"] = exported.pools;
    // sessionFileText may build its text in whatever way it likes, as long as the result matches
    // the general writer character for character.
    EXPECT_EQ(sessionFileText(moment, athletes, teams, exported), writeJson(whole));
}

TEST(SessionLoad, RejectedFilesGiveTheirErrorAndChangeNothing)
{
    // The found value matters only for unsupported_version; a missing version and a null one are
    // both reported as "?". In the last case the root and the athletes list are two levels and
    // kMaxSessionNesting - 1 more follow, one beyond the limit. Its version is 2, so the error
    // also shows that depth is checked before the version.
    const struct {
        const char* name;
        QString text;
        const char* error;
        Json found;
    } cases[] = {
        {"not JSON", QStringLiteral("{\"version\": 1, \"athletes\": ["), "invalid_format", {}},
        {"empty text", QString(), "invalid_format", {}},
        {"a list", QStringLiteral("[{\"version\":1,\"athletes\":[]}]"), "invalid_format", {}},
        {"null", QStringLiteral("null"), "invalid_format", {}},
        {"a number", QStringLiteral("1"), "invalid_format", {}},
        {"a text", QStringLiteral("\"session\""), "invalid_format", {}},
        {"true", QStringLiteral("true"), "invalid_format", {}},
        {"no athletes", QStringLiteral("{\"version\":1,\"teams\":[]}"), "invalid_format", {}},
        {"athletes an object", QStringLiteral("{\"version\":1,\"athletes\":{}}"), "invalid_format", {}},
        {"athletes null", QStringLiteral("{\"version\":1,\"athletes\":null}"), "invalid_format", {}},
        // The shape is checked before the version.
        {"shape before version", QStringLiteral("{\"version\":2}"), "invalid_format", {}},
        {"byte-order mark", QChar(0xFEFF) + QStringLiteral("{\"version\":1,\"athletes\":[]}"),
         "invalid_format", {}},
        {"version 2", QStringLiteral("{\"version\":2,\"athletes\":[]}"), "unsupported_version", 2},
        {"version as text", QStringLiteral("{\"version\":\"1\",\"athletes\":[]}"),
         "unsupported_version", "1"},
        {"version missing", QStringLiteral("{\"athletes\":[]}"), "unsupported_version", "?"},
        {"version null", QStringLiteral("{\"version\":null,\"athletes\":[]}"), "unsupported_version", "?"},
        {"version true", QStringLiteral("{\"version\":true,\"athletes\":[]}"), "unsupported_version", true},
        {"version 1.5", QStringLiteral("{\"version\":1.5,\"athletes\":[]}"), "unsupported_version", 1.5},
        // Nested deeper than anything walks safely: refused before the version too.
        {"nested too deep",
         QStringLiteral("{\"version\":2,\"athletes\":[") + QString(kMaxSessionNesting - 1, u'[')
             + QString(kMaxSessionNesting - 1, u']') + QStringLiteral("]}"),
         "invalid_format", {}},
    };
    // The text as such, and as the bytes a file holds (what the home view loads).
    for (const auto& c : cases) {
        // Both entry points get the same content and must agree on the error, even for the
        // byte-order mark and the empty text.
        for (const bool fromBytes : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (fromBytes ? " (bytes)" : " (text)"));
            Fixture f;
            fill(*f.copy);
            // Taken after fill, so that the collections hold something a failed load could damage.
            const Snapshot before(*f.copy);
            const QByteArray utf8 = c.text.toUtf8();
            const SessionLoadResult r =
                fromBytes ? loadSessionUtf8(*f.copy, utf8View(utf8)) : loadSession(*f.copy, c.text);
            EXPECT_EQ(r.error, QLatin1String(c.error));
            if (r.error == QLatin1String("unsupported_version")) {
                EXPECT_EQ(compact(r.found), compact(c.found)); // 2 and "1" stay apart
                EXPECT_EQ(r.supported, 1);
                EXPECT_EQ(compact(r.toJson()),
                          R"({"error":"unsupported_version","found":)" + compact(c.found) + R"(,"supported":1})");
            } else {
                // The short form has the error alone; found and supported appear only when the
                // version is the reason.
                EXPECT_EQ(compact(r.toJson()), R"({"error":"invalid_format"})");
            }
            EXPECT_TRUE(Snapshot(*f.copy) == before);
            // A rejected load must not even schedule a mirror step, since nothing changed that
            // would have to be stored.
            EXPECT_FALSE(f.copy->fighters().mirrorPending());
            EXPECT_FALSE(f.copy->pools().mirrorPending());
        }
    }
}

// The message shows the version as the file writes it: a text must not pass for
// the number it spells.
TEST(SessionLoad, FoundVersionIsShownAsItStandsInTheFile)
{
    // Numbers get a v in front, with 2.0 shortened to v2 and 1.5 kept. Texts are put in quotes,
    // even an empty one, so a written "?" looks different from a missing version, which gives v?.
    // Other values, such as true or [1], appear as JSON.
    const struct {
        const char* file;
        const char* shown;
    } cases[] = {
        {R"({"version":2,"athletes":[]})", "v2"},
        {R"({"version":1.5,"athletes":[]})", "v1.5"},
        {R"({"version":2.0,"athletes":[]})", "v2"},
        {R"({"version":"1","athletes":[]})", "„1“"},
        {R"({"version":"?","athletes":[]})", "„?“"},
        {R"({"version":"","athletes":[]})", "„“"},
        {R"({"athletes":[]})", "v?"},
        {R"({"version":null,"athletes":[]})", "v?"},
        {R"({"version":true,"athletes":[]})", "true"},
        {R"({"version":[1],"athletes":[]})", "[1]"},
    };
    for (const auto& c : cases) {
        Fixture f;
        const SessionLoadResult r = loadSession(*f.copy, QString::fromUtf8(c.file));
        ASSERT_EQ(r.error, QStringLiteral("unsupported_version")) << c.file;
        // The caller passes the quotation marks in, so the function itself is not tied to one
        // language.
        EXPECT_EQ(foundVersionText(r, u"„", u"“"), QString::fromUtf8(c.shown)) << c.file;
    }
}

TEST(SessionLoad, ReplacesTheWholeWorkingCopy)
{
    Fixture f;
    // The copy starts out filled, so a load that merged its records with the old ones instead of
    // replacing them would fail the comparisons below.
    fill(*f.copy);
    // The version is written as 1.0, which counts as 1. Texts stand where savedAt should be a time
    // and rejectImport a boolean, and the load succeeds all the same because it does not use them.
    const QString text = QStringLiteral(R"({
      "version": 1.0,
      "savedAt": "ignored",
      "rejectImport": "ignored",
      "athletes": [
        {"lastName": "Kern", "firstName": "Tom", "sex": "male", "yearOfBirth": "2011x",
         "weight": null, "team": 7, "uuid": "A-1", "note": {"x": [1, 2]}},
        "not a record"
      ],
      "teams": [{"label": "Budokan", "uuid": "t1", "country": "DE", "state": "", "since": 1990}],
      "ageClasses": [
        {"uuid": "ac1", "label": "U12", "max": 11, "fightTime": 120, "injuryTime": 180,
         "osaekomiTime": 15, "colour": "red",
         "weightClasses": [
           {"uuid": "w1", "label": "-30kg", "sex": "male", "max": 30, "virtual": true},
           {"uuid": "w2", "label": "-32kg", "sex": "male", "max": 32, "ageClassUuid": "stale"}
         ]},
        {"uuid": "ac2", "label": "U14", "max": 13}
      ],
      "pools": [{"uuid": "p1", "athleteUuids": ["A-1", "gone"], "ageClassUuid": null,
                 "weightClassUuid": "w1"}]
    })");
    const SessionLoadResult r = loadSession(*f.copy, text);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // Counts the entries of the athletes list as they stand, so the plain text "not a record" is
    // the second one.
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(compact(r.toJson()), R"({"loaded":2})");

    const WorkingCopy& wc = *f.copy;
    // Records as they are, odd values and unknown members included.
    EXPECT_EQ(compact(wc.fighters().fighters()),
              R"([{"lastName":"Kern","firstName":"Tom","sex":"male","yearOfBirth":"2011x","weight":null,)"
              R"("team":7,"uuid":"A-1","note":{"x":[1,2]}},"not a record"])");
    EXPECT_EQ(compact(wc.teams().teams()),
              R"([{"label":"Budokan","uuid":"t1","country":"DE","state":"","since":1990}])");
    // The nested weightClasses list is gone from the age class, because its entries move to a
    // collection of their own. The unknown member colour stays.
    EXPECT_EQ(compact(wc.classes().ageClasses()),
              R"([{"uuid":"ac1","label":"U12","max":11,"fightTime":120,"injuryTime":180,"osaekomiTime":15,)"
              R"("colour":"red"},{"uuid":"ac2","label":"U14","max":13}])");
    // The virtual class is dropped; the owner is the nesting age class.
    EXPECT_EQ(compact(wc.classes().weightClasses()),
              R"([{"uuid":"w2","label":"-32kg","sex":"male","max":32,"ageClassUuid":"ac1"}])");
    // The pool keeps its weightClassUuid and the uuid of a missing athlete.
    EXPECT_EQ(compact(wc.pools().pools()),
              R"([{"uuid":"p1","athleteUuids":["A-1","gone"],"ageClassUuid":null,"weightClassUuid":"w1"}])");

    EXPECT_TRUE(wc.fighters().sessionActive());
    EXPECT_EQ(f.storage.get(keys::sessionActive()), QStringLiteral("1"));
    // A load is a change: the mirrors follow at the end of the event.
    endOfEvent();
    EXPECT_TRUE(wc.hasUnsavedChanges());
    // The mirror holds the fighters in the writer's layout, including the entry that is only a
    // text.
    EXPECT_EQ(f.storage.get(keys::fighters()), writeJsonText(wc.fighters().fighters()));
    f.reload();
    // After the reload the pool is the same, with its reference to the dropped virtual class w1
    // and to the missing athlete. Neither the load nor the reload tidies up such references.
    EXPECT_EQ(f.copy->pools().pools(), Json::parse(R"([{"uuid":"p1","athleteUuids":["A-1","gone"],
        "ageClassUuid":null,"weightClassUuid":"w1"}])"));
}

TEST(SessionLoad, NestingUpToTheLimitLoadsAndIsWrittenBack)
{
    // Root, athletes list and 510 more levels: exactly the limit. Brackets inside
    // strings, also after an escaped quote, are text, not nesting.
    const int inner = kMaxSessionNesting - 2;
    // The first entry is the deep list. The second is a record whose name begins with an escaped
    // quote, followed by 2000 opening brackets; a depth check that took that quote for the end of
    // the string would count them and refuse the file.
    const QString text = QStringLiteral(R"({"version":1,"athletes":[)") + QString(inner, u'[')
        + QString(inner, u']') + QStringLiteral(R"(,{"lastName":"\")") + QString(2000, u'[')
        + QStringLiteral(R"({{","uuid":"a"}]})");
    Fixture f;
    const SessionLoadResult r = loadSession(*f.copy, text);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    // The nested list and the record count as one entry each.
    EXPECT_EQ(r.loaded, 2);
    endOfEvent(); // the mirror step writes the deep value
    // Reading the mirror back shows that the deep value can be written and parsed again, not just
    // held in memory.
    const std::optional<Json> mirrored = parseJson(*f.storage.get(keys::fighters()));
    ASSERT_TRUE(mirrored);
    EXPECT_EQ(*mirrored, f.copy->fighters().fighters());
}

TEST(SessionLoad, MissingOrOddSectionsGiveEmptyCollections)
{
    // The first text leaves the sections out; the second gives each one a different wrong type: an
    // object, null and a text. Only athletes has to be a list, as the rejected files show.
    const QString texts[] = {
        QStringLiteral(R"({"version":1,"athletes":[]})"),
        QStringLiteral(R"({"version":1,"athletes":[],"teams":{},"ageClasses":null,"pools":"x"})"),
    };
    for (const QString& text : texts) {
        Fixture f;
        // Filled first, so that a missing section has to empty its collection rather than leave
        // the old contents standing.
        fill(*f.copy);
        const SessionLoadResult r = loadSession(*f.copy, text);
        ASSERT_TRUE(r.ok());
        EXPECT_EQ(r.loaded, 0);
        EXPECT_EQ(f.copy->fighters().fighters(), Json::array());
        EXPECT_EQ(f.copy->teams().teams(), Json::array());
        EXPECT_EQ(f.copy->classes().ageClasses(), Json::array());
        // Weight classes have no section of their own in the file. They come from the age classes,
        // so without those they must be empty too.
        EXPECT_EQ(f.copy->classes().weightClasses(), Json::array());
        EXPECT_EQ(f.copy->pools().pools(), Json::array());
        // A file without athletes still opens a session; the flag does not depend on the number of
        // records.
        EXPECT_TRUE(f.copy->fighters().sessionActive());
    }
}
