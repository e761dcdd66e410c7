import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The session files last loaded or saved, below the home view's cards; hidden
// while there are none. An entry loads its file on a click, Enter or Space; its
// own button removes it from the list. The texts come from the list model.
ColumnLayout {
    id: root
    property alias model: list.model
    signal activated(int row)
    signal removed(int row)

    visible: list.count > 0
    spacing: 12

    // A keyboard user who removes an entry stays in the list, on the entry that
    // takes its place (or the one before it).
    function removeAt(row: int, hadFocus: bool) {
        root.removed(row)
        if (hadFocus && list.count > 0) {
            list.currentIndex = Math.min(row, list.count - 1)
            list.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    Label {
        objectName: "home-recent-title"
        text: qsTrId("HOME.recent.title")
        font.pixelSize: Math.round(Theme.baseFont * 1.2)
        font.weight: Font.DemiBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    // The linter of Qt 6.4 takes the section's id in a delegate for an
    // unqualified lookup; the lines that use it say so.
    ListView {
        id: list
        objectName: "home-recent-list"
        Layout.fillWidth: true
        implicitHeight: contentHeight
        interactive: false
        spacing: 8
        // The entries take the focus one by one, not the list as a whole.
        activeFocusOnTab: false
        keyNavigationEnabled: false

        // Each entry is a focus scope whose entry button holds the focus, so that
        // focusing the list with an entry current focuses that entry.
        delegate: FocusScope {
            id: entry
            required property int index
            required property string fileName
            required property string folder
            required property string whenText
            required property string stateText
            required property bool available
            required property string accessibleName

            width: entry.ListView.view.width
            implicitHeight: open.implicitHeight

            AbstractButton {
                id: open
                objectName: "home-recent-entry-" + entry.index
                anchors.fill: parent
                focus: true
                focusPolicy: Qt.StrongFocus
                hoverEnabled: true
                topPadding: 8
                bottomPadding: 8
                leftPadding: 16
                rightPadding: remove.width + 20
                text: entry.fileName

                Accessible.role: Accessible.Button
                Accessible.name: entry.accessibleName
                Accessible.onPressAction: root.activated(entry.index) // qmllint disable unqualified

                onClicked: root.activated(entry.index) // qmllint disable unqualified
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                        event.accepted = true
                        if (!event.isAutoRepeat)
                            root.activated(entry.index) // qmllint disable unqualified
                    }
                }

                background: Rectangle {
                    radius: 12
                    color: open.hovered ? Qt.tint(Theme.card, Qt.rgba(Theme.brand.r, Theme.brand.g, Theme.brand.b, 0.05))
                                        : Theme.card
                    border.width: open.visualFocus ? 2 : 1
                    border.color: open.visualFocus ? Theme.brand
                                : (open.hovered ? Qt.rgba(Theme.brand.r, Theme.brand.g, Theme.brand.b, 0.55) : Theme.cardBorder)
                    HoverHandler { cursorShape: Qt.PointingHandCursor }
                }

                contentItem: RowLayout {
                    spacing: 14

                    Rectangle {
                        implicitWidth: 32
                        implicitHeight: 32
                        radius: width / 2
                        color: entry.available ? Theme.quietBrand
                                               : Qt.rgba(Theme.danger.r, Theme.danger.g, Theme.danger.b, Theme.dark ? 0.18 : 0.10)
                        SvgIcon {
                            anchors.centerIn: parent
                            name: entry.available ? "file-lines" : "triangle-exclamation"
                            width: 16
                            height: 16
                            color: entry.available ? Theme.brand : Theme.danger
                        }
                    }

                    ColumnLayout {
                        spacing: 2
                        Layout.fillWidth: true

                        RowLayout {
                            spacing: 10
                            Layout.fillWidth: true
                            // The name takes the room it needs and gives way only when there is none.
                            Label {
                                objectName: "home-recent-name-" + entry.index
                                text: entry.fileName
                                font.weight: Font.DemiBold
                                color: entry.available ? open.Material.foreground : Theme.quietText
                                elide: Text.ElideMiddle
                                Layout.fillWidth: true
                                // Rounded up: the layout places on whole pixels, and a
                                // fraction short would elide the name.
                                Layout.maximumWidth: Math.ceil(implicitWidth)
                                Accessible.ignored: true
                            }
                            Label {
                                objectName: "home-recent-state-" + entry.index
                                visible: !entry.available
                                text: entry.stateText
                                font.pixelSize: Math.round(Theme.baseFont * 0.86)
                                font.weight: Font.Medium
                                color: Theme.danger
                                Accessible.ignored: true
                            }
                        }
                        Label {
                            objectName: "home-recent-folder-" + entry.index
                            text: entry.folder
                            color: Theme.quietText
                            font.pixelSize: Math.round(Theme.baseFont * 0.93)
                            // Long folders keep their beginning and their end.
                            elide: Text.ElideMiddle
                            Layout.fillWidth: true
                            Accessible.ignored: true
                        }
                    }

                    Label {
                        objectName: "home-recent-when-" + entry.index
                        text: entry.whenText
                        color: Theme.quietText
                        font.pixelSize: Math.round(Theme.baseFont * 0.93)
                        horizontalAlignment: Text.AlignRight
                        Layout.alignment: Qt.AlignVCenter
                        Accessible.ignored: true
                    }
                }
            }

            Button {
                id: remove
                objectName: "home-recent-remove-" + entry.index
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                flat: true
                display: AbstractButton.IconOnly
                icon.name: "xmark"
                icon.width: 14
                icon.height: 14
                icon.color: entry.available ? Theme.quietText : Theme.danger
                contentItem: ButtonContent { control: remove }
                implicitWidth: 40
                implicitHeight: 40
                topInset: 0
                bottomInset: 0
                text: qsTrId("HOME.recent.remove")
                TipOnDemand {
                    control: remove
                    text: remove.text
                    shown: remove.hovered || remove.visualFocus
                }
                Accessible.name: text
                Accessible.description: entry.fileName
                Accessible.onPressAction: root.removeAt(entry.index, activeFocus) // qmllint disable unqualified
                onClicked: root.removeAt(entry.index, activeFocus) // qmllint disable unqualified
            }
        }
    }
}
