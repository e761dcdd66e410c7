import QtQuick
import Kivora

// One row of a table: its cells side by side at the table's column widths, a
// divider below, and a highlight under the pointer when `hoverable`. `cells`
// lists the focusable cell controls in grid order, for focusCell(). A focus
// scope, so the row knows when one of its cells has the focus.
FocusScope {
    id: row
    property bool hoverable: true
    property var cells: []
    // The pointer is over the row and lights it.
    readonly property bool lit: row.hoverable && hover.hovered
    property alias spacing: line.spacing
    default property alias content: line.data
    implicitHeight: line.implicitHeight + 6
    implicitWidth: line.implicitWidth

    // Gives cell `column` the focus with its text selected.
    function focusCell(column) {
        const cell = row.cells[column]
        if (!cell)
            return null
        cell.forceActiveFocus(Qt.TabFocusReason)
        if (cell.selectAll)
            cell.selectAll()
        return cell
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.brand
        opacity: row.lit ? (Theme.dark ? 0.14 : 0.07) : 0
    }
    HoverHandler {
        id: hover
    }
    Row {
        id: line
        x: 4
        anchors.verticalCenter: parent.verticalCenter
    }
    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
    }
}
