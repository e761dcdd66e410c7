#pragma once
// A fast reader for large JSON documents (session files of tens of thousands of
// records). It accepts exactly what parseJson accepts and gives the same values,
// with the same number types (non-negative integers unsigned, negative ones
// signed, others double), the same handling of duplicate members (the last value
// at the first position) and a leading byte-order mark skipped — but it builds
// the value without the general parser's overhead, and it refuses values nested
// deeper than `maxDepth`, which everything that walks a value later could not take.
#include "model/json/json_writer.h"

#include <optional>
#include <string_view>

namespace kivora {

// nullopt on any syntax error, on text that is not well-formed UTF-8 inside a
// string, on a number too large for a double, and on nesting deeper than
// maxDepth (the top-level value counts as depth 1). Never throws.
std::optional<Json> readJsonDocument(std::string_view utf8, int maxDepth);

} // namespace kivora
