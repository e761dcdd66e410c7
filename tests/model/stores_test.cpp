/*
 * Tests the lists of a working copy: fighters, teams and pools. A Fixture supplies a fresh copy
 * with predictable uuids, the tests edit it through its stores, and the compact JSON text shows
 * both the values and the member order. The stores touch each other in one place here: adding a
 * fighter also ensures its team. Removing a fighter or a team leaves the references to it in other
 * lists as they are.
 */
#include "model_test_support.h"
#include "model/json/json_access.h"

#include <QLocale>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

TEST(FightersStore, AddFighterReadsTypedNumbers)
{
    // A comma in the weight is read as the decimal point, so "41,5" gives 41.5. Zero and
    // unreadable text become null, while negative numbers and a fractional year are kept as typed.
    const struct {
        const char* year;
        const char* weight;
        const char* expected; // yearOfBirth,weight
    } cases[] = {
        {"", "", "null,null"},        {"2012", "41,5", "2012,41.5"}, {"0", "41.5", "null,41.5"},
        {" 2012 ", "abc", "2012,null"}, {"20x", "0", "null,null"},   {"2010.5", "1,0,5", "2010.5,null"},
        {"2012", " 0,0 ", "2012,null"}, {"-1", "-3", "-1,-3"},
    };
    for (const auto& c : cases) {
        // A new copy for each case, so that the fighter just added is at position 0.
        Fixture f;
        f.copy->fighters().addFighter({"Berg", "Anna", "female", c.year, c.weight, "JC Nord"});
        const Json& a = f.copy->fighters().fighters().at(0);
        EXPECT_EQ(compact(a["yearOfBirth"]) + "," + compact(a["weight"]), c.expected)
            << c.year << " / " << c.weight;
    }

    Fixture f;
    const QString id = f.copy->fighters().addFighter({" Berg", "Anna ", "female", "2012", "41,5", "JC Nord "});
    // Names and team as typed; the team is ensured first, so it got the first uuid.
    EXPECT_EQ(compact(f.copy->fighters().fighters()[0]),
              R"({"lastName":" Berg","firstName":"Anna ","sex":"female","yearOfBirth":2012,"weight":41.5,"team":"JC Nord ","uuid":"00000000-0000-4000-8000-000000000002"})");
    EXPECT_EQ(id, QStringLiteral("00000000-0000-4000-8000-000000000002"));
    EXPECT_EQ(textOf(f.copy->teams().teams()[0], "label"), QStringLiteral("JC Nord "));
}

TEST(FightersStore, RemoveClearAndInPlaceEdits)
{
    Fixture f;
    FightersStore& fighters = f.copy->fighters();
    f.copy->pools().setPools(Json::parse(R"([{"uuid":"p","athleteUuids":["a","b"],"ageClassUuid":null}])"));
    fighters.replaceAll(Json::parse(R"([{"uuid":"a","team":"T"},{"uuid":"b"},{"uuid":"a"},"odd",{"uuid":"c"}])"));

    fighters.remove(QStringLiteral("a"));
    // Both records with the uuid "a" go, and the entry that is not a record keeps its place.
    EXPECT_EQ(compact(fighters.fighters()), R"([{"uuid":"b"},"odd",{"uuid":"c"}])");
    EXPECT_EQ(compact(f.copy->pools().pools()[0]["athleteUuids"]), R"(["a","b"])");

    RecordList& list = fighters.list();
    // Attached after the replacing and removing, so that it counts just the field edits below.
    QSignalSpy updated(&list, &RecordList::rowUpdated);
    EXPECT_TRUE(list.setFieldOf("c", "weight", 52.5));
    EXPECT_FALSE(list.setFieldOf("c", "weight", 52.5)); // unchanged
    EXPECT_FALSE(list.setFieldOf("zz", "weight", 1));
    EXPECT_FALSE(list.setField(1, "weight", 1)); // not a record
    EXPECT_FALSE(list.setField(7, "weight", 1));
    EXPECT_FALSE(list.setField(-1, "weight", 1));
    EXPECT_TRUE(list.setField(0, "sex", "male"));
    EXPECT_EQ(compact(fighters.fighters()), R"([{"uuid":"b","sex":"male"},"odd",{"uuid":"c","weight":52.5}])");
    // Seven calls, two signals: an unchanged value, an unknown uuid, an entry that is not a record
    // and positions outside the list report nothing.
    ASSERT_EQ(updated.count(), 2);
    // Row 2 is "c": after the removal "b" is at 0 and "odd" at 1.
    EXPECT_EQ(updated[0][0].value<qsizetype>(), 2);
    EXPECT_EQ(updated[0][1].toByteArray(), QByteArray("weight"));
    EXPECT_EQ(list.indexOf(QStringLiteral("c")), 2);
    EXPECT_EQ(list.indexOf(QStringLiteral("odd")), -1);

    // Replacing, removing and editing have not made the session active; clear() does, even though
    // it leaves the list empty.
    EXPECT_FALSE(fighters.sessionActive());
    fighters.clear();
    EXPECT_TRUE(fighters.fighters().empty());
    EXPECT_TRUE(fighters.sessionActive());
    EXPECT_EQ(f.copy->pools().pools().size(), 1u); // clear leaves the rest alone
}

