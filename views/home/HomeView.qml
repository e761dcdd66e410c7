import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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
            color: card.hovered ? Qt.tint(Theme.card, Qt.rgba(Theme.brand.r, Theme.brand.g, Theme.brand.b, 0.05))
                                : Theme.card
            border.width: card.visualFocus ? 2 : 1
            border.color: card.visualFocus ? Theme.brand
                        : (card.hovered ? Qt.rgba(Theme.brand.r, Theme.brand.g, Theme.brand.b, 0.55) : Theme.cardBorder)
            Behavior on border.color { ColorAnimation { duration: 120 } }
            HoverHandler { cursorShape: Qt.PointingHandCursor }
        }

        // The extras column needs its id for the alias; three cards make the
        // immediate creation of the content that this implies irrelevant.
        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: 10

            Item {
                implicitWidth: 52
                implicitHeight: 52
                Layout.bottomMargin: 6
                Rectangle {
                    anchors.fill: parent
                    radius: width / 2
                    color: Theme.quietBrand
                }
                SvgIcon {
                    anchors.centerIn: parent
                    visible: !card.busy
                    name: card.iconName
                    width: 24
                    height: 24
                    color: Theme.brand
                }
                KeptLoader {
                    anchors.centerIn: parent
                    width: 44
                    height: 44
                    needed: card.busy
                    // The view's ids are in scope here; the lint cannot see them inside a component.
                    // qmllint disable unqualified
                    sourceComponent: Component {
                        BusyIndicator {
                            objectName: card.objectName + "-busy"
                            visible: card.busy
                            running: card.busy
                            Material.accent: Theme.brand
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            Label {
                text: card.title
                font.pixelSize: Math.round(Theme.baseFont * 1.2)
                font.weight: Font.DemiBold
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Accessible.ignored: true
            }
            Label {
                text: card.description
                color: Theme.quietText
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
        implicitHeight: calloutRow.implicitHeight + 20
        radius: 10
        color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, Theme.dark ? 0.16 : 0.08)
        border.width: 1
        border.color: Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, 0.45)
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
            SvgIcon {
                name: "triangle-exclamation"
                implicitWidth: 16
                implicitHeight: 16
                color: Theme.danger
                Layout.alignment: Qt.AlignTop
                Layout.topMargin: 2
            }
            Label {
                objectName: callout.objectName + "-text"
                text: callout.text
                wrapMode: Text.Wrap
                color: Theme.dark ? Material.color(Material.Red, Material.Shade200) : Material.color(Material.Red, Material.Shade900)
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
            Heading {
                objectName: "home-title"
                text: qsTrId("HOME.title")
            }
            Label {
                objectName: "home-intro"
                text: qsTrId("HOME.intro")
                color: Theme.quietText
                font.pixelSize: Math.round(Theme.baseFont * 1.1)
                wrapMode: Text.Wrap
                Layout.fillWidth: true
            }
        }

        // Unsaved work of an earlier run that did not end cleanly; built when there is some.
        KeptLoader {
            Layout.fillWidth: true
            visible: vm.recoveryState !== ""
            needed: visible
            // The view's ids are in scope here; the lint cannot see them inside a component.
            // qmllint disable unqualified
            sourceComponent: Component {
                Rectangle {
                    id: recovery
                    objectName: "home-recovery"
                    readonly property bool broken: vm.recoveryState === "broken"
                    readonly property color tone: broken ? Theme.danger : Theme.brand
                    implicitHeight: recoveryRow.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(tone.r, tone.g, tone.b, Theme.dark ? 0.16 : 0.07)
                    border.width: 1
                    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.45)
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: recoveryText.text

                    RowLayout {
                        id: recoveryRow
                        x: 16
                        y: 12
                        width: parent.width - 32
                        spacing: 12
                        SvgIcon {
                            name: recovery.broken ? "triangle-exclamation" : "arrow-rotate-left"
                            implicitWidth: 18
                            implicitHeight: 18
                            color: recovery.tone
                        }
                        Label {
                            id: recoveryText
                            objectName: "home-recovery-text"
                            text: vm.recoveryState === "" ? ""
                                : I18n.format(qsTrId(recovery.broken ? "HOME.recovery.broken" : "HOME.recovery.found"),
                                              { date: vm.recoveryDate(I18n.locale, qsTrId("HOME.recent.dateFormat")),
                                                time: vm.recoveryTime })
                            wrapMode: Text.Wrap
                            Layout.fillWidth: true
                        }
                        DialogButton {
                            objectName: "home-recovery-discard"
                            text: qsTrId("HOME.recovery.discard")
                            outlined: true
                            tone: recovery.tone
                            Accessible.onPressAction: vm.discardRecovery()
                            onClicked: vm.discardRecovery()
                        }
                        DialogButton {
                            objectName: "home-recovery-restore"
                            visible: !recovery.broken
                            text: qsTrId("HOME.recovery.restore")
                            Accessible.onPressAction: vm.restoreRecovery()
                            onClicked: vm.restoreRecovery()
                        }
                    }
                }
            }
            // qmllint enable unqualified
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
                title: qsTrId("HOME.fresh.title")
                description: qsTrId("HOME.fresh.desc")
                onActivated: vm.activateFresh()
            }

            OptionCard {
                objectName: "home-card-csv"
                iconName: "file-import"
                busy: vm.csvBusy
                title: qsTrId("HOME.csv.title")
                description: qsTrId("HOME.csv.desc")
                onActivated: vm.activateCsv()

                TextLink {
                    objectName: "home-registration-link"
                    iconName: "globe"
                    text: vm.registrationHost
                    onActivated: vm.openRegistration()
                }
                Label {
                    objectName: "home-csv-hint"
                    text: qsTrId("HOME.csv.hint")
                    font.pixelSize: Math.round(Theme.baseFont * 0.86)
                    color: Theme.quietText
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
                // Built the first time there is an error to show.
                KeptLoader {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: vm.csvErrorKey !== ""
                    needed: visible
                    // The view's ids are in scope here; the lint cannot see them inside a component.
                    // qmllint disable unqualified
                    sourceComponent: Component {
                        Callout {
                            objectName: "home-csv-error"
                            text: vm.csvErrorKey !== "" ? qsTrId(vm.csvErrorKey) : ""
                        }
                    }
                    // qmllint enable unqualified
                }
            }

            OptionCard {
                objectName: "home-card-session"
                iconName: "folder-open"
                busy: vm.sessionBusy
                title: qsTrId("HOME.session.title")
                description: qsTrId("HOME.session.desc")
                onActivated: vm.activateSession()

                KeptLoader {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    visible: vm.sessionErrorKey !== ""
                    needed: visible
                    // qmllint disable unqualified
                    sourceComponent: Component {
                        Callout {
                            objectName: "home-session-error"
                            text: vm.sessionErrorKey !== "" ? qsTrId(vm.sessionErrorKey) + vm.sessionErrorSuffix : ""
                        }
                    }
                    // qmllint enable unqualified
                }
            }
        }

        // After the cards in the focus order, as on screen.
        RecentSessionList {
            objectName: "home-recent"
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            model: vm.recentSessions
            onActivated: row => vm.activateRecent(row)
            onRemoved: row => vm.removeRecent(row)
        }
    }

    // Built the first time it opens.
    KeptLoader {
        anchors.fill: parent
        needed: vm.confirmationOpen
        // The view's ids are in scope here; the lint cannot see them inside a component.
        // qmllint disable unqualified
        sourceComponent: Component {
            Item {
            FrameDialog {
                objectName: "home-confirm-dialog"
                open: vm.confirmationOpen
                title: qsTrId("HOME.confirmReplace.title")
                body: qsTrId("HOME.confirmReplace.body")
                onDismissed: vm.cancelReplace()
                buttons: [
                    DialogButton {
                        objectName: "home-confirm-cancel"
                        text: qsTrId("HOME.confirmReplace.cancel")
                        outlined: true
                        onClicked: vm.cancelReplace()
                    },
                    DialogButton {
                        objectName: "home-confirm-continue"
                        text: qsTrId("HOME.confirmReplace.continue")
                        tone: Theme.danger
                        onClicked: vm.continueReplace()
                    }
                ]
            }
            }
        }
        // qmllint enable unqualified
    }

    // The CSV question while the session holds data; built the first time it opens.
    KeptLoader {
        anchors.fill: parent
        needed: vm.mergeQuestionOpen
        // The view's ids are in scope here; the lint cannot see them inside a component.
        // qmllint disable unqualified
        sourceComponent: Component {
            Item {
            FrameDialog {
                objectName: "home-merge-dialog"
                open: vm.mergeQuestionOpen
                // Three buttons, the longest a whole phrase.
                width: Math.min(600, (parent ? parent.width : 600) - 48)
                title: qsTrId("HOME.confirmMerge.title")
                body: qsTrId("HOME.confirmMerge.body")
                onDismissed: vm.cancelCsv()
                buttons: [
                    DialogButton {
                        objectName: "home-merge-cancel"
                        text: qsTrId("HOME.confirmMerge.cancel")
                        outlined: true
                        Accessible.onPressAction: vm.cancelCsv()
                        onClicked: vm.cancelCsv()
                    },
                    DialogButton {
                        objectName: "home-merge-fresh"
                        text: qsTrId("HOME.confirmMerge.fresh")
                        outlined: true
                        tone: Theme.danger
                        Accessible.onPressAction: vm.freshAndImportCsv()
                        onClicked: vm.freshAndImportCsv()
                    },
                    DialogButton {
                        objectName: "home-merge-merge"
                        text: qsTrId("HOME.confirmMerge.merge")
                        Accessible.onPressAction: vm.mergeCsv()
                        onClicked: vm.mergeCsv()
                    }
                ]
            }
            }
        }
        // qmllint enable unqualified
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

    // Built with the first drag over the window.
    KeptLoader {
        parent: view.Window.window ? view.Window.window.contentItem : view
        anchors.fill: parent
        z: 901
        // Outside the content's item tree: the style is passed on by hand.
        Material.theme: view.Material.theme
        Material.accent: Theme.brand
        needed: vm.dragActive
        // By address, not as a component: the overlay's types (and the shapes
        // module it draws with) are loaded with the first drag, not at the start.
        source: "DropOverlay.qml"
        onLoaded: {
            item.objectName = "drop-overlay"
            item.active = Qt.binding(() => vm.dragActive)
        }
    }
}
