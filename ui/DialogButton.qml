import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A dialog button: filled by default, outlined when asked; `tone` colours it.
Button {
    id: b
    property bool outlined: false
    property color tone: Theme.brand
    property bool busy: false
    flat: outlined
    highlighted: !outlined
    Material.accent: tone
    Material.foreground: outlined ? tone : undefined
    // The toolkit writes white on every fill, which a light tone cannot carry.
    icon.color: !enabled ? Material.hintTextColor : outlined ? tone : Theme.textOn(tone)
    Accessible.name: text
    font.capitalization: Font.MixedCase
    icon.width: 16
    icon.height: 16
    contentItem: ButtonContent { control: b }
    background: Rectangle {
        implicitHeight: 40
        implicitWidth: 88
        radius: 20
        color: b.outlined ? (b.hovered ? Qt.rgba(b.tone.r, b.tone.g, b.tone.b, 0.08) : "transparent")
                          : (b.enabled ? (b.hovered ? Qt.darker(b.tone, 1.1) : b.tone) : Qt.rgba(0.5, 0.5, 0.5, 0.25))
        border.width: b.outlined ? 1 : 0
        border.color: b.enabled ? b.tone : Qt.rgba(0.5, 0.5, 0.5, 0.4)
    }
    KeptLoader {
        anchors.centerIn: parent
        width: 28
        height: 28
        visible: b.busy
        needed: b.busy
        sourceComponent: Component {
            BusyIndicator { running: visible }
        }
    }
}
