import QtQuick
import QtQuick.Controls.Material
import Kivora

// A view's title, announced as a heading. Not a Label: Qt 6.4's Label puts its
// own role (plain text) over the one given here once accessibility is active.
Text {
    color: Material.foreground
    font.pixelSize: Math.round(Theme.baseFont * 2.1)
    font.weight: Font.Bold
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
