pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The athletes table: title with the shown count, sort select and direction, then
// the table with its add row. The view model filters, sorts, reads and writes;
// this file lays out and wires. The view fills the main area and scrolls its own
// list, so the frame never grows with the number of athletes.
Item {
    id: view
    objectName: "athletes-view"
    implicitHeight: 0

    AthletesViewModel {
        id: vm
        objectName: "athletes-view-model"
        keyWindow: view.Window.window
        onFocusAddRowRequested: view.focusAddRow()
    }

    readonly property real base: Theme.baseFont
    readonly property var sortOptions: vm.sortOptions
    // Column widths: names 16 % (at least 120 px), fixed sex, year and weight,
    // the team the rest (at least 150 px), the action twice the base font. Where
    // that does not fit, sex, year and weight shrink to their short forms, the
    // team keeps 150 px and the names share what is left.
    readonly property bool narrow: table.availableWidth - 8 - 6 * table.spacing < 2 * 120 + 310 + 150 + 2 * view.base
    readonly property var widths: {
        const w = table.availableWidth - 8 - 6 * table.spacing
        const action = 2 * view.base
        if (!view.narrow) {
            const name = Math.floor(Math.max(120, 0.16 * w))
            return [name, name, 110, 110, 90, Math.floor(Math.max(150, w - 2 * name - 310 - action)), action]
        }
        const sex = Math.max(52, table.titleWidth(view.title(2)))
        const year = Math.max(64, table.titleWidth(view.title(3)))
        const weight = Math.max(64, table.titleWidth(view.title(4)))
        const team = Math.floor(Math.max(150, 0.24 * w))
        const name = Math.floor(Math.max(90, (w - sex - year - weight - team - action) / 2))
        return [name, name, sex, year, weight, team, action]
    }
    readonly property var columnKeys: ["lastName", "firstName", "sex", "yearOfBirth", "weight", "team"]
    // A column's title; sex and year in their short forms in a narrow table.
    function title(column) {
        const key = view.columnKeys[column]
        if (view.narrow && (key === "sex" || key === "yearOfBirth"))
            return qsTrId("ATHLETES.colShort." + key)
        return view.header(key)
    }

    function header(key) { return qsTrId("ATHLETES.col." + key) }
    function focusAddRow() { table.focusCell(-1, AthletesViewModel.LastName) }
    // The record the check asked to show, else the add row.
    function focusShown() {
        const row = vm.takeFocusRow()
        if (row >= 0)
            table.focusCell(row, AthletesViewModel.LastName)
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
    // Keys of the add row, before its cells: navigation, and Enter adds unless
    // the team list is open.
    function addRowKey(column, event) {
        if (view.cellKey(-1, column, event))
            return
        if ((event.key === Qt.Key_Return || event.key === Qt.Key_Enter) && !addTeamCell.listOpen) {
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

    RowLayout {
        id: titleRow
        width: parent.width
        spacing: Theme.spacing

        Heading {
            objectName: "athletes-title"
            text: qsTrId("ATHLETES.title")
            font.pixelSize: Math.round(Theme.baseFont * 1.6)
            Accessible.name: text + " (" + vm.count + ")"
        }
        Label {
            objectName: "athletes-count"
            text: "(" + vm.count + ")"
            font.pixelSize: Math.round(Theme.baseFont * 1.6)
            color: Theme.quietText
            Accessible.ignored: true
        }
        Item { Layout.fillWidth: true }

        Select {
            id: sortSelect
            objectName: "sort-field-select"
            model: view.sortOptions.map(option => view.header(option.value))
            currentIndex: view.sortOptions.findIndex(option => option.value === vm.sortField)
            implicitContentWidthPolicy: ComboBox.WidestText
            font.pixelSize: Theme.baseFont
            Accessible.name: qsTrId("ATHLETES.sortBy") + ": " + displayText
            onActivated: index => vm.sortField = view.sortOptions[index].value
        }
        ToolButton {
            id: sortDir
            objectName: "sort-dir-btn"
            readonly property string label: qsTrId(vm.sortDescending ? "ATHLETES.sortDir.desc" : "ATHLETES.sortDir.asc")
            icon.name: vm.sortDescending ? "arrow-down-z-a" : "arrow-up-a-z"
            icon.width: 18
            icon.height: 18
            contentItem: ButtonContent { control: sortDir }
            Accessible.name: label
            Accessible.onPressAction: vm.sortDescending = !vm.sortDescending
            Tip {
                text: sortDir.label
                shown: sortDir.hovered
            }
            onClicked: vm.sortDescending = !vm.sortDescending
        }
    }

    ImportReportBar {
        id: reportBar
        report: vm.importReport
        anchors.top: titleRow.bottom
        anchors.topMargin: shown ? Theme.spacing : 0
        anchors.left: parent.left
        anchors.right: parent.right
    }

    RecordTable {
        id: table
        objectName: "athletes-table"
        anchors.top: reportBar.bottom
        anchors.topMargin: Theme.spacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: vm.rows
        widths: view.widths
        titles: [view.title(0), view.title(1), view.title(2), view.title(3), view.title(4), view.title(5), ""]
        rightAligned: [false, false, false, false, true, false, false]
        emptyText: qsTrId("ATHLETES.empty")
        showEmpty: vm.totalCount === 0

        addRow: TableRow {
            id: addRow
            objectName: "athletes-add-row"
            hoverable: false
            width: table.tableWidth
            cells: [addLast, addFirst, addSex, addYear, addWeight, addTeamCell]
            spacing: table.spacing
            readonly property var entry: vm.entry.values

            CellInput {
                id: addLast
                objectName: "athletes-add-lastName"
                width: view.widths[0]
                value: addRow.entry.lastName ?? ""
                placeholderText: qsTrId("ATHLETES.add.lastName")
                onTextEdited: vm.entry.set("lastName", text)
                onCellKey: event => view.addRowKey(0, event)
            }
            CellInput {
                id: addFirst
                objectName: "athletes-add-firstName"
                width: view.widths[1]
                value: addRow.entry.firstName ?? ""
                placeholderText: qsTrId("ATHLETES.add.firstName")
                onTextEdited: vm.entry.set("firstName", text)
                onCellKey: event => view.addRowKey(1, event)
            }
            SexToggle {
                id: addSex
                objectName: "athletes-add-sex"
                width: view.widths[2]
                brief: view.narrow
                value: addRow.entry.sex ?? "male"
                sexForKey: text => vm.sexForKey(text)
                onPicked: sex => vm.entry.set("sex", sex)
                onCellKey: event => view.addRowKey(2, event)
            }
            CellInput {
                id: addYear
                objectName: "athletes-add-yearOfBirth"
                width: view.widths[3]
                value: addRow.entry.yearOfBirth ?? ""
                placeholderText: qsTrId("ATHLETES.add.yearOfBirth")
                inputMethodHints: Qt.ImhDigitsOnly
                onTextEdited: vm.entry.set("yearOfBirth", text)
                onCellKey: event => view.addRowKey(3, event)
            }
            CellInput {
                id: addWeight
                objectName: "athletes-add-weight"
                width: view.widths[4]
                rightAligned: true
                value: addRow.entry.weight ?? ""
                placeholderText: qsTrId("ATHLETES.add.weight")
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onTextEdited: vm.entry.set("weight", text)
                onCellKey: event => view.addRowKey(4, event)
            }
            ChoiceInput {
                id: addTeamCell
                objectName: "athletes-add-team"
                width: view.widths[5]
                value: addRow.entry.team ?? ""
                placeholderText: qsTrId("ATHLETES.add.team")
                choices: vm.teamsMatching(vm.teamLabels, text)
                onEdited: typed => vm.entry.set("team", typed)
                onCommitted: label => { vm.entry.set("team", label); vm.entry.set("pickedTeam", label) }
                onCellKey: event => view.addRowKey(5, event)
            }
            AddButton {
                objectName: "athletes-add-btn"
                label: qsTrId("ATHLETES.add.button")
                onClicked: view.add()
            }
        }

        rowDelegate: TableRow {
            id: row
            required property int index
            required property string uuid
            required property string lastName
            required property string firstName
            required property string sex
            required property string yearOfBirth
            required property string weight
            required property string yearOfBirthEdit
            required property string weightEdit
            required property string fullName
            required property string team
            objectName: "athlete-row-" + uuid
            width: table.tableWidth
            spacing: table.spacing
            cells: [lastCell, firstCell, sexCell, yearCell, weightCell, teamCell]
            Accessible.role: Accessible.Row
            Accessible.name: row.lastName + ", " + row.firstName
            onActiveFocusChanged: if (activeFocus) table.list.currentIndex = index

            CellInput {
                id: lastCell
                objectName: "athlete-" + row.uuid + "-lastName"
                width: view.widths[0]
                value: row.lastName
                Accessible.name: view.header("lastName")
                Accessible.description: row.lastName + ", " + row.firstName
                onCommitted: text => vm.commit(row.index, AthletesViewModel.LastName, text)
                onCellKey: event => view.cellKey(row.index, 0, event)
            }
            CellInput {
                id: firstCell
                objectName: "athlete-" + row.uuid + "-firstName"
                width: view.widths[1]
                value: row.firstName
                Accessible.name: view.header("firstName")
                onCommitted: text => vm.commit(row.index, AthletesViewModel.FirstName, text)
                onCellKey: event => view.cellKey(row.index, 1, event)
            }
            SexToggle {
                id: sexCell
                objectName: "athlete-" + row.uuid + "-sex"
                width: view.widths[2]
                brief: view.narrow
                value: row.sex
                sexForKey: text => vm.sexForKey(text)
                onPicked: sex => vm.setSex(row.index, sex)
                onCellKey: event => view.cellKey(row.index, 2, event)
            }
            CellInput {
                id: yearCell
                objectName: "athlete-" + row.uuid + "-yearOfBirth"
                width: view.widths[3]
                value: row.yearOfBirth
                editValue: row.yearOfBirthEdit
                inputMethodHints: Qt.ImhDigitsOnly
                Accessible.name: view.header("yearOfBirth")
                onCommitted: text => vm.commit(row.index, AthletesViewModel.YearOfBirth, text)
                onCellKey: event => view.cellKey(row.index, 3, event)
            }
            CellInput {
                id: weightCell
                objectName: "athlete-" + row.uuid + "-weight"
                width: view.widths[4]
                rightAligned: true
                value: row.weight
                editValue: row.weightEdit
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                Accessible.name: view.header("weight")
                onCommitted: text => vm.commit(row.index, AthletesViewModel.Weight, text)
                onCellKey: event => view.cellKey(row.index, 4, event)
            }
            ChoiceInput {
                id: teamCell
                objectName: "athlete-" + row.uuid + "-team"
                width: view.widths[5]
                value: row.team
                choices: vm.teamsMatching(vm.teamLabels, text)
                Accessible.name: view.header("team")
                onEdited: typed => vm.typeTeam(row.index, typed)
                onCommitted: label => vm.commit(row.index, AthletesViewModel.Team, label)
                onCellKey: event => view.cellKey(row.index, 5, event)
            }
            RemoveButton {
                objectName: "athlete-" + row.uuid + "-remove"
                label: qsTrId("ATHLETES.delete")
                rowName: row.fullName
                onClicked: vm.remove(row.index)
            }
        }
    }
}
