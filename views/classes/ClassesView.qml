pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Qt.labs.qmlmodels
import Kivora

// The class catalog in one table: the add row, then the male, female and mixed
// sections, each with its age classes, their weight classes and a row to add
// more. The view model lists, reads and writes; this file picks a row per kind,
// lays out and wires.
Item {
    id: view
    objectName: "classes-view"
    implicitHeight: 0

    ClassesViewModel {
        id: vm
        objectName: "classes-view-model"
        keyWindow: view.Window.window
        onFocusAddRowRequested: view.focusAddRow()
    }

    readonly property real base: Theme.baseFont
    // Name the rest (at least 100 px), four number columns of 150 px, the action
    // twice the base font. Where that does not fit, each number column keeps the
    // room of its title (at least 80 px) and the name takes what is left.
    readonly property var widths: {
        const action = 2 * view.base
        const w = table.availableWidth - 8 - 5 * table.spacing
        if (w - 4 * 150 - action >= 100)
            return [Math.floor(w - 4 * 150 - action), 150, 150, 150, 150, action]
        const numbers = view.fields.slice(1).map(field => Math.max(80, table.titleWidth(view.header(field))))
        const rest = w - numbers.reduce((sum, width) => sum + width, 0) - action
        return [Math.floor(Math.max(100, rest))].concat(numbers, [action])
    }
    readonly property var fields: ["label", "max", "fightTime", "injuryTime", "osaekomiTime"]
    // Indent of the name column's content in weight-class and add-weight rows.
    readonly property real indent: 28

    function t(key) { return qsTrId(key) }
    function header(field) { return view.t("CLASSES.ageClasses.col." + field) }
    function focusAddRow() { table.focusCell(0, ClassesViewModel.Label) }
    // The cell to focus once the view has updated: {kind, section, uuid, column}.
    function focusLater(kind, section, uuid, column) {
        prv.pending = {kind: kind, section: section, uuid: uuid, column: column}
        focusTimer.restart()
    }
    function focusPending() {
        const p = prv.pending
        prv.pending = null
        if (!p) {
            view.focusAddRow()
            return
        }
        const row = vm.rowOf(p.kind, p.section, p.uuid)
        if (row >= 0)
            table.focusCell(row, p.column)
    }
    // A key in cell (row, column): command modifier + arrow moves; true when handled.
    function cellKey(row, column, event) {
        const r = vm.cellKey(row, column, event.key, event.modifiers)
        if (!r.handled)
            return false
        event.accepted = true
        if (r.move)
            table.focusCell(r.row, r.column)
        return true
    }
    function isEnter(event) { return event.key === Qt.Key_Return || event.key === Qt.Key_Enter }
    function addRowKey(column, event) {
        if (!view.cellKey(0, column, event) && view.isEnter(event)) {
            event.accepted = true
            view.add()
        }
    }
    function add() {
        if (vm.add())
            view.focusLater("add", -1, "", ClassesViewModel.Label)
    }
    function addWeight(row, section, ageClassUuid) {
        vm.addWeightClass(row)
        view.focusLater("addWeight", section, ageClassUuid, ClassesViewModel.Max)
    }

    QtObject {
        id: prv
        property var pending: null
    }

    // After the view has updated; also when the view is shown (the add row).
    Timer {
        id: focusTimer
        interval: 0
        running: true
        onTriggered: view.focusPending()
    }

    Heading {
        id: title
        objectName: "classes-title"
        width: parent.width
        text: view.t("NAV.classes")
        // The size of the athletes view's title.
        font.pixelSize: Math.round(Theme.baseFont * 1.6)
        elide: Text.ElideRight
    }

    RecordTable {
        id: table
        objectName: "classes-table"
        anchors.top: title.bottom
        anchors.topMargin: Theme.spacing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        model: vm.rows
        widths: view.widths
        titles: view.fields.map(field => view.header(field)).concat([""])
        rightAligned: [false, true, true, true, true, false]

        rowDelegate: DelegateChooser {
            role: "kind"

            DelegateChoice {
                roleValue: "add"
                TableRow {
                    id: addRow
                    required property int index
                    objectName: "classes-add-row"
                    hoverable: false
                    width: table.tableWidth
                    spacing: table.spacing
                    cells: [addLabel, addMax, addFight, addInjury, addOsaekomi]
                    readonly property var entry: vm.entry.values
                    onActiveFocusChanged: if (activeFocus) table.list.currentIndex = index

                    CellInput {
                        id: addLabel
                        objectName: "classes-add-label"
                        width: view.widths[0]
                        value: addRow.entry.label ?? ""
                        placeholderText: view.t("CLASSES.ageClasses.add.label")
                        Accessible.name: view.header("label")
                        onTextEdited: vm.entry.set("label", text)
                        onCellKey: event => view.addRowKey(0, event)
                    }
                    CellInput {
                        id: addMax
                        objectName: "classes-add-max"
                        width: view.widths[1]
                        rightAligned: true
                        value: addRow.entry.max ?? ""
                        placeholderText: view.t("CLASSES.ageClasses.add.max")
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("max")
                        onTextEdited: vm.entry.set("max", text)
                        onCellKey: event => view.addRowKey(1, event)
                    }
                    CellInput {
                        id: addFight
                        objectName: "classes-add-fightTime"
                        width: view.widths[2]
                        rightAligned: true
                        value: addRow.entry.fightTime ?? ""
                        placeholderText: view.t("CLASSES.ageClasses.add.fightTime")
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("fightTime")
                        onTextEdited: vm.entry.set("fightTime", text)
                        onCellKey: event => view.addRowKey(2, event)
                    }
                    CellInput {
                        id: addInjury
                        objectName: "classes-add-injuryTime"
                        width: view.widths[3]
                        rightAligned: true
                        value: addRow.entry.injuryTime ?? ""
                        placeholderText: view.t("CLASSES.ageClasses.add.injuryTime")
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("injuryTime")
                        onTextEdited: vm.entry.set("injuryTime", text)
                        onCellKey: event => view.addRowKey(3, event)
                    }
                    CellInput {
                        id: addOsaekomi
                        objectName: "classes-add-osaekomiTime"
                        width: view.widths[4]
                        rightAligned: true
                        value: addRow.entry.osaekomiTime ?? ""
                        placeholderText: view.t("CLASSES.ageClasses.add.osaekomiTime")
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("osaekomiTime")
                        onTextEdited: vm.entry.set("osaekomiTime", text)
                        onCellKey: event => view.addRowKey(4, event)
                    }
                    AddButton {
                        objectName: "classes-add-btn"
                        label: view.t("CLASSES.ageClasses.add.button")
                        onClicked: view.add()
                    }
                }
            }

            DelegateChoice {
                roleValue: "section"
                SectionHeader {
                    required property int index
                    required property int section
                    required property string sex
                    required property bool collapsed
                    objectName: "classes-section-" + sex
                    width: table.tableWidth
                    text: view.t("CLASSES.weightClasses.sex." + sex)
                    expanded: !collapsed
                    onToggled: vm.toggleSection(index)
                }
            }

            DelegateChoice {
                roleValue: "empty"
                Label {
                    required property string sex
                    objectName: "classes-empty-" + sex
                    width: table.tableWidth
                    text: view.t("CLASSES.ageClasses.empty")
                    font.italic: true
                    font.pixelSize: Theme.baseFont
                    color: Theme.quietText
                    leftPadding: 12
                    topPadding: 10
                    bottomPadding: 10
                }
            }

            DelegateChoice {
                roleValue: "ageClass"
                TableRow {
                    id: ageRow
                    required property int index
                    required property string sex
                    required property string uuid
                    required property string label
                    required property string max
                    required property string fightTime
                    required property string injuryTime
                    required property string osaekomiTime
                    required property string maxEdit
                    required property string fightTimeEdit
                    required property string injuryTimeEdit
                    required property string osaekomiTimeEdit
                    readonly property string name: "age-class-" + sex + "-" + uuid
                    objectName: name
                    width: table.tableWidth
                    spacing: table.spacing
                    cells: [ageLabel, ageMax, ageFight, ageInjury, ageOsaekomi]
                    Accessible.role: Accessible.Row
                    Accessible.name: label
                    onActiveFocusChanged: if (activeFocus) table.list.currentIndex = index

                    CellInput {
                        id: ageLabel
                        objectName: ageRow.name + "-label"
                        width: view.widths[0]
                        value: ageRow.label
                        font.weight: Font.DemiBold
                        Accessible.name: view.header("label")
                        onCommitted: text => vm.commit(ageRow.index, ClassesViewModel.Label, text)
                        onCellKey: event => view.cellKey(ageRow.index, 0, event)
                    }
                    CellInput {
                        id: ageMax
                        objectName: ageRow.name + "-max"
                        width: view.widths[1]
                        rightAligned: true
                        value: ageRow.max
                        editValue: ageRow.maxEdit
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("max")
                        Accessible.description: ageRow.label
                        onCommitted: text => vm.commit(ageRow.index, ClassesViewModel.Max, text)
                        onCellKey: event => view.cellKey(ageRow.index, 1, event)
                    }
                    CellInput {
                        id: ageFight
                        objectName: ageRow.name + "-fightTime"
                        width: view.widths[2]
                        rightAligned: true
                        value: ageRow.fightTime
                        editValue: ageRow.fightTimeEdit
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("fightTime")
                        Accessible.description: ageRow.label
                        onCommitted: text => vm.commit(ageRow.index, ClassesViewModel.FightTime, text)
                        onCellKey: event => view.cellKey(ageRow.index, 2, event)
                    }
                    CellInput {
                        id: ageInjury
                        objectName: ageRow.name + "-injuryTime"
                        width: view.widths[3]
                        rightAligned: true
                        value: ageRow.injuryTime
                        editValue: ageRow.injuryTimeEdit
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("injuryTime")
                        Accessible.description: ageRow.label
                        onCommitted: text => vm.commit(ageRow.index, ClassesViewModel.InjuryTime, text)
                        onCellKey: event => view.cellKey(ageRow.index, 3, event)
                    }
                    CellInput {
                        id: ageOsaekomi
                        objectName: ageRow.name + "-osaekomiTime"
                        width: view.widths[4]
                        rightAligned: true
                        value: ageRow.osaekomiTime
                        editValue: ageRow.osaekomiTimeEdit
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.header("osaekomiTime")
                        Accessible.description: ageRow.label
                        onCommitted: text => vm.commit(ageRow.index, ClassesViewModel.OsaekomiTime, text)
                        onCellKey: event => view.cellKey(ageRow.index, 4, event)
                    }
                    RemoveButton {
                        objectName: ageRow.name + "-remove"
                        label: view.t("CLASSES.ageClasses.delete")
                        rowName: ageRow.label
                        onClicked: vm.remove(ageRow.index)
                    }
                }
            }

            DelegateChoice {
                roleValue: "weightClass"
                TableRow {
                    id: weightRow
                    required property int index
                    required property int section
                    required property string uuid
                    required property string label
                    required property string max
                    required property string maxEdit
                    required property bool editingLabel
                    readonly property string name: "weight-class-" + uuid
                    objectName: name
                    width: table.tableWidth
                    spacing: table.spacing
                    cells: [labelInput, limitInput]
                    Accessible.role: Accessible.Row
                    Accessible.name: label
                    onActiveFocusChanged: if (activeFocus) table.list.currentIndex = index

                    // Enter keeps what was typed and goes on to the limit; Escape drops it.
                    function labelKey(event) {
                        if (view.isEnter(event)) {
                            event.accepted = true
                            const section = weightRow.section
                            const uuid = weightRow.uuid
                            labelInput.commit()
                            vm.setLabelEditing(vm.rowOf("weightClass", section, uuid), false)
                            view.focusLater("weightClass", section, uuid, ClassesViewModel.Max)
                        } else if (event.key === Qt.Key_Escape) {
                            event.accepted = true
                            labelInput.revert()
                            vm.setLabelEditing(weightRow.index, false)
                            editButton.forceActiveFocus(Qt.TabFocusReason)
                        }
                    }

                    Item {
                        width: view.widths[0]
                        height: limitInput.implicitHeight

                        Label {
                            id: labelText
                            objectName: weightRow.name + "-label"
                            visible: !weightRow.editingLabel
                            x: view.indent + 8
                            width: Math.min(implicitWidth, parent.width - x - editButton.width)
                            anchors.verticalCenter: parent.verticalCenter
                            text: weightRow.label
                            elide: Text.ElideRight
                            font.pixelSize: Theme.baseFont
                        }
                        ToolButton {
                            id: editButton
                            objectName: weightRow.name + "-edit-btn"
                            readonly property string tip: view.t("CLASSES.weightClasses.editLabel")
                            visible: !weightRow.editingLabel
                            hoverEnabled: true
                            opacity: weightRow.lit || activeFocus ? 1 : 0
                            anchors.left: labelText.right
                            anchors.leftMargin: 2
                            anchors.verticalCenter: parent.verticalCenter
                            width: 26
                            height: 26
                            padding: 5
                            icon.name: "pen"
                            icon.width: 12
                            icon.height: 12
                            icon.color: Theme.quietText
                            contentItem: ButtonContent { control: editButton }
                            Accessible.name: tip
                            Accessible.onPressAction: editButton.clicked()
                            Tip {
                                text: editButton.tip
                                shown: editButton.hovered
                                delay: 700
                            }
                            onClicked: {
                                vm.setLabelEditing(weightRow.index, true)
                                view.focusLater("weightClass", weightRow.section, weightRow.uuid, ClassesViewModel.Label)
                            }
                        }
                        CellInput {
                            id: labelInput
                            objectName: weightRow.name + "-label-input"
                            visible: weightRow.editingLabel
                            x: view.indent
                            width: parent.width - x
                            value: weightRow.label
                            Accessible.name: view.header("label")
                            onCommitted: text => vm.commit(weightRow.index, ClassesViewModel.Label, text)
                            onCellKey: event => view.cellKey(weightRow.index, 0, event)
                            ownKey: event => weightRow.labelKey(event)
                            // Leaving the input ends label edit mode (after its commit).
                            onHasFocusChanged: if (!hasFocus && weightRow.editingLabel) vm.setLabelEditing(weightRow.index, false)
                        }
                    }
                    CellInput {
                        id: limitInput
                        objectName: weightRow.name + "-max"
                        width: view.widths[1]
                        rightAligned: true
                        value: weightRow.max
                        editValue: weightRow.maxEdit
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.t("CLASSES.weightClasses.col.max")
                        Accessible.description: weightRow.label
                        onCommitted: text => vm.commit(weightRow.index, ClassesViewModel.Max, text)
                        onCellKey: event => view.cellKey(weightRow.index, 1, event)
                    }
                    Item { width: view.widths[2]; height: 1 }
                    Item { width: view.widths[3]; height: 1 }
                    Item { width: view.widths[4]; height: 1 }
                    RemoveButton {
                        objectName: weightRow.name + "-remove"
                        label: view.t("CLASSES.weightClasses.delete")
                        rowName: weightRow.label
                        onClicked: vm.remove(weightRow.index)
                    }
                }
            }

            DelegateChoice {
                roleValue: "addWeight"
                TableRow {
                    id: addWeightRow
                    required property int index
                    required property int section
                    required property string sex
                    required property string uuid
                    required property string entry
                    readonly property string name: "add-weight-" + sex + "-" + uuid
                    objectName: name
                    hoverable: false
                    width: table.tableWidth
                    spacing: table.spacing
                    cells: [null, entryInput]
                    onActiveFocusChanged: if (activeFocus) table.list.currentIndex = index

                    Label {
                        width: view.widths[0]
                        height: entryInput.implicitHeight
                        leftPadding: view.indent + 8
                        rightPadding: 8
                        verticalAlignment: Text.AlignVCenter
                        horizontalAlignment: Text.AlignLeft
                        text: view.t("CLASSES.weightClasses.add.hint")
                        elide: Text.ElideRight
                        font.italic: true
                        font.pixelSize: Math.round(Theme.baseFont * 0.85)
                        color: Theme.quietText
                    }
                    CellInput {
                        id: entryInput
                        objectName: addWeightRow.name + "-max"
                        width: view.widths[1]
                        rightAligned: true
                        value: addWeightRow.entry
                        placeholderText: view.t("CLASSES.weightClasses.add.max")
                        inputMethodHints: Qt.ImhFormattedNumbersOnly
                        Accessible.name: view.t("CLASSES.weightClasses.add.hint")
                        onTextEdited: vm.setWeightEntry(addWeightRow.index, text)
                        onCellKey: event => {
                            if (!view.cellKey(addWeightRow.index, 1, event) && view.isEnter(event)) {
                                event.accepted = true
                                view.addWeight(addWeightRow.index, addWeightRow.section, addWeightRow.uuid)
                            }
                        }
                    }
                    Item { width: view.widths[2]; height: 1 }
                    Item { width: view.widths[3]; height: 1 }
                    Item { width: view.widths[4]; height: 1 }
                    AddButton {
                        objectName: addWeightRow.name + "-btn"
                        label: view.t("CLASSES.weightClasses.add.button")
                        onClicked: view.addWeight(addWeightRow.index, addWeightRow.section, addWeightRow.uuid)
                    }
                }
            }
        }
    }
}
