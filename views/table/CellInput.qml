import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A table cell's text input. It shows `value` and hands what was typed to
// `committed` on Enter or when the focus leaves it, then shows the value again
// (a kept value replaces an unreadable text). While it has the focus it shows
// `editValue` instead: a number cell shows "—" for a missing value but is edited
// from an empty text. Taking the focus selects the text.
// Every key goes to `cellKey` first, so the table can move between cells. A
// `note` is shown small and quiet at the cell's end, beside the text.
TextField {
    id: cell
    property string value
    property string editValue: value
    property bool rightAligned: false
    property string note
    // A further key handler of a derived cell, asked after the table.
    property var ownKey: null
    // Typed text not yet handed on: the undo keys belong to the text then.
    readonly property bool uncommittedEdit: prv.edited
    signal committed(string text)
    signal cellKey(var event)

    // The frame under the pointer, also where the platform offers no hover effects.
    hoverEnabled: true
    text: activeFocus ? editValue : value
    horizontalAlignment: rightAligned ? TextInput.AlignRight : TextInput.AlignLeft
    selectByMouse: true
    leftPadding: 8
    rightPadding: note.length > 0 ? noteLabel.implicitWidth + 14 : 8
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: Theme.baseFont
    Accessible.name: placeholderText

    // A quiet frame that shows where the cell is under the pointer and with the focus.
    background: Rectangle {
        implicitHeight: 32
        radius: 6
        color: cell.activeFocus ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.06) : "white") : "transparent"
        border.width: cell.activeFocus ? 2 : 1
        border.color: cell.activeFocus ? Theme.brand
                    : (cell.hovered ? (Theme.dark ? Qt.rgba(1, 1, 1, 0.25) : Qt.rgba(0, 0, 0, 0.2)) : "transparent")
    }

    // Without the focus a text longer than the cell shows its start, cut at the
    // end with "…" (the input itself would show the end, where its cursor is).
    readonly property bool clipped: !activeFocus && text.length > 0
                                    && contentWidth > width - leftPadding - rightPadding + 0.5
    color: clipped ? "transparent" : (enabled ? Material.foreground : Material.hintTextColor)
    Label {
        objectName: cell.objectName + "-shown"
        visible: cell.clipped
        x: cell.leftPadding
        width: cell.width - cell.leftPadding - cell.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        text: cell.text
        font: cell.font
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    Label {
        id: noteLabel
        objectName: cell.objectName + "-note"
        visible: cell.note.length > 0
        text: cell.note
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: Math.round(Theme.baseFont * 0.8)
        color: Theme.quietText
        Accessible.ignored: true
    }

    QtObject {
        id: prv
        property bool edited: false
    }

    // Hands the typed text on (when anything was typed) and shows the value again.
    function commit() {
        if (prv.edited)
            cell.committed(cell.text)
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
        cell.cellKey(event)
        if (!event.accepted && cell.ownKey)
            cell.ownKey(event)
        if (!event.accepted && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            cell.commit()
            cell.selectAll()
        }
    }
}
