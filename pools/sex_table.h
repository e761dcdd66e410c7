#pragma once
// Sex values as small numbers, so the analysis compares groups by int.
#include "model/json/json_writer.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace kivora::pool_detail {

// The ids of the three known values and of none; also their sort order.
enum SexId : int { Male = 0, Female = 1, Mixed = 2, NoSex = 3 };

// Gives every distinct sex value a number: the known ones their SexId, any other
// text (or the text form of any other value) a number above NoSex.
class SexTable {
public:
    int idOf(const Json& record);
    // Inline: read for every athlete on every recompute.
    int idOfValue(const Json* value)
    {
        if (!value || value->is_null())
            return NoSex;
        if (const auto* text = value->get_ptr<const std::string*>()) {
            if (*text == "male")
                return Male;
            if (*text == "female")
                return Female;
        }
        return idOfOther(value);
    }
    // The id of a text already met (the three known ones always); none otherwise.
    std::optional<int> find(std::string_view s) const;
    // The text of an id; none for NoSex.
    std::optional<std::string_view> text(int id) const;
    // "male", "female", "mixed", then any other value or none.
    static int order(int id) { return id < NoSex ? id : NoSex; }

private:
    int idOfOther(const Json* value);
    int idOfText(std::string_view s);
    std::deque<std::string> m_others;  // deque: texts handed out must not move
};

// The sort order of a record's sex, without a table.
int sexOrderOf(const Json& record);

} // namespace kivora::pool_detail
