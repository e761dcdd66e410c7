import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kivora

// The program's drop-down select: Material's, with the program's arrow and a
// thin outline where Material draws a shadow. That shadow is an offscreen layer
// with a shader effect per select, drawn anew in every frame.
ComboBox {
    id: select
    indicator: DropIndicator { control: select }
    background: Rectangle {
        implicitWidth: 120
        implicitHeight: select.Material.buttonHeight
        radius: 4
        color: select.Material.dialogColor
        border.width: 1
        border.color: select.visualFocus ? select.Material.accentColor : Theme.cardBorder

        Ripple {
            clipRadius: 4
            width: parent.width
            height: parent.height
            pressed: select.pressed
            anchor: select
            active: enabled && (select.pressed || select.visualFocus || select.hovered)
            color: select.Material.rippleColor
        }
    }
}
