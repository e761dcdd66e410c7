// The save logic with the real pool analysis: round trips through a session
// file, virtual classes, and the confirmation and pause decided by the analysis.
#include "host/scripted_host_services.h"
#include "host/session_storage.h"
#include "model/save_controller.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/pool_export.h"

#include <QCoreApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

QString readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// One window's worth of objects, wired as the application wires them.
struct Planner {
    SessionStorage storage;
    WorkingCopy copy{storage};
    ScriptedHostServices host;
    std::unique_ptr<PoolAnalysis> analysis{makeWorkingCopyAnalysis(copy, true, 2025)};
    AnalysisExportSource source{*analysis};
    SaveController save{copy, host, source};

    SessionLoadResult open(const QString& path)
    {
        SessionLoadResult r = loadSession(copy, readAll(path));
        if (r.ok()) {
            save.setCurrentFilePath(path);
            copy.markSaved();
        }
        return r;
    }
};

std::vector<Json> virtualClassesOf(const Json& file)
{
    std::vector<Json> out;
    for (const Json& ac : file["ageClasses"])
        for (const Json& wc : ac["weightClasses"])
            if (wc.contains("virtual"))
                out.push_back(wc);
    return out;
}

} // namespace

TEST(SessionRoundTrip, SaveAndLoadGiveTheSameWorkingCopy)
{
    QTemporaryDir dir;
    Planner first;
    ASSERT_TRUE(first.open(QStringLiteral(KIVORA_TEST_DATA "/session_virtual.json")).ok());
    // The file's virtual classes are not part of the working copy.
    for (const Json& wc : first.copy.classes().weightClasses())
        EXPECT_FALSE(wc.contains("virtual"));
    EXPECT_EQ(first.copy.classes().weightClasses().size(), 5u);

    const QString saved = dir.filePath(QStringLiteral("saved.json"));
    first.host.queueSaveAnswer(saved);
    ASSERT_TRUE(first.save.saveSession(true));
    const Json file = *parseJson(readAll(saved));
    EXPECT_EQ(file["rejectImport"], true); // official mode: virtual classes are hard

    // Recomputed virtual classes with fresh identifiers, named by the pools.
    const std::vector<Json> virtuals = virtualClassesOf(file);
    ASSERT_EQ(virtuals.size(), 2u);
    EXPECT_EQ(virtuals[0]["label"], "-30kg");
    EXPECT_EQ(virtuals[1]["label"], "-33kg");
    EXPECT_EQ(file["pools"][0]["weightClassUuid"], virtuals[0]["uuid"]);
    EXPECT_EQ(file["pools"][1]["weightClassUuid"], virtuals[1]["uuid"]);
    EXPECT_NE(virtuals[0]["uuid"], "old-virtual-1");

    Planner second;
    ASSERT_TRUE(second.open(saved).ok());
    EXPECT_EQ(second.copy.fighters().fighters(), first.copy.fighters().fighters());
    EXPECT_EQ(second.copy.teams().teams(), first.copy.teams().teams());
    EXPECT_EQ(second.copy.classes().ageClasses(), first.copy.classes().ageClasses());
    // Same classes; the weight classes come back in the order the file listed them.
    Json expected = first.copy.classes().weightClasses();
    auto byMax = [](const Json& a, const Json& b) {
        return a["max"].is_null() ? false : b["max"].is_null() || a["max"] < b["max"];
    };
    std::stable_sort(expected.begin(), expected.end(), byMax);
    EXPECT_EQ(second.copy.classes().weightClasses(), expected);
    ASSERT_EQ(second.copy.pools().pools().size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        const Json& a = first.copy.pools().pools()[i];
        const Json& b = second.copy.pools().pools()[i];
        EXPECT_EQ(b["uuid"], a["uuid"]);
        EXPECT_EQ(b["athleteUuids"], a["athleteUuids"]);
        EXPECT_EQ(b["ageClassUuid"], a["ageClassUuid"]);
    }

    // Saving the loaded copy again writes new virtual identifiers and nothing else new.
    second.copy.fighters().list().setField(4, "weight", 45);
    QCoreApplication::sendPostedEvents();
    ASSERT_TRUE(second.save.saveSession());
    EXPECT_EQ(second.host.saveDialogCalls(), 0);
    const Json again = *parseJson(readAll(saved));
    const std::vector<Json> virtualsAgain = virtualClassesOf(again);
    ASSERT_EQ(virtualsAgain.size(), 2u);
    EXPECT_NE(virtualsAgain[0]["uuid"], virtuals[0]["uuid"]);
    EXPECT_EQ(again["athletes"][4]["weight"], 45);
    Json strip = again, stripFirst = file;
    for (Json* f : {&strip, &stripFirst}) {
        f->erase("savedAt");
        (*f)["athletes"][4].erase("weight");
        for (Json& ac : (*f)["ageClasses"])
            for (Json& wc : ac["weightClasses"])
                if (wc.contains("virtual"))
                    wc.erase("uuid");
        for (Json& pool : (*f)["pools"])
            pool.erase("weightClassUuid");
    }
    EXPECT_EQ(strip, stripFirst);
}

