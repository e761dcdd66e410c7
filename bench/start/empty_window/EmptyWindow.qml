import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    title: "Empty"
    Material.accent: Material.Purple
    Material.primary: Material.Purple
}
