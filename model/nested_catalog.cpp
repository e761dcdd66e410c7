#include "model/nested_catalog.h"
#include "model/json/json_access.h"

#include <unordered_map>
#include <vector>

namespace kivora {
namespace {

// Text keys that are equal exactly when the members are: the common string
// uuid as it is, every other value by its type and compact form.
std::string ownerKey(const Json* id)
{
    if (!id)
        return std::string(1, '\0');
    if (const auto* text = id->get_ptr<const std::string*>())
        return 's' + *text;
    return 'j' + writeJsonCompact(*id);
}

} // namespace

Json nestCatalog(const Json& ageClasses, const Json& weightClasses)
{
    Json out = Json::array();
    if (!ageClasses.is_array())
        return out;

    // The first age class of each key takes every weight class of that key.
    std::unordered_map<std::string, std::size_t> owner;
    for (std::size_t i = 0; i < ageClasses.size(); ++i)
        if (ageClasses[i].is_object())
            owner.try_emplace(ownerKey(member(ageClasses[i], "uuid")), i);
    std::vector<std::vector<const Json*>> own(ageClasses.size());
    if (weightClasses.is_array()) {
        for (const Json& wc : weightClasses) {
            if (!wc.is_object())
                continue;
            if (const auto it = owner.find(ownerKey(member(wc, "ageClassUuid"))); it != owner.end())
                own[it->second].push_back(&wc);
        }
    }

    for (std::size_t i = 0; i < ageClasses.size(); ++i) {
        const Json& ac = ageClasses[i];
        if (!ac.is_object()) {
            out.push_back(ac);
            continue;
        }
        Json entry = ac;
        // What the age class keeps there are the file's entries that were no records.
        Json others;
        if (auto it = entry.find("weightClasses"); it != entry.end()) {
            others = std::move(*it);
            entry.erase(it);
        }
        Json list = Json::array();
        for (const Json* wc : own[i]) {
            Json copy = *wc;
            copy.erase("ageClassUuid");
            list.push_back(std::move(copy));
        }
        if (others.is_array())
            for (Json& other : others)
                if (!other.is_object())
                    list.push_back(std::move(other));
        entry["weightClasses"] = std::move(list);
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace kivora
