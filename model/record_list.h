#pragma once
// Small helpers on a collection held as a JSON array of records. Records of an
// unexpected type are skipped, never read with get<T>().
#include "model/json/json_writer.h"

#include <QStringView>
#include <string_view>

namespace kivora {

// The `uuid` member of a record when it is a string, else nullptr.
const std::string* uuidOf(const Json& record);

// Position of the first record whose `uuid` is exactly `uuid`; -1 when none.
qsizetype indexOfUuid(const Json& list, std::string_view uuid);

// Removes every record whose `uuid` is exactly `uuid`; returns how many went.
qsizetype removeByUuid(Json& list, std::string_view uuid);

// Sets record[field] = value; false (and nothing written) when the record is no
// object or already holds an equal value. A new member goes to the end.
bool setField(Json& record, std::string_view field, Json value);

// A JSON string holding the UTF-8 form of `text`.
Json textJson(QStringView text);
// Sets `slot` to the text, reusing its string storage when it holds a string.
void setText(Json& slot, QStringView text);

// `value` when it is an array, else an empty array.
Json arrayOrEmpty(const Json& value);
Json arrayOrEmpty(Json&& value);

} // namespace kivora
