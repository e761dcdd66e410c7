pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The check: what is not ready yet, grouped by severity; each item opens to its
// records, each record with "Show" to where it is fixed. The view model builds
// the rows and goes there; this file lays out and wires. The list scrolls by
// itself, so the frame never grows with the number of records.
Item {
    id: view
    objectName: "check-view"
    implicitHeight: 0

    CheckViewModel {
        id: vm
        objectName: "check-view-model"
    }

    function severityColor(severity: string): color {
        return severity === "blocker" ? Theme.danger : (severity === "warning" ? Theme.warning : Theme.quietText)
    }

    ColumnLayout {
        id: top
        width: parent.width
        spacing: Theme.smallSpacing

        RowLayout {
            spacing: Theme.spacing
            Heading {
                objectName: "check-title"
                text: qsTrId("NAV.check")
                font.pixelSize: Math.round(Theme.baseFont * 1.6)
            }
            Label {
                objectName: "check-open-count"
                visible: !vm.allSet
                text: I18n.format(qsTrId(vm.openCount === 1 ? "CHECK.openItems.one" : "CHECK.openItems.other"),
                                  {count: vm.openCount})
                color: Theme.quietText
                font.pixelSize: Math.round(Theme.baseFont * 1.1)
                Layout.alignment: Qt.AlignBaseline
            }
        }
        Label {
            visible: !vm.allSet
            text: qsTrId("CHECK.intro")
            wrapMode: Text.Wrap
            color: Theme.quietText
            Layout.fillWidth: true
        }
    }

    // Nothing open.
    ColumnLayout {
        objectName: "check-all-set"
        visible: vm.allSet
        anchors.centerIn: parent
        spacing: Theme.spacing
        SvgIcon {
            name: "circle-check"
            color: Theme.brand
            implicitWidth: 48
            implicitHeight: 48
            Layout.alignment: Qt.AlignHCenter
        }
        Heading {
            text: qsTrId("CHECK.allSet")
            font.pixelSize: Math.round(Theme.baseFont * 1.4)
            Layout.alignment: Qt.AlignHCenter
        }
        Label {
            text: qsTrId("CHECK.allSetHint")
            color: Theme.quietText
            Layout.alignment: Qt.AlignHCenter
        }
    }

    ListView {
        id: list
        objectName: "check-list"
        visible: !vm.allSet
        anchors.top: top.bottom
        anchors.topMargin: Theme.spacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: vm.rows
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: qsTrId("NAV.check")

        delegate: Item {
            id: row
            required property int index
            required property string kind
            required property string code
            required property string severity
            required property string text
            required property int count
            required property bool expanded
            required property string showName
            required property string recordId
            width: ListView.view.width - 12
            implicitHeight: kind === "section" ? sectionLabel.implicitHeight
                          : kind === "item" ? itemButton.implicitHeight + 4
                          : (kind === "record" ? recordRow.implicitHeight + 2 : moreLabel.implicitHeight + 8)

            // The heading of a severity.
            Text {
                id: sectionLabel
                objectName: "check-section-" + row.severity
                visible: row.kind === "section"
                width: parent.width
                topPadding: row.index > 0 ? Theme.spacing : 0
                bottomPadding: 4
                text: row.text
                color: view.severityColor(row.severity)
                font.weight: Font.DemiBold
                font.pixelSize: Math.round(Theme.baseFont * 1.1)
                Accessible.role: Accessible.Heading
                Accessible.name: row.text
            }

            // An item: its title and count; opens and closes its records.
            ItemDelegate {
                id: itemButton
                objectName: "check-item-" + row.code
                visible: row.kind === "item"
                width: parent.width
                padding: 8
                leftPadding: 8
                readonly property string label: I18n.format(qsTrId(row.expanded ? "CHECK.collapse" : "CHECK.expand"),
                                                            {title: row.text, count: row.count})
                Accessible.role: Accessible.Button
                Accessible.name: label
                Accessible.onPressAction: vm.toggle(row.index)
                onClicked: vm.toggle(row.index)
                background: Rectangle {
                    radius: 8
                    color: itemButton.hovered || itemButton.visualFocus ? Qt.rgba(0.5, 0.5, 0.5, 0.10) : "transparent"
                    border.width: itemButton.visualFocus ? 2 : 0
                    border.color: Theme.brand
                }
                contentItem: RowLayout {
                    spacing: 10
                    SvgIcon {
                        name: row.expanded ? "chevron-down" : "chevron-right"
                        color: itemButton.Material.foreground
                        implicitWidth: 14
                        implicitHeight: 14
                    }
                    Rectangle {
                        implicitWidth: 10
                        implicitHeight: 10
                        radius: 5
                        color: view.severityColor(row.severity)
                    }
                    Label {
                        text: row.text
                        elide: Text.ElideRight
                        Layout.fillWidth: true
                    }
                    Label {
                        objectName: "check-count-" + row.code
                        text: row.count
                        font.weight: Font.DemiBold
                        color: view.severityColor(row.severity)
                    }
                }
            }

            // A record: what it is, and the way to its fix.
            RowLayout {
                id: recordRow
                visible: row.kind === "record"
                x: 48
                width: parent.width - 48
                spacing: Theme.spacing
                Label {
                    text: row.text
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                DialogButton {
                    objectName: "check-show-" + row.code + "-" + row.recordId
                    text: qsTrId("CHECK.show")
                    outlined: true
                    icon.name: "arrow-right"
                    Accessible.name: row.showName
                    Accessible.onPressAction: vm.show(row.index)
                    onClicked: vm.show(row.index)
                }
            }

            Label {
                id: moreLabel
                objectName: "check-more-" + row.code
                visible: row.kind === "more"
                x: 48
                y: 4
                text: row.text
                color: Theme.quietText
            }
        }
    }
}
