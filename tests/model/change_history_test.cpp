#include "model_test_support.h"
#include "model/session_actions.h"
#include "model/session_file.h"
#include "model/storage_keys.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// Athletes with members in an odd order and one without a weight, two teams,
// two age classes with weight classes, two pools; the history empty.
const char* kSession = R"({"version":1,
  "athletes":[{"uuid":"a1","firstName":"Anna","lastName":"Müller","sex":"female","yearOfBirth":2012,"team":"JC Nord","weight":40},
              {"lastName":"Kern","firstName":"Tom","sex":"male","yearOfBirth":2011,"team":"Budokan","uuid":"a2"},
              {"uuid":"a3","firstName":"Lea","lastName":"Roth","sex":"female","yearOfBirth":2012,"weight":41,"team":"JC Nord","extra":[1]},
              {"uuid":"a2","firstName":"Tom","lastName":"Kern","team":"Budokan"}],
  "teams":[{"uuid":"t1","label":"JC Nord","country":"DE","state":""},{"uuid":"t2","label":"Budokan","country":"","state":""}],
  "ageClasses":[{"uuid":"ac1","label":"U13","max":12,"weightClasses":[{"uuid":"w1","label":"-40","sex":"female","max":40},
                                                                       {"uuid":"w2","label":"-44","sex":"female","max":44}]},
                {"uuid":"ac2","label":"U15","max":14,"weightClasses":[{"uuid":"w3","label":"-50","sex":"male","max":50}]}],
  "pools":[{"uuid":"p1","athleteUuids":["a1","a3"],"ageClassUuid":"ac1"},{"uuid":"p2","athleteUuids":["a2"],"ageClassUuid":null}]})";

const char* kCsv = "surname;first name;sex;year of birth;weight;team;UUID\n"
                   "Müller;Anna;w;2012;42;JC Nord;a1\n"
                   "Berg;Ida;w;2013;33;Ippon;\n";

struct Seeded : Fixture {
    Seeded()
    {
        EXPECT_TRUE(loadSession(*copy, QString::fromUtf8(kSession)).ok());
        endOfEvent();
        copy->markSaved();
    }
    WorkingCopy& wc() { return *copy; }
    ChangeHistory& history() { return copy->history(); }

    // The four collections exactly as they are mirrored (the writer of the session file).
    QString state()
    {
        copy->flushMirrors();
        QString text;
        for (const QString& key : {keys::fighters(), keys::teams(), keys::classes(), keys::pools()})
            text += storage.get(key).value_or(QStringLiteral("<none>")) + u'\n';
        return text;
    }
};

using Op = std::function<void(WorkingCopy&)>;

// Moves athlete a2 from pool p2 into p1 the way a drop does: edited in place, announced once.
void dropIntoFirstPool(WorkingCopy& w)
{
    RecordList& pools = w.pools().list();
    Json::array_t& list = pools.editQuietly();
    list[0]["athleteUuids"].push_back("a2");
    list.erase(list.begin() + 1);
    pools.announceReplaced();
}

void reversePools(WorkingCopy& w)
{
    RecordList& pools = w.pools().list();
    Json::array_t& list = pools.editQuietly();
    std::reverse(list.begin(), list.end());
    pools.announceReplaced();
}

} // namespace

