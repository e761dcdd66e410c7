#pragma once
// What a PoolAnalysisResult holds: the inputs, the catalog and athletes as the
// analysis reads them, and the derived associations. Filled by PoolAnalyser,
// read by the result's queries and the export.
#include "model/text_index.h"
#include "pools/analysis_catalog.h"
#include "pools/analysis_fields.h"
#include "pools/pool_analysis_result.h"
#include "pools/sex_table.h"

#include <deque>

namespace kivora {

namespace pool_detail {

// What the analysis needs of an athlete, read once per recompute.
struct Facts {
    const Json* record = nullptr;
    double weight = 0;
    int position = 0;   // age-class position; the class count when none
    int sex = NoSex;    // SexTable id
    int rank = 0;       // orderRank(): position and sex order in one number
};

// The lane key: the effective age class's uuid, "|", the sex; "null" for a missing part.
inline void appendLaneKey(std::string& key, std::optional<std::string_view> ageClassUuid,
                          std::optional<std::string_view> sex)
{
    constexpr std::string_view kNull = "null";
    key += ageClassUuid ? *ageClassUuid : kNull;
    key += '|';
    key += sex ? *sex : kNull;
}

} // namespace pool_detail

struct PoolAnalysisResult::Data {
    PoolInputs in;
    pool_detail::SexTable sexes;
    pool_detail::AnalysisCatalog catalog;
    std::vector<pool_detail::Facts> athletes;  // those with a text uuid, in list order
    std::vector<std::string_view> athleteIds;  // parallel to athletes
    TextIndex athleteById;                     // into athletes; the first of equal uuids
    std::vector<PoolAssociation> associations;
    std::vector<const Json*> members;  // every pool's athletes, one after the other
    std::deque<std::string> texts;     // lane keys and other texts the associations point into
    TextIndex byPool;                  // into associations; a pool without uuid under ""
    bool hard = false;
    bool soft = false;
    bool hasVirtual = false;
    bool officialOnlyHard = false;

    double ageOf(const Json& athlete) const { return in.referenceYear - pool_detail::yearOf(athlete); }
};

} // namespace kivora
