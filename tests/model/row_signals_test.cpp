/*
 * Runs one change at a time on a freshly seeded working copy and compares three results: the row
 * signals of its lists, the unsaved mark and the number of mirror writes. seed() builds a known
 * state and marks it saved before a SignalLog is connected, so the log holds what the change under
 * test reported and nothing from the setup. The mark must be right as soon as the operation
 * returns, while the writes of the collections wait for endOfEvent(). The operations sit in a
 * table, with their expected signals written as one line of text.
 */
#include "model_test_support.h"
#include "model/session_actions.h"
#include "model/session_file.h"
#include "model/storage_keys.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// Every row signal of the five lists, in order: "fighters+4,1" (inserted),
// "teams-0,1" (removed), "fighters~1,weight" (one field), "pools=" (replaced).
class SignalLog : public QObject {
public:
    explicit SignalLog(WorkingCopy& wc)
    {
        watch(wc.fighters().list(), "fighters");
        watch(wc.teams().list(), "teams");
        watch(wc.classes().ageClassList(), "ageClasses");
        watch(wc.classes().weightClassList(), "weightClasses");
        watch(wc.pools().list(), "pools");
    }
    QStringList entries;

private:
    // The log is the context object of each connection, so the connections end with it. The
    // lambdas outlive this call and therefore keep their own copy of the name.
    void watch(RecordList& list, const char* name)
    {
        const QString n = QString::fromLatin1(name);
        connect(&list, &RecordList::rowsInserted, this,
                [this, n](qsizetype f, qsizetype c) { entries << n + QStringLiteral("+%1,%2").arg(f).arg(c); });
        connect(&list, &RecordList::rowsRemoved, this,
                [this, n](qsizetype f, qsizetype c) { entries << n + QStringLiteral("-%1,%2").arg(f).arg(c); });
        connect(&list, &RecordList::rowUpdated, this, [this, n](qsizetype r, const QByteArray& field) {
            entries << n + QStringLiteral("~%1,").arg(r) + QString::fromLatin1(field);
        });
        connect(&list, &RecordList::replaced, this, [this, n] { entries << n + u'='; });
    }
};

const char* kSessionText = R"({"version":1,"athletes":[{"uuid":"x"}],"teams":[],"ageClasses":[],"pools":[]})";
// Ippon is a new team and JC Nord one that seed() already made, so an import adds a single team,
// at row 2.
const char* kCsv = "surname;first name;sex;year of birth;weight;team\nBerg;Anna;w;2012;40;Ippon\nKern;Tom;m;2011;38;JC Nord\n";

// Four athletes (uuid "a" twice), two teams, two age classes whose weight classes
// are not all neighbours, one pool; saved.
void seed(WorkingCopy& wc)
{
    wc.teams().loadSession(Json::parse(R"([{"uuid":"t1","label":"JC Nord"},{"uuid":"t2","label":"Budokan"}])"));
    wc.fighters().replaceAll(Json::parse(
        R"([{"uuid":"a","team":"JC Nord"},{"uuid":"b","weight":40},{"uuid":"a"},{"uuid":"c"}])"));
    wc.classes().loadSession(Json::parse(R"([{"uuid":"ac1","weightClasses":[{"uuid":"w1"},{"uuid":"w2"}]},
                                              {"uuid":"ac2","weightClasses":[{"uuid":"w3"}]}])"));
    // w1, w2 and w3 stand in rows 0 to 2, and this one lands in row 3. The weight classes of ac1
    // thus take rows 0, 1 and 3, and removing ac1 needs two removals.
    wc.classes().addWeightClass(Json::parse(R"({"ageClassUuid":"ac1"})"));
    wc.pools().setPools(Json::parse(R"([{"uuid":"p","athleteUuids":["a"]}])"));
    wc.fighters().setSessionActive();
    // The mirror steps posted by the setup run now, so they are not left over to count as writes
    // of the case under test.
    endOfEvent();
    wc.markSaved();
}

} // namespace

