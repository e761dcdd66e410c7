import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The root of the window content: the toolkit theme with the brand colour and
// light or dark from Theme, and the empty container "app" that receives the frame.
Pane {
    id: root
    objectName: "root"
    anchors.fill: parent
    padding: 0
    Material.accent: Theme.brand
    Material.primary: Material.Purple
    Material.theme: Theme.dark ? Material.Dark : Material.Light

    Item {
        id: app
        objectName: "app"
        anchors.fill: parent

        App {
            anchors.fill: parent
        }
    }
}
