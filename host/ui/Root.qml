import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The root of the window content: the toolkit theme with the purple brand colour
// and the empty container "app" that receives the frame.
Pane {
    id: root
    objectName: "root"
    anchors.fill: parent
    padding: 0
    Material.accent: Material.Purple
    Material.primary: Material.Purple
    Material.theme: Prefs.dark ? Material.Dark : Material.Light

    Item {
        id: app
        objectName: "app"
        anchors.fill: parent

        App {
            anchors.fill: parent
        }
    }
}
