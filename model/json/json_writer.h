#pragma once
// The one JSON text form used for the session file and every storage mirror:
// two-blank indentation, "[]"/"{}" when empty, LF line ends, no final line end,
// non-ASCII written as is, numbers in their shortest round-trip form.
#include "model/json/json_memory.h"

#include <nlohmann/json.hpp>
#include <QString>
#include <string>

namespace kivora {

// Members keep their order; nodes come from the pooled allocator.
using Json = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                  std::uint64_t, double, json_memory::NodeAllocator>;

// Pretty form (session file, mirrors).
std::string writeJson(const Json& value);
// Single-line form without blanks (command-line output, compact mirrors).
std::string writeJsonCompact(const Json& value);

QString writeJsonText(const Json& value);

// Parses text; nullopt on any syntax error. Never throws.
std::optional<Json> parseJson(std::string_view text);
std::optional<Json> parseJson(const QString& text);

} // namespace kivora
