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

    // The content may be built before it is put in its window: the frame's keys
    // follow the window the frame is in.
    readonly property QtObject keyWindow: Window.window
    onKeyWindowChanged: Frame.installKeyHandler(keyWindow)
    Component.onCompleted: Frame.installKeyHandler(keyWindow)

    // A control that takes the keyboard focus below or above the visible part of
    // the main area is scrolled into view.
    Connections {
        target: frame.Window.window
        function onActiveFocusItemChanged() { mainArea.reveal(frame.Window.window.activeFocusItem) }
    }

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
                clip: contentHeight > height
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: Math.max(height, viewLoader.implicitHeight + 2 * viewLoader.y)
                ScrollBar.vertical: ScrollBar {}

                function reveal(item) {
                    // Only where the keyboard moved the focus (controls and text
                    // fields know how it came): a click must not move what it presses.
                    const reason = item ? item.focusReason : undefined
                    if (reason !== Qt.TabFocusReason && reason !== Qt.BacktabFocusReason && reason !== Qt.ShortcutFocusReason)
                        return
                    let inside = item
                    while (inside && inside !== mainArea.contentItem)
                        inside = inside.parent
                    if (!inside)
                        return
                    const span = item.mapToItem(mainArea.contentItem, 0, 0, item.width, item.height)
                    contentY = Frame.revealOffset(contentY, height, contentHeight, span.y, span.y + span.height)
                }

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

    // The keys of the commands that Qt's shortcuts express; the letter keys go
    // through the frame's key filter (see FrameController).
    Instantiator {
        model: Commands.shortcuts
        delegate: Shortcut {
            required property Command modelData
            sequences: modelData.sequences
            enabled: modelData.enabled
            context: Qt.ApplicationShortcut
            onActivated: modelData.trigger()
        }
    }
}
