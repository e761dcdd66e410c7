import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The text input of a table cell (CellInput), made while the cell is edited or
// under the pointer. It shows the cell's `value` and hands what was typed to the
// cell's `committed` on Enter or when the focus leaves it, then shows the value
// again (a kept value replaces an unreadable text). While it has the focus it
// shows `editValue` instead: a number cell shows "—" for a missing value but is
// edited from an empty text. Taking the focus selects the text.
// Every key goes to the cell's `cellKey` first, so the table can move between
// cells, then to its `ownKey`.
TextField {
    id: cell
    required property var shell
    readonly property string value: shell.value
    readonly property string editValue: shell.editValue
    readonly property string note: shell.note
    // Typed text not yet handed on: the undo keys belong to the text then.
    readonly property bool uncommittedEdit: prv.edited

    // The frame under the pointer, also where the platform offers no hover effects.
    hoverEnabled: true
    text: activeFocus ? editValue : value
    horizontalAlignment: shell.rightAligned ? TextInput.AlignRight : TextInput.AlignLeft
    selectByMouse: true
    leftPadding: shell.leftPadding
    rightPadding: shell.rightPadding
    topPadding: 6
    bottomPadding: 6
    font: shell.font
    placeholderText: shell.placeholderText
    inputMethodHints: shell.inputMethodHints
    enabled: shell.enabled
    objectName: shell.objectName
    Accessible.name: shell.Accessible.name
    Accessible.description: shell.Accessible.description

    // A quiet frame that shows where the cell is under the pointer and with the focus.
    background: Rectangle {
        implicitHeight: 32
        radius: 6
        color: cell.activeFocus ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : "white") : "transparent"
        border.width: cell.activeFocus ? 2 : 1
        border.color: cell.activeFocus ? Theme.brand
                    : (cell.shell.hovered ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.2)) : "transparent")
    }

    // Without the focus a text longer than the cell shows its start, cut at the
    // end with "…" (the input itself would show the end, where its cursor is).
    readonly property bool clipped: !activeFocus && text.length > 0
                                    && contentWidth > width - leftPadding - rightPadding + 0.5
    color: clipped ? "transparent" : (enabled ? Material.foreground : Material.hintTextColor)
    QtObject {
        id: prv
        property bool edited: false
    }

    // Hands the typed text on (when anything was typed) and shows the value again.
    function commit() {
        if (prv.edited)
            cell.shell.committed(cell.text)
        cell.revert()
    }
    // Drops what was typed since the last commit and shows the value again.
    function revert() {
        prv.edited = false
        cell.text = Qt.binding(() => cell.activeFocus ? cell.editValue : cell.value)
    }
    // A choice taken as if typed and confirmed.
    function take(text) {
        cell.text = text
        prv.edited = true
        cell.commit()
        cell.selectAll()
    }

    onTextEdited: prv.edited = true
    onActiveFocusChanged: {
        if (activeFocus) {
            if (!prv.edited)
                cell.text = Qt.binding(() => cell.activeFocus ? cell.editValue : cell.value)
            selectAll()
        } else {
            commit()
        }
    }
    Keys.onPressed: event => {
        cell.shell.cellKey(event)
        if (!event.accepted && cell.shell.ownKey)
            cell.shell.ownKey(event)
        if (!event.accepted && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            cell.commit()
            cell.selectAll()
        }
    }
}
