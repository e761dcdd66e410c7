/*
 * Exercises the working copy of a tournament together with its mirror in session storage. Edits go
 * through the stores for fighters, teams, classes and pools, which signal at once, while the write
 * to storage waits until endOfEvent() lets the pending steps run. The unsaved mark is separate: it
 * is set immediately, and markSaved() clears it without waiting for the mirror. Other tests
 * rebuild a working copy from stored text, both from a full session and from malformed values, and
 * compare what comes back.
 */
#include "model_test_support.h"
#include "model/json/json_access.h"
#include "model/storage_keys.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// The result is empty both when the key is absent and when parseJson gives nothing back, so
// callers that dereference it rely on the key having been written.
std::optional<Json> stored(const SessionStorage& s, const QString& key)
{
    const auto text = s.get(key);
    return text ? parseJson(*text) : std::nullopt;
}

} // namespace

TEST(WorkingCopy, ChangesSignalAtOnceAndMirrorOncePerEvent)
{
    Fixture f;
    WorkingCopy& wc = *f.copy;
    QSignalSpy fightersChanged(&wc.fighters(), &FightersStore::changed);
    QSignalSpy teamsChanged(&wc.teams(), &TeamsStore::changed);

    // One "user event" with many changes of three collections.
    wc.fighters().addFighter({"Berg", "Anna", "female", "2012", "40", "JC Nord"});
    wc.fighters().addFighter({"Kern", "Tom", "male", "2011", "38", "Budokan"});
    wc.fighters().list().setField(0, "weight", 41);
    wc.teams().addTeam(QStringLiteral("Third"), QString(), QString());
    wc.classes().resetToDefaults();
    wc.classes().removeAgeClass(QStringLiteral("00000000-0000-4000-8000-000000000005"));
    EXPECT_EQ(fightersChanged.count(), 3);
    // Only one of these three signals comes from addTeam; the other two come from the fighters,
    // each of whom brings a team that is not in the list yet.
    EXPECT_EQ(teamsChanged.count(), 3);
    EXPECT_FALSE(f.storage.get(keys::fighters()).has_value()); // not yet: end of the event
    EXPECT_TRUE(wc.hasUnsavedChanges()); // the mark does not wait for the mirror

    // Ends the simulated user event, so the pending mirror steps run now. Three fighter changes
    // still make a single write.
    endOfEvent();
    EXPECT_EQ(f.storage.writeCount(keys::fighters()), 1);
    EXPECT_EQ(f.storage.writeCount(keys::teams()), 1);
    EXPECT_EQ(f.storage.writeCount(keys::classes()), 1);
    EXPECT_EQ(f.storage.writeCount(keys::pools()), 0);
    EXPECT_TRUE(wc.hasUnsavedChanges());
    // Compared as text, so the layout of the stored JSON counts too; the other collections are
    // compared as parsed values.
    EXPECT_EQ(f.storage.get(keys::fighters()), writeJsonText(wc.fighters().fighters())); // the pretty writer
    EXPECT_EQ(stored(f.storage, keys::teams()), wc.teams().teams());
    const Json classes = *stored(f.storage, keys::classes());
    EXPECT_EQ(compact(Json(classes.items().begin().key())), R"("ageClasses")");
    EXPECT_EQ(classes["ageClasses"], wc.classes().ageClasses());
    EXPECT_EQ(classes["weightClasses"], wc.classes().weightClasses());

    // The next event writes again, and only what changed in it.
    wc.pools().setPools(Json::parse(R"([{"uuid":"p","athleteUuids":[],"ageClassUuid":null}])"));
    // Setting and clearing in one event leaves the list empty, yet it is still written once: the
    // mirror stores the state at the end of the event, not the steps between.
    wc.pools().clearPools();
    endOfEvent();
    EXPECT_EQ(f.storage.writeCount(keys::pools()), 1);
    EXPECT_EQ(f.storage.get(keys::pools()), QStringLiteral("[]"));
    EXPECT_EQ(f.storage.writeCount(keys::fighters()), 1);
}

