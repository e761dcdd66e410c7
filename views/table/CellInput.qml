import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A table cell that can be typed into. It shows `value` as plain text and makes
// its text input (CellEditor) only while it is edited or under the pointer: a
// table shows a hundred cells and more, and an input each costs about as much
// memory as the session's data (the software renderer's share included).
// The input shows `editValue` while it has the focus (a number cell shows "—"
// for a missing value but is edited from an empty text) and selects it; what was
// typed goes to `committed` on Enter or when the focus leaves. Every key goes to
// `cellKey` first, so the table can move between cells, then to `ownKey`. A
// `note` is shown small and quiet at the cell's end, beside the text.
// The cell is one Tab stop: taking the focus hands it to the input it makes.
FocusScope {
    id: cell
    property string value
    property string editValue: value
    property bool rightAligned: false
    property string note
    property string placeholderText
    property int inputMethodHints: Qt.ImhNone
    property real leftPadding: 8
    property real rightPadding: note.length > 0 ? noteLabel.implicitWidth + 14 : 8
    property alias font: shown.font
    // A further key handler of a derived cell, asked after the table.
    property var ownKey: null
    // The input, while there is one.
    readonly property var editor: editorLoader.item
    // The cell or its input has the focus.
    readonly property bool hasFocus: activeFocus
    readonly property bool hovered: hover.hovered
    // Typed text not yet handed on: the undo keys belong to the text then.
    readonly property bool uncommittedEdit: editor !== null && editor.uncommittedEdit
    // What the cell shows, or what is being typed.
    readonly property string text: editor !== null ? prv.editorText : value
    readonly property string selectedText: editor !== null ? editor.selectedText : ""
    signal committed(string text)
    signal cellKey(var event)
    signal textEdited()

    implicitWidth: 120
    implicitHeight: 32
    activeFocusOnTab: editor === null
    Accessible.role: Accessible.EditableText
    Accessible.name: placeholderText
    // The text the input would hold, for a reader that goes over the table.
    Accessible.description: value
    Accessible.focusable: true
    // The input stands for the cell while it is there.
    Accessible.ignored: editor !== null

    // Hands the typed text on (when anything was typed) and shows the value again.
    function commit() {
        if (cell.editor)
            cell.editor.commit()
    }
    // Drops what was typed since the last commit and shows the value again.
    function revert() {
        if (cell.editor)
            cell.editor.revert()
    }
    // A choice taken as if typed and confirmed.
    function take(text) {
        if (cell.editor)
            cell.editor.take(text)
    }
    function selectAll() {
        if (cell.editor)
            cell.editor.selectAll()
    }

    QtObject {
        id: prv
        // The input has the focus or typed text not handed on: it stays.
        property bool editorBusy: false
        // The input's text, kept here before the cell reports an edit (an input
        // reports the edit before its text change).
        property string editorText
        // The input is there. It is made at once when wanted, and let go only a
        // moment after it is no longer wanted: a focus that leaves and comes
        // back within the same round of events keeps it, and what was typed.
        property bool keep: false
        readonly property bool wanted: cell.activeFocus || cell.hovered || editorBusy
        onWantedChanged: {
            if (wanted) {
                release.stop()
                keep = true
            } else {
                release.restart()
            }
        }
    }
    Timer {
        id: release
        interval: 100
        onTriggered: if (!prv.wanted) prv.keep = false
    }

    HoverHandler {
        id: hover
        cursorShape: Qt.IBeamCursor
    }
    // A press on the plain text (where the pointer brought no input yet) edits.
    TapHandler {
        onPressedChanged: if (pressed) cell.forceActiveFocus(Qt.MouseFocusReason)
    }

    Text {
        id: shown
        objectName: cell.objectName + "-shown"
        // The input draws the text while it has the focus, and also when the
        // text fits (it shows the end of a longer one, where its cursor is).
        visible: cell.editor === null || (!cell.editor.activeFocus && cell.editor.clipped)
        x: cell.leftPadding
        width: cell.width - cell.leftPadding - cell.rightPadding
        anchors.verticalCenter: parent.verticalCenter
        text: cell.value.length > 0 ? cell.value : cell.placeholderText
        color: cell.value.length === 0 || !cell.enabled ? Material.hintTextColor : Material.foreground
        horizontalAlignment: cell.rightAligned ? Text.AlignRight : Text.AlignLeft
        font.pixelSize: Theme.baseFont
        elide: Text.ElideRight
        Accessible.ignored: true
    }

    Text {
        id: noteLabel
        objectName: cell.objectName + "-note"
        visible: cell.note.length > 0
        z: 1
        text: cell.note
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        font.pixelSize: Math.round(Theme.baseFont * 0.8)
        color: Theme.quietText
        Accessible.ignored: true
    }

    // qmllint disable unqualified
    Loader {
        id: editorLoader
        anchors.fill: parent
        focus: true
        active: prv.keep
        sourceComponent: CellEditor {
            shell: cell
            readonly property bool busy: activeFocus || uncommittedEdit
            onBusyChanged: prv.editorBusy = busy
            Component.onDestruction: prv.editorBusy = false
            onTextChanged: prv.editorText = text
            onTextEdited: {
                prv.editorText = text
                cell.textEdited()
            }
            Component.onCompleted: prv.editorText = text
            // Made for the focus the cell took: it goes on to the input.
            focus: true
        }
    }
    // qmllint enable unqualified
}
