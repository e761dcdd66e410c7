#pragma once
// The built-in official class set: nine age classes with their weight limits.
#include "model/json/json_writer.h"
#include "model/uuid_source.h"

#include <span>

namespace kivora {

struct OfficialAgeClass {
    const char* label;
    int maxAge;
    int fightTime;                 // seconds
    std::span<const int> male;     // weight limits in kg, ascending
    std::span<const int> female;
};

inline constexpr int kOfficialInjuryTime = 180;
inline constexpr int kOfficialOsaekomiTime = 15;

// The table, in its order.
std::span<const OfficialAgeClass> officialAgeClasses();

// The set in the nested shape (age classes each followed by `weightClasses`),
// every class with a new uuid from `uuids`: for each sex "-L kg" per limit L
// ascending, then the open class "+<highest>kg" with max null.
Json officialClassSet(const UuidSource& uuids);

} // namespace kivora