TEST(WorkingCopy, WhichOperationsMarkTheCopyChanged)
{
    using Op = std::function<void(WorkingCopy&)>;
    // The mark does not need the data to differ: removing the unknown "nobody" or loading an empty
    // pool list still marks the copy, while a blank team name or a field set to the value it
    // already has does not.
    const struct {
        const char* name;
        Op op;
        bool marks;
    } cases[] = {
        {"ensureTeam adds", [](WorkingCopy& w) { w.teams().ensureTeam(QStringLiteral("X")); }, true},
        {"ensureTeam blank", [](WorkingCopy& w) { w.teams().ensureTeam(QStringLiteral(" ")); }, false},
        {"addTeam blank", [](WorkingCopy& w) { w.teams().addTeam(QString(), QString(), QString()); }, false},
        {"setSessionActive", [](WorkingCopy& w) { w.fighters().setSessionActive(); }, false},
        {"unchanged field", [](WorkingCopy& w) { w.fighters().list().setField(0, "uuid", "seed"); }, false},
        {"remove", [](WorkingCopy& w) { w.fighters().remove(QStringLiteral("nobody")); }, true},
        {"clear", [](WorkingCopy& w) { w.fighters().clear(); }, true},
        {"team loadSession", [](WorkingCopy& w) { w.teams().loadSession(Json::array()); }, true},
        {"classes loadSession", [](WorkingCopy& w) { w.classes().loadSession(nullptr); }, true},
        {"loadPools", [](WorkingCopy& w) { w.pools().loadPools(Json::array()); }, true},
        {"field edit", [](WorkingCopy& w) { w.fighters().list().setField(0, "team", "Y"); }, true},
    };
    for (const auto& c : cases) {
        Fixture f;
        // The seed gives the setField rows a fighter at index 0, and its uuid is the value that
        // the "unchanged field" row writes again.
        f.copy->fighters().replaceAll(Json::parse(R"([{"uuid":"seed"}])"));
        // Clears the mark left by the seeding, so that only the operation of the row can set it.
        // The mirror step of the seeding is still pending here and must not bring the mark back.
        f.copy->markSaved();
        c.op(*f.copy);
        endOfEvent();
        EXPECT_EQ(f.copy->hasUnsavedChanges(), c.marks) << c.name;
    }
}

TEST(WorkingCopy, MarkSavedInTheSameOperationStaysSavedAfterTheMirrorSteps)
{
    Fixture f;
    WorkingCopy& wc = *f.copy;
    wc.fighters().addFighter({"Berg", "Anna", "female", "", "", ""});
    endOfEvent();
    ASSERT_TRUE(wc.hasUnsavedChanges());

    // Start fresh: clear, reset, clear pools, then mark saved in the same event.
    wc.fighters().clear();
    wc.classes().resetToDefaults();
    wc.pools().clearPools();
    // Comes last among the edits but before their mirror steps run. If a mirror step marked the
    // copy itself, the work would look unsaved again after endOfEvent().
    wc.markSaved();
    EXPECT_FALSE(wc.hasUnsavedChanges());
    endOfEvent(); // the mirror steps write, and leave the mark alone
    EXPECT_FALSE(wc.hasUnsavedChanges());
    EXPECT_EQ(f.storage.get(keys::fighters()), QStringLiteral("[]"));
    // One write for the added fighter in the first event and one for the clear in the second.
    EXPECT_EQ(f.storage.writeCount(keys::fighters()), 2);
    EXPECT_EQ(f.storage.writeCount(keys::classes()), 1);
}

