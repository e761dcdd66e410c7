import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A table row that heads a foldable section: a rule above, a chevron (down while
// expanded, right while folded) and the section's name in bold. A click anywhere
// on it, or Enter or Space while it has the focus, asks to fold or unfold.
AbstractButton {
    id: header
    property bool expanded: true
    signal toggled()

    focusPolicy: Qt.StrongFocus
    // The highlight under the pointer, also where the platform offers no hover effects.
    hoverEnabled: true
    implicitHeight: 40
    leftPadding: 10
    rightPadding: 10
    topPadding: 8
    bottomPadding: 4
    font.pixelSize: Theme.baseFont
    font.weight: Font.Bold
    Accessible.role: Accessible.Button
    Accessible.name: text
    // A toggle on the bus: checked while the section is unfolded.
    Accessible.checkable: true
    Accessible.checked: expanded
    Accessible.onPressAction: header.toggled()
    onClicked: header.toggled()
    Keys.onReturnPressed: header.toggled()
    Keys.onEnterPressed: header.toggled()
    HoverHandler { cursorShape: Qt.PointingHandCursor }

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1
            color: Theme.brand
            opacity: header.hovered ? (Theme.dark ? 0.10 : 0.05) : 0
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.dark ? Qt.rgba(1, 1, 1, 0.28) : Qt.rgba(0, 0, 0, 0.25)
        }
        // Where the keyboard focus is.
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            color: "transparent"
            radius: 4
            border.width: 2
            border.color: Theme.brand
            visible: header.visualFocus
        }
    }

    contentItem: Row {
        spacing: 8
        SvgIcon {
            anchors.verticalCenter: parent.verticalCenter
            name: header.expanded ? "chevron-down" : "chevron-right"
            width: 12
            height: 12
            color: Theme.quietText
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: header.text
            font: header.font
        }
    }
}
