#pragma once
// Lenient reading of records that may come from outside (session files, mirrors).
// None of these throws: a missing member or a value of an unexpected type gives
// the stated fallback. Never call get<T>() on outside data directly.
#include "model/json/json_writer.h"

#include <QString>
#include <optional>

namespace kivora {

// The member `key` of `obj`, or nullptr when obj is no object or lacks it.
const Json* member(const Json& obj, std::string_view key);

// Text form of a value for display, search and sort: a string as is, a number in
// its shortest form, true/false, "" for null or missing, compact JSON otherwise.
QString textOf(const Json* value);
QString textOf(const Json& obj, std::string_view key);

// A string member as text; nullopt when missing or not a string.
std::optional<QString> stringOf(const Json& obj, std::string_view key);

// A numeric member as double; nullopt when missing, null, or not a number
// (strings are not converted). NaN never comes out of JSON.
std::optional<double> numberOf(const Json& obj, std::string_view key);

// True only for the boolean true.
bool isTrue(const Json& obj, std::string_view key);

Json jsonString(const QString& text);
QString qstring(const std::string& utf8);

} // namespace kivora
