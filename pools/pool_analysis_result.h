#pragma once
// The pool analysis as a pure function of the working copy's plain data.
// analysePools() reads the four lists through pointers and keeps pointing into
// them: the result is valid only while those lists are alive and unchanged.
// Nothing here throws or refuses input: records of any shape are read leniently.
#include "model/session_file.h"
#include "model/uuid_source.h"
#include "pools/pool_association.h"

#include <memory>

namespace kivora {

struct PoolInputs {
    const Json* athletes = nullptr;       // Athlete records
    const Json* ageClasses = nullptr;     // AgeClass records, catalog order
    const Json* weightClasses = nullptr;  // flat WeightClass records with ageClassUuid
    const Json* pools = nullptr;          // Pool records
    bool officialMode = true;
    int referenceYear = 0;                // an athlete's age = referenceYear - yearOfBirth
};

// One defined weight class of a lane and the weights it takes: above `lower`,
// up to `upper` inclusive (no upper limit for an open class).
struct LaneBand {
    double lower = 0;
    std::optional<double> upper;
    const Json* weightClass = nullptr;
};

class PoolAnalysisResult {
public:
    PoolAnalysisResult();
    PoolAnalysisResult(PoolAnalysisResult&&) noexcept;
    PoolAnalysisResult& operator=(PoolAnalysisResult&&) noexcept;
    PoolAnalysisResult(const PoolAnalysisResult&) = delete;
    PoolAnalysisResult& operator=(const PoolAnalysisResult&) = delete;
    ~PoolAnalysisResult();

    const PoolInputs& inputs() const;
    bool officialMode() const;
    int referenceYear() const;

    // Age classes by max ascending, classes without max last, ties in catalog order.
    const std::vector<const Json*>& sortedAgeClasses() const;
    const Json* matchAgeClass(const Json& athlete) const;
    int ageClassIndex(const Json& athlete) const;
    std::vector<const Json*> sortAthletes(std::span<const Json* const> athletes) const;
    const Json* detectAgeClass(std::span<const Json* const> athletes) const;
    std::optional<std::string> sexOfAthletes(std::span<const Json* const> athletes) const;
    std::string laneOf(std::span<const Json* const> athletes,
                       std::optional<std::string_view> storedAgeClassUuid) const;

    // The bands of the lane of this effective age class and sex, in the order
    // pools are fitted to them; none for a lane without age class or sex.
    std::vector<LaneBand> laneBands(std::optional<std::string_view> ageClassUuid,
                                    std::optional<std::string_view> sex) const;

    // One per pool, in pools-list order (also for entries that are no objects).
    const std::vector<PoolAssociation>& associations() const;
    // The first pool with this uuid, or nullptr.
    const PoolAssociation* byPool(std::string_view uuid) const;
    // The first athlete with this uuid, or nullptr.
    const Json* athleteByUuid(std::string_view uuid) const;

    bool hasHardViolations() const;
    bool hasSoftViolations() const;
    bool hasVirtualClasses() const;
    bool officialOnlyHard() const;

    // The session file's sections (pool_export.h); draws a fresh identifier for
    // every virtual class at each call.
    SessionExport buildExport(const UuidSource& uuids = newUuid) const;

private:
    friend class PoolAnalyser;
    struct Data;
    std::unique_ptr<Data> d;
};

PoolAnalysisResult analysePools(const PoolInputs& inputs);

} // namespace kivora
