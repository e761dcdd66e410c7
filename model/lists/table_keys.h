#pragma once
// The keyboard rules every editable table shares: command modifier + arrow moves
// between the cells of a grid whose row -1 is the add row, command modifier + n
// focuses the add row; and the narrowing of a free-text cell's choice list.
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <Qt>
#include <optional>

namespace kivora {

enum class GridMove { Left, Right, Up, Down };

struct GridCell {
    int row = -1; // -1: the add row; 0 and up: the shown records
    int column = 0;
    friend bool operator==(const GridCell&, const GridCell&) = default;
};

// Qt reports Cmd as the control modifier on Apple systems and Ctrl elsewhere, so
// one test serves both; Meta (Ctrl on a Mac) and Alt do not count.
bool hasCommandModifier(Qt::KeyboardModifiers modifiers);

// The move a key press asks for: an arrow key with the command modifier.
std::optional<GridMove> gridMoveFor(int key, Qt::KeyboardModifiers modifiers);

// The cell a move lands on. Right/Left wrap into the next/previous row; the row is
// held between the add row and the last record of the whole collection, the column
// within the table. nullopt when the focus stays: the cell would not change, or the
// row is not shown (the filters hide the rest of the collection).
std::optional<GridCell> gridTarget(GridCell from, GridMove move, int columns, int recordCount, int shownCount);

// A key pressed in cell `from`, as a table view's QML wants it: {handled: false}
// when it is no table key, else {handled: true, move: bool, row, column} with the
// cell to focus (move false: the focus stays, the key is still used up).
QVariantMap gridKeyResult(GridCell from, int key, Qt::KeyboardModifiers modifiers, int columns, int recordCount,
                          int shownCount);

// Command modifier + the key producing a lower-case n (not with Shift or Caps Lock).
bool isFocusAddRowKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

// The labels that contain `typed`, ignoring letter case, in their order; all of
// them for an empty text.
QStringList labelsContaining(const QStringList& labels, const QString& typed);

} // namespace kivora
