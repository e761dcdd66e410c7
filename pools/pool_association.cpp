/*
 * Supplies the working parts of a pool's derived data: the texts of violation codes, the sorted
 * identifier set, and the label and JSON form of a made-up weight class.
 */
#include "pools/pool_association.h"

#include "model/json/number_text.h"

#include <charconv>
#include <cmath>

namespace kivora {

std::string_view violationCode(Violation v)
{
    switch (v) {
    case Violation::UnresolvableOverlap: return "unresolvableOverlap";
    case Violation::VirtualClass: return "virtualClass";
    case Violation::MixedAgeClass: return "mixedAgeClass";
    case Violation::WeightSpread: return "weightSpread";
    case Violation::OlderThanAssigned: return "olderThanAssigned";
    case Violation::MixedSex: return "mixedSex";
    case Violation::SingleAthlete: return "singleAthlete";
    }
    // Reached only by a value outside the enumerators.
    return {};
}

bool ViolationList::contains(Violation v) const
{
    return std::find(begin(), end(), v) != end();
}

std::vector<std::string> ViolationList::codes() const
{
    std::vector<std::string> out;
    out.reserve(m_size);
    for (Violation v : *this)
        out.emplace_back(violationCode(v));
    return out;
}

IdSet::IdSet(std::vector<std::string_view> ids)
    : m_ids(std::move(ids))
{
    // Sorting must come first: unique() removes only neighbouring duplicates, and contains()
    // searches by halving.
    std::sort(m_ids.begin(), m_ids.end());
    m_ids.erase(std::unique(m_ids.begin(), m_ids.end()), m_ids.end());
}

bool IdSet::contains(std::string_view id) const
{
    return std::binary_search(m_ids.begin(), m_ids.end(), id);
}

std::string virtualClassLabel(double maxWeight)
{
    // Body weights mostly carry up to three decimals. For such a value the
    // fixed form with the fewest decimals that reads back exactly is the
    // shortest form; it is much cheaper than the general conversion.
    const double magnitude = std::fabs(maxWeight);
    // The upper bound keeps the scaled value below about 1e18, which fits 64 bits. Zero, smaller
    // magnitudes, NaN and infinity fail this test and take the general conversion below.
    if (magnitude >= 1e-3 && magnitude < 1e15) {
        double scale = 1;
        for (int decimals = 0; decimals <= 3; ++decimals, scale *= 10) {
            const double scaled = std::round(magnitude * scale);
            // 52.5 rounds to 53 at scale 1 and does not read back; at scale 10, 525 / 10 does, so
            // one decimal is written.
            if (scaled / scale != magnitude)
                continue;
            const auto digits = static_cast<std::uint64_t>(scaled);
            const auto factor = static_cast<std::uint64_t>(scale);
            char buf[40];
            char* out = buf;
            *out++ = '-';
            // The first dash belongs to every label, so a negative weight gets a second one: -5
            // becomes "--5kg".
            if (maxWeight < 0)
                *out++ = '-';
            out = std::to_chars(out, buf + sizeof buf, digits / factor).ptr;
            if (decimals > 0) {
                *out++ = '.';
                char frac[8];
                // For 52.05, digits is 5205 and factor 100: 5 + 100 gives "105", and without its
                // first character "05". Printing the plain remainder would lose the zero.
                const auto end = std::to_chars(frac, frac + sizeof frac, digits % factor + factor).ptr;
                out = std::copy(frac + 1, end, out);  // drop the leading 1 that keeps the zeros
            }
            *out++ = 'k';
            *out++ = 'g';
            return std::string(buf, out);
        }
    }
    std::string label = "-";
    label += numberText(maxWeight);
    label += "kg";
    return label;
}

Json VirtualClass::toJson() const
{
    Json out = Json::object();
    out["label"] = label;
    // A missing sex or age class is written as null, so the key is present either way.
    out["sex"] = sex ? Json(*sex) : Json(nullptr);
    out["max"] = max;
    out["ageClassUuid"] = ageClassUuid ? Json(*ageClassUuid) : Json(nullptr);
    out["virtual"] = true;
    return out;
}

} // namespace kivora
