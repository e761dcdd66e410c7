#pragma once
// What the pool analysis derives for one pool. Records (athletes, age and weight
// classes) are referred to by pointer into the analysed input lists, never copied.
#include "model/json/json_writer.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kivora {

enum class Violation : std::uint8_t {
    UnresolvableOverlap,
    VirtualClass,
    MixedAgeClass,
    WeightSpread,
    OlderThanAssigned,
    MixedSex,
    SingleAthlete,
};

// The code as written in message keys ("unresolvableOverlap", ...).
std::string_view violationCode(Violation v);

// An ordered list of distinct violation codes; at most one of each, so it never allocates.
class ViolationList {
public:
    void append(Violation v) { m_items[m_size++] = v; }
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    Violation operator[](std::size_t i) const { return m_items[i]; }
    const Violation* begin() const { return m_items.data(); }
    const Violation* end() const { return m_items.data() + m_size; }
    bool contains(Violation v) const;
    std::vector<std::string> codes() const;
    friend bool operator==(const ViolationList& a, const ViolationList& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    std::array<Violation, 7> m_items{};
    std::uint8_t m_size = 0;
};

// A set of athlete identifiers, kept sorted for lookups.
class IdSet {
public:
    IdSet() = default;
    explicit IdSet(std::vector<std::string_view> ids);
    bool contains(std::string_view id) const;
    bool empty() const { return m_ids.empty(); }
    std::size_t size() const { return m_ids.size(); }
    const std::vector<std::string_view>& ids() const { return m_ids; }
    auto begin() const { return m_ids.begin(); }
    auto end() const { return m_ids.end(); }

private:
    std::vector<std::string_view> m_ids;
};

// "-" + the shortest form of the weight + "kg": "-52kg", "-52.5kg", "-0kg".
std::string virtualClassLabel(double maxWeight);

// A weight class made up for a pool that no defined class can stand for.
struct VirtualClass {
    std::string label;                              // "-" + shortest form of maxWeight + "kg"
    std::optional<std::string_view> sex;            // the pool's sex
    double max = 0;                                 // the pool's maxWeight
    std::optional<std::string_view> ageClassUuid;   // the lane's effective age class

    // {label, sex, max, ageClassUuid, virtual: true}
    Json toJson() const;
};

// Texts and lists are views into the analysed inputs and into the analysis
// result that holds this association: valid until the next change of either.
struct PoolAssociation {
    std::string_view uuid;
    std::optional<std::string_view> storedAgeClassUuid;
    std::span<const Json* const> athletes;          // in athlete order
    std::optional<std::string_view> sex;
    double minWeight = 0;
    double maxWeight = 0;
    const Json* computedAgeClass = nullptr;
    std::optional<std::string_view> effectiveAgeClassUuid;
    const Json* effectiveAgeClass = nullptr;
    std::string_view laneKey;
    bool hasMixedSex = false;
    bool hasMixedAgeClass = false;
    IdSet weightViolators;
    IdSet olderThanAssigned;
    const Json* definedClass = nullptr;
    std::optional<VirtualClass> virtualClass;
    bool unresolvableOverlap = false;
    ViolationList hardViolations;
    ViolationList softViolations;
};

} // namespace kivora
