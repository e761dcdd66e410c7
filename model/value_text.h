#pragma once
// How the numbers of records are shown and edited, the same in every view, list
// and printout: a missing value (absent, null, 0, blank) shows as "—" and is edited
// from an empty cell; decimals take the separator of the interface language
// ("63,1" in German, "63.1" in English). The stored values never change.
#include "model/json/json_writer.h"

#include <QString>
#include <QStringView>
#include <string_view>

namespace kivora {

// What a missing value shows.
inline const QString kNoValue = QStringLiteral("\u2014");

// The decimal separator of a language code: "," for German, "." otherwise.
QChar decimalSeparator(QStringView language);

// A number as shown: rounded to two decimals (half away from zero), without
// trailing zeros or grouping, with the language's separator; 0 shows "—".
QString shownNumber(double value, QStringView language);
// A number in full, as an input starts editing it: the shortest form that reads
// back as the same value, with the language's separator; 0 gives "".
QString editedNumber(double value, QStringView language);

// A record member as shown: numbers as shownNumber(); absent, null, 0 or a blank
// text "—"; any other value as its text form.
QString shownValue(const Json& record, std::string_view key, QStringView language);
// A record member as an input starts editing it: "" where shownValue() says "—".
QString editedValue(const Json& record, std::string_view key, QStringView language);
// An athlete's weight with its unit ("63,1 kg"), or "—".
QString shownWeight(const Json& athlete, QStringView language);

} // namespace kivora
