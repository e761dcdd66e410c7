/*
 * Tests the store of age classes and weight classes: the built-in set, adding and removing, and
 * the way from and to the nested form. The store holds two flat lists, in which a weight class
 * names its age class through ageClassUuid; in the nested form the weight classes sit inside their
 * age class instead. loadSession splits a nested catalog into the two lists, and nestCatalog joins
 * them again. Whole records are compared as compact text, so the order of their members counts as
 * well as the values.
 */
#include "model_test_support.h"
#include "model/json/json_access.h"
#include "model/nested_catalog.h"

#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace kivora;
using namespace kivora::test;

namespace {

// "label:max" of every weight class of one age class, in store order.
QStringList weightLabels(const ClassesStore& classes, const QString& ageLabel, const char* sex = nullptr)
{
    // The age class is looked up by label; if two share one, the last wins. Without a match the
    // owner stays empty, and no weight class that names an owner is listed.
    std::string owner;
    for (const Json& ac : classes.ageClasses())
        if (textOf(ac, "label") == ageLabel)
            owner = ac["uuid"].get<std::string>();
    // "max" is read through the const operator, so a listed weight class must have the member,
    // even if it is null. Null is spelled out to tell an open class ("+44kg:null") from one with a
    // limit ("-44kg:44").
    QStringList out;
    for (const Json& wc : classes.weightClasses())
        if (textOf(wc, "ageClassUuid").toStdString() == owner && (!sex || textOf(wc, "sex") == QLatin1String(sex)))
            out << textOf(wc, "label") + u':' + (wc["max"].is_null() ? QStringLiteral("null") : textOf(wc, "max"));
    return out;
}

} // namespace

TEST(ClassesStore, ResetInstallsTheOfficialSet)
{
    Fixture f;
    ClassesStore& classes = f.copy->classes();
    classes.resetToDefaults();

    const Json& ages = classes.ageClasses();
    // Has to stop the test on a mismatch: the loop below indexes nine entries, which a shorter
    // list would not have.
    ASSERT_EQ(ages.size(), 9u);
    EXPECT_EQ(classes.weightClasses().size(), 130u);
    EXPECT_EQ(compact(ages[0]),
              R"({"uuid":"00000000-0000-4000-8000-000000000001","label":"U8","max":7,"fightTime":120,"injuryTime":180,"osaekomiTime":15})");

    // The last column counts both sexes and adds up to the total above: 0+16+18+20+18+16+14+14+14
    // = 130. The rows stand in store order, because ages[i] is compared with rows[i].
    const struct { const char* label; int max; int fightTime; int weightClasses; } rows[] = {
        {"U8", 7, 120, 0},    {"U10", 9, 120, 16},  {"U12", 11, 120, 18},
        {"U14", 13, 120, 20}, {"U16", 15, 180, 18}, {"U18", 17, 180, 16},
        {"U21", 20, 180, 14}, {"Adults", 35, 180, 14}, {"Masters", 100, 120, 14},
    };
    for (size_t i = 0; i < 9; ++i) {
        EXPECT_EQ(textOf(ages[i], "label").toStdString(), rows[i].label);
        EXPECT_EQ(numberOf(ages[i], "max"), rows[i].max) << rows[i].label;
        EXPECT_EQ(numberOf(ages[i], "fightTime"), rows[i].fightTime) << rows[i].label;
        EXPECT_EQ(numberOf(ages[i], "injuryTime"), 180);
        EXPECT_EQ(numberOf(ages[i], "osaekomiTime"), 15);
        EXPECT_EQ(weightLabels(classes, rows[i].label).size(), rows[i].weightClasses) << rows[i].label;
    }

    // Without a sex filter both runs of eight come out, the male one first. "-22kg" is in both, so
    // a label alone does not identify a weight class within an age class.
    EXPECT_EQ(weightLabels(classes, "U10"),
              (QStringList{"-22kg:22", "-25kg:25", "-28kg:28", "-32kg:32", "-36kg:36", "-40kg:40", "-44kg:44", "+44kg:null",
                           "-20kg:20", "-22kg:22", "-25kg:25", "-28kg:28", "-32kg:32", "-36kg:36", "-40kg:40", "+40kg:null"}));
    EXPECT_EQ(weightLabels(classes, "Masters", "female"),
              (QStringList{"-45kg:45", "-48kg:48", "-52kg:52", "-57kg:57", "-63kg:63", "-70kg:70", "+70kg:null"}));
    // The fixture's uuids are numbered in the order they are drawn: U8 takes 1, U10 takes 2 and
    // the first weight class of U10 takes 3. An age class thus has its uuid before its weight
    // classes need it as owner.
    EXPECT_EQ(compact(classes.weightClasses()[0]),
              R"({"uuid":"00000000-0000-4000-8000-000000000003","label":"-22kg","sex":"male","max":22,"ageClassUuid":"00000000-0000-4000-8000-000000000002"})");

    // Every open class has max null; uuids are all distinct.
    std::set<std::string> ids;
    int open = 0;
    for (const Json& wc : classes.weightClasses()) {
        ids.insert(wc["uuid"].get<std::string>());
        if (textOf(wc, "label").startsWith(u'+')) {
            ++open;
            EXPECT_TRUE(wc["max"].is_null());
        }
    }
    // Eight age classes have weight classes, and an open one for each sex makes 8 x 2 = 16.
    // Without this count the null check above would also pass if no label began with a plus.
    EXPECT_EQ(open, 16);
    // The set drops duplicates, so it reaches 130 only if no two weight classes share a uuid.
    EXPECT_EQ(ids.size(), 130u);
}

