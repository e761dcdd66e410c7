/*
 * Builds the built-in class catalog as nested JSON from a constant table. officialClassSet walks
 * the rows in order and, for each, has appendWeightClasses add the male and then the female limits
 * to one array. The uuid source is called once per class, the age class before its weight classes,
 * so a deterministic source sees a fixed call order.
 */
#include "model/official_class_set.h"

#include <array>
#include <string>

namespace kivora {
namespace {

// Limits must stay ascending in these arrays, because the open class takes its label from the last
// one.
constexpr std::array<int, 7> kU10Male{22, 25, 28, 32, 36, 40, 44};
constexpr std::array<int, 7> kU10Female{20, 22, 25, 28, 32, 36, 40};
constexpr std::array<int, 8> kU12Male{25, 28, 32, 36, 40, 44, 48, 52};
constexpr std::array<int, 8> kU12Female{22, 25, 28, 32, 36, 40, 44, 48};
constexpr std::array<int, 9> kU14Male{32, 36, 40, 44, 48, 52, 56, 62, 69};
constexpr std::array<int, 9> kU14Female{25, 28, 32, 36, 40, 44, 48, 52, 57};
constexpr std::array<int, 8> kU16Male{40, 44, 48, 52, 56, 62, 69, 77};
constexpr std::array<int, 8> kU16Female{32, 36, 40, 44, 48, 52, 57, 63};
constexpr std::array<int, 7> kU18Male{48, 52, 56, 62, 69, 77, 85};
constexpr std::array<int, 7> kU18Female{40, 44, 48, 52, 57, 63, 70};
// U21, Adults and Masters share their limits.
constexpr std::array<int, 6> kSeniorMale{56, 62, 69, 77, 85, 94};
constexpr std::array<int, 6> kSeniorFemale{45, 48, 52, 57, 63, 70};

// The spans point into the arrays above, which live as long as the program. U8 has empty spans and
// so ends up with an empty weightClasses array.
const std::array<OfficialAgeClass, 9> kTable{{
    {"U8", 7, 120, {}, {}},
    {"U10", 9, 120, kU10Male, kU10Female},
    {"U12", 11, 120, kU12Male, kU12Female},
    {"U14", 13, 120, kU14Male, kU14Female},
    {"U16", 15, 180, kU16Male, kU16Female},
    {"U18", 17, 180, kU18Male, kU18Female},
    {"U21", 20, 180, kSeniorMale, kSeniorFemale},
    {"Adults", 35, 180, kSeniorMale, kSeniorFemale},
    {"Masters", 100, 120, kSeniorMale, kSeniorFemale}, // youth fight time on purpose
}};

// "-36kg", "+44kg"
std::string limitLabel(char sign, int limit)
{
    std::string label(1, sign);
    label += std::to_string(limit);
    label += "kg";
    return label;
}

// Adds one entry more than there are limits: the seven of kU10Male give eight, from "-22kg" to
// "-44kg" and then "+44kg".
void appendWeightClasses(Json& out, std::span<const int> limits, const char* sex,
                         const UuidSource& uuids)
{
    for (int limit : limits) {
        Json wc = Json::object();
        wc["uuid"] = uuids().toStdString();
        wc["label"] = limitLabel('-', limit);
        wc["sex"] = sex;
        wc["max"] = limit;
        out.push_back(std::move(wc));
    }
    // back() on an empty span is undefined, so a row without limits gets no open class either.
    if (limits.empty())
        return;
    Json open = Json::object();
    open["uuid"] = uuids().toStdString();
    open["label"] = limitLabel('+', limits.back());
    open["sex"] = sex;
    open["max"] = nullptr;
    out.push_back(std::move(open));
}

} // namespace

std::span<const OfficialAgeClass> officialAgeClasses()
{
    return kTable;
}

Json officialClassSet(const UuidSource& uuids)
{
    Json nested = Json::array();
    for (const OfficialAgeClass& row : kTable) {
        Json ac = Json::object();
        ac["uuid"] = uuids().toStdString();
        ac["label"] = row.label;
        ac["max"] = row.maxAge;
        ac["fightTime"] = row.fightTime;
        ac["injuryTime"] = kOfficialInjuryTime;
        ac["osaekomiTime"] = kOfficialOsaekomiTime;
        Json weights = Json::array();
        appendWeightClasses(weights, row.male, "male", uuids);
        appendWeightClasses(weights, row.female, "female", uuids);
        ac["weightClasses"] = std::move(weights);
        nested.push_back(std::move(ac));
    }
    return nested;
}

} // namespace kivora
