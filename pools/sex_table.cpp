/*
 * Maps sex values to ids and back. The three known words are matched first and have fixed ids; any
 * other text is appended to m_others on first sight, and its position there plus 4 is its id. Ids
 * above 3 therefore depend on the order of reading and mean something only within one table.
 */
#include "pools/sex_table.h"

#include "model/json/json_access.h"
#include "pools/analysis_fields.h"

namespace kivora::pool_detail {

namespace {

std::optional<SexId> knownSex(std::string_view s)
{
    if (s == "male")
        return Male;
    if (s == "female")
        return Female;
    if (s == "mixed")
        return Mixed;
    return std::nullopt;
}

} // namespace

int SexTable::idOf(const Json& record)
{
    return idOfValue(member(record, "sex"));
}

int SexTable::idOfOther(const Json* value)
{
    if (value->is_string())
        return idOfText(value->get_ref<const std::string&>());
    // Numbers, booleans and the like share an id with a string of the same text.
    return idOfText(textOf(value).toStdString());
}

std::optional<std::string_view> SexTable::text(int id) const
{
    switch (id) {
    case Male: return std::string_view("male");
    case Female: return std::string_view("female");
    case Mixed: return std::string_view("mixed");
    case NoSex: return std::nullopt;
    default: return std::string_view(m_others[static_cast<std::size_t>(id - 4)]);
    }
}

std::optional<int> SexTable::find(std::string_view s) const
{
    if (const auto known = knownSex(s))
        return *known;
    for (std::size_t i = 0; i < m_others.size(); ++i)
        if (m_others[i] == s)
            return static_cast<int>(i) + 4;
    return std::nullopt;
}

int SexTable::idOfText(std::string_view s)
{
    if (const auto known = knownSex(s))
        return *known;
    for (std::size_t i = 0; i < m_others.size(); ++i)
        if (m_others[i] == s)
            return static_cast<int>(i) + 4;
    m_others.emplace_back(s);
    // The size already counts the new text: the first one gets 1 + 3 = 4, which text() maps back
    // to index 0.
    return static_cast<int>(m_others.size()) + 3;
}

int sexOrderOf(const Json& record)
{
    const auto sex = idOf(record, "sex");
    if (!sex)
        return NoSex;
    return knownSex(*sex).value_or(NoSex);
}

} // namespace kivora::pool_detail
