// The classes and pools sections of the session file.
#include "pool_world.h"
#include "pools/pool_export.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace kivora;
using namespace kivora::test;

namespace {

// Checks what buildExport() writes for a session: the age classes with their weight classes nested
// inside, the pools with the class each one got, and the rejectImport flag. The PoolExport tests
// start from a PoolWorld, analyse it and export from the result; expected identifiers such as a1
// or p1 therefore depend on the order in which records were added. Virtual classes draw their
// identifiers from a UuidSource, and the counter here makes them predictable: virtual-1, virtual-2
// and so on. nestedCatalog() over the same lists is the baseline for what an export must leave
// unchanged.
UuidSource counting()
{
    // The count lives behind a shared pointer so that copies of the returned function go on from
    // one another. A count captured by value would start again in each copy.
    auto n = std::make_shared<int>(0);
    return [n] { return QStringLiteral("virtual-%1").arg(++*n); };
}

const Json& ageClassNamed(const Json& nested, const std::string& label)
{
    for (const Json& ac : nested)
        if (ac.value("label", "") == label)
            return ac;
    // Static because the function returns a reference; a local null value would be gone by the
    // time the caller reads it.
    static const Json none;
    return none;
}

std::vector<std::string> sexAndLabels(const Json& weightClasses)
{
    std::vector<std::string> out;
    for (const Json& wc : weightClasses)
        out.push_back(wc.value("virtual", false) ? "virtual " + wc.value("label", "")
                                                 : wc.value("sex", "") + " " + wc.value("label", ""));
    return out;
}

TEST(PoolExport, VirtualClassJoinsItsAgeClassInOrderOfMax)
{
    PoolWorld w;
    // 26 kg lies in -28kg and 30 kg in -32kg, so no catalog class holds both. The virtual class
    // takes the heavier weight as its maximum.
    const std::string pool = w.pool({{26, 11, "male"}, {30, 11, "male"}});
    const auto r = w.analyse(true);
    ASSERT_EQ(classOf(*r.byPool(pool)), "virtual -30kg");

    const SessionExport e = r.buildExport(counting());
    const Json& u12 = ageClassNamed(e.ageClasses, "U12");
    // 30 falls between the maxima 28 and 32, so the new entry lands at index 5, ahead of both
    // -32kg classes.
    EXPECT_EQ(sexAndLabels(u12["weightClasses"]),
              (std::vector<std::string>{"female -22kg", "male -25kg", "female -25kg", "male -28kg", "female -28kg",
                                        "virtual -30kg", "male -32kg", "female -32kg", "male -36kg", "female -36kg",
                                        "male -40kg", "female -40kg", "male -44kg", "female -44kg", "male -48kg",
                                        "female -48kg", "male -52kg", "male +52kg", "female +48kg"}));
    // Compared as text, so the order of the members and the form of the number (30, not 30.0)
    // count too.
    EXPECT_EQ(writeJsonCompact(u12["weightClasses"][5]),
              R"({"uuid":"virtual-1","label":"-30kg","sex":"male","max":30,"virtual":true})");
    EXPECT_EQ(e.pools[0]["weightClassUuid"], "virtual-1");
    // Official mode makes a virtual class a hard violation, and a hard violation sets this flag.
    EXPECT_TRUE(e.rejectImport);

    // Age classes without a virtual class keep their catalog order.
    const Json nested = nestedCatalog(w.ageClasses, w.weightClasses);
    for (const char* label : {"U8", "U10", "U14", "Masters"})
        EXPECT_EQ(ageClassNamed(e.ageClasses, label), ageClassNamed(nested, label)) << label;
    // Only the virtual entry was added.
    EXPECT_EQ(e.ageClasses.size(), nested.size());
    EXPECT_EQ(u12["weightClasses"].size(), ageClassNamed(nested, "U12")["weightClasses"].size() + 1);
}

TEST(PoolExport, PoolsKeepTheirStoredFieldsAndRecordTheirClass)
{
    PoolWorld w;
    const std::string a1 = w.athlete({30, 11, "male"});
    const std::string a2 = w.athlete({31, 11, "male"});
    w.poolOf({a1, "ghost", a2}, "ac-U14");  // stored class without effect
    w.poolOf({"ghost"});
    w.pool({{45, 11, "male"}, {46, 11, "male"}});
    // Only with official mode off can a stored class count at all, and then only when ages mix.
    // Both athletes of p1 are U12, so its ac-U14 still changes nothing.
    const auto r = w.analyse(false);
    const SessionExport e = r.buildExport(counting());
    // ageClassUuid is the stored value, not the computed class: p1 says U14 beside a U12 weight
    // class. Identifiers without an athlete stay in the list, and a pool of nothing else gets a
    // null weight class.
    EXPECT_EQ(e.pools, Json::parse(R"([
        {"uuid": "p1", "athleteUuids": ["a1", "ghost", "a2"], "ageClassUuid": "ac-U14", "weightClassUuid": "wc-U12-male-32"},
        {"uuid": "p2", "athleteUuids": ["ghost"], "ageClassUuid": null, "weightClassUuid": null},
        {"uuid": "p3", "athleteUuids": ["a3", "a4"], "ageClassUuid": null, "weightClassUuid": "wc-U12-male-48"}
    ])"));
    EXPECT_EQ(e.ageClasses, nestedCatalog(w.ageClasses, w.weightClasses));
    EXPECT_FALSE(e.rejectImport);
}

TEST(PoolExport, VirtualClassesWithoutExportedAgeClassAreWrittenNowhere)
{
    PoolWorld w;
    w.pool({{30, kNoYear, "male"}, {31, kNoYear, "male"}});     // no age class
    // Ages 11 and 12 mix, so the stored class decides, and no exported age class has its
    // identifier to hold the virtual entry.
    w.pool({{30, 11, "male"}, {31, 12, "male"}}, "ac-deleted");  // stored class that is gone
    const auto r = w.analyse(false);
    const SessionExport e = r.buildExport(counting());
    EXPECT_EQ(e.ageClasses, nestedCatalog(w.ageClasses, w.weightClasses));
    // The pool still records its virtual identifier, although no entry in ageClasses carries it.
    EXPECT_EQ(e.pools[0]["weightClassUuid"], "virtual-1");
    EXPECT_EQ(e.pools[1]["weightClassUuid"], "virtual-2");
    EXPECT_EQ(e.pools[1]["ageClassUuid"], "ac-deleted");
}

TEST(PoolExport, EveryVirtualPoolGetsItsOwnEntry)
{
    PoolWorld w;
    // Both pools would fit -36kg, but each has athletes in that band, so both fall back to a
    // virtual -35kg.
    w.pool({{33, 11, "male"}, {35, 11, "male"}});
    w.pool({{34, 11, "male"}, {35, 11, "male"}});
    const auto r = w.analyse(false);
    const SessionExport e = r.buildExport(counting());
    EXPECT_EQ(e.pools[0]["weightClassUuid"], "virtual-1");
    EXPECT_EQ(e.pools[1]["weightClassUuid"], "virtual-2");
    std::vector<std::string> around35;
    // Open classes have a null maximum, so the type is checked before the number is read.
    for (const Json& wc : ageClassNamed(e.ageClasses, "U12")["weightClasses"])
        if (wc["max"].is_number() && wc["max"].get<double>() > 32 && wc["max"].get<double>() <= 36)
            around35.push_back(wc.value("uuid", ""));
    // Equal maxima keep the order of the pools, and both come before the catalog's 36.
    EXPECT_EQ(around35, (std::vector<std::string>{"virtual-1", "virtual-2", "wc-U12-male-36", "wc-U12-female-36"}));
    EXPECT_TRUE(e.rejectImport);  // the overlap
}

TEST(PoolExport, TwoExportsDifferOnlyInVirtualIdentifiers)
{
    PoolWorld w;
    // 33 kg pushes the second pool beyond -32kg, and its 31 kg athlete sits in the band the first
    // pool would need, so both become virtual. The mixed pool is the third virtual one; the single
    // 40 kg athlete keeps -40kg.
    w.pool({{29, 11, "male"}, {30, 11, "male"}});
    w.pool({{31, 11, "male"}, {33, 11, "male"}});
    w.pool({{25, 9, "male"}, {26, 9, "female"}});
    w.pool({{40, 11, "male"}});
    const Json athletesBefore = w.athletes, ageBefore = w.ageClasses, weightBefore = w.weightClasses,
               poolsBefore = w.pools;
    const auto r = w.analyse(true);
    const SessionExport first = r.buildExport();
    const SessionExport second = r.buildExport();

    // Map the second export's fresh identifiers onto the first's and compare.
    std::map<std::string, std::string> rename;
    for (std::size_t i = 0; i < first.pools.size(); ++i) {
        const Json& one = first.pools[i]["weightClassUuid"];
        const Json& two = second.pools[i]["weightClassUuid"];
        // Associations and exported pools share the order of the pools list, so one index serves
        // all three.
        if (r.associations()[i].virtualClass) {
            EXPECT_NE(one, two);
            rename[two.get<std::string>()] = one.get<std::string>();
        } else {
            EXPECT_EQ(one, two);
        }
    }
    EXPECT_EQ(rename.size(), 3u);
    std::string text = second.ageClasses.dump() + second.pools.dump();
    // The search resumes behind the inserted text, so a replacement is never scanned again.
    for (const auto& [from, to] : rename)
        for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    EXPECT_EQ(text, first.ageClasses.dump() + first.pools.dump());
    EXPECT_EQ(first.rejectImport, second.rejectImport);

    // The export never touches the working copy.
    EXPECT_EQ(w.athletes, athletesBefore);
    EXPECT_EQ(w.ageClasses, ageBefore);
    EXPECT_EQ(w.weightClasses, weightBefore);
    EXPECT_EQ(w.pools, poolsBefore);
}

TEST(PoolExport, EmptyPoolsListExportsTheCatalogUnchanged)
{
    PoolWorld w;
    const auto r = w.analyse(true);
    const SessionExport e = r.buildExport(counting());
    EXPECT_EQ(e.ageClasses, nestedCatalog(w.ageClasses, w.weightClasses));
    EXPECT_EQ(e.pools, Json::array());
    EXPECT_FALSE(e.rejectImport);
}

TEST(NestedCatalog, WeightClassesFollowTheirAgeClassWithoutOwnerOrphansLeftOut)
{
    const Json ages = Json::parse(R"([
        {"uuid": "b", "label": "B", "max": 20, "extra": 1},
        {"uuid": "a", "label": "A", "max": 10}
    ])");
    const Json weights = Json::parse(R"([
        {"uuid": "w1", "label": "-40kg", "sex": "male", "max": 40, "ageClassUuid": "a", "note": "x"},
        {"uuid": "w2", "label": "+40kg", "sex": "male", "max": null, "ageClassUuid": "a"},
        {"uuid": "w3", "label": "-30kg", "sex": "female", "max": 30, "ageClassUuid": "a"},
        {"uuid": "w4", "label": "-50kg", "sex": "male", "max": 50, "ageClassUuid": "gone"}
    ])");
    // Age classes stay in the given order, not sorted by max, and extra members survive. A class
    // without weight classes gets an empty list rather than no member.
    EXPECT_EQ(nestedCatalog(ages, weights), Json::parse(R"([
        {"uuid": "b", "label": "B", "max": 20, "extra": 1, "weightClasses": []},
        {"uuid": "a", "label": "A", "max": 10, "weightClasses": [
            {"uuid": "w1", "label": "-40kg", "sex": "male", "max": 40, "note": "x"},
            {"uuid": "w2", "label": "+40kg", "sex": "male", "max": null},
            {"uuid": "w3", "label": "-30kg", "sex": "female", "max": 30}
        ]}
    ])"));
    EXPECT_EQ(nestedCatalog(Json::array(), weights), Json::array());
}

} // namespace