TEST(WorkingCopy, ReloadRestoresEverythingExactly)
{
    Fixture f;
    // The rows include a decimal comma, a weight that is not a number and empty cells, so the
    // round trip covers untidy input as well.
    f.copy->fighters().importCSV(QStringLiteral(
        "surname;first name;sex;year of birth;weight;team;UUID\nBerg;Anna;w;2012;41,5;JC Nord;u-1\nKern;Tom;m;;x;;\n"));
    // A nested value under a field of its own checks that the mirror keeps data it has no special
    // knowledge of.
    f.copy->fighters().list().setField(0, "note", Json::parse(R"({"any":[1,"two",null]})"));
    f.copy->teams().list().setField(0, "country", 49); // an unexpected type is kept
    f.copy->classes().resetToDefaults();
    f.copy->pools().setPools(Json::parse(R"([{"uuid":"p","athleteUuids":["u-1","gone"],"ageClassUuid":null,"weightClassUuid":"w"}])"));
    endOfEvent();

    // These are copies, not references, so they still hold the old state for comparison after the
    // reload.
    const Json fighters = f.copy->fighters().fighters();
    const Json teams = f.copy->teams().teams();
    const Json ages = f.copy->classes().ageClasses();
    const Json weights = f.copy->classes().weightClasses();
    const Json pools = f.copy->pools().pools();
    f.reload();
    EXPECT_EQ(f.copy->fighters().fighters(), fighters);
    // Comparing the text as well catches a different member order or number form that an equal
    // value could hide.
    EXPECT_EQ(compact(f.copy->fighters().fighters()), compact(fighters)); // same order and form
    EXPECT_EQ(f.copy->teams().teams(), teams);
    EXPECT_EQ(f.copy->classes().ageClasses(), ages);
    EXPECT_EQ(f.copy->classes().weightClasses(), weights);
    EXPECT_EQ(f.copy->pools().pools(), pools);
    EXPECT_TRUE(f.copy->fighters().sessionActive());
    // The unsaved mark comes back too, so the close guard still sees the work.
    EXPECT_TRUE(f.copy->hasUnsavedChanges());
    // Restoring itself writes nothing.
    endOfEvent();
    // The count is still the one write from before the reload, so restoring did not count as a
    // change.
    EXPECT_EQ(f.storage.writeCount(keys::fighters()), 1);

    f.copy->markSaved();
    // The second reload shows that the saved state is kept across a reload just as the unsaved one
    // is.
    f.reload();
    EXPECT_FALSE(f.copy->hasUnsavedChanges());
}

TEST(WorkingCopy, RestoresOddStoredValuesAsEmpty)
{
    const struct {
        const char* name;
        // A null pointer leaves the key out of storage altogether, which is a different case from
        // storing the text "null".
        const char* fighters;
        const char* classes;
        size_t ages, weights;
    } cases[] = {
        {"absent", nullptr, nullptr, 0, 0},
        {"null classes", "null", "null", 0, 0},
        {"not JSON", "[{", "{", 0, 0},
        {"object without members", "{}", "{}", 0, 0},
        {"one member", "\"x\"", R"({"weightClasses":[{"uuid":"w"}]})", 0, 1},
        {"member not a list", "[]", R"({"ageClasses":{"uuid":"a"},"weightClasses":[]})", 0, 0},
    };
    for (const auto& c : cases) {
        SessionStorage storage;
        if (c.fighters)
            storage.set(keys::fighters(), QString::fromUtf8(c.fighters));
        if (c.classes)
            storage.set(keys::classes(), QString::fromUtf8(c.classes));
        storage.set(keys::sessionActive(), QStringLiteral("yes")); // only "1" counts
        // The stored values are read during construction, so storage has to be filled before this
        // line.
        WorkingCopy wc(storage);
        // The type is checked as well, because a JSON null also reports itself as empty.
        EXPECT_TRUE(wc.fighters().fighters().is_array() && wc.fighters().fighters().empty()) << c.name;
        EXPECT_EQ(wc.classes().ageClasses().size(), c.ages) << c.name;
        // The two lists are restored independently: in the "one member" row the weight class is
        // kept although ageClasses is missing.
        EXPECT_EQ(wc.classes().weightClasses().size(), c.weights) << c.name;
        EXPECT_FALSE(wc.fighters().sessionActive()) << c.name;
        EXPECT_FALSE(wc.hasUnsavedChanges()) << c.name;
    }
}

TEST(UnsavedMark, MirroredToSessionStorage)
{
    SessionStorage storage;
    UnsavedMark mark(storage);
    QSignalSpy spy(&mark, &UnsavedMark::hasUnsavedChangesChanged);
    mark.markUnsaved();
    // Marking twice is deliberate: the second call changes nothing and must not signal, which
    // leaves two signals in total, one for marking and one for saving.
    mark.markUnsaved();
    EXPECT_EQ(storage.get(keys::unsaved()), QStringLiteral("1"));
    // A second mark built on the same storage stands for a restart: it takes its state from the
    // stored key.
    EXPECT_TRUE(UnsavedMark(storage).hasUnsavedChanges());
    mark.markSaved();
    // The saved state is expressed by removing the key, not by storing another value.
    EXPECT_FALSE(storage.get(keys::unsaved()).has_value());
    EXPECT_FALSE(UnsavedMark(storage).hasUnsavedChanges());
    EXPECT_EQ(spy.count(), 2);
}
