import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// A link within a view's text, announced as a link: a Qt Quick Controls button
// would put its own push-button role over the one given here. Activated by a
// click, Enter or Return, or the accessible press action.
Item {
    id: link

    property alias text: label.text
    // An icon of the program's set before the text; none when empty.
    property string iconName: ""
    signal activated()

    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    activeFocusOnTab: true

    Accessible.role: Accessible.Link
    Accessible.name: text
    Accessible.focusable: true
    Accessible.onPressAction: link.activated()
    Keys.onReturnPressed: link.activated()
    Keys.onEnterPressed: link.activated()

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 6
        SvgIcon {
            visible: link.iconName !== ""
            name: link.iconName
            implicitWidth: 14
            implicitHeight: 14
            color: Theme.brand
        }
        Text {
            id: label
            color: Theme.brand
            font.pixelSize: Theme.baseFont
            font.weight: Font.Medium
            font.underline: hover.hovered || link.activeFocus
        }
    }
    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    // Takes the press for itself, so the card around the link is not activated.
    TapHandler {
        gesturePolicy: TapHandler.WithinBounds
        onTapped: link.activated()
    }
}
