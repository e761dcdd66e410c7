import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The header's end cluster: shown only while a session is active; on
// "/settings" it keeps its place but shows nothing.
RowLayout {
    id: actions
    objectName: "header-actions"
    spacing: 8
    visible: Frame.sessionActive
    opacity: Frame.currentPath === "/settings" ? 0 : 1
    enabled: Frame.currentPath !== "/settings"
}
