#pragma once
// Derives one PoolAnalysisResult from its inputs, step by step: read the catalog
// and the athletes, describe every pool and put it in its lane, then per lane
// mark overlaps and fit classes, and last list the violations and index the pools.
#include "pools/pool_analysis_data.h"

#include <cstdint>
#include <span>

namespace kivora {

class PoolAnalyser {
public:
    explicit PoolAnalyser(const PoolInputs& inputs);
    // Runs once; the analyser is spent afterwards.
    PoolAnalysisResult run();

private:
    struct Lane {
        std::optional<std::string_view> ageClassUuid;
        int sex = pool_detail::NoSex;
        std::vector<std::uint32_t> pools;  // pools-list order
    };
    struct Group {
        int sex = pool_detail::NoSex;  // SexTable id; Mixed when they differ
        int detected = -1;             // highest age-class position present; -1 for none
    };

    void indexAthletes();
    void resolveMembers();
    void describePool(std::size_t p);
    void collectMembers(std::size_t p);
    Group describeGroup(PoolAssociation& a, std::span<const std::uint32_t> members);
    bool chooseAgeClass(PoolAssociation& a, int detected);
    void markAthletes(PoolAssociation& a, std::span<const std::uint32_t> members, bool honoured);
    void joinLane(PoolAssociation& a, std::size_t p, int sex);
    void linkMembers();
    void markOverlaps(const Lane& lane);
    void fitClasses(const Lane& lane);
    void fitBands(const Lane& lane, const pool_detail::Bands& bands);
    void countHits(const Lane& lane, const pool_detail::Bands& bands);
    void assignClasses(const Lane& lane, const pool_detail::Bands& bands);
    template <class Fn>
    void forEachHit(const Lane& lane, const pool_detail::Bands& bands, std::size_t j, Fn&& fn) const;
    void listViolations(PoolAssociation& a) const;
    void summarise(const PoolAssociation& a);
    void indexPools();

    PoolAnalysisResult m_result;
    PoolAnalysisResult::Data& d;

    // Every pool's named identifiers, one after the other, and the athlete each
    // resolves to (TextIndex::npos for none).
    std::vector<pool_detail::PoolFields> m_fields;
    std::vector<std::string_view> m_named;
    std::vector<std::uint32_t> m_namedBegin;
    std::vector<std::uint32_t> m_resolved;
    // Pool p's members are m_memberIdx[m_begin[p] .. m_begin[p + 1]), as athlete indices.
    std::vector<std::uint32_t> m_memberIdx;
    std::vector<std::uint32_t> m_begin;

    std::vector<Lane> m_lanes;
    std::unordered_map<std::string_view, std::size_t> m_laneIndex;  // lane key → m_lanes
    std::string m_key;

    // Per lane, reused: the band each pool fits (-1: none), and per band the pools
    // with a member in it, the last pool counted, and the pools that fit it.
    std::vector<int> m_fit;
    std::vector<int> m_hitPools;
    std::vector<int> m_lastHit;
    std::vector<int> m_assigned;
    std::vector<std::uint32_t> m_byMax;
};

} // namespace kivora
