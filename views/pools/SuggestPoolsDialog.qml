import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// "Suggest pools": the size range and the preview of the suggestion for the
// athletes in no pool; "Apply" appends its pools in one change.
FrameDialog {
    id: dlg
    required property PoolSuggestionModel suggestion

    objectName: "suggest-pools-dialog"
    parent: Overlay.overlay
    open: suggestion.open
    width: Math.min(720, parent.width - 48)
    height: Math.min(implicitHeight, parent.height - 32)
    title: qsTrId("POOLS.suggest.title")
    body: qsTrId("POOLS.suggest.intro")
    onDismissed: suggestion.cancel()
    buttons: [
        DialogButton {
            objectName: "suggest-pools-cancel"
            text: qsTrId("POOLS.suggest.cancel")
            outlined: true
            onClicked: dlg.suggestion.cancel()
        },
        DialogButton {
            objectName: "suggest-pools-apply"
            text: qsTrId("POOLS.suggest.apply")
            icon.name: "wand-magic-sparkles"
            enabled: dlg.suggestion.canApply
            onClicked: dlg.suggestion.apply()
        }
    ]

    readonly property real rowHeight: 30

    // The size range.
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Label {
            text: qsTrId("POOLS.suggest.size")
            font.weight: Font.DemiBold
        }
        SizeBox {
            objectName: "suggest-min-size"
            from: dlg.suggestion.lowestSize
            to: dlg.suggestion.highestSize
            value: dlg.suggestion.minSize
            Accessible.name: qsTrId("POOLS.suggest.minSize")
            onValueModified: dlg.suggestion.minSize = value
        }
        Label {
            text: qsTrId("POOLS.suggest.to")
        }
        SizeBox {
            objectName: "suggest-max-size"
            from: dlg.suggestion.lowestSize
            to: dlg.suggestion.highestSize
            value: dlg.suggestion.maxSize
            Accessible.name: qsTrId("POOLS.suggest.maxSize")
            onValueModified: dlg.suggestion.maxSize = value
        }
        Item {
            Layout.fillWidth: true
        }
    }
    Label {
        objectName: "suggest-official-note"
        visible: dlg.suggestion.officialMode
        text: qsTrId("POOLS.suggest.officialNote")
        wrapMode: Text.Wrap
        color: Theme.quietText
        font.pixelSize: Math.round(Theme.baseFont * 0.85)
        Layout.fillWidth: true
    }

    // The counts.
    RowLayout {
        spacing: 8
        Layout.fillWidth: true
        Tile {
            objectName: "suggest-new-pools"
            label: qsTrId("POOLS.suggest.newPools")
            value: dlg.suggestion.newPools
            tone: Theme.brand
        }
        Tile {
            objectName: "suggest-placed"
            label: qsTrId("POOLS.suggest.placed")
            value: dlg.suggestion.placed
            tone: Theme.brand
        }
        Tile {
            objectName: "suggest-grown-pools"
            label: qsTrId("POOLS.suggest.grownPools")
            value: dlg.suggestion.grownPools
            tone: Theme.brand
        }
        Tile {
            objectName: "suggest-unplaced-count"
            label: qsTrId("POOLS.suggest.unplacedCount")
            value: dlg.suggestion.unplacedCount
            tone: dlg.suggestion.unplacedCount > 0 ? Theme.warning : Theme.brand
        }
    }

    // One row per age class and sex.
    ColumnLayout {
        spacing: 0
        visible: groupList.count > 0
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: dlg.rowHeight * 2
        Layout.preferredHeight: dlg.rowHeight * (Math.min(groupList.count, 8) + 1)
        GroupRow {
            header: true
            Layout.fillWidth: true
            Layout.rightMargin: 12
            Layout.preferredHeight: 30
            name: qsTrId("POOLS.suggest.col.group")
            pools: qsTrId("POOLS.suggest.col.pools")
            athletes: qsTrId("POOLS.suggest.col.athletes")
            hard: qsTrId("POOLS.suggest.col.hard")
            soft: qsTrId("POOLS.suggest.col.soft")
        }
        ListView {
            id: groupList
            objectName: "suggest-groups"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dlg.suggestion.groups
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.Table
            Accessible.name: qsTrId("POOLS.suggest.col.group")
            delegate: GroupRow {
                required property var model
                width: ListView.view.width - 12
                height: 30
                name: model.name
                pools: model.grownPools > 0 ? model.newPools + " (+" + model.grownPools + ")" : String(model.newPools)
                athletes: String(model.placed)
                hard: model.hard > 0 ? String(model.hard) : ""
                soft: model.soft > 0 ? String(model.soft) : ""
            }
        }
    }

    // What the analysis predicts for the suggested pools.
    ColumnLayout {
        objectName: "suggest-check"
        spacing: 4
        Layout.fillWidth: true
        Heading {
            text: qsTrId("POOLS.suggest.check")
            font.pixelSize: Theme.baseFont
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "suggest-no-violations"
            visible: violationRepeater.count === 0
            text: qsTrId("POOLS.suggest.noViolations")
            color: Theme.quietText
        }
        // At most one row per violation code.
        Repeater {
            id: violationRepeater
            model: dlg.suggestion.violations
            delegate: RowLayout {
                required property var model
                spacing: 8
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: model.text + ", " + poolCount.text
                SvgIcon {
                    name: parent.model.hard ? "octagon-xmark" : "triangle-exclamation"
                    color: parent.model.hard ? Theme.danger : Theme.warning
                    implicitWidth: 16
                    implicitHeight: 16
                }
                Label {
                    text: parent.model.text
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    id: poolCount
                    text: I18n.format(qsTrId("POOLS.suggest.poolCount"), {count: parent.model.pools})
                    color: Theme.quietText
                }
            }
        }
        // Why pools are virtual whatever the grouping: an age class without weight classes.
        Repeater {
            model: dlg.suggestion.notes
            delegate: RowLayout {
                required property var model
                objectName: "suggest-note"
                spacing: 8
                Layout.fillWidth: true
                Accessible.role: Accessible.StaticText
                Accessible.name: model.text
                SvgIcon {
                    name: "weight-scale"
                    color: Theme.quietText
                    implicitWidth: 16
                    implicitHeight: 16
                }
                Label {
                    text: parent.model.text
                    elide: Text.ElideRight
                    color: Theme.quietText
                    Layout.fillWidth: true
                }
            }
        }
    }

    // The athletes put into a pool of their own: the organiser decides where they fight.
    ColumnLayout {
        objectName: "suggest-alone-section"
        visible: aloneList.count > 0
        spacing: 4
        Layout.fillWidth: true
        Layout.fillHeight: aloneList.count > 0
        Layout.minimumHeight: aloneList.count > 0 ? dlg.rowHeight * 2 : 0
        Layout.preferredHeight: dlg.rowHeight * (Math.min(aloneList.count, 4) + 1)
        Heading {
            text: qsTrId("POOLS.suggest.aloneHeading")
            font.pixelSize: Theme.baseFont
            font.weight: Font.DemiBold
        }
        Label {
            text: qsTrId("POOLS.suggest.aloneHint")
            wrapMode: Text.Wrap
            color: Theme.quietText
            font.pixelSize: Math.round(Theme.baseFont * 0.85)
            Layout.fillWidth: true
        }
        ListView {
            id: aloneList
            objectName: "suggest-alone"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dlg.suggestion.alone
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTrId("POOLS.suggest.aloneHeading")
            delegate: RowLayout {
                required property var model
                width: ListView.view.width - 12
                height: 30
                spacing: 8
                Accessible.role: Accessible.ListItem
                Accessible.name: model.name + ", " + model.weight + ", " + model.team + ", " + model.group
                Label {
                    text: parent.model.name
                    elide: Text.ElideRight
                    Layout.preferredWidth: parent.width * 0.3
                }
                Label {
                    text: parent.model.weight
                    horizontalAlignment: Text.AlignRight
                    Layout.preferredWidth: 72
                }
                Label {
                    text: parent.model.team
                    elide: Text.ElideRight
                    color: Theme.quietText
                    Layout.fillWidth: true
                }
                Label {
                    text: parent.model.group
                    color: Theme.quietText
                    Layout.preferredWidth: 96
                }
            }
        }
    }

    // The athletes the suggestion leaves unassigned, with the reason.
    ColumnLayout {
        spacing: 4
        Layout.fillWidth: true
        Layout.fillHeight: unplacedList.count > 0
        Layout.minimumHeight: unplacedList.count > 0 ? dlg.rowHeight * 2 : 0
        Layout.preferredHeight: dlg.rowHeight * (Math.min(unplacedList.count, 5) + 1)
        Heading {
            text: qsTrId("POOLS.suggest.unplacedHeading")
            font.pixelSize: Theme.baseFont
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "suggest-all-placed"
            visible: unplacedList.count === 0
            text: dlg.suggestion.placed > 0 ? qsTrId("POOLS.suggest.allPlaced")
                                            : qsTrId("POOLS.suggest.nothing")
            color: Theme.quietText
        }
        ListView {
            id: unplacedList
            objectName: "suggest-unplaced"
            visible: count > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: dlg.suggestion.unplaced
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTrId("POOLS.suggest.unplacedHeading")
            delegate: RowLayout {
                required property var model
                width: ListView.view.width - 12
                // A long reason takes a second line rather than be cut.
                height: Math.max(30, reasonLabel.implicitHeight + 8)
                spacing: 8
                Accessible.role: Accessible.ListItem
                Accessible.name: model.name + ", " + model.reason
                Label {
                    text: parent.model.name
                    elide: Text.ElideRight
                    Layout.preferredWidth: parent.width * 0.3
                }
                Label {
                    text: parent.model.team
                    elide: Text.ElideRight
                    color: Theme.quietText
                    Layout.preferredWidth: parent.width * 0.16
                }
                Label {
                    id: reasonLabel
                    objectName: "suggest-unplaced-reason"
                    text: parent.model.reason
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    color: Theme.warning
                    Layout.fillWidth: true
                    // A reason cut short by a narrow dialog is read in full under the pointer.
                    ToolTip.visible: reasonLabel.truncated && reasonHover.hovered
                    ToolTip.text: text
                    ToolTip.delay: 400
                    HoverHandler { id: reasonHover }
                }
            }
        }
    }

    component SizeBox: SpinBox {
        editable: true
        implicitWidth: 128
        Accessible.role: Accessible.SpinBox
    }

    component Tile: Rectangle {
        id: tile
        property string label
        property int value
        property color tone
        Layout.fillWidth: true
        implicitHeight: tileColumn.implicitHeight + 16
        radius: 10
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.08)
        border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)
        Accessible.role: Accessible.StaticText
        Accessible.name: label + ": " + value
        Column {
            id: tileColumn
            anchors.centerIn: parent
            width: parent.width - 16
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.value
                font.pixelSize: Math.round(Theme.baseFont * 1.5)
                font.weight: Font.DemiBold
                color: tile.tone
            }
            Label {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: tile.label
                wrapMode: Text.Wrap
                maximumLineCount: 2
                font.pixelSize: Math.round(Theme.baseFont * 0.8)
                color: Theme.quietText
            }
        }
    }

    component GroupRow: RowLayout {
        id: groupRow
        property bool header: false
        property string name
        property string pools
        property string athletes
        property string hard
        property string soft
        implicitHeight: 30
        spacing: 8
        Accessible.role: header ? Accessible.ColumnHeader : Accessible.Row
        Accessible.name: name + ", " + pools + ", " + athletes + (hard !== "" ? ", " + hard : "")
                         + (soft !== "" ? ", " + soft : "")
        Cell {
            head: groupRow.header
            text: groupRow.name
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
        }
        Cell {
            head: groupRow.header
            text: groupRow.pools
            Layout.preferredWidth: 64
        }
        Cell {
            head: groupRow.header
            text: groupRow.athletes
            Layout.preferredWidth: 72
        }
        Cell {
            head: groupRow.header
            text: groupRow.hard
            color: head ? Theme.quietText : Theme.danger
            Layout.preferredWidth: 128
        }
        Cell {
            head: groupRow.header
            text: groupRow.soft
            color: head ? Theme.quietText : Theme.warning
            Layout.preferredWidth: 88
        }
    }

    component Cell: Label {
        property bool head: false
        horizontalAlignment: Text.AlignRight
        elide: Text.ElideRight
        font.weight: head ? Font.DemiBold : Font.Normal
        font.pixelSize: head ? Math.round(Theme.baseFont * 0.85) : Theme.baseFont
        color: head ? Theme.quietText : Material.foreground
    }
}
