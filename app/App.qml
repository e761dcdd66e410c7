import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The frame: sidebar on the start side, header above the main area, the
// current route's view, and the frame's dialogs.
Item {
    id: frame
    objectName: "frame"

    // A live text: reading revision makes every binding that calls this follow
    // catalog loads and language changes.
    function tr(key, data) {
        return I18n.revision >= 0 ? I18n.t(key, data || {}) : key
    }

    readonly property color brand: Material.accentColor
    readonly property color quietBrand: Qt.rgba(brand.r, brand.g, brand.b, 0.14)
    readonly property color dangerColor: Material.color(Material.Red)
    readonly property color warningColor: Material.color(Material.Orange, Material.Shade800)
    readonly property real baseFont: Qt.application.font.pixelSize > 0 ? Qt.application.font.pixelSize : 14
    readonly property bool compactBlock: Window.window ? Window.window.height <= 700 : false
    readonly property bool compactInline: Window.window ? Window.window.width <= 960 : false

    Component.onCompleted: Frame.installKeyHandler(Window.window)

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Sidebar {
            id: sidebar
            Layout.fillHeight: true
        }

        Rectangle {
            Layout.fillHeight: true
            implicitWidth: 1
            color: frame.Material.dividerColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            HeaderBar {
                id: header
                Layout.fillWidth: true
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: frame.Material.dividerColor
            }

            Flickable {
                id: mainArea
                objectName: "main-area"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: Math.max(height, viewLoader.implicitHeight + 2 * viewLoader.y)
                ScrollBar.vertical: ScrollBar {}

                readonly property real blockPad: frame.compactBlock ? 12 : 24
                readonly property real inlinePad: frame.compactInline ? 12 : 32

                Loader {
                    id: viewLoader
                    objectName: "view-loader"
                    x: mainArea.inlinePad
                    y: mainArea.blockPad
                    width: mainArea.width - 2 * mainArea.inlinePad
                    height: Math.max(implicitHeight, mainArea.height - 2 * mainArea.blockPad)
                    source: Frame.viewUrl
                    asynchronous: false
                }
            }
        }
    }

    FrameDialogs {
        id: dialogs
    }
}
