#pragma once
// How the pool analysis reads its input records: leniently, so a value of any
// type never throws. Athletes and pools are read in one pass over their
// members, since the whole lists are read on every recompute.
#include "model/json/json_writer.h"

#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace kivora::pool_detail {

// The upper limit of a class without `max`.
inline constexpr double kOpen = std::numeric_limits<double>::infinity();

// The list, or an empty list for a null pointer or anything but an array.
const Json& listOr(const Json* list);

// Identifiers match only as texts; any other value names nothing.
std::optional<std::string_view> idOf(const Json& record, std::string_view key);

// The members the analysis reads of an athlete, each the first with its name
// (as member() would find it); null when missing.
struct AthleteFields {
    const Json* uuid = nullptr;
    const Json* sex = nullptr;
    const Json* yearOfBirth = nullptr;
    const Json* weight = nullptr;
};
inline AthleteFields athleteFields(const Json& record);

// The members the analysis reads of a pool, as athleteFields() does.
struct PoolFields {
    const Json* uuid = nullptr;
    const Json* athleteUuids = nullptr;
    const Json* ageClassUuid = nullptr;
};
inline PoolFields poolFields(const Json& record);

// As numberOf(), for a value already looked up.
inline std::optional<double> numberIn(const Json* value)
{
    if (!value || !value->is_number())
        return std::nullopt;
    return value->get<double>();
}

// A missing, zero or non-numeric weight counts as 0; so does a missing year.
double weightOf(const Json& athlete);
double yearOf(const Json& athlete);

// `max` of an age or weight class; anything but a number means no upper limit (kOpen).
double maxOf(const Json& cls);

// A pool's stored age class: a non-empty text, else none.
std::optional<std::string_view> storedAgeClassOf(const Json* value);

// The sex of an athlete as text; none when missing or null, the text form of
// any other value.
std::optional<std::string> sexTextOf(const Json& record);

// Inline: read for every record on every recompute.

inline AthleteFields athleteFields(const Json& record)
{
    AthleteFields f;
    const auto* members = record.get_ptr<const Json::object_t*>();
    if (!members)
        return f;
    // A switch on the length, then one fixed-size compare per member.
    for (const auto& [key, value] : *members) {
        const char* k = key.data();
        switch (key.size()) {
        case 3:
            if (!f.sex && std::memcmp(k, "sex", 3) == 0)
                f.sex = &value;
            break;
        case 4:
            if (!f.uuid && std::memcmp(k, "uuid", 4) == 0)
                f.uuid = &value;
            break;
        case 6:
            if (!f.weight && std::memcmp(k, "weight", 6) == 0)
                f.weight = &value;
            break;
        case 11:
            if (!f.yearOfBirth && std::memcmp(k, "yearOfBirth", 11) == 0)
                f.yearOfBirth = &value;
            break;
        default:
            break;
        }
    }
    return f;
}

inline PoolFields poolFields(const Json& record)
{
    PoolFields f;
    const auto* members = record.get_ptr<const Json::object_t*>();
    if (!members)
        return f;
    for (const auto& [key, value] : *members) {
        const char* k = key.data();
        switch (key.size()) {
        case 4:
            if (!f.uuid && std::memcmp(k, "uuid", 4) == 0)
                f.uuid = &value;
            break;
        case 12:
            if (!f.athleteUuids && std::memcmp(k, "athleteUuids", 12) == 0)
                f.athleteUuids = &value;
            else if (!f.ageClassUuid && std::memcmp(k, "ageClassUuid", 12) == 0)
                f.ageClassUuid = &value;
            break;
        default:
            break;
        }
    }
    return f;
}

} // namespace kivora::pool_detail
