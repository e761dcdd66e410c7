import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Kivora

// A header button that shows its icon alone once the header is short of room
// (`level` reaches `condenseAt`). Its width with and without the text is known
// whichever it shows, so the header can choose before laying out.
Button {
    id: button

    property int level: 0
    property int condenseAt: 1
    readonly property bool condensed: level >= condenseAt
    // Shown as an icon alone it is nearly square, so a short header holds more.
    readonly property real narrowWidth: Math.max(40, leftPadding + rightPadding + icon.width)
    readonly property real wideWidth: Math.max(64,
                                               leftPadding + rightPadding + icon.width + spacing
                                               + Math.ceil(textWidth.advanceWidth))

    font.capitalization: Font.MixedCase
    // As the toolkit colours it, but text on a fill in the colour that reads on it.
    icon.color: !enabled ? Material.hintTextColor
              : flat && highlighted ? Material.accentColor
              : highlighted ? Theme.textOn(Material.accentColor) : Material.foreground
    icon.width: 16
    icon.height: 16
    display: condensed ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
    Accessible.name: text
    contentItem: ButtonContent { control: button }
    // Material's own background without its shadow: the shadow is an offscreen
    // layer per button with a shader effect on top, which costs its render
    // passes, programs and textures in every frame for a two-pixel blur.
    background: Rectangle {
        implicitWidth: button.condensed ? 40 : 64
        implicitHeight: button.Material.buttonHeight
        radius: 2
        color: !button.enabled ? button.Material.buttonDisabledColor
             : button.highlighted ? button.Material.highlightedButtonColor : button.Material.buttonColor

        Ripple {
            clipRadius: 2
            width: parent.width
            height: parent.height
            pressed: button.pressed
            anchor: button
            active: enabled && (button.down || button.visualFocus || button.hovered)
            color: button.flat && button.highlighted ? button.Material.highlightedRippleColor : button.Material.rippleColor
        }
    }

    TextMetrics {
        id: textWidth
        font: button.font
        text: button.text
    }
}
