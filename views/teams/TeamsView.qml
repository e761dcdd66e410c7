pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The teams table: title, then the table with its add row. The view model
// narrows, reads, writes and counts the athletes per team; this file lays out
// and wires. The view fills the main area and scrolls its own list.
Item {
    id: view
    objectName: "teams-view"
    implicitHeight: 0

    TeamsViewModel {
        id: vm
        objectName: "teams-view-model"
        keyWindow: view.Window.window
        onFocusAddRowRequested: view.focusAddRow()
    }

    readonly property real base: Theme.baseFont
    // Column widths: the name 40 % (at least 180 px), the country 20 % (at least
    // 120 px), the state the rest (at least 150 px), the action twice the base font.
    readonly property var widths: {
        const w = table.availableWidth - 8 - 3 * table.spacing
        const action = 2 * view.base
        const name = Math.floor(Math.max(180, 0.4 * w))
        const country = Math.floor(Math.max(120, 0.2 * w))
        return [name, country, Math.floor(Math.max(150, w - name - country - action)), action]
    }

    function header(key) { return qsTrId("TEAMS.col." + key) }
    function focusAddRow() { table.focusCell(-1, TeamsViewModel.Label) }
    // The record the check asked to show, else the add row.
    function focusShown() {
        const row = vm.takeFocusRow()
        if (row >= 0)
            table.focusCell(row, TeamsViewModel.Label)
        else
            view.focusAddRow()
    }
    // A key in a cell of the grid: command modifier + arrow moves; true when handled.
    function cellKey(row, column, event) {
        const r = vm.cellKey(row, column, event.key, event.modifiers)
        if (!r.handled)
            return false
        event.accepted = true
        if (r.move)
            table.focusCell(r.row, r.column)
        return true
    }
    // Keys of the add row, before its cells: navigation, and Enter adds.
    function addRowKey(column, event) {
        if (view.cellKey(-1, column, event))
            return
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            view.add()
        }
    }
    function add() {
        if (vm.add())
            focusLater.restart()
    }

    // After the view has updated; also when the view is shown.
    Timer {
        id: focusLater
        interval: 0
        running: true
        onTriggered: view.focusShown()
    }

    Heading {
        id: title
        objectName: "teams-title"
        text: qsTrId("TEAMS.title")
        // The size of the athletes table's title.
        font.pixelSize: Math.round(Theme.baseFont * 1.6)
    }

    RecordTable {
        id: table
        objectName: "teams-table"
        anchors.top: title.bottom
        anchors.topMargin: Theme.spacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: vm.rows
        widths: view.widths
        titles: [view.header("label"), view.header("country"), view.header("state"), ""]
        emptyText: qsTrId("TEAMS.empty")
        showEmpty: vm.totalCount === 0

        addRow: TableRow {
            id: addRow
            objectName: "teams-add-row"
            hoverable: false
            width: table.tableWidth
            cells: [addLabel, addCountry, addState]
            spacing: table.spacing
            readonly property var entry: vm.entry.values

            CellInput {
                id: addLabel
                objectName: "teams-add-label"
                width: view.widths[0]
                value: addRow.entry.label ?? ""
                placeholderText: qsTrId("TEAMS.add.label")
                onTextEdited: vm.entry.set("label", text)
                onCellKey: event => view.addRowKey(0, event)
            }
            CellInput {
                id: addCountry
                objectName: "teams-add-country"
                width: view.widths[1]
                value: addRow.entry.country ?? ""
                placeholderText: qsTrId("TEAMS.add.country")
                onTextEdited: vm.entry.set("country", text)
                onCellKey: event => view.addRowKey(1, event)
            }
            CellInput {
                id: addState
                objectName: "teams-add-state"
                width: view.widths[2]
                value: addRow.entry.state ?? ""
                placeholderText: qsTrId("TEAMS.add.state")
                onTextEdited: vm.entry.set("state", text)
                onCellKey: event => view.addRowKey(2, event)
            }
            AddButton {
                objectName: "teams-add-btn"
                label: qsTrId("TEAMS.add.button")
                onClicked: view.add()
            }
        }

        rowDelegate: TableRow {
            id: row
            required property int index
            required property string uuid
            required property string label
            required property string country
            required property string state
            required property int athleteCount
            readonly property string athletes: {
                const key = vm.athleteCountKey(row.athleteCount)
                return key ? I18n.format(qsTrId(key), {count: row.athleteCount}) : ""
            }
            objectName: "team-row-" + uuid
            width: table.tableWidth
            spacing: table.spacing
            cells: [labelCell, countryCell, stateCell]
            Accessible.role: Accessible.Row
            Accessible.name: row.label
            // The figure the name cell shows as its note, also when it is none.
            Accessible.description: row.athleteCount > 0 ? row.athletes : qsTrId("TEAMS.athleteCount.none")
            onActiveFocusChanged: if (activeFocus) table.list.currentIndex = index

            CellInput {
                id: labelCell
                objectName: "team-" + row.uuid + "-label"
                width: view.widths[0]
                value: row.label
                note: row.athletes
                Accessible.name: view.header("label")
                Accessible.description: row.athletes
                onCommitted: text => vm.commit(row.index, TeamsViewModel.Label, text)
                onCellKey: event => view.cellKey(row.index, 0, event)
            }
            CellInput {
                id: countryCell
                objectName: "team-" + row.uuid + "-country"
                width: view.widths[1]
                value: row.country
                Accessible.name: view.header("country")
                onCommitted: text => vm.commit(row.index, TeamsViewModel.Country, text)
                onCellKey: event => view.cellKey(row.index, 1, event)
            }
            CellInput {
                id: stateCell
                objectName: "team-" + row.uuid + "-state"
                width: view.widths[2]
                value: row.state
                Accessible.name: view.header("state")
                onCommitted: text => vm.commit(row.index, TeamsViewModel.State, text)
                onCellKey: event => view.cellKey(row.index, 2, event)
            }
            RemoveButton {
                objectName: "team-" + row.uuid + "-remove"
                label: qsTrId("TEAMS.delete")
                rowName: row.label
                onClicked: vm.requestRemove(row.index)
            }
        }
    }

    // Asked before a team that athletes still name goes.
    FrameDialog {
        objectName: "teams-remove-dialog"
        open: vm.removeQuestionOpen
        title: qsTrId("TEAMS.confirmRemove.title")
        body: vm.removeQuestionKey === "" ? ""
            : I18n.format(qsTrId(vm.removeQuestionKey), { team: vm.removeQuestionTeam, count: vm.removeQuestionCount })
        onDismissed: vm.cancelRemove()
        buttons: [
            DialogButton {
                objectName: "teams-remove-cancel"
                text: qsTrId("TEAMS.confirmRemove.cancel")
                outlined: true
                Accessible.onPressAction: vm.cancelRemove()
                onClicked: vm.cancelRemove()
            },
            DialogButton {
                objectName: "teams-remove-confirm"
                text: qsTrId("TEAMS.confirmRemove.remove")
                tone: Theme.danger
                Accessible.onPressAction: vm.confirmRemove()
                onClicked: vm.confirmRemove()
            }
        ]
    }
}
