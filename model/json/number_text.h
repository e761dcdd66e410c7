#pragma once
#include <string>
#include <QString>

namespace kivora {

// Shortest text that reads back as the same double, in the form a script
// engine prints numbers: 60, 72.5, 2010.5, 0.1, 1e+21, 1e-7. Not finite → "null"
// is the writer's concern; here NaN gives "NaN" and infinities "Infinity"/"-Infinity".
// Negative zero prints as "0".
std::string numberText(double value);
QString numberQText(double value);

} // namespace kivora