TEST(ClassesStore, ResetTwiceGivesSameClassesWithNewUuids)
{
    SessionStorage storage;
    // The storage is declared before the copy that is built on it, so it is destroyed after it.
    WorkingCopy wc(storage); // real random uuids
    wc.classes().resetToDefaults();
    // Taken by value, because the second reset replaces the contents of the store's lists.
    const Json firstAges = wc.classes().ageClasses();
    const Json firstWeights = wc.classes().weightClasses();
    wc.classes().resetToDefaults();
    const Json secondAges = wc.classes().ageClasses();
    const Json secondWeights = wc.classes().weightClasses();

    // The list comes in by value, so the originals keep the uuids that are compared further down.
    // Erasing a key that a record lacks does nothing, which lets one helper serve both lists.
    auto withoutUuids = [](Json list) {
        for (Json& record : list) {
            record.erase("uuid");
            record.erase("ageClassUuid");
        }
        return list;
    };
    EXPECT_EQ(withoutUuids(firstAges), withoutUuids(secondAges));
    EXPECT_EQ(withoutUuids(firstWeights), withoutUuids(secondWeights));
    EXPECT_NE(firstAges[1]["uuid"], secondAges[1]["uuid"]);
    // The weight classes must point at the new U10, not at the one from the first reset.
    EXPECT_EQ(secondWeights[0]["ageClassUuid"], secondAges[1]["uuid"]); // U8 has no weight classes
    const QString id = QString::fromStdString(secondWeights[0]["uuid"].get<std::string>());
    // The version 4 form in lower case without braces: a 4 opens the third group, and one of 8, 9,
    // a or b the fourth.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"))
                    .match(id).hasMatch()) << id.toStdString();
}

TEST(ClassesStore, AddAndRemoveWithCascade)
{
    Fixture f;
    ClassesStore& classes = f.copy->classes();
    classes.resetToDefaults();
    f.copy->pools().setPools(Json::array());

    const QString u10 = QString::fromStdString(classes.ageClasses()[1]["uuid"].get<std::string>());
    // Takes the 16 weight classes of U10 along: 130 - 16 = 114.
    classes.removeAgeClass(u10);
    EXPECT_EQ(classes.ageClasses().size(), 8u);
    EXPECT_EQ(classes.weightClasses().size(), 114u);
    EXPECT_TRUE(weightLabels(classes, "U10").isEmpty());

    // A uuid in the passed record is not used; the store draws its own and returns it, and this is
    // the one to use as owner below.
    const QString added = classes.addAgeClass(
        Json::parse(R"({"label":"U11","max":10,"fightTime":120,"injuryTime":180,"osaekomiTime":15,"uuid":"given"})"));
    EXPECT_NE(added, QStringLiteral("given"));
    EXPECT_EQ(compact(classes.ageClasses().back()),
              R"({"label":"U11","max":10,"fightTime":120,"injuryTime":180,"osaekomiTime":15,"uuid":")" + added.toStdString() + "\"}");
    // No uuid here: the store appends one as the last member.
    Json wc = {{"label", "-30kg"}, {"sex", "mixed"}, {"max", 30}, {"ageClassUuid", added.toStdString()}};
    const QString wcId = classes.addWeightClass(wc);
    EXPECT_EQ(compact(classes.weightClasses().back()),
              R"({"label":"-30kg","sex":"mixed","max":30,"ageClassUuid":")" + added.toStdString() + R"(","uuid":")" + wcId.toStdString() + "\"}");
    EXPECT_EQ(classes.weightClasses().size(), 115u);
    classes.removeWeightClass(wcId);
    EXPECT_EQ(classes.weightClasses().size(), 114u);
    // An unknown uuid removes nothing, so the eight age classes left plus the added U11 stay nine.
    classes.removeAgeClass(QStringLiteral("no-such-class"));
    EXPECT_EQ(classes.ageClasses().size(), 9u);
}

