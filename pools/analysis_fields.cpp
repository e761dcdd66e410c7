/*
 * Reads single JSON members by testing the type first, so that an unexpected value yields a
 * default, no value or a text form instead of an exception.
 */
#include "pools/analysis_fields.h"

#include "model/json/json_access.h"


namespace kivora::pool_detail {

const Json& listOr(const Json* list)
{
    // Static because a reference to it is returned; a plain local would dangle.
    static const Json empty = Json::array();
    return list && list->is_array() ? *list : empty;
}

std::optional<std::string_view> idOf(const Json& record, std::string_view key)
{
    const Json* v = member(record, key);
    const auto* text = v ? v->get_ptr<const std::string*>() : nullptr;
    if (!text)
        return std::nullopt;
    // Points into the record's own string, so it is valid only while that stays unchanged.
    return std::string_view(*text);
}

double weightOf(const Json& athlete) { return numberOf(athlete, "weight").value_or(0.0); }
double yearOf(const Json& athlete) { return numberOf(athlete, "yearOfBirth").value_or(0.0); }

double maxOf(const Json& cls)
{
    const auto m = numberOf(cls, "max");
    return m ? *m : kOpen;
}

std::optional<std::string_view> storedAgeClassOf(const Json* value)
{
    const auto* text = value ? value->get_ptr<const std::string*>() : nullptr;
    // Unlike in idOf(), an empty text counts as none.
    if (!text || text->empty())
        return std::nullopt;
    return std::string_view(*text);
}

std::optional<std::string> sexTextOf(const Json& record)
{
    const Json* v = member(record, "sex");
    if (!v || v->is_null())
        return std::nullopt;
    if (v->is_string())
        return v->get_ref<const std::string&>();
    return textOf(v).toStdString();
}

} // namespace kivora::pool_detail
