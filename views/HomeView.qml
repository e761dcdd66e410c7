import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Kivora

// The start page: title, intro and the three ways of beginning a session.
// Every decision is the view model's; this file lays out and wires.
Item {
    id: view
    objectName: "home-view"
    implicitHeight: content.implicitHeight

    HomeViewModel {
        id: vm
        objectName: "home-view-model"
    }

    readonly property bool dark: Material.theme === Material.Dark
    readonly property color quietText: Qt.rgba(Material.foreground.r, Material.foreground.g, Material.foreground.b, 0.68)
    readonly property color cardColor: dark ? Qt.rgba(1, 1, 1, 0.04) : "#ffffff"
    readonly property color cardBorder: dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0.29, 0.16, 0.37, 0.14)

    // An option card: one control in the focus order, activated by a click,
    // Enter or Space. Links and callouts inside take their own clicks.
    component OptionCard: AbstractButton {
        id: card
        property string iconName
        property bool busy: false
        property string title
        property string description
        default property alias extras: extraColumn.data
        signal activated()

        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredWidth: 200
        Layout.minimumWidth: 200
        Layout.alignment: Qt.AlignTop
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        padding: 24
        // The text is the accessible name; the content is drawn below.
        text: title

        Accessible.name: title
        Accessible.description: description
        Accessible.onPressAction: card.activated()

        onClicked: card.activated()
        // Enter and Space activate at once; the keys go no further.
        Keys.onPressed: event => {
            if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                event.accepted = true
                if (!event.isAutoRepeat)
                    card.activated()
            }
        }

        background: Rectangle {
            radius: 16
            color: card.hovered ? Qt.tint(view.cardColor, Qt.rgba(frame.brand.r, frame.brand.g, frame.brand.b, 0.05))
                                : view.cardColor
            border.width: card.visualFocus ? 2 : 1
            border.color: card.visualFocus ? frame.brand
                        : (card.hovered ? Qt.rgba(frame.brand.r, frame.brand.g, frame.brand.b, 0.55) : view.cardBorder)
            Behavior on border.color { ColorAnimation { duration: 120 } }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }

        contentItem: ColumnLayout {
            spacing: 10

            Item {
                implicitWidth: 52
                implicitHeight: 52
                Layout.bottomMargin: 6
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: frame.quietBrand
                }
                IconImage {
                    anchors.centerIn: parent
                    visible: !card.busy
                    source: Host.icon(card.iconName)
                    sourceSize: Qt.size(24, 24)
                    color: frame.brand
                }
                BusyIndicator {
                    objectName: card.objectName + "-busy"
                    anchors.centerIn: parent
                    width: 44
                    height: 44
                    visible: card.busy
                    running: card.busy
                    Material.accent: frame.brand
                }
            }

            Label {
                text: card.title
                font.pixelSize: frame.baseFont * 1.2
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            Label {
                text: card.description
                color: view.quietText
                wrapMode: Text.Wrap
                lineHeight: 1.15
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            ColumnLayout {
                id: extraColumn
                spacing: 10
                Layout.fillWidth: true
                Layout.topMargin: 2
                visible: children.length > 0
            }
            Item { Layout.fillHeight: true }
        }
    }

    // A danger callout; clicks inside it stay inside it.
    component Callout: Rectangle {
        id: callout
        property string text
        Layout.fillWidth: true
        Layout.topMargin: 4
        implicitHeight: calloutRow.implicitHeight + 20
        radius: 10
        color: Qt.rgba(frame.dangerColor.r, frame.dangerColor.g, frame.dangerColor.b, view.dark ? 0.16 : 0.08)
        border.width: 1
        border.color: Qt.rgba(frame.dangerColor.r, frame.dangerColor.g, frame.dangerColor.b, 0.45)
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }
        RowLayout {
            id: calloutRow
            x: 12
            y: 10
            width: parent.width - 24
            spacing: 10
            IconImage {
                source: Host.icon("triangle-exclamation")
                sourceSize: Qt.size(16, 16)
                color: frame.dangerColor
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
            }
            Label {
                objectName: callout.objectName + "-text"
                text: callout.text
                wrapMode: Text.Wrap
                color: view.dark ? Material.color(Material.Red, Material.Shade200) : Material.color(Material.Red, Material.Shade900)
                Layout.fillWidth: true
            }
        }
    }

    ColumnLayout {
        id: content
        width: Math.min(view.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 32

        ColumnLayout {
            spacing: 8
            Layout.fillWidth: true
            Layout.topMargin: 8
            Label {
                objectName: "home-title"
                text: frame.tr("HOME.title")
                font.pixelSize: frame.baseFont * 2.1
                font.weight: Font.Bold
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Label {
                objectName: "home-intro"
                text: frame.tr("HOME.intro")
                color: view.quietText
                font.pixelSize: frame.baseFont * 1.1
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        GridLayout {
            id: grid
            objectName: "home-cards"
            Layout.fillWidth: true
            columnSpacing: 20
            rowSpacing: 20
            columns: Math.max(1, Math.min(3, Math.floor((width + columnSpacing) / (200 + columnSpacing))))

            OptionCard {
                objectName: "home-card-fresh"
                iconName: "sparkles"
                title: frame.tr("HOME.fresh.title")
                description: frame.tr("HOME.fresh.desc")
                onActivated: vm.activateFresh()
            }

            OptionCard {
                objectName: "home-card-csv"
                iconName: "file-import"
                busy: vm.csvBusy
                title: frame.tr("HOME.csv.title")
                description: frame.tr("HOME.csv.desc")
                onActivated: vm.activateCsv()

                AbstractButton {
                    id: link
                    objectName: "home-registration-link"
                    activeFocusOnTab: true
                    hoverEnabled: true
                    padding: 0
                    Accessible.role: Accessible.Link
                    Accessible.name: vm.registrationHost
                    Keys.onReturnPressed: vm.openRegistration()
                    Keys.onEnterPressed: vm.openRegistration()
                    onClicked: vm.openRegistration()
                    contentItem: RowLayout {
                        spacing: 6
                        IconImage {
                            source: Host.icon("globe")
                            sourceSize: Qt.size(14, 14)
                            color: frame.brand
                        }
                        Label {
                            text: vm.registrationHost
                            color: frame.brand
                            font.weight: Font.Medium
                            font.underline: link.hovered || link.visualFocus
                        }
                    }
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }
                Label {
                    objectName: "home-csv-hint"
                    text: frame.tr("HOME.csv.hint")
                    font.italic: true
                    font.pixelSize: frame.baseFont * 0.86
                    color: view.quietText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                Callout {
                    objectName: "home-csv-error"
                    visible: vm.csvErrorKey !== ""
                    text: vm.csvErrorKey !== "" ? frame.tr(vm.csvErrorKey) : ""
                }
            }

            OptionCard {
                objectName: "home-card-session"
                iconName: "folder-open"
                busy: vm.sessionBusy
                title: frame.tr("HOME.session.title")
                description: frame.tr("HOME.session.desc")
                onActivated: vm.activateSession()

                Callout {
                    objectName: "home-session-error"
                    visible: vm.sessionErrorKey !== ""
                    text: vm.sessionErrorKey !== "" ? frame.tr(vm.sessionErrorKey) + vm.sessionErrorSuffix : ""
                }
            }
        }
    }

    FrameDialog {
        objectName: "home-confirm-dialog"
        open: vm.confirmationOpen
        title: frame.tr("HOME.confirmReplace.title")
        body: frame.tr("HOME.confirmReplace.body")
        onDismissed: vm.cancelReplace()
        buttons: [
            DialogButton {
                objectName: "home-confirm-cancel"
                text: frame.tr("HOME.confirmReplace.cancel")
                outlined: true
                onClicked: vm.cancelReplace()
            },
            DialogButton {
                objectName: "home-confirm-continue"
                text: frame.tr("HOME.confirmReplace.continue")
                tone: frame.dangerColor
                onClicked: vm.continueReplace()
            }
        ]
    }

    // Drops are taken over the whole window, above every control of the view.
    DropArea {
        objectName: "home-drop-area"
        parent: view.Window.window ? view.Window.window.contentItem : view
        anchors.fill: parent
        z: 900
        onEntered: drag => { drag.accepted = vm.dragOver(drag.urls) }
        onExited: vm.dragLeave()
        onDropped: drop => {
            if (vm.drop(drop.urls))
                drop.accept(Qt.CopyAction)
            else
                drop.accepted = false
        }
    }

    DropOverlay {
        objectName: "drop-overlay"
        parent: view.Window.window ? view.Window.window.contentItem : view
        anchors.fill: parent
        z: 901
        // Outside the content's item tree: the style is passed on by hand.
        Material.theme: view.Material.theme
        Material.accent: frame.brand
        active: vm.dragActive
    }
}
