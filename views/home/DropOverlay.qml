import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Shapes
import Kivora

// Shown while a file that can be imported is dragged over the window: a shade
// with a dashed drop box. It takes no pointer input, so the drag keeps reaching
// the drop area beneath.
Item {
    id: overlay
    property bool active: false

    enabled: false
    opacity: active ? 1 : 0
    visible: opacity > 0
    Behavior on opacity { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    readonly property string hint: qsTrId("COMMON.import.dragHint")

    Accessible.role: Accessible.StatusBar
    Accessible.name: active ? hint : ""
    Accessible.ignored: !active

    Rectangle {
        anchors.fill: parent
        color: Theme.dark ? Qt.rgba(0, 0, 0, 0.62) : Qt.rgba(0.16, 0.08, 0.22, 0.45)
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: Math.min(440, overlay.width - 64)
        height: Math.min(280, overlay.height - 64)
        radius: 24
        color: Theme.dark ? "#2b2631" : "#ffffff"
        scale: overlay.active ? 1 : 0.96
        Behavior on scale { NumberAnimation { duration: 160; easing.type: Easing.OutCubic } }

        Rectangle {
            anchors.fill: parent
            anchors.margins: 10
            radius: 16
            color: Qt.rgba(Theme.brand.r, Theme.brand.g, Theme.brand.b, 0.06)
        }

        // A dashed rounded frame; Rectangle has no dashed border.
        Shape {
            id: frameShape
            anchors.fill: parent
            anchors.margins: 10
            readonly property real r: 16
            readonly property real w: width
            readonly property real h: height
            ShapePath {
                strokeColor: Theme.brand
                strokeWidth: 2.5
                strokeStyle: ShapePath.DashLine
                dashPattern: [4, 3]
                fillColor: "transparent"
                capStyle: ShapePath.RoundCap
                startX: frameShape.r
                startY: 0
                PathLine { x: frameShape.w - frameShape.r; y: 0 }
                PathArc { x: frameShape.w; y: frameShape.r; radiusX: frameShape.r; radiusY: frameShape.r }
                PathLine { x: frameShape.w; y: frameShape.h - frameShape.r }
                PathArc { x: frameShape.w - frameShape.r; y: frameShape.h; radiusX: frameShape.r; radiusY: frameShape.r }
                PathLine { x: frameShape.r; y: frameShape.h }
                PathArc { x: 0; y: frameShape.h - frameShape.r; radiusX: frameShape.r; radiusY: frameShape.r }
                PathLine { x: 0; y: frameShape.r }
                PathArc { x: frameShape.r; y: 0; radiusX: frameShape.r; radiusY: frameShape.r }
            }
        }

        Column {
            anchors.centerIn: parent
            spacing: 20
            SvgIcon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "file-arrow-down"
                width: 64
                height: 64
                color: Theme.brand
            }
            Label {
                objectName: "drop-overlay-text"
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(implicitWidth, box.width - 64)
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: overlay.hint
                font.pixelSize: 20
                font.weight: Font.DemiBold
                color: Theme.brand
            }
        }
    }
}
