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

                Loader {
                    id: viewLoader
                    objectName: "view-loader"
                    x: Theme.inlinePadding
                    y: Theme.blockPadding
                    width: mainArea.width - 2 * Theme.inlinePadding
                    height: Math.max(implicitHeight, mainArea.height - 2 * Theme.blockPadding)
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
