pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A free-text cell with a list of choices (a combobox one may type anything
// into). `choices` is the list for the typed text; it opens by itself when the
// typing matches any. Down/Up move through it, Enter picks while it is open.
// `edited` reports every keystroke, `committed` a pick, Enter, or leaving the
// cell after typing.
CellInput {
    id: cell
    property var choices: []
    readonly property bool listOpen: popup.visible
    signal edited(string text)

    rightPadding: 28

    function openList() {
        if (cell.choices.length > 0) {
            list.currentIndex = -1
            popup.open()
        }
    }
    function pick(label) {
        popup.close()
        cell.take(label)
    }

    onTextEdited: {
        cell.edited(text)
        cell.choices.length > 0 ? cell.openList() : popup.close()
    }
    onActiveFocusChanged: if (!activeFocus) popup.close()

    ownKey: event => {
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
            event.accepted = true
            if (!popup.visible)
                cell.openList()
            else
                list.currentIndex = Math.max(0, Math.min(list.count - 1, list.currentIndex + (event.key === Qt.Key_Down ? 1 : -1)))
        } else if (popup.visible && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            cell.pick(list.currentIndex >= 0 ? cell.choices[list.currentIndex] : cell.text)
        } else if (popup.visible && event.key === Qt.Key_Escape) {
            event.accepted = true
            popup.close()
        }
    }

    // The drop-down arrow: opens or closes the whole list.
    ToolButton {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        padding: 4
        focusPolicy: Qt.NoFocus
        icon.source: Host.icon("chevron-down")
        icon.width: 10
        icon.height: 10
        icon.color: Theme.quietText
        Accessible.ignored: true
        onClicked: popup.visible ? popup.close() : cell.openList()
    }

    Popup {
        id: popup
        y: cell.height
        width: Math.max(cell.width, 180)
        height: Math.min(list.contentHeight, 240) + topPadding + bottomPadding
        padding: 4
        focus: false
        // At once: a list on its way out must not take the next Enter.
        enter: Transition {}
        exit: Transition {}
        closePolicy: Popup.CloseOnPressOutsideParent
        ListView {
            id: list
            anchors.fill: parent
            clip: true
            model: cell.choices
            currentIndex: -1
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                width: list.width
                text: modelData
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem
                padding: 8
                font.pixelSize: Theme.baseFont
                onClicked: cell.pick(modelData)
            }
        }
    }
}