// What each kind of change reports, and that it marks the working copy at once.
TEST(RowSignals, EachChangeSaysWhatHappened)
{
    using Op = std::function<void(WorkingCopy&)>;
    const struct {
        const char* name;
        Op op;
        // Signals in order, separated by spaces; empty when none is expected. Removals run from
        // the highest row down: the athlete listed twice goes as row 2, then row 0, so the first
        // removal does not shift the second. Neighbouring rows go as one signal, as in
        // weightClasses-0,2.
        const char* expected;
        // Not tied to the signals: removing nobody reports nothing and still marks, while a fresh
        // start replaces all five lists and ends unmarked.
        bool marks; // right after the operation, before the event loop turns
    } cases[] = {
        {"add athlete, known team", [](WorkingCopy& w) { w.fighters().addFighter({"Li", "", "male", "", "", "JC Nord"}); },
         "fighters+4,1", true},
        {"add athlete, new team", [](WorkingCopy& w) { w.fighters().addFighter({"Li", "", "male", "", "", "Ippon"}); },
         "teams+2,1 fighters+4,1", true},
        {"remove athlete", [](WorkingCopy& w) { w.fighters().remove(QStringLiteral("b")); }, "fighters-1,1", true},
        {"remove athlete listed twice", [](WorkingCopy& w) { w.fighters().remove(QStringLiteral("a")); },
         "fighters-2,1 fighters-0,1", true},
        {"remove nobody", [](WorkingCopy& w) { w.fighters().remove(QStringLiteral("zz")); }, "", true},
        {"edit one field", [](WorkingCopy& w) { w.fighters().list().setField(1, "weight", 41); }, "fighters~1,weight", true},
        {"edit to the same value", [](WorkingCopy& w) { w.fighters().list().setField(1, "weight", 40); }, "", false},
        {"edit by uuid", [](WorkingCopy& w) { w.teams().list().setFieldOf("t2", "country", "DE"); }, "teams~1,country", true},
        {"clear athletes", [](WorkingCopy& w) { w.fighters().clear(); }, "fighters=", true},
        {"CSV import", [](WorkingCopy& w) { w.fighters().importCSV(QString::fromUtf8(kCsv)); }, "teams+2,1 fighters=", true},
        {"CSV import refused", [](WorkingCopy& w) { w.fighters().importCSV(QStringLiteral("a;b\n")); }, "", false},
        {"CSV import then official classes",
         [](WorkingCopy& w) { importCsvSession(w, QString::fromUtf8(kCsv), nullptr); },
         "teams+2,1 fighters= ageClasses= weightClasses=", true},
        {"session load", [](WorkingCopy& w) { loadSession(w, QString::fromUtf8(kSessionText)); },
         "fighters= teams= ageClasses= weightClasses= pools=", true},
        {"start fresh", [](WorkingCopy& w) { startFreshSession(w, nullptr); },
         "fighters= teams= ageClasses= weightClasses= pools=", false},
        {"class reset", [](WorkingCopy& w) { w.classes().resetToDefaults(); }, "ageClasses= weightClasses=", true},
        {"remove age class", [](WorkingCopy& w) { w.classes().removeAgeClass(QStringLiteral("ac1")); },
         "ageClasses-0,1 weightClasses-3,1 weightClasses-0,2", true},
        {"add age class", [](WorkingCopy& w) { w.classes().addAgeClass(Json::object()); }, "ageClasses+2,1", true},
        {"remove weight class", [](WorkingCopy& w) { w.classes().removeWeightClass(QStringLiteral("w3")); },
         "weightClasses-2,1", true},
        {"add team", [](WorkingCopy& w) { w.teams().addTeam(QStringLiteral("Ippon"), QString(), QString()); },
         "teams+2,1", true},
        {"ensure a known team", [](WorkingCopy& w) { w.teams().ensureTeam(QStringLiteral("Budokan")); }, "", false},
        {"remove team", [](WorkingCopy& w) { w.teams().remove(QStringLiteral("t1")); }, "teams-0,1", true},
        {"pools replaced", [](WorkingCopy& w) { w.pools().setPools(Json::array()); }, "pools=", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new fixture per case, since the expected row numbers hold for the seeded state.
        Fixture f;
        seed(*f.copy);
        ASSERT_FALSE(f.copy->hasUnsavedChanges());
        SignalLog log(*f.copy);
        // The unsaved key is left out, because the mark is already written during the operation
        // and would raise the count.
        auto mirrorWrites = [&f] {
            return f.storage.writeCount(keys::fighters()) + f.storage.writeCount(keys::teams())
                 + f.storage.writeCount(keys::classes()) + f.storage.writeCount(keys::pools());
        };
        const int writesBefore = mirrorWrites();

        c.op(*f.copy);
        EXPECT_EQ(log.entries.join(u' '), QString::fromLatin1(c.expected));
        EXPECT_EQ(f.copy->hasUnsavedChanges(), c.marks);
        // Just the presence of the key is tested, not its value.
        EXPECT_EQ(f.storage.get(keys::unsaved()).has_value(), c.marks) << "the mark survives a reload at once";
        // The mirrors are still written at the end of the event.
        EXPECT_EQ(mirrorWrites(), writesBefore);
        endOfEvent();
        EXPECT_EQ(f.copy->hasUnsavedChanges(), c.marks) << "the mirror step changes nothing about the mark";
    }
}
