#pragma once
// The class catalog as the analysis reads it: the age classes in sorted order
// with their identifiers, and the weight classes grouped by their age class.
// Points into the catalog's lists, which must outlive it unchanged.
#include "pools/sex_table.h"
#include "pools/weight_bands.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kivora::pool_detail {

class AnalysisCatalog {
public:
    // Records that are no objects are left out; weight classes also when they
    // name no age class by text.
    void build(const Json& ageClasses, const Json& weightClasses, SexTable& sexes);

    // Age classes by max ascending, classes without max last, ties in catalog order.
    const std::vector<const Json*>& sortedAgeClasses() const { return m_sorted; }
    int classCount() const { return static_cast<int>(m_sorted.size()); }
    // The position of the first sorted class whose max is at least the age; a
    // class without max takes every age; classCount() when none does.
    int positionOfAge(double age) const
    {
        return static_cast<int>(std::lower_bound(m_sortedMax.begin(), m_sortedMax.end(), age) - m_sortedMax.begin());
    }
    // The uuid of the class at a sorted position, when it is a text.
    std::optional<std::string_view> idAt(int position) const { return m_sortedIds[position]; }
    // The first age class bearing the uuid of the class at that position: the
    // class a pool of that position counts for.
    const Json* byIdAt(int position) const { return m_sortedById[position]; }
    // Whether athletes at these two positions count for different age classes:
    // a class counts as the one its uuid names (two classes sharing a uuid are
    // one, a class without uuid names none, like no class at all), as the lane
    // key and the weight classes read it.
    bool differentClasses(int a, int b) const
    {
        const auto counted = [&](int p) { return p < classCount() ? m_sortedById[p] : nullptr; };
        return a != b && counted(a) != counted(b);
    }
    // The first age class with this uuid, or nullptr.
    const Json* ageClassById(std::string_view uuid) const;

    // The bands of the lane of this age class and sex; none for a lane without
    // age class or sex.
    Bands bandsFor(std::optional<std::string_view> ageClassUuid, int sex) const;

private:
    std::vector<const Json*> m_sorted;
    std::vector<double> m_sortedMax;
    std::unordered_map<std::string_view, const Json*> m_byId;  // the first with each uuid
    std::vector<std::optional<std::string_view>> m_sortedIds;  // uuid per sorted position
    std::vector<const Json*> m_sortedById;                     // m_byId of that uuid
    std::unordered_map<std::string_view, std::vector<WeightClassRef>> m_weightClassesByAgeClass;
};

} // namespace kivora::pool_detail
