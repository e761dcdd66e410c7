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
    property ChoicePopup popup: null
    readonly property bool listOpen: cell.popup !== null && cell.popup.visible
    signal edited(string text)

    rightPadding: 28

    function openList() {
        if (cell.choices.length === 0)
            return
        if (!cell.popup)
            cell.popup = popupComponent.createObject(cell)
        cell.popup.currentIndex = -1
        cell.popup.open()
    }
    function closeList() {
        if (cell.popup)
            cell.popup.close()
    }
    function pick(label) {
        cell.closeList()
        cell.take(label)
    }

    onTextEdited: {
        cell.edited(text)
        cell.choices.length > 0 ? cell.openList() : cell.closeList()
    }
    onHasFocusChanged: if (!hasFocus) cell.closeList()

    ownKey: event => {
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
            event.accepted = true
            if (!cell.listOpen)
                cell.openList()
            else
                cell.popup.currentIndex = Math.max(0, Math.min(cell.popup.count - 1,
                                                               cell.popup.currentIndex + (event.key === Qt.Key_Down ? 1 : -1)))
        } else if (cell.listOpen && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)) {
            event.accepted = true
            cell.pick(cell.popup.currentIndex >= 0 ? cell.choices[cell.popup.currentIndex] : cell.text)
        } else if (cell.listOpen && event.key === Qt.Key_Escape) {
            event.accepted = true
            cell.closeList()
        }
    }

    // qmllint disable unqualified
    Component {
        id: popupComponent
        ChoicePopup {
            y: cell.height
            width: Math.max(cell.width, 180)
            choices: cell.choices
            onPicked: label => cell.pick(label)
        }
    }
    // qmllint enable unqualified

    // The drop-down arrow: opens or closes the whole list. Drawn as its icon
    // alone until the pointer comes over the cell, which makes the button (a
    // table has one on every row).
    SvgIcon {
        visible: arrowLoader.item === null
        anchors.right: parent.right
        anchors.rightMargin: 7
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        name: "chevron-down"
        color: Theme.quietText
    }
    // qmllint disable unqualified
    KeptLoader {
        id: arrowLoader
        needed: cell.hovered
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        sourceComponent: ToolButton {
            id: arrow
            objectName: cell.objectName + "-arrow"
            contentItem: ButtonContent { control: arrow }
            padding: 4
            focusPolicy: Qt.NoFocus
            icon.name: "chevron-down"
            icon.width: 10
            icon.height: 10
            icon.color: Theme.quietText
            Accessible.ignored: true
            onClicked: cell.listOpen ? cell.closeList() : cell.openList()
        }
    }
    // qmllint enable unqualified
}
