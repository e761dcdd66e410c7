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
    title: I18n.t("POOLS.suggest.title", {}, I18n.revision)
    body: I18n.t("POOLS.suggest.intro", {}, I18n.revision)
    onDismissed: suggestion.cancel()
    buttons: [
        DialogButton {
            objectName: "suggest-pools-cancel"
            text: I18n.t("POOLS.suggest.cancel", {}, I18n.revision)
            outlined: true
            onClicked: dlg.suggestion.cancel()
        },
        DialogButton {
            objectName: "suggest-pools-apply"
            text: I18n.t("POOLS.suggest.apply", {}, I18n.revision)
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
            text: I18n.t("POOLS.suggest.size", {}, I18n.revision)
            font.weight: Font.DemiBold
        }
        SizeBox {
            objectName: "suggest-min-size"
            from: dlg.suggestion.lowestSize
            to: dlg.suggestion.highestSize
            value: dlg.suggestion.minSize
            Accessible.name: I18n.t("POOLS.suggest.minSize", {}, I18n.revision)
            onValueModified: dlg.suggestion.minSize = value
        }
        Label {
            text: I18n.t("POOLS.suggest.to", {}, I18n.revision)
        }
        SizeBox {
            objectName: "suggest-max-size"
            from: dlg.suggestion.lowestSize
            to: dlg.suggestion.highestSize
            value: dlg.suggestion.maxSize
            Accessible.name: I18n.t("POOLS.suggest.maxSize", {}, I18n.revision)
            onValueModified: dlg.suggestion.maxSize = value
        }
        Item {
            Layout.fillWidth: true
        }
    }
    Label {
        objectName: "suggest-official-note"
        visible: dlg.suggestion.officialMode
        text: I18n.t("POOLS.suggest.officialNote", {}, I18n.revision)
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
            label: I18n.t("POOLS.suggest.newPools", {}, I18n.revision)
            value: dlg.suggestion.newPools
            tone: Theme.brand
        }
        Tile {
            objectName: "suggest-placed"
            label: I18n.t("POOLS.suggest.placed", {}, I18n.revision)
            value: dlg.suggestion.placed
            tone: Theme.brand
        }
        Tile {
            objectName: "suggest-grown-pools"
            label: I18n.t("POOLS.suggest.grownPools", {}, I18n.revision)
            value: dlg.suggestion.grownPools
            tone: Theme.brand
        }
        Tile {
            objectName: "suggest-unplaced-count"
            label: I18n.t("POOLS.suggest.unplacedCount", {}, I18n.revision)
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
            name: I18n.t("POOLS.suggest.col.group", {}, I18n.revision)
            pools: I18n.t("POOLS.suggest.col.pools", {}, I18n.revision)
            athletes: I18n.t("POOLS.suggest.col.athletes", {}, I18n.revision)
            hard: I18n.t("POOLS.suggest.col.hard", {}, I18n.revision)
            soft: I18n.t("POOLS.suggest.col.soft", {}, I18n.revision)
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
            Accessible.name: I18n.t("POOLS.suggest.col.group", {}, I18n.revision)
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
            text: I18n.t("POOLS.suggest.check", {}, I18n.revision)
            font.pixelSize: Theme.baseFont
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "suggest-no-violations"
            visible: violationRepeater.count === 0
            text: I18n.t("POOLS.suggest.noViolations", {}, I18n.revision)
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
                    text: I18n.t("POOLS.suggest.poolCount", {count: parent.model.pools}, I18n.revision)
                    color: Theme.quietText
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
            text: I18n.t("POOLS.suggest.unplacedHeading", {}, I18n.revision)
            font.pixelSize: Theme.baseFont
            font.weight: Font.DemiBold
        }
        Label {
            objectName: "suggest-all-placed"
            visible: unplacedList.count === 0
            text: dlg.suggestion.placed > 0 ? I18n.t("POOLS.suggest.allPlaced", {}, I18n.revision)
                                            : I18n.t("POOLS.suggest.nothing", {}, I18n.revision)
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
            Accessible.name: I18n.t("POOLS.suggest.unplacedHeading", {}, I18n.revision)
            delegate: RowLayout {
                required property var model
                width: ListView.view.width - 12
                height: 30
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
