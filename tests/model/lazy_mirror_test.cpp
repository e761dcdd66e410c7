// The mirrors are produced when the session storage is read, not after every
// change: what a read gives must be what writing every collection after every
// event gave.
#include "model/model_test_support.h"
#include "model/storage_keys.h"
#include "model/change_history.h"

#include <QHash>
#include <QRandomGenerator>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

// The reference: a storage that takes every value at once, as the mirror step
// did when it wrote each changed collection whole at the end of every event.
class EagerStorage final : public TextStorage {
public:
    std::optional<QString> get(const QString& key) const override
    {
        // A missing key and a stored empty text give different results, so the comparison also
        // notices a key that one side removed.
        auto it = m_values.constFind(key);
        return it == m_values.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }
    void set(const QString& key, const QString& value) override { m_values.insert(key, value); }
    void remove(const QString& key) override { m_values.remove(key); }

private:
    QHash<QString, QString> m_values;
};

// Two working copies that go through the same operations, each on its own storage. The storages
// are declared first, so they exist before make() takes a reference to them and are destroyed
// after the copies.
struct Pair {
    SessionStorage lazyStorage;
    EagerStorage eagerStorage;
    std::unique_ptr<WorkingCopy> lazy = make(lazyStorage);
    std::unique_ptr<WorkingCopy> eager = make(eagerStorage);

    // Each call creates its own counter, so the nth identifier is the same text on both sides.
    // With one shared counter the sides would take turns and their records would differ.
    static std::unique_ptr<WorkingCopy> make(TextStorage& storage)
    {
        auto copy = std::make_unique<WorkingCopy>(storage);
        copy->setUuidSource(countingUuids());
        return copy;
    }
};

// One random operation of the kinds the views and the history perform.
void randomStep(WorkingCopy& copy, quint32 seed)
{
    // The same seed on two copies in the same state gives the same choices. The row draws depend
    // on the list sizes, so the copies have to stay in step.
    QRandomGenerator rng(seed);
    RecordList& athletes = copy.fighters().list();
    const int kind = rng.bounded(9);
    // Draws from 0 to size - 1. An empty list has no such row, so the callers test empty() first.
    const auto anyRow = [&](const RecordList& list) { return qsizetype(rng.bounded(int(list.size()))); };
    switch (kind) {
    case 0:
    case 1:
        // The draws stand in a braced list, which is evaluated from left to right, so both copies
        // take their numbers in the same order.
        copy.fighters().addFighter({QStringLiteral("Müller %1").arg(rng.bounded(50)), QStringLiteral("Jörg"),
                                    rng.bounded(2) ? QStringLiteral("male") : QStringLiteral("female"),
                                    QString::number(2008 + rng.bounded(10)),
                                    QStringLiteral("%1,5").arg(20 + rng.bounded(60)),
                                    QStringLiteral("JC %1").arg(rng.bounded(4))});
        break;
    case 2:
        if (!athletes.empty())
            athletes.setField(anyRow(athletes), "weight", Json(20.5 + rng.bounded(60)));
        break;
    case 3:
        if (!athletes.empty())
            athletes.setField(anyRow(athletes), "lastName", Json(std::string("Weiß ") + std::to_string(rng.bounded(9))));
        break;
    case 4:
        if (!athletes.empty()) {
            const Json& record = athletes.at(anyRow(athletes));
            if (record.contains("uuid") && record["uuid"].is_string())
                copy.fighters().remove(QString::fromStdString(record["uuid"].get<std::string>()));
        }
        break;
    case 5:
        copy.teams().ensureTeam(QStringLiteral("Budokan %1").arg(rng.bounded(3)));
        break;
    case 6: {
        Json pools = Json::array();
        Json members = Json::array();
        // Takes up to the first three athletes and skips those without a uuid. With no athletes
        // the pool is built with an empty member list.
        for (qsizetype row = 0; row < athletes.size() && row < 3; ++row)
            if (athletes.at(row).contains("uuid"))
                members.push_back(athletes.at(row)["uuid"]);
        pools.push_back(Json{{"uuid", "p-" + std::to_string(rng.bounded(5))}, {"athleteUuids", members}});
        copy.pools().setPools(std::move(pools));
        break;
    }
    case 7:
        copy.history().undo();
        break;
    case 8:
        copy.history().redo();
        break;
    }
}

} // namespace

TEST(LazyMirror, ReadsGiveWhatTheEagerMirrorWrote)
{
    const QString keysToCompare[] = {keys::fighters(), keys::teams(), keys::classes(), keys::pools(),
                                     keys::unsaved(), keys::sessionActive()};
    for (quint32 run = 1; run <= 20; ++run) {
        Pair pair;
        pair.lazy->classes().resetToDefaults();
        pair.eager->classes().resetToDefaults();
        QRandomGenerator rng(run);
        // About one step in five is followed by a comparison, and step 59 is compared in every
        // run, so no run ends unchecked.
        for (int step = 0; step < 60; ++step) {
            // Drawn once and handed to both sides; a draw per side would give them different
            // operations.
            const quint32 seed = rng.generate();
            randomStep(*pair.lazy, seed);
            randomStep(*pair.eager, seed);
            endOfEvent();
            // Reads now and then; between them the lazy values stay unproduced.
            if (rng.bounded(5) == 0 || step == 59)
                for (const QString& key : keysToCompare)
                    ASSERT_EQ(pair.lazyStorage.get(key), pair.eagerStorage.get(key))
                        << "run " << run << " step " << step << " " << key.toStdString();
        }
    }
}

TEST(LazyMirror, AnEditProducesNoTextUntilARead)
{
    Fixture f;
    f.copy->fighters().addFighter({"Albers", "Ben", "male", "2013", "40", "JC Nord"});
    endOfEvent();
    ASSERT_EQ(f.storage.writeCount(keys::fighters()), 1) << "the mirror step still runs once per event";
    // Asked through isLazy() and not get(), because a read would produce the text and spoil the
    // check.
    EXPECT_TRUE(f.storage.isLazy(keys::fighters()));
    EXPECT_TRUE(f.copy->hasUnsavedChanges());

    // A reload reads the storage: the collection going first leaves its text behind.
    f.reload();
    // reload() drops the old copy before it builds the new one, so the records checked next come
    // from the storage alone.
    EXPECT_FALSE(f.storage.isLazy(keys::fighters()));
    ASSERT_EQ(f.copy->fighters().fighters().size(), 1u);
    EXPECT_EQ(f.copy->fighters().fighters()[0]["lastName"], "Albers");
    EXPECT_TRUE(f.copy->hasUnsavedChanges()) << "the mark survives the reload";
}