TEST(SessionRoundTrip, AnalysisDecidesConfirmationAndPause)
{
    QTemporaryDir dir;
    // A copy of the fixture: saving writes to the remembered file.
    const QString path = dir.filePath(QStringLiteral("session.json"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KIVORA_TEST_DATA "/session_virtual.json"), path));
    Planner p;
    ASSERT_TRUE(p.open(path).ok());
    p.save.setAutoSave(true);
    EXPECT_TRUE(p.save.autoSavePaused());

    // Official: the virtual classes are hard violations.
    p.save.requestSave(false);
    EXPECT_EQ(p.save.pendingSaveConfirmation().toMap(),
              (QVariantMap{{QStringLiteral("hard"), true}, {QStringLiteral("soft"), false},
                           {QStringLiteral("virtual"), true}, {QStringLiteral("shiftKey"), false}}));
    p.save.cancelSaveConfirmation();

    // Unofficial: nothing to confirm; the remembered file is written at once.
    QSignalSpy paused(&p.save, &SaveController::autoSavePausedChanged);
    p.analysis->setOfficialMode(false);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paused.count(), 1);
    EXPECT_FALSE(p.save.autoSavePaused());
    p.save.requestSave(false);
    EXPECT_TRUE(p.save.pendingSaveConfirmation().isNull());
    EXPECT_EQ(p.host.writtenPaths(), QStringList{path});
    EXPECT_EQ(p.host.saveDialogCalls(), 0);
    EXPECT_EQ(parseJson(readAll(path)).value()["rejectImport"], false);

    // A pool with a single athlete is a soft violation: confirmation, soft body.
    Json pools = p.copy.pools().pools();
    pools.push_back(Json::parse(R"({"uuid":"p4","athleteUuids":["a5"],"ageClassUuid":null})"));
    p.copy.pools().setPools(pools);
    p.save.requestSave(true);
    EXPECT_EQ(p.save.pendingSaveConfirmation().toMap(),
              (QVariantMap{{QStringLiteral("hard"), false}, {QStringLiteral("soft"), true},
                           {QStringLiteral("virtual"), true}, {QStringLiteral("shiftKey"), true}}));
    const QString other = dir.filePath(QStringLiteral("other.json"));
    p.host.queueSaveAnswer(other);
    p.save.confirmSave();
    EXPECT_EQ(p.host.proposedSavePaths(), QStringList{path});
    EXPECT_EQ(p.save.currentFilePath(), other);
    EXPECT_EQ(parseJson(readAll(other)).value()["pools"].size(), 4u);
}

TEST(SessionRoundTrip, SavedFileHoldsTheExportOfTheAnalysis)
{
    QTemporaryDir dir;
    Planner p;
    p.copy.classes().resetToDefaults();
    // Aged 11 and 12: two age classes in one pool, hard in official mode; both
    // weights fit U14's "-44kg".
    p.copy.fighters().replaceAll(Json::parse(R"([
        {"uuid": "a1", "sex": "male", "yearOfBirth": 2014, "weight": 41},
        {"uuid": "a2", "sex": "male", "yearOfBirth": 2013, "weight": 43}])"));
    p.copy.pools().setPools(Json::parse(R"([
        {"uuid": "p", "athleteUuids": ["gone"], "ageClassUuid": "x", "extra": 1},
        {"uuid": "q", "athleteUuids": ["a1", "a2"]}])"));
    const QString path = dir.filePath(QStringLiteral("a.json"));
    p.host.queueSaveAnswer(path);
    ASSERT_TRUE(p.save.saveSession());

    const Json written = *parseJson(readAll(path));
    EXPECT_EQ(written["rejectImport"], true);
    const ClassesStore& classes = p.copy.classes();
    EXPECT_EQ(written["ageClasses"], nestedCatalog(classes.ageClasses(), classes.weightClasses()));
    const PoolAssociation* q = p.analysis->byPool("q");
    ASSERT_TRUE(q && q->definedClass);
    EXPECT_EQ((*q->definedClass)["label"], "-44kg");
    const std::string minus44 = (*q->definedClass)["uuid"].get<std::string>();
    EXPECT_EQ(writeJsonCompact(written["pools"]),
              R"([{"uuid":"p","athleteUuids":["gone"],"ageClassUuid":"x","weightClassUuid":null},)"
              R"({"uuid":"q","athleteUuids":["a1","a2"],"ageClassUuid":null,"weightClassUuid":")" + minus44 + R"("}])");
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"version", "savedAt", "rejectImport", "athletes", "teams",
                                              "ageClasses", "pools"}));
}

