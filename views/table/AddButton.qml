import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The add row's button: a plus icon in the brand colour.
ToolButton {
    id: b
    property string label
    // The tooltip needs the pointer, also where the platform offers no hover effects.
    hoverEnabled: true
    icon.name: "plus"
    icon.width: 14
    icon.height: 14
    icon.color: Theme.brand
    contentItem: ButtonContent { control: b }
    padding: 4
    implicitWidth: 2 * Theme.baseFont
    implicitHeight: 32
    Accessible.name: label
    Accessible.onPressAction: b.clicked()
    Tip {
        text: b.label
        shown: b.hovered
        delay: 700
    }
}
