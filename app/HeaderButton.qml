import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A header button that shows its icon alone once the header is short of room
// (`level` reaches `condenseAt`). Its width with and without the text is known
// whichever it shows, so the header can choose before laying out.
Button {
    id: button

    property int level: 0
    property int condenseAt: 1
    readonly property bool condensed: level >= condenseAt
    readonly property real narrowWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                                 leftPadding + rightPadding + icon.width)
    readonly property real wideWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                                               leftPadding + rightPadding + icon.width + spacing
                                               + Math.ceil(textWidth.advanceWidth))

    font.capitalization: Font.MixedCase
    icon.width: 16
    icon.height: 16
    display: condensed ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
    Accessible.name: text
    contentItem: ButtonContent { control: button }

    TextMetrics {
        id: textWidth
        font: button.font
        text: button.text
    }
}
