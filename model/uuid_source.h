#pragma once
#include <QString>
#include <functional>
#include <string>

namespace kivora {

// Where new record identifiers come from; tests inject a predictable one.
using UuidSource = std::function<QString()>;

// A random version-4 UUID in canonical lower-case form without braces.
QString newUuid();
// The same as UTF-8 (ASCII) text.
std::string newUuidUtf8();

} // namespace kivora