// The catalog as a file holds it: the export nests each weight class in its age
// class without the owner, and the store's session load reads that back.
TEST(SessionRoundTrip, ExportedCatalogNestsWithoutOwnerAndReadsBack)
{
    Planner p;
    auto next = std::make_shared<int>(0);
    p.copy.setUuidSource([next] { return QStringLiteral("00000000-0000-4000-8000-%1").arg(++*next, 12, 10, QLatin1Char('0')); });
    ClassesStore& classes = p.copy.classes();
    classes.resetToDefaults();
    classes.ageClassList().setField(0, "note", "x");
    classes.addWeightClass({{"label", "-99kg"}, {"sex", "male"}, {"max", 99}, {"ageClassUuid", "gone"}});
    QCoreApplication::sendPostedEvents();
    p.copy.markSaved();

    const Json ages = classes.ageClasses();
    const Json weights = classes.weightClasses();
    const Json nested = p.source.buildExport().ageClasses;
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(p.copy.hasUnsavedChanges()) << "exporting changed the working copy";
    EXPECT_EQ(classes.ageClasses(), ages);
    EXPECT_EQ(classes.weightClasses(), weights);

    ASSERT_EQ(nested.size(), 9u);
    size_t count = 0;
    for (const Json& ac : nested) {
        EXPECT_EQ(std::prev(ac.end()).key(), "weightClasses"); // after the age-class fields
        for (const Json& w : ac["weightClasses"]) {
            EXPECT_FALSE(w.contains("ageClassUuid"));
            ++count;
        }
    }
    EXPECT_EQ(count, 130u); // the orphan is left out
    EXPECT_EQ(writeJsonCompact(nested[1]["weightClasses"][7]),
              R"({"uuid":"00000000-0000-4000-8000-000000000010","label":"+44kg","sex":"male","max":null})");

    Json withoutOrphan = weights;
    withoutOrphan.erase(withoutOrphan.size() - 1);
    classes.loadSession(nested);
    EXPECT_EQ(classes.ageClasses(), ages);
    EXPECT_EQ(classes.weightClasses(), withoutOrphan);
    EXPECT_EQ(p.source.buildExport().ageClasses, nested);
}

namespace {

// Two U12 athletes in two pools of one weight class (each pool gets a virtual
// class, which sorts U12's weight classes on save), two teams, two age classes.
Json fileWithRecords()
{
    return Json::parse(R"({"version": 1,
      "athletes": [
        {"lastName": "A", "firstName": "a", "sex": "male", "yearOfBirth": 2015, "weight": 28, "team": "T", "uuid": "a1"},
        {"lastName": "B", "firstName": "b", "sex": "male", "yearOfBirth": 2015, "weight": 29, "team": "T", "uuid": "a2"}],
      "teams": [{"uuid": "t1", "label": "T", "country": "", "state": ""},
                {"uuid": "t2", "label": "U", "country": "", "state": ""}],
      "ageClasses": [
        {"uuid": "u12", "label": "U12", "max": 11, "fightTime": 120, "injuryTime": 180, "osaekomiTime": 15,
         "weightClasses": [{"uuid": "w30", "label": "-30kg", "sex": "male", "max": 30},
                           {"uuid": "w30o", "label": "+30kg", "sex": "male", "max": null}]},
        {"uuid": "u14", "label": "U14", "max": 13, "fightTime": 120, "injuryTime": 180, "osaekomiTime": 15,
         "weightClasses": []}],
      "pools": [{"uuid": "p1", "athleteUuids": ["a1"], "ageClassUuid": null},
                {"uuid": "p2", "athleteUuids": ["a2"], "ageClassUuid": null}]})");
}

