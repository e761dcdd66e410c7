/*
 * Indexes the class catalog once, so lookups by age, uuid or lane need no pass over the raw lists.
 * The m_sorted vectors run in parallel, one position per age class. build() appends without
 * clearing, so it expects a fresh object.
 */
#include "pools/analysis_catalog.h"

#include "pools/analysis_fields.h"

namespace kivora::pool_detail {

void AnalysisCatalog::build(const Json& ageClasses, const Json& weightClasses, SexTable& sexes)
{
    std::vector<std::pair<double, const Json*>> ages;
    for (const Json& ac : ageClasses) {
        if (!ac.is_object())
            continue;
        ages.emplace_back(maxOf(ac), &ac);
        // With duplicate uuids the first record in catalog order stays.
        if (const auto id = idOf(ac, "uuid"))
            m_byId.try_emplace(*id, &ac);
    }
    // Ascending maxima are what the binary search in positionOfAge() relies on; maxima 12, 10, 12
    // become 10, 12, 12 with the two twelves in their old order.
    std::stable_sort(ages.begin(), ages.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [max, ac] : ages) {
        m_sortedMax.push_back(max);
        m_sorted.push_back(ac);
        const auto id = idOf(*ac, "uuid");
        m_sortedIds.push_back(id);
        // at() finds each id because the first loop entered it; for a duplicate uuid it yields the
        // first bearer, not ac.
        m_sortedById.push_back(id ? m_byId.at(*id) : nullptr);
    }

    for (const Json& wc : weightClasses) {
        if (!wc.is_object())
            continue;
        const auto owner = idOf(wc, "ageClassUuid");
        if (!owner)
            continue;
        m_weightClassesByAgeClass[*owner].push_back({&wc, sexes.idOf(wc), maxOf(wc)});
    }
}

const Json* AnalysisCatalog::ageClassById(std::string_view uuid) const
{
    const auto it = m_byId.find(uuid);
    return it == m_byId.end() ? nullptr : it->second;
}

Bands AnalysisCatalog::bandsFor(std::optional<std::string_view> ageClassUuid, int sex) const
{
    if (!ageClassUuid || sex == NoSex)
        return {};
    const auto it = m_weightClassesByAgeClass.find(*ageClassUuid);
    if (it == m_weightClassesByAgeClass.end())
        return {};
    std::vector<const WeightClassRef*> classes;
    // Collects pointers into the stored group, not copies.
    for (const WeightClassRef& wc : it->second)
        if (wc.sex == sex)
            classes.push_back(&wc);
    return Bands::of(std::move(classes));
}

} // namespace kivora::pool_detail
