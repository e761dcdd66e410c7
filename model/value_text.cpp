/*
 * Turns record members into text for display or for editing. Both paths fetch the member, sort out
 * missing values with isMissing(), then send numbers to a formatter and the rest to textOf().
 * Display rounds and trims; editing keeps the full value, so opening a cell loses no digits.
 */
#include "model/value_text.h"
#include "model/json/json_access.h"
#include "model/json/number_text.h"
#include "model/text_reading.h"

#include <cmath>

namespace kivora {
namespace {

QString withSeparator(QString text, QStringView language)
{
    // Replaces each dot, which works because the number text has no grouping.
    const QChar separator = decimalSeparator(language);
    if (separator != u'.')
        text.replace(u'.', separator);
    return text;
}

// Absent, null, 0 or blank: nothing to show.
bool isMissing(const Json* value)
{
    if (!value || value->is_null())
        return true;
    if (value->is_number())
        return value->get<double>() == 0;
    if (value->is_string())
        return isBlankText(qstring(value->get_ref<const std::string&>()));
    // Booleans, arrays and objects count as present, even empty ones.
    return false;
}

} // namespace

QChar decimalSeparator(QStringView language)
{
    return language == u"de" ? QChar(u',') : QChar(u'.');
}

QString shownNumber(double value, QStringView language)
{
    // Infinities and NaN skip both the rounding and the separator.
    if (value == 0 || !std::isfinite(value))
        return value == 0 ? kNoValue : numberQText(value);
    // Two decimals are more than a scale or a class limit has; the rounding also
    // hides the binary noise of computed values (26.499999999999996).
    const double rounded = std::round(value * 100) / 100;
    // Small values can vanish in the rounding: 0.004 becomes 0 and shows the dash, while 0.006
    // shows as 0.01.
    if (rounded == 0)
        return kNoValue;
    // Huge values go out unrounded; for 1e307 the multiplication by 100 gives infinity, which
    // fails this test too.
    return withSeparator(numberQText(std::abs(rounded) < 1e15 ? rounded : value), language);
}

QString editedNumber(double value, QStringView language)
{
    if (value == 0)
        return {};
    return withSeparator(numberQText(value), language);
}

QString shownValue(const Json& record, std::string_view key, QStringView language)
{
    const Json* value = member(record, key);
    if (isMissing(value))
        return kNoValue;
    if (value->is_number())
        return shownNumber(value->get<double>(), language);
    return textOf(value).trimmed();
}

QString editedValue(const Json& record, std::string_view key, QStringView language)
{
    const Json* value = member(record, key);
    if (isMissing(value))
        return {};
    if (value->is_number())
        return editedNumber(value->get<double>(), language);
    return textOf(value);
}

QString shownWeight(const Json& athlete, QStringView language)
{
    // Comparing with the dash keeps the unit off a missing weight.
    const QString value = shownValue(athlete, "weight", language);
    return value == kNoValue ? value : value + QStringLiteral(" kg");
}

} // namespace kivora
