/*
 * Builds the input of a pool analysis in memory. A table of class limits is expanded into flat
 * JSON lists of age and weight classes, and PoolWorld puts its own athletes and pools beside them.
 * A test adds members with athlete(), poolOf() or pool() and then calls analyse(), which passes
 * pointers to those lists on to the analysis. The free functions at the end turn results into
 * plain strings that a test can compare.
 */
#pragma once
// A small working copy for pool-analysis tests: the official class set with
// readable identifiers ("ac-U12", "wc-U12-male-32", "wc-U12-male-open") and
// athletes given compactly as weight / age / sex.
#include "model/nested_catalog.h"
#include "pools/pool_analysis_result.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace kivora::test {

// Ages are turned into years of birth against this year, and the analysis gets the same one: age
// 11 is stored as 2014 and read back as 11.
inline constexpr int kYear = 2025;
// NaN compares unequal even to itself, so this marker has to be tested with std::isnan and not
// with ==.
inline constexpr double kNoWeight = std::numeric_limits<double>::quiet_NaN();  // field left out
inline constexpr int kNoYear = -1;                                            // field left out

struct Ath {
    double weight;
    int age;
    const char* sex = "male";
};

// Limits are upper bounds in kg and must ascend, because the last one also names the open class.
// An empty list means no weight classes for that sex.
struct OfficialRow {
    const char* label;
    int max;
    int fightTime;
    std::vector<int> male;
    std::vector<int> female;
};

inline const std::vector<OfficialRow>& officialRows()
{
    static const std::vector<OfficialRow> rows = {
        {"U8", 7, 120, {}, {}},
        {"U10", 9, 120, {22, 25, 28, 32, 36, 40, 44}, {20, 22, 25, 28, 32, 36, 40}},
        {"U12", 11, 120, {25, 28, 32, 36, 40, 44, 48, 52}, {22, 25, 28, 32, 36, 40, 44, 48}},
        {"U14", 13, 120, {32, 36, 40, 44, 48, 52, 56, 62, 69}, {25, 28, 32, 36, 40, 44, 48, 52, 57}},
        {"U16", 15, 180, {40, 44, 48, 52, 56, 62, 69, 77}, {32, 36, 40, 44, 48, 52, 57, 63}},
        {"U18", 17, 180, {48, 52, 56, 62, 69, 77, 85}, {40, 44, 48, 52, 57, 63, 70}},
        {"U21", 20, 180, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
        {"Adults", 35, 180, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
        {"Masters", 100, 120, {56, 62, 69, 77, 85, 94}, {45, 48, 52, 57, 63, 70}},
    };
    return rows;
}

// Flat lists as the classes store holds them.
inline void officialCatalog(Json& ageClasses, Json& weightClasses)
{
    // Whatever the two arguments held before is replaced.
    ageClasses = Json::array();
    weightClasses = Json::array();
    for (const OfficialRow& row : officialRows()) {
        const std::string ac = std::string("ac-") + row.label;
        ageClasses.push_back({{"uuid", ac}, {"label", row.label}, {"max", row.max}, {"fightTime", row.fightTime},
                              {"injuryTime", 180}, {"osaekomiTime", 15}});
        // The pairs carry pointers, so the limit lists are not copied. For U12 male this writes
        // "-25kg" up to "-52kg" and then "+52kg", whose max is null.
        for (const auto& [sex, limits] : {std::pair{"male", &row.male}, std::pair{"female", &row.female}}) {
            for (int l : *limits)
                weightClasses.push_back({{"uuid", "wc-" + std::string(row.label) + "-" + sex + "-" + std::to_string(l)},
                                         {"label", "-" + std::to_string(l) + "kg"}, {"sex", sex}, {"max", l},
                                         {"ageClassUuid", ac}});
            // U8 has no limits, and back() on an empty vector is undefined.
            if (!limits->empty())
                weightClasses.push_back({{"uuid", "wc-" + std::string(row.label) + "-" + sex + "-open"},
                                         {"label", "+" + std::to_string(limits->back()) + "kg"}, {"sex", sex},
                                         {"max", nullptr}, {"ageClassUuid", ac}});
        }
    }
}

// The same catalog in the nested shape of a session file.
inline Json officialNestedCatalog()
{
    Json ages, weights;
    officialCatalog(ages, weights);
    return nestCatalog(ages, weights);
}

class PoolWorld {
public:
    PoolWorld() { officialCatalog(ageClasses, weightClasses); }

    Json athletes = Json::array();
    Json ageClasses;
    Json weightClasses;
    Json pools = Json::array();

    // The id comes from the list size, so the first athlete is a1. It doubles as the last name,
    // which keeps these athletes from sharing one.
    std::string athlete(const Ath& a)
    {
        const std::string id = "a" + std::to_string(athletes.size() + 1);
        Json rec = {{"lastName", id}, {"firstName", "X"}, {"sex", a.sex}};
        // A left-out year is stored as an explicit null, whereas a left-out weight gets no key at
        // all.
        rec["yearOfBirth"] = a.age == kNoYear ? Json(nullptr) : Json(kYear - a.age);
        if (!std::isnan(a.weight))
            rec["weight"] = a.weight;
        rec["team"] = "";
        rec["uuid"] = id;
        athletes.push_back(std::move(rec));
        return id;
    }

    // The uuids are not checked against the athletes, so a pool can name someone unknown or
    // already pooled.
    std::string poolOf(const std::vector<std::string>& athleteUuids, Json stored = nullptr)
    {
        const std::string id = "p" + std::to_string(pools.size() + 1);
        pools.push_back({{"uuid", id}, {"athleteUuids", athleteUuids}, {"ageClassUuid", std::move(stored)}});
        return id;
    }

    std::string pool(const std::vector<Ath>& members, Json stored = nullptr)
    {
        std::vector<std::string> ids;
        for (const Ath& a : members)
            ids.push_back(athlete(a));
        return poolOf(ids, std::move(stored));
    }

    // The result holds addresses of this object's lists, so the object must outlive it.
    PoolInputs inputs(bool official) const
    {
        return {&athletes, &ageClasses, &weightClasses, &pools, official, kYear};
    }
    PoolAnalysisResult analyse(bool official) const { return analysePools(inputs(official)); }
};

inline std::vector<std::string> codes(const ViolationList& list) { return list.codes(); }

inline std::string labelOf(const Json* record)
{
    // The fallbacks keep a null record ("none") and a missing or non-text label ("?") apart in a
    // failed comparison.
    if (!record)
        return "none";
    const auto it = record->find("label");
    return it != record->end() && it->is_string() ? it->get<std::string>() : "?";
}

// "-32kg" for a defined class, "virtual -30kg" for a virtual one, "" for neither.
inline std::string classOf(const PoolAssociation& a)
{
    if (a.definedClass)
        return labelOf(a.definedClass);
    if (a.virtualClass)
        return "virtual " + a.virtualClass->label;
    return "";
}

using Records = std::vector<const Json*>;

// Needs non-null records with a text uuid; at() and get() throw otherwise.
inline std::vector<std::string> uuidsOf(std::span<const Json* const> records)
{
    std::vector<std::string> out;
    for (const Json* r : records)
        out.push_back(r->at("uuid").get<std::string>());
    return out;
}

// The order is the set's own iteration order.
inline std::vector<std::string> strings(const IdSet& set)
{
    return {set.begin(), set.end()};
}

} // namespace kivora::test
