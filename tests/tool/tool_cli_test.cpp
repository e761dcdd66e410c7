// End-to-end runs of the built kivora-tool on the fixtures in tests/data.
#include "host/preference_storage.h"
#include "model/json/json_writer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// KIVORA_TEST_DATA has to expand to a string literal, because it is joined to the "/" at compile
// time. It should be an absolute path: the tool runs inside the temporary work folder while the
// test reads the same fixture from its own current directory, so a relative path would point to
// two different places.
QString fixture(const char* name)
{
    return QStringLiteral(KIVORA_TEST_DATA "/") + QLatin1String(name);
}

// A file that cannot be opened and an empty file both give an empty array. Where the difference
// from real content matters, the caller has to assert that the bytes are not empty.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Text that does not parse, which includes the empty bytes of a missing file, ends as a default
// Json rather than an error. A failed write therefore shows up in the comparisons that follow, not
// here.
Json jsonOf(const QString& path)
{
    const QByteArray bytes = bytesOf(path);
    return parseJson(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size()))).value_or(Json());
}

// The -1 stays when the process did not start, timed out or crashed. It equals none of the exit
// codes expected below (0, 1, 2, 3 and 64), so such a run cannot pass for a normal result.
struct ToolRun {
    int exitCode = -1;
    std::string out;
    std::string err;
    // Parses standard output anew at each call and returns a value of its own. Output that is not
    // JSON gives a default Json.
    Json json() const { return parseJson(out).value_or(Json()); }
};

// Every run gets a configuration folder of its own, so the user's stored
// preferences never leak into a test.
class ToolTest : public testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so both folders start empty and are
    // deleted with it. All runs within one test share them, which is what lets a stored
    // preference, or a file written by one run, reach the next run.
    QTemporaryDir config;
    QTemporaryDir work;

    // Gives the test's absolute path to a file in the work folder. The tool gets the bare name in
    // its arguments and resolves it against the same folder, so file("s.json") is what a run with
    // --out s.json has written.
    QString file(const char* name) const { return work.filePath(QLatin1String(name)); }

    // Runs the tool to its end and captures both output channels separately. The child inherits
    // the environment of the test process except for the configuration folder and the names in
    // unset. Those are removed after the insert, so naming XDG_CONFIG_HOME there would undo the
    // redirection and expose the user's own settings.
    ToolRun tool(const QStringList& args, const QStringList& unset = {}) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        for (const QString& name : unset)
            env.remove(name);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(work.path());
        p.start(QStringLiteral(KIVORA_TOOL_PATH), args);
        ToolRun r;
        // waitForFinished is false after 30 seconds and also when the program could not be
        // started, while a crash is visible only in exitStatus. In all three cases the untouched
        // ToolRun goes back, with empty texts. A process still running is killed when p is
        // destroyed.
        if (!p.waitForFinished(30'000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = p.readAllStandardOutput().toStdString();
        r.err = p.readAllStandardError().toStdString();
        return r;
    }

    // The planner's stored settings, where the planner itself keeps them.
    void storeOfficialMode(bool on) const
    {
        PreferenceStorage prefs(config.filePath(QStringLiteral("Kivora/Kivora Planner.ini")));
        prefs.set(storageKey("settings"), on ? QStringLiteral(R"({"autoSave":false,"officialMode":true})")
                                              : QStringLiteral(R"({"autoSave":false,"officialMode":false})"));
    }
};

// Returns the member names in iteration order, not sorted. The expected lists below are not
// alphabetical, so comparing them also fixes the order in which the tool writes its members.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Searches all age classes, not just the one a pool names, because a pool's weight class can
// belong to another: p2 of session_virtual.json is stored under ac-u14 while its virtual class
// belongs to ac-u12. The result points into file, so file must outlive it. Null means no class has
// this uuid.
const Json* weightClassByUuid(const Json& file, const Json& uuid)
{
    for (const Json& ac : file["ageClasses"])
        for (const Json& wc : ac["weightClasses"])
            if (wc["uuid"] == uuid)
                return &wc;
    return nullptr;
}

} // namespace