TEST(ClassesStore, LoadSessionFromTheNestedShape)
{
    Fixture f;
    ClassesStore& classes = f.copy->classes();
    // The enclosing age class decides the owner: "stale" gives way to "a1", and the member moves
    // to the end of the record. The entry with "virtual" true is left out, while "virtual" false
    // stays in as an ordinary member. A "weightClasses" that is no list yields no weight classes
    // and is dropped from its age class.
    classes.loadSession(Json::parse(R"([
        {"uuid":"a1","label":"U12","max":11,"weightClasses":[
            {"uuid":"w1","label":"-30kg","sex":"male","max":30,"ageClassUuid":"stale","note":"kept"},
            {"uuid":"v1","label":"-33.5kg","sex":"mixed","max":33.5,"virtual":true},
            {"uuid":"w2","label":"+30kg","sex":"male","max":null,"virtual":false}
        ],"extra":1},
        {"uuid":"a2","label":"U14"},
        {"uuid":"a3","label":"U16","weightClasses":{"not":"a list"}}
    ])"));
    EXPECT_EQ(compact(classes.ageClasses()),
              R"([{"uuid":"a1","label":"U12","max":11,"extra":1},{"uuid":"a2","label":"U14"},{"uuid":"a3","label":"U16"}])");
    EXPECT_EQ(compact(classes.weightClasses()),
              R"([{"uuid":"w1","label":"-30kg","sex":"male","max":30,"note":"kept","ageClassUuid":"a1"},)"
              R"({"uuid":"w2","label":"+30kg","sex":"male","max":null,"virtual":false,"ageClassUuid":"a1"}])");

    // A catalog that is no list still counts as a load: it empties both lists, which on the first
    // pass hold the records from above.
    for (const char* value : {"{}", "null", "\"x\""}) {
        classes.loadSession(Json::parse(value));
        EXPECT_EQ(compact(classes.ageClasses()), "[]") << value;
        EXPECT_EQ(compact(classes.weightClasses()), "[]") << value;
    }
}

// Catalogs of files the program did not write: loading the nested form again must
// give the same lists, and nesting again the same form (it once doubled the
// weight classes of a duplicated age-class uuid at every save, and dropped those
// of an age class without uuid).
TEST(ClassesStore, NestedFormOfOddCatalogsRoundTripsWithoutGrowing)
{
    // In the first catalog all three weight classes have the owner "u". Joining by uuid alone
    // would put all three under both age classes, so three would become six at the next load.
    const char* files[] = {
        // two age classes with one uuid: each keeps its own weight classes
        R"([{"uuid":"u","label":"U12","weightClasses":[{"uuid":"w1","max":40},{"uuid":"w2","max":null}]},
            {"uuid":"u","label":"again","weightClasses":[{"uuid":"w3","max":-1}]}])",
        // no uuid, and uuids that are no texts
        R"([{"label":"no uuid","weightClasses":[{"uuid":"w4","max":50}]},
            {"uuid":7,"weightClasses":[{"uuid":"w5"}]},{"uuid":null,"weightClasses":[{"uuid":"w6"}]},
            {"uuid":{"a":[1]},"weightClasses":[{"uuid":"w7"}]}])",
        // entries that are no objects stay in place
        R"([3,{"uuid":"a","weightClasses":[{"uuid":"w8"}]},"text"])",
        // weight classes that are no objects stay with their age class, after its records
        R"([{"uuid":"a","weightClasses":[3,{"uuid":"w9"},null,"x",[1],{"uuid":"w10"}]},
            {"uuid":"b","weightClasses":[true]},{"weightClasses":[{},2.5]}])",
        // a stale owner in the middle of a record: its place must not move between loads
        R"([{"uuid":"c","weightClasses":[{"uuid":"w11","ageClassUuid":null,"label":"-32kg"},
            {"ageClassUuid":"elsewhere","uuid":"w12"}]}])",
    };
    for (const char* file : files) {
        SCOPED_TRACE(file);
        Fixture f;
        ClassesStore& classes = f.copy->classes();
        classes.loadSession(Json::parse(file));
        // Copies again, since the second load overwrites both lists.
        const Json ages = classes.ageClasses();
        const Json weights = classes.weightClasses();
        const Json nested = nestCatalog(classes.ageClasses(), classes.weightClasses());

        classes.loadSession(nested);
        EXPECT_EQ(compact(classes.ageClasses()), compact(ages));
        EXPECT_EQ(compact(classes.weightClasses()), compact(weights));
        // Compared with the first nesting and not with the file, because nesting may reorder a
        // catalog once, as the last check of this test shows; after that the form must stay put.
        EXPECT_EQ(compact(nestCatalog(classes.ageClasses(), classes.weightClasses())), compact(nested));
    }

    Fixture f;
    ClassesStore& classes = f.copy->classes();
    classes.loadSession(Json::parse(files[3]));
    // The flat list takes objects only. The empty record comes from an age class without a uuid
    // and so gets no ageClassUuid.
    EXPECT_EQ(compact(classes.weightClasses()),
              R"([{"uuid":"w9","ageClassUuid":"a"},{"uuid":"w10","ageClassUuid":"a"},{}])");
    // nestCatalog is given just the two lists, and the weight classes hold no 3, "x" or true, so
    // such entries have to travel with the age classes. They return behind the records: 3 stood
    // first in the file and now follows w10. The owner member is taken off again.
    EXPECT_EQ(compact(nestCatalog(classes.ageClasses(), classes.weightClasses())),
              R"([{"uuid":"a","weightClasses":[{"uuid":"w9"},{"uuid":"w10"},3,null,"x",[1]]},)"
              R"({"uuid":"b","weightClasses":[true]},{"weightClasses":[{},2.5]}])");
}