struct Saved {
    std::string text;
    Json file;
};

// The text the save writes, with virtual classes named from a fresh counter.
Saved saveOf(WorkingCopy& copy, bool official)
{
    std::unique_ptr<PoolAnalysis> analysis(makeWorkingCopyAnalysis(copy, official, 2025));
    auto next = std::make_shared<int>(0);
    analysis->setUuidSource([next] { return QStringLiteral("virtual-%1").arg(++*next); });
    AnalysisExportSource source(*analysis);
    const QDateTime moment(QDate(2026, 3, 1), QTime(9, 5, 7, 123), Qt::UTC);
    Saved out;
    out.text = sessionFileText(moment, copy.fighters().fighters(), copy.teams().teams(), source.buildExport());
    out.file = *parseJson(std::string_view(out.text));
    return out;
}

// The pools as the file keeps them: weightClassUuid is computed anew at each save.
Json poolsWithoutClass(const Json& pools)
{
    Json out = pools;
    for (Json& pool : out)
        if (pool.is_object())
            pool.erase("weightClassUuid");
    return out;
}

} // namespace

// An entry of a list that is no record (a number, a text, null, a list) is kept
// where it was: athletes, teams, age classes and pools write it back at its
// place, an age class's weight classes after its weight classes. Loading the
// saved file gives back what the first load gave, and saving that gives the
// same text.
TEST(SessionRoundTrip, EntriesThatAreNoRecordsStayWhereTheyWere)
{
    const std::vector<std::pair<const char*, Json>> entries = {
        {"a number", 3}, {"a fraction", 2.5}, {"a text", "text"}, {"an empty text", ""}, {"null", nullptr},
        {"true", true}, {"a list", Json::array({1, "a", nullptr})}, {"an empty list", Json::array()},
    };
    const std::vector<std::string> lists = {"athletes", "teams", "ageClasses", "weightClasses", "pools"};
    for (const bool official : {true, false}) {
        for (const std::string& list : lists) {
            for (const auto& [what, entry] : entries) {
                SCOPED_TRACE(testing::Message() << what << " in " << list << (official ? ", official" : ", non-official"));
                Json original = fileWithRecords();
                Json& target = list == "weightClasses" ? original["ageClasses"][0]["weightClasses"] : original[list];
                target.insert(target.begin() + 1, entry);

                SessionStorage storage1, storage2;
                WorkingCopy first(storage1), second(storage2);
                ASSERT_TRUE(loadSession(first, QString::fromStdString(writeJson(original))).ok());
                const Saved saved = saveOf(first, official);
                if (official) {
                    // Two pools in one weight class: both virtual, so U12's list is sorted.
                    const Json& u12 = saved.file["ageClasses"][0]["weightClasses"];
                    EXPECT_EQ(std::count_if(u12.begin(), u12.end(), [](const Json& w) { return w.contains("virtual"); }), 2)
                        << saved.text;
                }

                if (list == "weightClasses") {
                    // After U12's weight classes, the virtual ones sorted in among them.
                    const Json& written = saved.file["ageClasses"][0]["weightClasses"];
                    ASSERT_GE(written.size(), 3u);
                    EXPECT_EQ(written.back(), entry);
                    for (size_t i = 0; i + 1 < written.size(); ++i)
                        EXPECT_TRUE(written[i].is_object()) << i;
                    EXPECT_EQ(saved.file["ageClasses"][1]["weightClasses"], Json::array());
                } else {
                    // The tournament software reads the list as it was.
                    ASSERT_EQ(saved.file[list].size(), original[list].size());
                    EXPECT_EQ(saved.file[list][1], entry);
                    if (list == "athletes" || list == "teams")
                        EXPECT_EQ(saved.file[list], original[list]);
                }

                ASSERT_TRUE(loadSession(second, QString::fromStdString(saved.text)).ok());
                EXPECT_EQ(second.fighters().fighters(), first.fighters().fighters());
                EXPECT_EQ(second.teams().teams(), first.teams().teams());
                EXPECT_EQ(second.classes().ageClasses(), first.classes().ageClasses());
                EXPECT_EQ(second.classes().weightClasses(), first.classes().weightClasses());
                EXPECT_EQ(poolsWithoutClass(second.pools().pools()), poolsWithoutClass(first.pools().pools()));
                EXPECT_EQ(saveOf(second, official).text, saved.text);
            }
        }
    }
}