TEST_F(ToolTest, ImportCsvWritesANewSessionWithTheOfficialClasses)
{
    // One rejected row does not fail the import: the exit code stays 0, the three good rows are
    // written, and the bad one is only reported with its line number.
    const ToolRun r = tool({QStringLiteral("import-csv"), fixture("athletes_typical.csv"), QStringLiteral("--out"),
                        QStringLiteral("s.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // The report is compared as text, not as parsed JSON, so member order, the compact form and
    // the single closing line feed are all part of what callers may rely on.
    EXPECT_EQ(r.out, R"({"created":3,"updated":0,"failed":["Line 5: invalid sex value \"d\" for Lea Kurz"],)"
                     R"("replacedCharacters":0,"replacedLines":[],"encoding":"utf-8"})"
                     "\n");

    const QByteArray bytes = bytesOf(file("s.json"));
    ASSERT_FALSE(bytes.isEmpty());
    // The session file has neither a byte order mark nor a final line feed, unlike the report on
    // standard output, which ends with one. CheckRefusesFilesItCannotLoad shows that a session
    // with the mark would not load again.
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_FALSE(bytes.endsWith('\n'));
    const Json s = jsonOf(file("s.json"));
    EXPECT_EQ(keysOf(s), (std::vector<std::string>{"version", "savedAt", "rejectImport", "athletes", "teams",
                                                   "ageClasses", "pools"}));
    EXPECT_EQ(s["version"], 1);
    // The moment differs from run to run, so only the length of its text can be compared.
    EXPECT_EQ(s["savedAt"].get<std::string>().size(), 24u);
    EXPECT_EQ(s["rejectImport"], false);
    ASSERT_EQ(s["athletes"].size(), 3u);
    EXPECT_EQ(s["athletes"][0]["lastName"], "Müller"); // BOM dropped, UTF-8 read
    EXPECT_EQ(s["athletes"][0]["weight"], 41.5);
    EXPECT_EQ(s["teams"].size(), 2u);
    ASSERT_EQ(s["ageClasses"].size(), 9u);
    // The total is summed over the nine age classes, so a weight class that is lost or doubled in
    // one of them changes it, unless another class makes up for it.
    size_t weightClasses = 0;
    for (const Json& ac : s["ageClasses"])
        weightClasses += ac["weightClasses"].size();
    EXPECT_EQ(weightClasses, 130u);
    EXPECT_EQ(s["pools"], Json::array());

    // The written file is one the tool (and the planner) loads again.
    EXPECT_EQ(tool({QStringLiteral("check"), QStringLiteral("s.json")}).exitCode, 0);
}

TEST_F(ToolTest, ImportCsvReadsAFileThatIsNotUtf8AsWindows1252)
{
    const ToolRun r = tool({QStringLiteral("import-csv"), fixture("athletes_windows1252.csv"), QStringLiteral("--out=s.json")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{\"created\":5,\"updated\":0,\"failed\":[],\"replacedCharacters\":0,\"replacedLines\":[],"
                     "\"encoding\":\"windows-1252\"}\n");
    // The session file is UTF-8 as always.
    const QByteArray bytes = bytesOf(file("s.json"));
    // These are raw bytes, checked before any JSON reading: ß must appear as the two UTF-8 bytes
    // C3 9F, not as an escape or as the single Windows-1252 byte DF. The space after the colon
    // belongs to the layout of the session file; the report on standard output has none.
    EXPECT_TRUE(bytes.contains("\"lastName\": \"Wei\xC3\x9F\""));
    // The euro sign tells Windows-1252 from Latin-1: byte 80 is € in the first and a control
    // character in the second. The hex escape ends at the "u" because that is no hex digit; a
    // letter from A to F there would be read as part of the escape.
    EXPECT_TRUE(bytes.contains("\"team\": \"\xE2\x82\xACuro Judo\""));
    const Json s = jsonOf(file("s.json"));
    EXPECT_EQ(s["athletes"][0]["lastName"], "Müller");
    EXPECT_EQ(s["athletes"][0]["sex"], "male");
    EXPECT_EQ(s["athletes"][0]["weight"], 50.5);

    // Quoted cells of a comma-separated file: the weights with their decimal comma,
    // the team with its comma, nothing shifted into the UUID column.
    const ToolRun quoted = tool({QStringLiteral("import-csv"), fixture("athletes_comma_quoted.csv"), QStringLiteral("--out=q.json")});
    ASSERT_EQ(quoted.exitCode, 0) << quoted.err;
    EXPECT_EQ(quoted.out, "{\"created\":4,\"updated\":0,\"failed\":[],\"replacedCharacters\":0,\"replacedLines\":[],"
                          "\"encoding\":\"utf-8\"}\n");
    const Json q = jsonOf(file("q.json"));
    ASSERT_EQ(q["athletes"].size(), 4u);
    EXPECT_EQ(q["athletes"][0]["weight"], 58.3);
    EXPECT_EQ(q["athletes"][0]["team"], "Judo-Club Hoffmann, Berlin");
    // The quotation marks belong to the name itself and have to survive the reading of a quoted
    // cell.
    EXPECT_EQ(q["athletes"][1]["team"], "JC \"Kano\" Nord");
    // A uuid given in the CSV becomes the athlete's identifier. It also shows that the columns
    // before it were split correctly, since one extra comma would have moved it.
    EXPECT_EQ(q["athletes"][3]["uuid"], "7a9e2c41-5b1d-4f0e-9c3a-2d6b8e1f0a11");
}

TEST_F(ToolTest, ImportCsvIntoASessionMergesAndResetsTheClasses)
{
    const ToolRun r = tool({QStringLiteral("import-csv"), fixture("athletes_update.csv"), QStringLiteral("--into"),
                        fixture("session_virtual.json"), QStringLiteral("--out"), QStringLiteral("s.json"),
                        QStringLiteral("--unofficial"), QStringLiteral("--year"), QStringLiteral("2025")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{\"created\":1,\"updated\":1,\"failed\":[],\"replacedCharacters\":0,\"replacedLines\":[],"
                     "\"encoding\":\"utf-8\"}\n");

    const Json before = jsonOf(fixture("session_virtual.json"));
    const Json s = jsonOf(file("s.json"));
    // The session holds five athletes, and one of the two CSV rows matches an existing one: 5 + 1
    // = 6. The updated athlete keeps index 0 and the new one is appended at index 5.
    ASSERT_EQ(s["athletes"].size(), 6u);
    // Updated in place: the CSV's fields overwritten, the unknown member kept.
    EXPECT_EQ(s["athletes"][0]["weight"], 29.5);
    EXPECT_EQ(s["athletes"][0]["club"], before["athletes"][0]["club"]);
    EXPECT_EQ(s["athletes"][5]["lastName"], "Fuchs");
    EXPECT_EQ(s["teams"].size(), 3u);
    EXPECT_EQ(s["teams"][1], before["teams"][1]);
    // The official set replaced the file's classes; the pools stayed.
    EXPECT_EQ(s["ageClasses"].size(), 9u);
    EXPECT_EQ(s["ageClasses"][2]["label"], "U12");
    // The label alone would not show a replacement, because the file had a U12 of its own. The
    // different uuid proves that this is the new official class and not the stored one.
    EXPECT_NE(s["ageClasses"][2]["uuid"], "ac-u12");
    ASSERT_EQ(s["pools"].size(), 3u);
    EXPECT_EQ(s["pools"][1]["athleteUuids"], before["pools"][1]["athleteUuids"]);
}

TEST_F(ToolTest, ImportCsvErrorsWriteNothing)
{
    // Opening for writing and closing at once creates a file of zero bytes. The files here are
    // closed before the tool runs so that their content is on disk when it reads them.
    QFile empty(file("empty.csv"));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    QFile bad(file("bad.csv"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("Surname;first name;sex;year of birth;weight;team\nA;B;m;2010;40;X\n");
    bad.close();
    QFile v2(file("v2.json"));
    ASSERT_TRUE(v2.open(QIODevice::WriteOnly));
    v2.write(R"({"version":2,"athletes":[]})");
    v2.close();

    // Each args is appended after "import-csv --out s.json", so the input file comes after an
    // option here. A file with unusable content gives a JSON error on standard output, while one
    // that cannot be read gives only a message on standard error. Both end with exit code 2.
    const struct {
        QStringList args;
        const char* out;
    } cases[] = {
        {{QStringLiteral("empty.csv")}, "{\"error\":\"empty\"}\n"},
        {{QStringLiteral("bad.csv")}, "{\"error\":\"invalid_format\"}\n"},
        {{fixture("athletes_typical.csv"), QStringLiteral("--into"), QStringLiteral("v2.json")},
         "{\"error\":\"unsupported_version\",\"found\":2,\"supported\":1}\n"},
        {{QStringLiteral("missing.csv")}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const ToolRun r = tool(QStringList{QStringLiteral("import-csv"), QStringLiteral("--out"), QStringLiteral("s.json")}
                           + c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, c.out);
        EXPECT_FALSE(r.err.empty());
        // All cases name the same output file and nothing deletes it in between, so a file wrongly
        // written by one case would also fail the cases after it.
        EXPECT_FALSE(QFile::exists(file("s.json")));
    }
}

TEST_F(ToolTest, CheckReportsTheAnalysisAndExitsOnHardViolations)
{
    const ToolRun r = tool({QStringLiteral("check"), fixture("session_virtual.json"), QStringLiteral("--official"),
                        QStringLiteral("--year"), QStringLiteral("2025")});
    // Exit code 1 means the check itself worked and found hard violations, so the report is still
    // complete on standard output. Code 2 is for files that could not be loaded.
    ASSERT_EQ(r.exitCode, 1) << r.err;
    const Json report = r.json();
    EXPECT_EQ(keysOf(report), (std::vector<std::string>{"hasHardViolations", "hasSoftViolations",
                                                        "hasVirtualClasses", "officialOnlyHard", "pools",
                                                        "readiness"}));
    EXPECT_EQ(report["hasHardViolations"], true);
    EXPECT_EQ(report["hasSoftViolations"], false);
    EXPECT_EQ(report["hasVirtualClasses"], true);
    EXPECT_EQ(report["officialOnlyHard"], true);
    ASSERT_EQ(report["pools"].size(), 3u);

    // The two pools share one band: both get virtual classes.
    const Json& p2 = report["pools"][1];
    EXPECT_EQ(keysOf(p2), (std::vector<std::string>{
                              "uuid", "storedAgeClassUuid", "athletes", "sex", "minWeight", "maxWeight",
                              "computedAgeClass", "effectiveAgeClassUuid", "effectiveAgeClass", "laneKey",
                              "hasMixedSex", "hasMixedAgeClass", "weightViolators", "olderThanAssigned",
                              "definedClass", "virtualClass", "unresolvableOverlap", "hardViolations",
                              "softViolations"}));
    // The pool is stored as U14, but its athletes compute to U12, and that one becomes effective.
    // The rest follows from it: the lane key joins ac-u12 and the sex, and the virtual class takes
    // the heaviest athlete, 33 kg, as its limit and becomes "-33kg". The whole text is compared,
    // so an added or renamed member fails here.
    EXPECT_EQ(writeJsonCompact(p2),
              R"({"uuid":"p2","storedAgeClassUuid":"ac-u14","athletes":["a3","a4"],"sex":"male",)"
              R"("minWeight":31,"maxWeight":33,"computedAgeClass":{"uuid":"ac-u12","label":"U12"},)"
              R"("effectiveAgeClassUuid":"ac-u12","effectiveAgeClass":{"uuid":"ac-u12","label":"U12"},)"
              R"("laneKey":"ac-u12|male","hasMixedSex":false,"hasMixedAgeClass":false,"weightViolators":[],)"
              R"("olderThanAssigned":[],"definedClass":null,)"
              R"("virtualClass":{"label":"-33kg","sex":"male","max":33,"ageClassUuid":"ac-u12"},)"
              R"("unresolvableOverlap":false,"hardViolations":["virtualClass"],"softViolations":[]})");
    EXPECT_EQ(report["pools"][0]["virtualClass"]["label"], "-30kg");
    // A pool whose athletes are all gone has nothing.
    const Json& p3 = report["pools"][2];
    EXPECT_EQ(p3["athletes"], Json::array());
    EXPECT_EQ(p3["virtualClass"], nullptr);
    EXPECT_EQ(p3["definedClass"], nullptr);

    // Unofficial: a virtual class is no violation.
    const ToolRun u = tool({QStringLiteral("check"), fixture("session_virtual.json"), QStringLiteral("--unofficial"),
                        QStringLiteral("--year=2025")});
    EXPECT_EQ(u.exitCode, 0);
    EXPECT_EQ(u.json()["hasHardViolations"], false);
    EXPECT_EQ(u.json()["pools"][1]["hardViolations"], Json::array());
}

TEST_F(ToolTest, CheckListsWhatIsNotReadyYet)
{
    const ToolRun r = tool({QStringLiteral("check"), fixture("session_readiness.json"), QStringLiteral("--official"),
                            QStringLiteral("--year"), QStringLiteral("2025")});
    ASSERT_EQ(r.exitCode, 1) << r.err;  // the hard violation decides, as before
    const Json report = r.json();
    std::vector<std::string> lines;
    for (const Json& item : report["readiness"])
        lines.push_back(writeJsonCompact(item));
    // The order is part of the result: the blocker first, then the warnings, then the notes. An
    // extra entry fails as much as a missing one. The count of duplicateAthletes is the number of
    // groups, so two athletes who match each other count as 1. a-jung is listed twice because
    // without a year of birth no age class can be found either.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"code":"hardViolations","severity":"blocker","count":1,"uuids":["p-hard"]})",
                         R"({"code":"unassignedAthletes","severity":"warning","count":1,"uuids":["a-huber"]})",
                         R"({"code":"singleAthletePools","severity":"warning","count":1,"uuids":["p-single"]})",
                         R"({"code":"softViolations","severity":"warning","count":1,"uuids":["p-mixed"]})",
                         R"({"code":"missingWeight","severity":"warning","count":1,"uuids":["a-imhof"]})",
                         R"({"code":"missingYearOfBirth","severity":"warning","count":1,"uuids":["a-jung"]})",
                         R"({"code":"noAgeClass","severity":"warning","count":1,"uuids":["a-jung"]})",
                         R"({"code":"duplicateAthletes","severity":"warning","count":1,)"
                         R"("uuids":["a-mueller-1","a-mueller-2"],"groups":[["a-mueller-1","a-mueller-2"]]})",
                         R"({"code":"invalidValues","severity":"warning","count":1,"uuids":["a-novak"]})",
                         R"({"code":"athletesWithoutTeam","severity":"note","count":1,"uuids":["a-ott"]})",
                         R"({"code":"teamsWithoutAthletes","severity":"note","count":1,"uuids":["t-west"]})",
                     }));

    // Warnings alone leave the exit code at 0.
    const ToolRun u = tool({QStringLiteral("check"), fixture("session_readiness.json"), QStringLiteral("--unofficial"),
                            QStringLiteral("--year"), QStringLiteral("2025")});
    EXPECT_EQ(u.exitCode, 0);
    // In unofficial mode the hardViolations entry drops out, so the entry that was second before
    // is now first.
    EXPECT_EQ(u.json()["readiness"][0]["code"], "unassignedAthletes");
    const ToolRun lone = tool({QStringLiteral("check"), fixture("session_lone_athlete.json"),
                                QStringLiteral("--unofficial"), QStringLiteral("--year"), QStringLiteral("2025")});
    EXPECT_EQ(lone.exitCode, 0);
    std::vector<std::string> codes;
    // The report needs a name of its own. Looping over lone.json()["readiness"] directly would
    // leave the loop with a reference into a temporary that is already destroyed, as a range-based
    // for extends only the life of the outermost temporary before C++23.
    const Json loneReport = lone.json();
    for (const Json& item : loneReport["readiness"])
        codes.push_back(item["code"].get<std::string>());
    // A pool of one, in a session without age classes, of an athlete without team.
    EXPECT_EQ(codes, (std::vector<std::string>{"singleAthletePools", "noAgeClass", "athletesWithoutTeam"}));
}

TEST_F(ToolTest, OfficialModeDefaultsToTheStoredPreference)
{
    // The year is fixed and no mode is given, so the exit code of each run shows just the mode in
    // effect: 1 for official and 0 for unofficial.
    const QStringList args{QStringLiteral("check"), fixture("session_virtual.json"), QStringLiteral("--year"),
                           QStringLiteral("2025")};
    EXPECT_EQ(tool(args).exitCode, 1); // nothing stored: official mode is on
    storeOfficialMode(false);
    EXPECT_EQ(tool(args).exitCode, 0);
    // The stored value is still off here, so this shows that the option wins over the preference.
    // The order of the runs matters, as each one relies on what was stored last.
    EXPECT_EQ(tool(args + QStringList{QStringLiteral("--official")}).exitCode, 1);
    storeOfficialMode(true);
    EXPECT_EQ(tool(args).exitCode, 1);
}

TEST_F(ToolTest, TheYearDecidesTheAgeClasses)
{
    // In 2027 the athletes born 2014 are 13: U14 (no weight classes there).
    const ToolRun r = tool({QStringLiteral("check"), fixture("session_virtual.json"), QStringLiteral("--unofficial"),
                        QStringLiteral("--year"), QStringLiteral("2027")});
    ASSERT_EQ(r.exitCode, 0);
    // The same session checked for 2025 gives U12 for its second pool. Ages follow from the year
    // passed in, which is why the tests with expected age classes fix it.
    EXPECT_EQ(r.json()["pools"][0]["computedAgeClass"]["label"], "U14");
}

TEST_F(ToolTest, CheckRefusesFilesItCannotLoad)
{
    // The CSV import accepts a leading byte order mark, but a session file with one is refused,
    // although the JSON after it is valid.
    QFile bom(file("bom.json"));
    ASSERT_TRUE(bom.open(QIODevice::WriteOnly));
    bom.write("\xEF\xBB\xBF{\"version\":1,\"athletes\":[]}");
    bom.close();
    // The version has to be the number 1; the text "1" is not converted. The report repeats the
    // value found with its type, hence the quotation marks around it in the expected output.
    QFile text(file("text-version.json"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write(R"({"athletes":[],"version":"1"})");
    text.close();

    const struct {
        QString path;
        const char* out;
    } cases[] = {
        {QStringLiteral("bom.json"), "{\"error\":\"invalid_format\"}\n"},
        {QStringLiteral("text-version.json"), "{\"error\":\"unsupported_version\",\"found\":\"1\",\"supported\":1}\n"},
        {fixture("athletes_typical.csv"), "{\"error\":\"invalid_format\"}\n"},
        {QStringLiteral("missing.json"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ToolRun r = tool({QStringLiteral("check"), c.path});
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_EQ(r.out, c.out);
        EXPECT_FALSE(r.err.empty());
    }
}

TEST_F(ToolTest, ResaveWritesWhatThePlannerWouldSave)
{
    const ToolRun r = tool({QStringLiteral("resave"), fixture("session_virtual.json"), QStringLiteral("--out"),
                        QStringLiteral("out.json"), QStringLiteral("--unofficial"), QStringLiteral("--year"),
                        QStringLiteral("2025")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "{\"loaded\":5}\n");

    const Json before = jsonOf(fixture("session_virtual.json"));
    const Json after = jsonOf(file("out.json"));
    EXPECT_EQ(keysOf(after), (std::vector<std::string>{"version", "savedAt", "rejectImport", "athletes", "teams",
                                                       "ageClasses", "pools"}));
    EXPECT_EQ(after["rejectImport"], false);
    EXPECT_EQ(after["athletes"], before["athletes"]);
    EXPECT_EQ(after["teams"], before["teams"]);

    // The old virtual classes are gone; new ones with fresh uuids sit in max order.
    std::vector<std::string> labels, uuids;
    // Reading the labels in file order lets one comparison cover both the set of classes and their
    // sorting.
    for (const Json& wc : after["ageClasses"][0]["weightClasses"]) {
        labels.push_back(wc["label"]);
        uuids.push_back(wc["uuid"]);
    }
    // "-30kg" and "-33kg" are the virtual classes that check reports for the first two pools of
    // this session. They are sorted in among the others by their limit, and the open class "+36kg"
    // comes last.
    EXPECT_EQ(labels, (std::vector<std::string>{"-25kg", "-28kg", "-30kg", "-32kg", "-33kg", "-36kg", "+36kg"}));
    EXPECT_EQ(std::count(uuids.begin(), uuids.end(), "old-virtual-1"), 0);
    EXPECT_EQ(std::count(uuids.begin(), uuids.end(), "old-virtual-2"), 0);
    EXPECT_EQ(after["ageClasses"][1], before["ageClasses"][1]);

    ASSERT_EQ(after["pools"].size(), 3u);
    for (int i : {0, 1}) {
        const Json& pool = after["pools"][i];
        EXPECT_EQ(pool["athleteUuids"], before["pools"][i]["athleteUuids"]);
        // The stored age class of a pool is written back as it was, even for p2, whose athletes
        // compute to another one. Only the weight class reference is renewed, and the lookup below
        // makes sure that it leads to a virtual class present in this same file.
        EXPECT_EQ(pool["ageClassUuid"], before["pools"][i]["ageClassUuid"]);
        const Json* wc = weightClassByUuid(after, pool["weightClassUuid"]);
        ASSERT_NE(wc, nullptr);
        EXPECT_EQ((*wc)["virtual"], true);
    }
    // The third pool has no athletes left, so there is no weight to derive a class from and the
    // reference is null.
    EXPECT_EQ(after["pools"][2]["weightClassUuid"], nullptr);

    // Official mode marks the file for rejection; resaving the output again only
    // changes the virtual identifiers and the moment.
    ASSERT_EQ(tool({QStringLiteral("resave"), QStringLiteral("out.json"), QStringLiteral("--out"),
                    QStringLiteral("again.json"), QStringLiteral("--official"), QStringLiteral("--year"),
                    QStringLiteral("2025")})
                  .exitCode,
              0);
    const Json again = jsonOf(file("again.json"));
    EXPECT_EQ(again["rejectImport"], true);
    EXPECT_EQ(again["athletes"], after["athletes"]);
    // Virtual classes get new uuids at each save, so these references can be followed only within
    // one file and never compared between two saves.
    EXPECT_NE(again["pools"][0]["weightClassUuid"], after["pools"][0]["weightClassUuid"]);
}

TEST_F(ToolTest, ResaveIntoAMissingFolderFails)
{
    const ToolRun r = tool({QStringLiteral("resave"), fixture("session_virtual.json"), QStringLiteral("--out"),
                        QStringLiteral("no-such-folder/out.json")});
    // Exit code 3 separates a failed write from unreadable input, which gives 2. The folder is not
    // created on the way.
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_NE(r.err.find("cannot write"), std::string::npos);
    EXPECT_FALSE(QDir(work.path()).exists(QStringLiteral("no-such-folder")));
}

TEST_F(ToolTest, CommandLineMistakesShowTheUsage)
{
    const QString csv = fixture("athletes_typical.csv");
    const QString session = fixture("session_virtual.json");
    // The list covers no command at all, an unknown one, a missing --out or input, an option
    // without its value, two options that exclude each other, a year that is no number, a second
    // input file, and options that belong to another command.
    const QStringList cases[] = {
        {},
        {QStringLiteral("merge"), session},
        {QStringLiteral("import-csv"), csv},
        {QStringLiteral("import-csv"), QStringLiteral("--out"), QStringLiteral("s.json")},
        {QStringLiteral("import-csv"), csv, QStringLiteral("--out")},
        {QStringLiteral("check"), session, QStringLiteral("--official"), QStringLiteral("--unofficial")},
        {QStringLiteral("check"), session, QStringLiteral("--year"), QStringLiteral("soon")},
        {QStringLiteral("check"), session, session},
        {QStringLiteral("check"), session, QStringLiteral("--out"), QStringLiteral("x.json")},
        {QStringLiteral("resave"), session, QStringLiteral("--into"), session, QStringLiteral("--out"),
         QStringLiteral("x.json")},
    };
    for (const QStringList& args : cases) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun r = tool(args);
        EXPECT_EQ(r.exitCode, 64);
        // After a mistake the usage goes to standard error, so a caller that reads standard output
        // never takes it for a report. When asked for with --help, it goes to standard output with
        // exit code 0.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    // This stands after the loop so that it covers all cases at once: not even those that name a
    // valid input and an output file may write anything.
    EXPECT_TRUE(QDir(work.path()).entryList(QDir::Files).isEmpty());

    const ToolRun help = tool({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage:", 0), 0u);

    const ToolRun version = tool({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "kivora-tool " KIVORA_VERSION "\n");
}

// Standard error is the command's own: Qt's warnings (here the one about a
// missing XDG_RUNTIME_DIR, as on a machine without a desktop session, which
// printing's GUI application gives) only with --verbose, wherever it stands.
TEST_F(ToolTest, QtWarningsOnlyWithVerbose)
{
    const QString session = fixture("session_virtual.json");
    // Removing the variable provokes the Qt warning on machines that have a desktop session too.
    // The verbose runs show that the warning really occurs; without them the empty standard error
    // of the quiet run would prove nothing.
    const QStringList noRuntimeDir{QStringLiteral("XDG_RUNTIME_DIR")};
    const QStringList print{QStringLiteral("print"), QStringLiteral("weigh-in"), session, QStringLiteral("--out"),
                            file("list.pdf")};

    const ToolRun quiet = tool(print, noRuntimeDir);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(quiet.out.find("\"pages\""), std::string::npos);

    // The option is tried before the command and at the very end.
    for (const QStringList& args : {QStringList{QStringLiteral("--verbose")} + print, print + QStringList{QStringLiteral("--verbose")}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const ToolRun verbose = tool(args, noRuntimeDir);
        EXPECT_EQ(verbose.exitCode, 0);
        EXPECT_NE(verbose.err.find("XDG_RUNTIME_DIR"), std::string::npos) << verbose.err;
        EXPECT_NE(verbose.out.find("\"pages\""), std::string::npos);
    }

    // The command's own diagnostics still come through.
    const ToolRun missing = tool({QStringLiteral("print"), QStringLiteral("weigh-in"), file("none.json"),
                                  QStringLiteral("--out"), file("x.pdf")}, noRuntimeDir);
    EXPECT_EQ(missing.exitCode, 2);
    // rfind with position 0 matches only at the start of the text, so this also shows that no Qt
    // warning comes before the tool's own message.
    EXPECT_EQ(missing.err.rfind("kivora-tool: cannot read", 0), 0u) << missing.err;
}

namespace {

// Every pool of a written session as its members' uuids.
std::vector<std::vector<std::string>> membersOf(const Json& session)
{
    std::vector<std::vector<std::string>> out;
    for (const Json& pool : session["pools"]) {
        std::vector<std::string> ids;
        for (const Json& id : pool["athleteUuids"])
            ids.push_back(id.get<std::string>());
        out.push_back(ids);
    }
    return out;
}

} // namespace

TEST_F(ToolTest, SuggestPoolsWritesTheProposalAndReportsTheUnplaced)
{
    using Members = std::vector<std::vector<std::string>>;
    // These three athletes lack a weight, a sex or an age class, so no mode or pool size can place
    // them, and the same text is expected from all runs, including the repeated one at the end.
    const std::string unplaced = R"("unplaced":[{"uuid":"u2","reason":"noWeight"},{"uuid":"u3","reason":"noSex"},)"
                                 R"({"uuid":"u1","reason":"noAgeClass"}],)";
    // The mode has to be the first entry of options, because the check run below takes
    // options.first() as its own mode. In the reports, pools counts only new pools, while placed
    // also counts athletes added to an existing one. In the official case p1 gains b1 and four new
    // pools take two each: 1 + 8 = 9. In the unofficial case the pools of one for b6 and b7 count
    // as well: 2 + 2 + 3 + 1 + 1 = 9.
    const struct {
        QStringList options;
        std::string out;
        Members pools;
        bool rejectImport;
    } cases[] = {
        // One pool per band; 31 kg joins the existing pool of its band.
        {{QStringLiteral("--official")},
         R"({"pools":4,"placed":9,)" + unplaced + R"("alone":[]})",
         {{"a1", "a2", "b1"}, {"b8", "b9"}, {"b2", "b3"}, {"b4", "b5"}, {"b6", "b7"}},
         true},
        // Cut by weight around the existing pool, no new pool over 5 kg: 40 and
        // 47 kg have nobody within 5 kg.
        {{QStringLiteral("--unofficial")},
         R"({"pools":5,"placed":9,)" + unplaced + R"("alone":["b6","b7"]})",
         {{"a1", "a2"}, {"b8", "b9"}, {"b2", "b3"}, {"b1", "b4", "b5"}, {"b6"}, {"b7"}},
         false},
        // Larger pools wanted: the 5 kg still come first.
        {{QStringLiteral("--unofficial"), QStringLiteral("--min"), QStringLiteral("4"), QStringLiteral("--max=8")},
         R"({"pools":5,"placed":9,)" + unplaced + R"("alone":["b6","b7"]})",
         {{"a1", "a2"}, {"b8", "b9"}, {"b2", "b3"}, {"b1", "b4", "b5"}, {"b6"}, {"b7"}},
         false},
    };
    const Json before = jsonOf(fixture("session_unassigned.json"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const ToolRun r = tool(QStringList{QStringLiteral("suggest-pools"), fixture("session_unassigned.json"),
                                           QStringLiteral("--out"), QStringLiteral("out.json"),
                                           QStringLiteral("--year"), QStringLiteral("2025")}
                               + c.options);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, c.out + "\n");
        const Json after = jsonOf(file("out.json"));
        EXPECT_EQ(membersOf(after), c.pools);
        EXPECT_EQ(after["rejectImport"], c.rejectImport);
        // A proposal changes only the pools; the athletes' own records stay equal to the input.
        EXPECT_EQ(after["athletes"], before["athletes"]);
        // The existing pool stays first and keeps its uuid, so the loop over the new pools starts
        // at 1. Each new pool has a uuid of the usual 36 characters and no stored age class.
        EXPECT_EQ(after["pools"][0]["uuid"], "p1");
        for (std::size_t i = 1; i < after["pools"].size(); ++i) {
            EXPECT_EQ(after["pools"][i]["uuid"].get<std::string>().size(), 36u);
            EXPECT_EQ(after["pools"][i]["ageClassUuid"], nullptr);
        }
        // What check says of the written file is what was predicted.
        EXPECT_EQ(tool({QStringLiteral("check"), QStringLiteral("out.json"), c.options.first(),
                        QStringLiteral("--year"), QStringLiteral("2025")})
                      .exitCode,
                  c.rejectImport ? 1 : 0);
    }

    // Nothing left to do: the file is written unchanged in its pools.
    const ToolRun again = tool({QStringLiteral("suggest-pools"), QStringLiteral("out.json"), QStringLiteral("--out"),
                                QStringLiteral("again.json"), QStringLiteral("--unofficial"), QStringLiteral("--year"),
                                QStringLiteral("2025")});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, R"({"pools":0,"placed":0,)" + unplaced + R"("alone":[]})" + "\n");
    EXPECT_EQ(membersOf(jsonOf(file("again.json"))), membersOf(jsonOf(file("out.json"))));
}

TEST_F(ToolTest, SuggestPoolsRefusesBadSizesAndInputs)
{
    const QString session = fixture("session_unassigned.json");
    // --max=8 is accepted in the test above, so 9 is the first value over the upper limit. The
    // options are appended at the end of the command line, which leaves the last case, a bare
    // --max, without a value.
    const QStringList usage[] = {
        {QStringLiteral("--min"), QStringLiteral("1")},
        {QStringLiteral("--max"), QStringLiteral("9")},
        {QStringLiteral("--min"), QStringLiteral("6")},  // above the default maximum of 5
        {QStringLiteral("--min"), QStringLiteral("4"), QStringLiteral("--max"), QStringLiteral("3")},
        {QStringLiteral("--min"), QStringLiteral("three")},
        {QStringLiteral("--max")},
    };
    for (const QStringList& options : usage) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const ToolRun r = tool(QStringList{QStringLiteral("suggest-pools"), session, QStringLiteral("--out"),
                                           QStringLiteral("out.json")}
                               + options);
        EXPECT_EQ(r.exitCode, 64);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Usage:"), std::string::npos);
    }
    // Sizes belong to suggest-pools only; --out is required.
    EXPECT_EQ(tool({QStringLiteral("check"), session, QStringLiteral("--min"), QStringLiteral("3")}).exitCode, 64);
    EXPECT_EQ(tool({QStringLiteral("suggest-pools"), session}).exitCode, 64);
    // Checked before the runs below and after all the usage errors, so it covers every one of
    // them.
    EXPECT_FALSE(QFile::exists(file("out.json")));

    const ToolRun missing = tool({QStringLiteral("suggest-pools"), QStringLiteral("missing.json"),
                                  QStringLiteral("--out"), QStringLiteral("out.json")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_FALSE(QFile::exists(file("out.json")));

    // The input is valid here and only the target folder is missing, so the failure comes from
    // writing and gives 3 instead of 2.
    const ToolRun unwritable = tool({QStringLiteral("suggest-pools"), session, QStringLiteral("--out"),
                                     QStringLiteral("no-such-folder/out.json")});
    EXPECT_EQ(unwritable.exitCode, 3);
    EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}