TEST(TeamsStore, EnsureTeamComparesExactUntrimmedLabels)
{
    Fixture f;
    TeamsStore& teams = f.copy->teams();
    QSignalSpy changed(&teams, &TeamsStore::changed);
    for (const char* label : {"", "   ", "\t\u00A0", "JC Nord", "JC Nord", "jc nord", "JC Nord ", "JC Nord"})
        teams.ensureTeam(QString::fromUtf8(label));
    QStringList labels;
    for (const Json& t : teams.teams())
        labels << textOf(t, "label");
    // Of the eight labels three are blank, the no-break space included, and two repeat "JC Nord"
    // exactly. The other three differ in case or a trailing space and become teams of their own,
    // with one signal each.
    EXPECT_EQ(labels, (QStringList{"JC Nord", "jc nord", "JC Nord "}));
    EXPECT_EQ(changed.count(), 3);

    // An edited label is found again by a later ensure.
    teams.list().setField(1, "label", "Budokan");
    teams.ensureTeam(QStringLiteral("Budokan"));
    teams.ensureTeam(QStringLiteral("jc nord"));
    // The edit turned "jc nord" into "Budokan", so ensuring "Budokan" adds nothing, while "jc
    // nord" is unknown again and becomes the fourth team. A lookup by label therefore has to
    // follow field edits.
    EXPECT_EQ(teams.teams().size(), 4u);
    EXPECT_EQ(textOf(teams.teams()[3], "label"), QStringLiteral("jc nord"));
}

TEST(TeamsStore, AddTeamAndSortedLabels)
{
    // The expected order is that of German collation. The default locale belongs to the whole
    // process, so it is set back at the end for the tests that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Fixture f;
    TeamsStore& teams = f.copy->teams();
    EXPECT_EQ(teams.addTeam(QStringLiteral("Zeta"), QStringLiteral("DE"), QString()),
              QStringLiteral("00000000-0000-4000-8000-000000000001"));
    EXPECT_EQ(compact(teams.teams()[0]),
              R"({"label":"Zeta","country":"DE","state":"","uuid":"00000000-0000-4000-8000-000000000001"})");
    // A given uuid is replaced; blank or missing labels add nothing.
    EXPECT_FALSE(teams.addTeam(Json::parse(R"({"uuid":"mine","label":"Äpfel","extra":1})")).isEmpty());
    // The new uuid takes the position of the given one, and unknown members such as "extra" are
    // kept.
    EXPECT_EQ(compact(teams.teams()[1]), R"({"uuid":"00000000-0000-4000-8000-000000000002","label":"Äpfel","extra":1})");
    EXPECT_TRUE(teams.addTeam(QStringLiteral("  "), QString(), QString()).isEmpty());
    EXPECT_TRUE(teams.addTeam(Json::parse(R"({"label":5})")).isEmpty());
    EXPECT_TRUE(teams.addTeam(Json::parse(R"("text")")).isEmpty());
    // The three refused calls, with a blank label, a number as label and a value that is not an
    // object, left no record behind.
    EXPECT_EQ(teams.teams().size(), 2u);

    teams.addTeam(QStringLiteral("zeta"), QString(), QString());
    teams.addTeam(QStringLiteral("apfel"), QString(), QString());
    teams.addTeam(QStringLiteral("Zeta"), QString(), QString()); // duplicates allowed
    teams.addTeam(QStringLiteral("Bär"), QString(), QString());
    // Accents and case weigh less than letters; equal labels are all listed.
    EXPECT_EQ(teams.sortedLabels(), (QStringList{"apfel", "Äpfel", "Bär", "zeta", "Zeta", "Zeta"}));
    teams.remove(QStringLiteral("00000000-0000-4000-8000-000000000001"));
    // Removal goes by uuid, so one of the two teams labelled "Zeta" stays.
    EXPECT_EQ(teams.sortedLabels(), (QStringList{"apfel", "Äpfel", "Bär", "zeta", "Zeta"}));
    QLocale::setDefault(QLocale::c());
}

TEST(TeamsStore, RemoveAndLoadSessionKeepRecordsAsTheyAre)
{
    Fixture f;
    // Adding the fighter also creates the team that is removed next.
    f.copy->fighters().addFighter({"Berg", "Anna", "female", "", "", "JC Nord"});
    TeamsStore& teams = f.copy->teams();
    teams.remove(QString::fromStdString(teams.teams()[0]["uuid"].get<std::string>()));
    EXPECT_TRUE(teams.teams().empty());
    // The fighter holds the team as text, which outlives the team record.
    EXPECT_EQ(textOf(f.copy->fighters().fighters()[0], "team"), QStringLiteral("JC Nord"));

    // Anything but an array loads as an empty list.
    for (const char* value : {R"({"a":1})", "null", "3"}) {
        teams.loadSession(Json::parse(value));
        EXPECT_EQ(compact(teams.teams()), "[]") << value;
    }
    teams.loadSession(Json::parse(R"([{"label":7},{"uuid":"x","label":"B","more":[1]},null])"));
    EXPECT_EQ(compact(teams.teams()), R"([{"label":7},{"uuid":"x","label":"B","more":[1]},null])");
    // The null entry counts as an empty label and sorts first, and the number 7 is listed as its
    // text.
    EXPECT_EQ(teams.sortedLabels(), (QStringList{"", "7", "B"}));
    teams.ensureTeam(QStringLiteral("7")); // a number is not the text "7"
    teams.ensureTeam(QStringLiteral("B"));
    // Three loaded entries and the new text label "7"; "B" was found among the loaded ones.
    EXPECT_EQ(teams.teams().size(), 4u);
}

TEST(PoolsList, ReplacedAsAWhole)
{
    Fixture f;
    PoolsList& pools = f.copy->pools();
    const Json list = Json::parse(R"([{"uuid":"p1","athleteUuids":["a"],"ageClassUuid":null,"weightClassUuid":"w"}])");
    pools.loadPools(list);
    EXPECT_EQ(pools.pools(), list);
    // A value that is not an array empties the list instead of being stored.
    pools.setPools(Json::object());
    EXPECT_EQ(compact(pools.pools()), "[]");
    pools.setPools(list);
    pools.clearPools();
    EXPECT_EQ(compact(pools.pools()), "[]");
}
