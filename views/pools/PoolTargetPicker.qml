import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The pools a keyboard user can move or copy an athlete into: a list to walk
// with the arrow keys, Enter to choose, Escape to close.
Popup {
    // In the overlay, outside the content that sets the scheme.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    id: picker
    objectName: "pool-target-picker"

    property string title
    // {target, text}
    property var targets: []

    signal chosen(string target)

    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(420, parent ? parent.width - 40 : 420)
    height: Math.min(implicitHeight, parent ? parent.height - 40 : 480)
    padding: 16
    onOpened: list.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 10
        Label {
            text: picker.title
            font.weight: Font.DemiBold
            font.pixelSize: Math.round(Theme.baseFont * 1.1)
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Label {
            visible: picker.targets.length === 0
            text: qsTrId("POOLS.menu.noTargets")
            color: Theme.quietText
        }
        ListView {
            id: list
            objectName: "pool-target-list"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 360)
            clip: true
            model: picker.targets
            keyNavigationEnabled: true
            currentIndex: 0
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: picker.title
            // qmllint disable unqualified
            delegate: ItemDelegate {
                id: entry
                required property var modelData
                required property int index
                width: ListView.view.width
                text: modelData.text
                highlighted: ListView.isCurrentItem
                Accessible.name: text
                Accessible.onPressAction: picker.choose(entry.modelData.target)
                onClicked: picker.choose(entry.modelData.target)
            }
            // qmllint enable unqualified
            Keys.onReturnPressed: picker.chooseCurrent()
            Keys.onEnterPressed: picker.chooseCurrent()
        }
    }

    function chooseCurrent() {
        if (list.currentIndex >= 0 && list.currentIndex < targets.length)
            choose(targets[list.currentIndex].target)
    }
    function choose(target: string) {
        close()
        chosen(target)
    }
}
