#pragma once
// What is not ready yet for the tournament software: one list over the working
// copy and its pool analysis, each item naming the records concerned. Pure:
// reads the athletes and pools the analysis was made of, and the teams; it
// reads numbers as the analysis does (a text, missing or zero weight counts as
// 0 there), so its counts agree with what the views show.
#include "pools/pool_analysis_result.h"

#include <string>
#include <string_view>
#include <vector>

namespace kivora {

enum class ReadinessSeverity : std::uint8_t {
    Blocker,  // the tournament software rejects or misreads the file
    Warning,
    Note,
};

// In the order the check lists them.
enum class ReadinessCode : std::uint8_t {
    HardViolations,
    UnassignedAthletes,
    SingleAthletePools,
    SoftViolations,
    MissingWeight,
    MissingYearOfBirth,
    NoAgeClass,
    DuplicateAthletes,
    InvalidValues,
    AthletesWithoutTeam,
    TeamsWithoutAthletes,
};
inline constexpr int kReadinessCodeCount = 11;

// "hardViolations", ... as in message keys and the tool's report.
std::string_view readinessCodeName(ReadinessCode code);
// "blocker", "warning", "note".
std::string_view readinessSeverityName(ReadinessSeverity severity);
ReadinessSeverity readinessSeverity(ReadinessCode code);

enum class ReadinessRecordKind : std::uint8_t { Athlete, Pool, Team, DuplicateGroup };

// One record an item concerns. A duplicate group is its athletes, in list order.
struct ReadinessRecord {
    ReadinessRecordKind kind = ReadinessRecordKind::Athlete;
    int index = -1;           // position in its list (athletes, pools, teams); the first athlete of a group
    std::string uuid;         // the record's uuid when it is a text, else ""
    std::vector<int> members; // DuplicateGroup: every athlete's position
};

struct ReadinessItem {
    ReadinessCode code;
    ReadinessSeverity severity;
    std::vector<ReadinessRecord> records;
    int count() const { return static_cast<int>(records.size()); }
};

struct ReadinessReport {
    // Only codes with at least one record, in code order.
    std::vector<ReadinessItem> items;
    // Records of blockers and warnings together: what the badge shows.
    int openCount() const;
    bool allSet() const { return items.empty(); }
    const ReadinessItem* item(ReadinessCode code) const;
};

// The athletes and pools are those the analysis read; `teams` is the teams list
// (null counts as empty).
ReadinessReport checkReadiness(const PoolAnalysisResult& analysis, const Json* teams);

} // namespace kivora
