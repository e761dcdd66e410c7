#include "pools/pool_export.h"

#include "model/json/json_access.h"
#include "model/nested_catalog.h"
#include "pools/analysis_fields.h"
#include "pools/pool_analysis_result.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace kivora {

using namespace pool_detail;

namespace {

Json optionalText(std::optional<std::string_view> s)
{
    return s ? Json(*s) : Json(nullptr);
}

// {uuid, label, sex, max, virtual: true}, as the file lists a virtual class.
Json virtualEntry(const std::string& uuid, const VirtualClass& v)
{
    Json entry = Json::object();
    entry["uuid"] = uuid;
    entry["label"] = v.label;
    entry["sex"] = optionalText(v.sex);
    entry["max"] = v.max;
    entry["virtual"] = true;
    return entry;
}

// The pool as stored, with the weight class it stands for.
Json poolEntry(const Json& pool, Json weightClassUuid)
{
    Json entry = Json::object();
    const Json* uuid = member(pool, "uuid");
    const Json* ids = member(pool, "athleteUuids");
    const Json* stored = member(pool, "ageClassUuid");
    entry["uuid"] = uuid ? *uuid : Json(nullptr);
    entry["athleteUuids"] = ids ? *ids : Json::array();
    entry["ageClassUuid"] = stored ? *stored : Json(nullptr);
    entry["weightClassUuid"] = std::move(weightClassUuid);
    return entry;
}

// By max ascending, open classes last, equal max in their order. Appending one by
// one and re-sorting each time gives the same order as this one stable sort.
void sortByMax(Json& list)
{
    std::vector<std::pair<double, Json*>> order;
    order.reserve(list.size());
    for (Json& wc : list)
        order.emplace_back(maxOf(wc), &wc);
    std::stable_sort(order.begin(), order.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    Json sorted = Json::array();
    for (auto& [max, wc] : order)
        sorted.push_back(std::move(*wc));
    list = std::move(sorted);
}

} // namespace

Json nestedCatalog(const Json& ageClasses, const Json& weightClasses)
{
    return nestCatalog(ageClasses, weightClasses);
}

SessionExport exportSessionSections(const PoolAnalysisResult& result, const UuidSource& uuids)
{
    const PoolInputs& in = result.inputs();
    SessionExport out;
    out.ageClasses = nestedCatalog(listOr(in.ageClasses), listOr(in.weightClasses));

    std::unordered_map<std::string, std::size_t> exported;
    for (std::size_t i = 0; i < out.ageClasses.size(); ++i)
        if (const auto id = idOf(out.ageClasses[i], "uuid"))
            exported.try_emplace(std::string(*id), i);
    std::vector<bool> grown(out.ageClasses.size(), false);

    const std::vector<PoolAssociation>& associations = result.associations();
    std::size_t i = 0;
    for (const Json& pool : listOr(in.pools)) {
        const PoolAssociation& a = associations[i++];
        Json weightClassUuid = nullptr;
        if (a.definedClass) {
            if (const Json* id = member(*a.definedClass, "uuid"))
                weightClassUuid = *id;
        } else if (a.virtualClass) {
            // Written nowhere when no exported age class has its owner, but named all the same.
            const std::string id = (uuids ? uuids() : newUuid()).toStdString();
            weightClassUuid = id;
            const VirtualClass& v = *a.virtualClass;
            if (v.ageClassUuid) {
                if (const auto it = exported.find(std::string(*v.ageClassUuid)); it != exported.end()) {
                    out.ageClasses[it->second]["weightClasses"].push_back(virtualEntry(id, v));
                    grown[it->second] = true;
                }
            }
        }
        // An entry that is no record is written back as it was read.
        out.pools.push_back(pool.is_object() ? poolEntry(pool, std::move(weightClassUuid)) : pool);
    }

    for (std::size_t k = 0; k < grown.size(); ++k)
        if (grown[k])
            sortByMax(out.ageClasses[k]["weightClasses"]);

    out.rejectImport = result.hasHardViolations();
    return out;
}

} // namespace kivora