// Every kind of change is one step: undone, the collections are exactly as
// before it; redone, exactly as after it. The step is named after what it did.
TEST(ChangeHistory, EveryChangeIsOneStepThatUndoesAndRedoesExactly)
{
    const struct {
        const char* name;
        Op op;
        const char* key;     // the step's label
        const char* subject; // the name in it
    } cases[] = {
        {"add athlete, known team", [](WorkingCopy& w) { w.fighters().addFighter({"Berg", "Ida", "female", "2013", "33", "JC Nord"}); },
         "UNDO.step.addAthlete", "Ida Berg"},
        {"add athlete with a new team", [](WorkingCopy& w) { w.fighters().addFighter({"Berg", "Ida", "female", "", "", "Ippon"}); },
         "UNDO.step.addAthlete", "Ida Berg"},
        {"edit a member", [](WorkingCopy& w) { w.fighters().list().setField(0, "weight", 40.5); },
         "UNDO.step.edit", "Anna Müller"},
        {"edit a member the record lacks", [](WorkingCopy& w) { w.fighters().list().setField(1, "weight", 38); },
         "UNDO.step.edit", "Tom Kern"},
        {"edit a member of an unknown name", [](WorkingCopy& w) { w.fighters().list().setField(2, "extra", "x"); },
         "UNDO.step.editRecord", "Lea Roth"},
        {"remove athlete", [](WorkingCopy& w) { w.fighters().remove(QStringLiteral("a3")); },
         "UNDO.step.removeAthlete", "Lea Roth"},
        {"remove athlete listed twice", [](WorkingCopy& w) { w.fighters().remove(QStringLiteral("a2")); },
         "UNDO.step.removeAthletes", "Tom Kern"},
        {"CSV import merged, with a new team", [](WorkingCopy& w) { ASSERT_TRUE(w.fighters().importCSV(QString::fromUtf8(kCsv)).ok()); },
         "UNDO.step.importAthletes", ""},
        {"all athletes removed", [](WorkingCopy& w) { w.fighters().clear(); }, "UNDO.step.changeAthletes", ""},
        {"add team", [](WorkingCopy& w) { w.teams().addTeam(QStringLiteral("Ippon"), QStringLiteral("AT"), QString()); },
         "UNDO.step.addTeam", "Ippon"},
        {"ensure team", [](WorkingCopy& w) { w.teams().ensureTeam(QStringLiteral("Ippon")); }, "UNDO.step.addTeam", "Ippon"},
        {"edit team", [](WorkingCopy& w) { w.teams().list().setField(1, "country", "JP"); }, "UNDO.step.edit", "Budokan"},
        {"remove team", [](WorkingCopy& w) { w.teams().remove(QStringLiteral("t1")); }, "UNDO.step.removeTeam", "JC Nord"},
        {"add age class", [](WorkingCopy& w) { w.classes().addAgeClass(Json::parse(R"({"label":"U18","max":17})")); },
         "UNDO.step.addAgeClass", "U18"},
        {"edit age class", [](WorkingCopy& w) { w.classes().ageClassList().setField(0, "max", 13); }, "UNDO.step.edit", "U13"},
        {"remove age class with its weight classes",
         [](WorkingCopy& w) { w.classes().removeAgeClass(QStringLiteral("ac1")); }, "UNDO.step.removeAgeClass", "U13"},
        {"add weight class",
         [](WorkingCopy& w) { w.classes().addWeightClass(Json::parse(R"({"label":"-55","sex":"male","max":55,"ageClassUuid":"ac2"})")); },
         "UNDO.step.addWeightClass", "-55"},
        {"edit weight class", [](WorkingCopy& w) { w.classes().weightClassList().setField(2, "label", "-52"); },
         "UNDO.step.edit", "-52"},
        {"remove weight class", [](WorkingCopy& w) { w.classes().removeWeightClass(QStringLiteral("w2")); },
         "UNDO.step.removeWeightClass", "-44"},
        {"reset to the official classes", [](WorkingCopy& w) { w.classes().resetToDefaults(); }, "UNDO.step.resetClasses", ""},
        {"pool drop", dropIntoFirstPool, "UNDO.step.changePools", ""},
        {"pools sorted in place", reversePools, "UNDO.step.changePools", ""},
        {"pool age class", [](WorkingCopy& w) { w.pools().list().setField(1, "ageClassUuid", "ac2"); },
         "UNDO.step.poolAgeClass", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seeded f;
        const QString before = f.state();
        c.op(f.wc());
        const QString after = f.state();
        ASSERT_NE(after, before);
        ASSERT_EQ(f.history().undoCount(), 1u);
        EXPECT_EQ(f.history().undoLabel().key, QString::fromLatin1(c.key));
        EXPECT_EQ(f.history().undoLabel().name, QString::fromUtf8(c.subject));

        ASSERT_TRUE(f.history().undo());
        EXPECT_EQ(f.state(), before);
        EXPECT_FALSE(f.history().canUndo());
        EXPECT_EQ(f.history().redoLabel().key, QString::fromLatin1(c.key));
        ASSERT_TRUE(f.history().redo());
        EXPECT_EQ(f.state(), after);
        ASSERT_TRUE(f.history().undo());
        EXPECT_EQ(f.state(), before);
    }
}

// Several steps go back in reverse order, and forward again in order; a new
// change after an undo drops what could have been redone.
TEST(ChangeHistory, StepsUndoInReverseAndANewChangeDropsTheRedoSteps)
{
    Seeded f;
    std::vector<QString> states{f.state()};
    f.wc().fighters().addFighter({"Berg", "Ida", "female", "2013", "33", "Ippon"});
    states.push_back(f.state());
    f.wc().fighters().list().setField(4, "weight", 34);
    states.push_back(f.state());
    f.wc().classes().removeAgeClass(QStringLiteral("ac2"));
    states.push_back(f.state());
    f.wc().fighters().remove(QStringLiteral("a1"));
    states.push_back(f.state());

    for (size_t i = states.size() - 1; i > 0; --i) {
        ASSERT_TRUE(f.history().undo());
        EXPECT_EQ(f.state(), states[i - 1]) << i;
    }
    EXPECT_FALSE(f.history().undo());
    for (size_t i = 1; i < states.size(); ++i) {
        ASSERT_TRUE(f.history().redo());
        EXPECT_EQ(f.state(), states[i]) << i;
    }
    EXPECT_FALSE(f.history().redo());

    f.history().undo();
    f.history().undo();
    f.wc().teams().addTeam(QStringLiteral("Hajime"), QString(), QString());
    EXPECT_FALSE(f.history().canRedo());
    EXPECT_EQ(f.history().undoCount(), 3u);
    f.history().undo();
    EXPECT_EQ(f.state(), states[2]);
}

// The views follow an undo row by row: a removed row comes back where it was,
// an added one goes, an edited one reports its member.
TEST(ChangeHistory, UndoReportsRowsWhereTheyAre)
{
    Seeded f;
    RecordList& athletes = f.wc().fighters().list();
    QSignalSpy inserted(&athletes, &RecordList::rowsInserted);
    QSignalSpy removed(&athletes, &RecordList::rowsRemoved);
    QSignalSpy updated(&athletes, &RecordList::rowUpdated);
    QSignalSpy replaced(&athletes, &RecordList::replaced);

    f.wc().fighters().remove(QStringLiteral("a2")); // rows 3 and 1
    removed.clear();
    f.history().undo();
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[0], (QList<QVariant>{qsizetype(1), qsizetype(1)}));
    EXPECT_EQ(inserted[1], (QList<QVariant>{qsizetype(3), qsizetype(1)}));
    f.history().redo();
    EXPECT_EQ(removed.count(), 2);

    f.history().clear();
    f.wc().fighters().list().setField(0, "team", "Budokan");
    f.history().undo();
    ASSERT_EQ(updated.count(), 2);
    EXPECT_EQ(updated[1], (QList<QVariant>{qsizetype(0), QByteArray("team")}));
    EXPECT_EQ(replaced.count(), 0);
}

