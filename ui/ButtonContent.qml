import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Kivora

// The content of the program's buttons: the icon named in the button's icon.name,
// drawn by SvgIcon at icon.width × icon.height in icon.color, beside the text as
// the button's display mode says. It stands in for the toolkit's icon label,
// whose images load the image plugins and fill the scene graph's texture atlas.
Item {
    id: content
    required property T.AbstractButton control
    property int alignment: Qt.AlignCenter
    property color color: control.icon.color
    property font font: control.font
    property real spacing: control.spacing

    readonly property bool hasIcon: control.icon.name !== "" && control.display !== AbstractButton.TextOnly
    readonly property bool hasText: control.text !== "" && control.display !== AbstractButton.IconOnly

    // From the parts' own sizes: the row's width follows the width given to it.
    implicitWidth: (hasIcon ? icon.width : 0) + (hasIcon && hasText ? spacing : 0) + (hasText ? label.implicitWidth : 0)
    implicitHeight: Math.max(hasIcon ? icon.height : 0, hasText ? label.implicitHeight : 0)

    Row {
        id: row
        spacing: content.hasIcon && content.hasText ? content.spacing : 0
        layoutDirection: content.control.mirrored ? Qt.RightToLeft : Qt.LeftToRight
        anchors.verticalCenter: parent.verticalCenter
        x: (content.alignment & Qt.AlignLeft) ? 0
         : (content.alignment & Qt.AlignRight) ? content.width - width
         : Math.round((content.width - width) / 2)

        SvgIcon {
            id: icon
            visible: content.hasIcon
            name: content.control.icon.name
            color: content.control.icon.color
            width: content.control.icon.width
            height: content.control.icon.height
            anchors.verticalCenter: parent.verticalCenter
        }
        Label {
            id: label
            visible: content.hasText
            text: content.control.text
            font: content.font
            color: content.color
            elide: Text.ElideRight
            width: Math.max(0, Math.min(implicitWidth, content.width - (content.hasIcon ? icon.width + row.spacing : 0)))
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
        }
    }
}
