pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The list of a ChoiceInput, made the first time it opens: a table shows many
// choice cells, and few of them ever open their list.
Popup {
    // In the overlay, outside the content that sets the scheme.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    id: popup
    property var choices: []
    property alias currentIndex: list.currentIndex
    readonly property int count: list.count
    signal picked(string label)

    height: Math.min(list.contentHeight, 240) + topPadding + bottomPadding
    padding: 4
    // The cell keeps the focus and the keys.
    focus: false
    closePolicy: Popup.CloseOnPressOutsideParent
    // At once: a list on its way out must not take the next Enter.
    enter: Transition {}
    exit: Transition {}

    ListView {
        id: list
        anchors.fill: parent
        clip: true
        model: popup.choices
        currentIndex: -1
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        delegate: ItemDelegate {
            required property string modelData
            width: list.width
            text: modelData
            focusPolicy: Qt.NoFocus
            highlighted: ListView.isCurrentItem
            padding: 8
            font.pixelSize: Theme.baseFont
            onClicked: popup.picked(modelData)
        }
    }
}