// Undo and redo are changes like any other: the copy is marked unsaved at once
// and mirrored at the end of the event.
TEST(ChangeHistory, UndoAndRedoMarkTheCopyChangedAndAreMirrored)
{
    Seeded f;
    f.wc().teams().remove(QStringLiteral("t2"));
    endOfEvent();
    f.wc().markSaved();
    const int writes = f.storage.writeCount(keys::teams());

    ASSERT_TRUE(f.history().undo());
    EXPECT_TRUE(f.wc().hasUnsavedChanges());
    endOfEvent();
    EXPECT_EQ(f.storage.writeCount(keys::teams()), writes + 1);
    EXPECT_EQ(f.wc().teams().list().indexOf(std::string_view("t2")), 1);

    f.wc().markSaved();
    ASSERT_TRUE(f.history().redo());
    EXPECT_TRUE(f.wc().hasUnsavedChanges());
}

// The history keeps the last 200 steps.
TEST(ChangeHistory, KeepsAtMostTwoHundredSteps)
{
    Seeded f;
    RecordList& athletes = f.wc().fighters().list();
    QString afterFifty;
    for (int i = 1; i <= 250; ++i) {
        athletes.setField(0, "weight", 40 + i);
        if (i == 50)
            afterFifty = f.state();
    }
    EXPECT_EQ(f.history().undoCount(), ChangeHistory::maxSteps);
    while (f.history().undo()) {
    }
    EXPECT_EQ(f.state(), afterFifty);
    EXPECT_EQ(compact(athletes.at(0)["weight"]), "90");
}

