#pragma once
// The column table of a record view: which member each column shows, whether it
// is text or a number, and how a typed cell value is read before it is written.
#include "model/json/json_writer.h"
#include "model/lists/record_filter_index.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <vector>

namespace kivora {

enum class ColumnKind {
    Text,   // shown as the text form; sorted as lower-cased text
    Number, // shown in the shortest number form; sorted numerically
};

// Reads what the user typed into a cell: the value to write, or nullopt to keep
// the record's previous value.
using CellParser = std::function<std::optional<Json>(QStringView typed)>;

struct RecordColumn {
    QByteArray field;  // the record member, also the column's role name
    ColumnKind kind = ColumnKind::Text;
    CellParser parse;  // empty: the text as typed
    QString headerKey; // message key of the header; "" for none
    bool editable = true;
};
using ColumnTable = std::vector<RecordColumn>;

// How a view sorts by a column of this kind.
SortKind sortKindOf(ColumnKind kind);

// The usual readers of typed cells.
namespace cells {

// The text as typed, also the empty text.
CellParser asTyped();
// A whole number from the leading digits (after white space and an optional
// sign): "2010.7" gives 2010. Empty, 0 or no digits keep the previous value.
CellParser wholeNumberOrKeep();
// A complete decimal number (the first "," read as "."). Empty, 0 or not a
// number keep the previous value.
CellParser decimalOrKeep();
// As decimalOrKeep, but empty, 0 or not a number write null.
CellParser decimalOrNull();
// As decimalOrKeep, but empty, 0 or not a number write `fallback`.
CellParser decimalOrDefault(double fallback);

// The whole number at the start of the text, as parseInt reads it; nullopt when
// there are no digits.
std::optional<double> leadingWholeNumber(QStringView text);

} // namespace cells

} // namespace kivora
