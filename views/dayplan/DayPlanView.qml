import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The day plan: the settings in place, per mat a time line of its pools (bars
// as long as the pools take), and below it every pool with its times, grouped
// by mat. Reached from the pools view; its back button returns there.
Item {
    id: view
    objectName: "day-plan-view"
    implicitHeight: 0

    readonly property int matLabelWidth: Theme.compactInline ? 112 : 150
    readonly property int laneHeight: 46

    DayPlanViewModel {
        id: vm
        objectName: "day-plan-view-model"
    }

    component SettingSpin: ColumnLayout {
        id: setting
        property alias label: caption.text
        property int from
        property int to
        property int step: 1
        property int value
        signal committed(int value)
        spacing: 2
        Label {
            id: caption
            color: Theme.quietText
            font.pixelSize: Math.round(Theme.baseFont * 0.85)
        }
        SpinBox {
            id: spin
            editable: true
            implicitWidth: 132
            from: setting.from
            to: setting.to
            stepSize: setting.step
            value: setting.value
            Accessible.role: Accessible.SpinBox
            Accessible.name: setting.label
            onValueModified: setting.committed(value)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ToolButton {
                id: backButton
                objectName: "day-plan-back-btn"
                implicitWidth: 36
                implicitHeight: 36
                padding: 8
                contentItem: SvgIcon {
                    name: "arrow-left"
                    color: view.Material.foreground
                }
                Accessible.name: qsTrId("POOLS.dayPlan.back")
                Accessible.onPressAction: backButton.clicked()
                ToolTip {
                    // In the overlay, outside the content that sets the scheme.
                    Material.theme: Theme.dark ? Material.Dark : Material.Light
                    visible: backButton.hovered || backButton.visualFocus
                    y: backButton.height + 4
                    delay: 300
                    text: qsTrId("POOLS.dayPlan.back")
                }
                onClicked: vm.back()
            }
            Heading {
                objectName: "day-plan-heading"
                text: qsTrId("POOLS.dayPlan.title")
                font.pixelSize: Math.round(Theme.baseFont * 1.6)
            }
            Item {
                Layout.fillWidth: true
            }
            Label {
                objectName: "day-plan-summary"
                text: vm.summary
                font.pixelSize: Math.round(Theme.baseFont * 1.1)
                font.weight: Font.DemiBold
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Flow {
            objectName: "day-plan-settings"
            Layout.fillWidth: true
            spacing: 16
            Accessible.role: Accessible.Grouping
            Accessible.name: qsTrId("POOLS.dayPlan.settings.title")

            SettingSpin {
                objectName: "day-plan-mats"
                label: qsTrId("POOLS.dayPlan.settings.mats")
                from: vm.minMats
                to: vm.maxMats
                value: vm.matCount
                onCommitted: v => vm.matCount = v
            }
            ColumnLayout {
                spacing: 2
                Label {
                    text: qsTrId("POOLS.dayPlan.settings.start")
                    color: Theme.quietText
                    font.pixelSize: Math.round(Theme.baseFont * 0.85)
                }
                TextField {
                    id: startField
                    objectName: "day-plan-start"
                    implicitWidth: 96
                    text: vm.startText
                    inputMethodHints: Qt.ImhTime
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,2}:?[0-9]{0,2}/ }
                    Accessible.role: Accessible.EditableText
                    Accessible.name: qsTrId("POOLS.dayPlan.settings.start")
                    Accessible.description: qsTrId("POOLS.dayPlan.settings.startHint")
                    Tip {
                        text: qsTrId("POOLS.dayPlan.settings.startHint")
                        shown: startField.activeFocus
                    }
                    onEditingFinished: vm.setStartText(text)
                }
            }
            SettingSpin {
                objectName: "day-plan-changeover"
                label: qsTrId("POOLS.dayPlan.settings.changeover")
                from: 0
                to: 600
                step: 15
                value: vm.changeoverSeconds
                onCommitted: v => vm.changeoverSeconds = v
            }
            SettingSpin {
                objectName: "day-plan-pause-every"
                label: qsTrId("POOLS.dayPlan.settings.pauseEvery")
                from: 0
                to: 720
                step: 15
                value: vm.pauseEveryMinutes
                onCommitted: v => vm.pauseEveryMinutes = v
            }
            SettingSpin {
                objectName: "day-plan-pause-length"
                label: qsTrId("POOLS.dayPlan.settings.pauseLength")
                enabled: vm.pauseEveryMinutes > 0
                from: 1
                to: 240
                step: 5
                value: vm.pauseMinutes
                onCommitted: v => vm.pauseMinutes = v
            }
            Switch {
                id: pairsSwitch
                objectName: "day-plan-pairs"
                text: qsTrId("POOLS.dayPlan.settings.pairs")
                checked: vm.pairsBestOfThree
                Material.accent: Theme.brand
                Accessible.name: text
                Accessible.description: qsTrId("POOLS.dayPlan.settings.pairsHint")
                Tip {
                    text: qsTrId("POOLS.dayPlan.settings.pairsHint")
                    shown: pairsSwitch.hovered
                    delay: 400
                }
                onToggled: vm.pairsBestOfThree = checked
            }
        }

        Label {
            objectName: "day-plan-hard-note"
            visible: vm.hardNote !== ""
            text: vm.hardNote
            color: Theme.danger
            wrapMode: Text.Wrap
            Layout.fillWidth: true
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Label {
            objectName: "day-plan-empty"
            visible: !vm.hasPools
            text: qsTrId("POOLS.dayPlan.noPools")
            color: Theme.quietText
            font.italic: true
        }

        // The hours above the lanes.
        Item {
            id: axis
            visible: vm.hasPools
            Layout.fillWidth: true
            implicitHeight: 18
            Repeater {
                model: vm.ticks
                // qmllint disable unqualified
                delegate: Label {
                    required property var modelData
                    x: view.matLabelWidth + modelData.position * (axis.width - view.matLabelWidth) - width / 2
                    text: modelData.text
                    color: Theme.quietText
                    font.pixelSize: Math.round(Theme.baseFont * 0.8)
                }
                // qmllint enable unqualified
            }
        }

        ListView {
            id: lanes
            objectName: "day-plan-lanes"
            visible: vm.hasPools
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, Math.max(view.laneHeight * 2, view.height * 0.45))
            interactive: contentHeight > height
            clip: true
            spacing: 6
            boundsBehavior: Flickable.StopAtBounds
            model: vm.mats
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTrId("POOLS.dayPlan.timeline")

            // qmllint disable unqualified
            delegate: Item {
                id: lane
                required property string name
                required property string endText
                required property string fightsText
                required property string note
                required property QtObject bars
                width: ListView.view.width
                height: view.laneHeight

                Column {
                    width: view.matLabelWidth - 8
                    anchors.verticalCenter: parent.verticalCenter
                    Label {
                        width: parent.width
                        text: lane.name
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                    }
                    Label {
                        width: parent.width
                        text: lane.endText + " · " + lane.fightsText
                        color: Theme.quietText
                        font.pixelSize: Math.round(Theme.baseFont * 0.8)
                        elide: Text.ElideRight
                    }
                }

                Rectangle {
                    x: view.matLabelWidth
                    width: lane.width - view.matLabelWidth
                    height: lane.height
                    radius: 6
                    color: Qt.rgba(Theme.quietText.r, Theme.quietText.g, Theme.quietText.b, 0.08)
                }

                ListView {
                    objectName: "day-plan-bars"
                    x: view.matLabelWidth
                    width: lane.width - view.matLabelWidth
                    height: lane.height
                    orientation: ListView.Horizontal
                    interactive: false
                    model: lane.bars
                    Accessible.role: Accessible.List
                    Accessible.name: lane.note

                    delegate: Rectangle {
                        id: bar
                        required property string label
                        required property string startText
                        required property string endText
                        required property string fightsText
                        required property string athletesText
                        required property string accessibleName
                        required property real share
                        required property bool hard
                        required property bool pause
                        readonly property color tone: pause ? Theme.quietText : (hard ? Theme.danger : Theme.brand)
                        width: Math.max(1, share * ListView.view.width)
                        height: ListView.view.height
                        radius: 4
                        color: Qt.rgba(tone.r, tone.g, tone.b, pause ? 0.12 : 0.18)
                        border.width: activeFocus ? 2 : 1
                        border.color: activeFocus ? view.Material.foreground : Qt.rgba(tone.r, tone.g, tone.b, 0.7)
                        activeFocusOnTab: !pause
                        Accessible.role: Accessible.ListItem
                        Accessible.name: accessibleName

                        Column {
                            anchors.fill: parent
                            anchors.margins: 4
                            visible: bar.width > 28
                            clip: true
                            Label {
                                width: parent.width
                                text: bar.label
                                elide: Text.ElideRight
                                font.pixelSize: Math.round(Theme.baseFont * 0.8)
                                font.weight: bar.pause ? Font.Normal : Font.DemiBold
                            }
                            Label {
                                width: parent.width
                                text: bar.startText
                                elide: Text.ElideRight
                                color: Theme.quietText
                                font.pixelSize: Math.round(Theme.baseFont * 0.75)
                            }
                        }
                        HoverHandler {
                            id: barHover
                        }
                        ToolTip {
                            // In the overlay, outside the content that sets the scheme.
                            Material.theme: Theme.dark ? Material.Dark : Material.Light
                            visible: barHover.hovered || bar.activeFocus
                            delay: 200
                            text: bar.pause ? bar.accessibleName : bar.accessibleName + "\n" + bar.athletesText
                        }
                    }
                }
            }
            // qmllint enable unqualified
        }

        ListView {
            id: poolList
            objectName: "day-plan-pools"
            visible: vm.hasPools
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: vm.pools
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTrId("POOLS.dayPlan.poolList")
            section.property: "section"
            section.delegate: Label {
                required property string section
                width: ListView.view.width
                topPadding: 10
                bottomPadding: 4
                text: section
                font.weight: Font.DemiBold
                font.pixelSize: Math.round(Theme.baseFont * 1.05)
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            delegate: Rectangle {
                id: row
                required property string startText
                required property string endText
                required property string label
                required property string athletesText
                required property string names
                required property string fightsText
                required property string accessibleName
                required property bool hard
                required property bool pause
                width: ListView.view.width - 12
                implicitHeight: 34
                color: "transparent"
                Accessible.role: Accessible.ListItem
                Accessible.name: accessibleName

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 1
                    color: Theme.cardBorder
                }
                RowLayout {
                    anchors.fill: parent
                    spacing: 12
                    Label {
                        Layout.preferredWidth: 104
                        text: row.startText === "" ? "" : row.startText + "–" + row.endText
                    }
                    SvgIcon {
                        visible: row.hard
                        name: "octagon-xmark"
                        color: Theme.danger
                        implicitWidth: 14
                        implicitHeight: 14
                    }
                    Label {
                        Layout.preferredWidth: 170
                        text: row.label
                        font.weight: row.pause ? Font.Normal : Font.DemiBold
                        font.italic: row.pause
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.preferredWidth: 90
                        text: row.athletesText
                        color: Theme.quietText
                    }
                    Label {
                        Layout.fillWidth: true
                        text: row.names
                        color: Theme.quietText
                        elide: Text.ElideRight
                    }
                    Label {
                        text: row.fightsText
                    }
                }
            }
        }
    }
}
