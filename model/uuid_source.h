#pragma once
#include <QString>
#include <functional>

namespace kivora {

// Where new record identifiers come from; tests inject a predictable one.
using UuidSource = std::function<QString()>;

// A random version-4 UUID in canonical lower-case form without braces.
QString newUuid();

} // namespace kivora