// Steps with one merge key in a row join; the closing one ends the run, and an
// undo in between keeps the next step apart.
TEST(ChangeHistory, StepsWithOneMergeKeyJoinUntilClosed)
{
    Seeded f;
    RecordList& athletes = f.wc().fighters().list();
    const QString before = f.state();
    auto type = [&](const char* text, bool closes = false) {
        ChangeHistory::Step step(&f.history(), {}, "cell", closes);
        athletes.setField(0, "team", text);
        if (closes)
            f.wc().teams().ensureTeam(QString::fromUtf8(text));
    };
    type("I");
    type("Ip");
    type("Ippon", true);
    EXPECT_EQ(f.history().undoCount(), 1u);
    EXPECT_EQ(f.history().undoLabel().key, QStringLiteral("UNDO.step.edit"));
    type("X"); // the run was closed
    EXPECT_EQ(f.history().undoCount(), 2u);
    f.history().undo();
    f.history().undo();
    EXPECT_EQ(f.state(), before);

    type("A");
    f.history().undo();
    f.history().redo();
    type("AB"); // not joined across the undo
    EXPECT_EQ(f.history().undoCount(), 2u);

    // Another key, or none, stands alone.
    { ChangeHistory::Step step(&f.history(), {}, "other"); athletes.setField(1, "team", "Ippon"); }
    athletes.setField(2, "team", "Ippon");
    EXPECT_EQ(f.history().undoCount(), 4u);
}

// A new session over the working copy starts a new history; a refused file or
// CSV text leaves the history as it was.
TEST(ChangeHistory, NewSessionsStartANewHistory)
{
    const struct {
        const char* name;
        std::function<bool(WorkingCopy&)> op; // true when it replaced the working copy
    } cases[] = {
        {"start fresh", [](WorkingCopy& w) { startFreshSession(w, nullptr); return true; }},
        {"CSV import from the home view", [](WorkingCopy& w) { return importCsvSession(w, QString::fromUtf8(kCsv), nullptr).ok(); }},
        {"CSV import refused", [](WorkingCopy& w) { return importCsvSession(w, QStringLiteral("a;b\n"), nullptr).ok(); }},
        {"session load", [](WorkingCopy& w) { return loadSession(w, QString::fromUtf8(kSession)).ok(); }},
        {"session load refused", [](WorkingCopy& w) { return loadSession(w, QStringLiteral("{\"version\":99}")).ok(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Seeded f;
        f.wc().fighters().remove(QStringLiteral("a1"));
        f.wc().teams().remove(QStringLiteral("t1"));
        QSignalSpy changed(&f.history(), &ChangeHistory::changed);
        const bool replaced = c.op(f.wc());
        EXPECT_EQ(f.history().undoCount(), replaced ? 0u : 2u);
        EXPECT_FALSE(f.history().canRedo());
        if (replaced) {
            EXPECT_GE(changed.count(), 1);
            // Later changes are recorded again.
            f.wc().teams().addTeam(QStringLiteral("Hajime"), QString(), QString());
            EXPECT_EQ(f.history().undoCount(), 1u);
        }
    }
}
