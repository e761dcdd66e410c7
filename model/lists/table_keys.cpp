/*
 * Turns key presses in an editable grid into focus moves and narrows the labels of a choice list.
 * gridKeyResult first asks gridMoveFor whether the key is a move at all, then gridTarget where
 * that move lands, and packs both answers into a map. No state is kept between calls.
 */
#include "model/lists/table_keys.h"

#include <algorithm>

namespace kivora {

bool hasCommandModifier(Qt::KeyboardModifiers modifiers)
{
    return modifiers.testFlag(Qt::ControlModifier);
}

std::optional<GridMove> gridMoveFor(int key, Qt::KeyboardModifiers modifiers)
{
    if (!hasCommandModifier(modifiers))
        return std::nullopt;
    switch (key) {
    case Qt::Key_Left: return GridMove::Left;
    case Qt::Key_Right: return GridMove::Right;
    case Qt::Key_Up: return GridMove::Up;
    case Qt::Key_Down: return GridMove::Down;
    default: return std::nullopt;
    }
}

std::optional<GridCell> gridTarget(GridCell from, GridMove move, int columns, int recordCount, int shownCount)
{
    if (columns <= 0)
        return std::nullopt;
    GridCell to = from;
    switch (move) {
    case GridMove::Right:
        // With 4 columns, Right from {0, 3} steps to column 4, which wraps to {1, 0}.
        if (++to.column >= columns) {
            to.column = 0;
            ++to.row;
        }
        break;
    case GridMove::Left:
        if (--to.column < 0) {
            to.column = columns - 1;
            --to.row;
        }
        break;
    case GridMove::Down: ++to.row; break;
    case GridMove::Up: --to.row; break;
    }
    // The inner max keeps the upper bound at -1 when there are no records, since std::clamp is
    // undefined when its bounds cross.
    to.row = std::clamp(to.row, -1, std::max(-1, recordCount - 1));
    to.column = std::clamp(to.column, 0, columns - 1);
    // The clamp allows the whole collection, so with 10 records and 3 shown, Down from row 2
    // reaches row 3 and is refused here.
    if (to == from || to.row >= shownCount)
        return std::nullopt;
    return to;
}

QVariantMap gridKeyResult(GridCell from, int key, Qt::KeyboardModifiers modifiers, int columns, int recordCount,
                          int shownCount)
{
    const std::optional<GridMove> move = gridMoveFor(key, modifiers);
    if (!move)
        return {{QStringLiteral("handled"), false}};
    const std::optional<GridCell> to = gridTarget(from, *move, columns, recordCount, shownCount);
    // A refused move still reports handled, and then row and column are absent from the map.
    QVariantMap result{{QStringLiteral("handled"), true}, {QStringLiteral("move"), to.has_value()}};
    if (to) {
        result.insert(QStringLiteral("row"), to->row);
        result.insert(QStringLiteral("column"), to->column);
    }
    return result;
}

bool isFocusAddRowKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    if (!hasCommandModifier(modifiers) || modifiers.testFlag(Qt::ShiftModifier) || key != Qt::Key_N)
        return false;
    // With Ctrl held the text may be a control character; a letter in it tells
    // whether Caps Lock made it upper-case.
    if (text.size() == 1 && text.at(0).isLetter())
        return text.at(0) == u'n';
    // Reached for empty text or a control character, where key and modifiers alone decide.
    return true;
}

QStringList labelsContaining(const QStringList& labels, const QString& typed)
{
    if (typed.isEmpty())
        return labels;
    QStringList matching;
    for (const QString& label : labels) {
        if (label.contains(typed, Qt::CaseInsensitive))
            matching.append(label);
    }
    return matching;
}

} // namespace kivora
