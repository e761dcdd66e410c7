/*
 * Turns the text typed into a cell into the Json to write. A parser has three possible outcomes: a
 * value, an explicit null, or nullopt, which leaves the record as it was. The table model keeps
 * one parser per column and calls it when a cell is committed.
 */
#include "model/lists/record_columns.h"
#include "model/record_list.h"
#include "model/text_reading.h"

namespace kivora {

SortKind sortKindOf(ColumnKind kind)
{
    return kind == ColumnKind::Number ? SortKind::Number : SortKind::Text;
}

namespace cells {

std::optional<double> leadingWholeNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isTrimSpace(text[i].unicode()))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Summed in a double, so a very long run of digits loses precision instead of overflowing an
    // integer. " -12a" skips the space, notes the sign, goes 1, 12, stops at "a" and gives -12.
    double value = 0;
    bool digits = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i].unicode() - u'0');
        digits = true;
    }
    if (!digits)
        return std::nullopt;
    return negative ? -value : value;
}

CellParser asTyped()
{
    return [](QStringView typed) -> std::optional<Json> { return textJson(typed); };
}

CellParser wholeNumberOrKeep()
{
    return [](QStringView typed) -> std::optional<Json> {
        const std::optional<double> n = leadingWholeNumber(typed);
        if (!n || *n == 0)
            return std::nullopt;
        return Json(*n);
    };
}

CellParser decimalOrKeep()
{
    return [](QStringView typed) -> std::optional<Json> {
        if (const std::optional<double> n = readEnteredNumber(typed, true))
            return Json(*n);
        return std::nullopt;
    };
}

CellParser decimalOrNull()
{
    return [](QStringView typed) -> std::optional<Json> {
        if (const std::optional<double> n = readEnteredNumber(typed, true))
            return Json(*n);
        // A filled optional that holds null: it overwrites the old value, where nullopt would keep
        // it.
        return Json(nullptr);
    };
}

CellParser decimalOrDefault(double fallback)
{
    return [fallback](QStringView typed) -> std::optional<Json> {
        return Json(readEnteredNumber(typed, true).value_or(fallback));
    };
}

} // namespace cells
} // namespace kivora
