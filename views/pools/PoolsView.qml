import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The pools view: the unassigned athletes on the left, the pools on the right,
// the new-pool target below them. Cards are dragged between the lists (Shift
// copies); a focused card's menu does the same moves from the keyboard.
Item {
    id: view
    objectName: "pools-view"
    implicitHeight: 0

    PoolsViewModel {
        id: vm
        objectName: "pools-view-model"
    }

    QtObject {
        id: prv
        // The card whose menu is open.
        property string menuAthlete
        property string menuList
        property string menuName
        // Where a card moved from the menu now shows; the focus follows it once
        // the menu or the picker has closed.
        property string focusAthlete
        property string focusList
        property int focusRow: -1
        // The check asked to show a pool: its card takes the focus.
        property bool showingPool: false
    }

    Component.onDestruction: vm.drag.cancel()

    RowLayout {
        anchors.fill: parent
        spacing: Theme.compactInline ? 12 : 24

        // Left column: the athletes in no pool.
        ColumnLayout {
            Layout.preferredWidth: (view.width - parent.spacing) / 2
            Layout.fillHeight: true
            spacing: 10

            Label {
                objectName: "pools-athletes-heading"
                text: qsTrId("NAV.athletes")
                font.pixelSize: Math.round(Theme.baseFont * 1.3)
                font.weight: Font.DemiBold
                Layout.preferredHeight: 36
                verticalAlignment: Text.AlignVCenter
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                ListView {
                    id: unassignedList
                    objectName: "unassigned-list"
                    anchors.fill: parent
                    clip: true
                    model: vm.unassigned
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {}
                    Accessible.role: Accessible.List
                    Accessible.name: qsTrId("NAV.athletes")
                    // One Tab stop: the focus goes on to the current card, the
                    // arrow keys move it (the list keeps its current card alive).
                    activeFocusOnTab: count > 0
                    keyNavigationEnabled: false
                    onActiveFocusChanged: if (activeFocus) view.enterLater(unassignedList)
                    Keys.onPressed: event => view.unassignedKey(event)

                    // Narrow cards are taller: a long name takes a second line there.
                    readonly property real rowHeight: width - 12 < 370 ? 70 : 56
                    // Only where the drop would be taken.
                    readonly property bool dropHere: vm.drag.active && vm.drag.target === "unassigned"
                                                     && vm.drag.accepted
                    readonly property int landing: dropHere ? vm.landingRow(vm.drag.athlete, "unassigned") : -1

                    // qmllint disable unqualified
                    delegate: Item {
                        id: row
                        required property var model
                        required property int index
                        width: ListView.view.width - 12
                        height: unassignedList.rowHeight
                        transform: Translate {
                            y: unassignedList.landing >= 0 && row.index >= unassignedList.landing ? unassignedList.rowHeight : 0
                            Behavior on y {
                                NumberAnimation {
                                    duration: 150
                                }
                            }
                        }
                        AthleteCard {
                            width: parent.width
                            height: unassignedList.rowHeight - 4
                            y: 2
                            athlete: row.model
                            listId: "unassigned"
                            drag: vm.drag
                            placeholder: vm.drag.active && vm.drag.athlete === row.model.uuid && vm.drag.source === "unassigned"
                                         && (vm.drag.target === "unassigned" || vm.drag.target === "")
                            dimmed: vm.drag.active && vm.drag.athlete === row.model.uuid && vm.drag.source === "unassigned"
                                    && !placeholder
                            onMenuRequested: c => view.openMenu(c)
                            onActiveFocusChanged: if (activeFocus) unassignedList.currentIndex = row.index
                        }
                    }

                    // Only while a drop would land here.
                    Loader {
                        active: unassignedList.landing >= 0
                        width: unassignedList.width - 12
                        height: unassignedList.rowHeight - 4
                        y: unassignedList.landing * unassignedList.rowHeight + 2
                        sourceComponent: AthleteCard {
                            objectName: "unassigned-placeholder"
                            placeholder: true
                        }
                    }
                    // qmllint enable unqualified
                }

                Label {
                    objectName: "pools-all-assigned"
                    visible: vm.unassignedCount === 0 && !unassignedList.dropHere
                    anchors.top: parent.top
                    anchors.topMargin: 8
                    text: qsTrId("POOLS.noAthletes")
                    font.italic: true
                    font.pixelSize: Math.round(Theme.baseFont * 0.85)
                    color: Theme.quietText
                }

                DropArea {
                    objectName: "unassigned-drop"
                    anchors.fill: parent
                    onEntered: vm.drag.enter("unassigned")
                    onExited: vm.drag.leave("unassigned")
                }
            }
        }

        // Right column: the pools and the new-pool target.
        ColumnLayout {
            Layout.preferredWidth: (view.width - parent.spacing) / 2
            Layout.fillHeight: true
            spacing: 10

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                spacing: 4
                Label {
                    objectName: "pools-heading"
                    text: qsTrId("NAV.pools")
                    font.pixelSize: Math.round(Theme.baseFont * 1.3)
                    font.weight: Font.DemiBold
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item {
                    Layout.fillWidth: true
                }
                PoolsLayoutSwitch {
                    lanes: vm.lanesShown
                    brief: view.width < 920
                    onChosen: lanes => vm.lanesShown = lanes
                }
                IconButton {
                    objectName: "official-hint-btn"
                    visible: vm.officialOnlyHard
                    iconName: "triangle-exclamation"
                    iconColor: Theme.warning
                    tip: qsTrId("POOLS.officialModeHint")
                    onClicked: vm.openSettings()
                }
                IconButton {
                    objectName: "suggest-pools-btn"
                    iconName: "wand-magic-sparkles"
                    iconColor: Theme.brand
                    enabled: vm.canSuggest
                    tip: qsTrId("POOLS.suggest.button")
                    onClicked: vm.suggestion.show()
                }
                IconButton {
                    objectName: "day-plan-btn"
                    iconName: "calendar-days"
                    iconColor: view.Material.foreground
                    tip: qsTrId("POOLS.dayPlan.open")
                    onClicked: vm.openDayPlan()
                }
                IconButton {
                    objectName: "sort-pools-btn"
                    iconName: "arrow-up-a-z"
                    iconColor: view.Material.foreground
                    tip: qsTrId("POOLS.sortPools")
                    onClicked: vm.sortPools()
                }
            }

            ListView {
                id: poolsList
                objectName: "pools-list"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 12
                visible: !vm.lanesShown
                model: vm.pools
                boundsBehavior: Flickable.StopAtBounds
                cacheBuffer: 400
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: qsTrId("NAV.pools")
                // One Tab stop like the athletes: the current pool and its card
                // within it; the arrow keys walk the cards from pool to pool.
                property int currentMember: -1
                activeFocusOnTab: count > 0
                keyNavigationEnabled: false
                onActiveFocusChanged: if (activeFocus) view.enterLater(poolsList)
                Keys.onPressed: event => view.poolsKey(event)

                // qmllint disable unqualified
                delegate: PoolCard {
                    width: ListView.view.width - 12
                    viewModel: vm
                    ageOptions: vm.ageClassOptions
                    onMenuRequested: c => view.openMenu(c)
                    onMemberFocused: (p, m) => {
                        poolsList.currentIndex = p
                        poolsList.currentMember = m
                    }
                }

                // qmllint enable unqualified
                NumberAnimation {
                    id: scrollAnimation
                    target: poolsList
                    property: "contentY"
                    duration: 300
                    easing.type: Easing.OutCubic
                }
            }

            LanesView {
                objectName: "lanes-view"
                visible: vm.lanesShown
                Layout.fillWidth: true
                Layout.fillHeight: true
                viewModel: vm
                onPoolChosen: pool => view.showPoolCard(pool)
            }

            Rectangle {
                id: newPoolTarget
                objectName: "new-pool-target"
                Layout.fillWidth: true
                Layout.rightMargin: 12
                readonly property bool dropHere: vm.drag.active && vm.drag.target === "_virtual" && vm.drag.accepted
                implicitHeight: dropHere ? 76 : 64
                radius: 12
                color: view.Material.theme === Material.Dark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(0, 0, 0, 0.05)
                border.width: dropHere ? 2 : 0
                border.color: Theme.brand
                Accessible.role: Accessible.Grouping
                Accessible.name: qsTrId("POOLS.dropHere")
                Behavior on implicitHeight {
                    NumberAnimation {
                        duration: 150
                    }
                }

                Label {
                    visible: !newPoolTarget.dropHere
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    text: qsTrId("POOLS.dropHere")
                    color: Theme.quietText
                }
                Loader {
                    active: newPoolTarget.dropHere
                    anchors.fill: parent
                    anchors.margins: 12
                    sourceComponent: AthleteCard {
                        objectName: "new-pool-placeholder"
                        placeholder: true
                    }
                }
                DropArea {
                    id: newPoolTargetDrop
                    anchors.fill: parent
                    onEntered: vm.drag.enter("_virtual")
                    onExited: vm.drag.leave("_virtual")
                }
            }
        }
    }

    // Icon-only: its tooltip, shown below it, is also its accessible name.
    component IconButton: ToolButton {
        id: button
        property string iconName
        property color iconColor
        property string tip
        implicitWidth: 36
        implicitHeight: 36
        padding: 8
        contentItem: SvgIcon {
            name: button.iconName
            // Faded by its colour, not by an opacity, which would draw it with a
            // shader program of its own.
            color: button.enabled ? button.iconColor
                                  : Qt.rgba(button.iconColor.r, button.iconColor.g, button.iconColor.b, 0.38 * button.iconColor.a)
        }
        Accessible.name: tip
        Accessible.onPressAction: button.clicked()
        TipOnDemand {
            control: button
            shown: button.hovered || button.visualFocus
            delay: 300
            text: button.tip
        }
    }

    // The card being dragged floats above everything and follows the pointer.
    AthleteCard {
        id: floatingCard
        objectName: "floating-card"
        parent: Overlay.overlay
        visible: vm.drag.active
        z: 1000
        width: vm.lanesShown ? 300 : poolsList.width - 12
        height: width < 370 ? 66 : 52
        // A list scrolled under a still pointer: the tiny shift makes the drop
        // areas look again at what lies under the card.
        property real nudge: 0
        x: vm.drag.pointer.x - vm.drag.grab.x + nudge
        y: vm.drag.pointer.y - vm.drag.grab.y
        athlete: vm.drag.card
        Drag.active: vm.drag.active
        Drag.hotSpot.x: vm.drag.grab.x
        Drag.hotSpot.y: vm.drag.grab.y
        border.color: refused ? Theme.danger : Theme.brand
        // A rule refuses the drop here: the card says so, and why.
        readonly property bool refused: vm.drag.active && vm.drag.refusal !== ""

        Rectangle {
            objectName: "copy-badge"
            visible: vm.drag.copy && vm.drag.accepted
            width: 22
            height: 22
            radius: 11
            color: Theme.brand
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -6
            anchors.bottomMargin: -6
            Label {
                anchors.centerIn: parent
                text: "+"
                color: "white"
                font.weight: Font.Bold
            }
        }
        Rectangle {
            objectName: "refusal-badge"
            visible: floatingCard.refused
            width: 22
            height: 22
            radius: 11
            color: Theme.danger
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -6
            anchors.bottomMargin: -6
            SvgIcon {
                anchors.centerIn: parent
                name: "xmark"
                color: "white"
                implicitWidth: 12
                implicitHeight: 12
            }
        }
        ToolTip {
            // In the overlay, outside the content that sets the scheme.
            Material.theme: Theme.dark ? Material.Dark : Material.Light
            objectName: "drop-refusal-tip"
            visible: floatingCard.refused
            y: floatingCard.height + 10
            delay: 0
            text: vm.drag.refusal
        }
    }

    // Near the top or bottom edge of a list, a drag scrolls it.
    Timer {
        objectName: "edge-scroll-timer"
        interval: 16
        repeat: true
        running: vm.drag.active
        onTriggered: {
            if (view.edgeScroll(unassignedList) || view.edgeScroll(poolsList))
                floatingCard.nudge = floatingCard.nudge === 0 ? 0.01 : 0
        }
    }

    function edgeScroll(list: ListView): bool {
        const at = list.mapFromItem(null, vm.drag.pointer.x, vm.drag.pointer.y)
        if (at.x < 0 || at.x > list.width)
            return false
        const step = vm.drag.edgeScrollStep(at.y, list.height)
        const top = list.originY, bottom = Math.max(top, list.originY + list.contentHeight - list.height)
        const next = Math.max(top, Math.min(bottom, list.contentY + step))
        if (step === 0 || next === list.contentY)
            return false
        list.contentY = next
        return true
    }

    Connections {
        target: vm
        function onPoolCreated(row: int) {
            scrollTimer.row = row
            scrollTimer.mode = ListView.End
            scrollTimer.restart()
        }
        // The first of the suggested pools comes to the top.
        function onPoolsAppended(row: int) {
            scrollTimer.row = row
            scrollTimer.mode = ListView.Beginning
            scrollTimer.restart()
        }
    }

    // Once the new card is laid out.
    Timer {
        id: scrollTimer
        property int row
        property int mode
        interval: 0
        onTriggered: view.scrollToPool(row, mode)
    }

    // Made the first time it is asked for, then kept.
    KeptLoader {
        needed: vm.suggestion.open
        // qmllint disable unqualified
        sourceComponent: SuggestPoolsDialog {
            suggestion: vm.suggestion
        }
        // qmllint enable unqualified
    }

    // The pool the check asked to show: brought into view and focused.
    Timer {
        interval: 0
        running: true
        onTriggered: view.focusShownPool()
    }
    function focusShownPool() {
        view.focusPoolRow(vm.takeFocusRow())
    }

    // A bar of the lanes chosen: the cards come back with its pool in view and focused.
    function showPoolCard(pool: string) {
        chosenPool.row = vm.showPoolCard(pool)
        chosenPool.tries = 0
        chosenPool.restart()
    }
    Timer {
        id: chosenPool
        property int row: -1
        property int tries: 0
        interval: 0
        // The cards' list shown again is laid out on a later turn.
        onTriggered: {
            if (poolsList.height <= 0 && ++tries < 20)
                restart()
            else
                view.focusPoolRow(row)
        }
    }

    function focusPoolRow(row: int) {
        if (row < 0)
            return
        poolsList.positionViewAtIndex(row, ListView.Center)
        const card = poolsList.itemAtIndex(row)
        // The pool card itself keeps the focus, not its first athlete.
        prv.showingPool = true
        if (card)
            card.forceActiveFocus(Qt.OtherFocusReason)
        view.enterLater(poolsList)
    }

    function scrollToPool(row: int, mode: int) {
        const from = poolsList.contentY
        poolsList.positionViewAtIndex(row, mode)
        const to = poolsList.contentY
        poolsList.contentY = from
        scrollAnimation.from = from
        scrollAnimation.to = to
        scrollAnimation.restart()
    }

    // Once the focus has settled.
    Timer {
        id: enterTimer
        property ListView list
        interval: 0
        onTriggered: view.enterList(list)
    }
    function enterLater(list: ListView) {
        enterTimer.list = list
        enterTimer.restart()
    }
    // Tab landed on a list: on to its current card.
    function enterList(list: ListView) {
        if (prv.showingPool) {
            prv.showingPool = false
            return
        }
        // The list keeps its current delegate focused: on Tab that is where the focus lands.
        const at = view.Window.activeFocusItem
        if (at !== list && at !== list.currentItem)
            return
        if (list === unassignedList)
            view.focusUnassigned(vm.unassignedStep(list.currentIndex, 0, 1))
        else
            view.poolsKey(null)
    }

    // Arrow keys without modifiers (Ctrl+Page keys switch views); Right and Left
    // cross to the other list.
    function plainKey(event: KeyEvent): bool {
        return (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
    }
    function unassignedKey(event: KeyEvent) {
        if (!view.plainKey(event))
            return
        if (event.key === Qt.Key_Right) {
            event.accepted = true
            view.poolsKey(null)
            return
        }
        const page = Math.max(1, Math.floor(unassignedList.height / unassignedList.rowHeight) - 1)
        const row = vm.unassignedStep(unassignedList.currentIndex, event.key, page)
        if (row < 0)
            return
        event.accepted = true
        view.focusUnassigned(row)
    }
    // null: the current card (Tab, or Right from the athletes).
    function poolsKey(event: KeyEvent) {
        if (event && !view.plainKey(event))
            return
        if (event && event.key === Qt.Key_Left) {
            event.accepted = true
            const row = vm.unassignedStep(unassignedList.currentIndex, 0, 1)
            if (row >= 0)
                view.focusUnassigned(row)
            return
        }
        const to = vm.poolsStep(poolsList.currentIndex, poolsList.currentMember, event ? event.key : 0)
        if (to.pool < 0)
            return
        if (event)
            event.accepted = true
        view.focusPoolMember(to.pool, to.member)
    }

    function focusUnassigned(row: int) {
        if (row < 0)
            return
        unassignedList.currentIndex = row
        unassignedList.positionViewAtIndex(row, ListView.Contain)
        const card = view.cardIn(unassignedList.itemAtIndex(row))
        if (card)
            card.forceActiveFocus(Qt.TabFocusReason)
    }
    function focusPoolMember(pool: int, member: int) {
        poolsList.currentIndex = pool
        poolsList.currentMember = member
        poolsList.positionViewAtIndex(pool, ListView.Contain)
        const poolCard = poolsList.itemAtIndex(pool) as PoolCard
        const card = poolCard ? poolCard.memberCard(member) : null
        if (!card)
            return
        view.scrollIntoView(poolsList, card)
        card.forceActiveFocus(Qt.TabFocusReason)
    }
    // A card taller pools may hold out of sight: the list scrolls just far enough.
    function scrollIntoView(list: ListView, item: Item) {
        const top = item.mapToItem(list.contentItem, 0, 0).y - 4
        const bottom = top + item.height + 8
        const lowest = list.originY, highest = Math.max(lowest, list.originY + list.contentHeight - list.height)
        if (top < list.contentY)
            list.contentY = Math.max(lowest, top)
        else if (bottom > list.contentY + list.height)
            list.contentY = Math.min(highest, bottom - list.height)
    }
    function cardIn(row: Item): Item {
        return row && row.children.length > 0 ? row.children[0] as Item : null
    }

    function openMenu(card: AthleteCard) {
        prv.menuAthlete = card.athlete.uuid
        prv.menuList = card.listId
        prv.menuName = card.athlete.name
        cardMenu.popup(card, 16, card.height / 2)
        cardMenu.currentIndex = 0
    }

    function keyboardMove(target: string, copy: bool) {
        prv.focusList = vm.keyboardMove(prv.menuAthlete, prv.menuList, target, copy)
        prv.focusAthlete = prv.menuAthlete
        prv.focusRow = vm.rowInList(prv.focusList, prv.focusAthlete)
    }

    // Once the menu or the picker has closed and given the focus back.
    Timer {
        id: focusTimer
        interval: 0
        onTriggered: view.focusMovedCard()
    }

    // The moved card: its row brought into view, then the card inside it focused.
    function focusMovedCard() {
        // A menu opened again in the meantime keeps the focus.
        if (prv.focusRow < 0 || cardMenu.visible || picker.visible) {
            prv.focusRow = -1
            return
        }
        const list = prv.focusList === "unassigned" ? unassignedList : poolsList
        list.positionViewAtIndex(prv.focusRow, ListView.Contain)
        const card = view.findItem(list.itemAtIndex(prv.focusRow), "athlete-card-" + prv.focusAthlete + "-" + prv.focusList)
        if (card)
            card.forceActiveFocus(Qt.TabFocusReason)
        prv.focusRow = -1
    }

    function findItem(item: Item, name: string): Item {
        if (!item || item.objectName === name)
            return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = view.findItem(item.children[i], name)
            if (found)
                return found
        }
        return null
    }

    Menu {
        // In the overlay, outside the content that sets the scheme.
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        id: cardMenu
        objectName: "athlete-card-menu"
        onClosed: focusTimer.restart()
        MenuItem {
            objectName: "menu-move-new-pool"
            text: qsTrId("POOLS.menu.moveToNewPool")
            onTriggered: view.keyboardMove("_virtual", false)
        }
        MenuItem {
            objectName: "menu-move-to-pool"
            text: qsTrId("POOLS.menu.moveToPool")
            onTriggered: picker.openFor(false)
        }
        MenuItem {
            objectName: "menu-copy-to-pool"
            text: qsTrId("POOLS.menu.copyToPool")
            onTriggered: picker.openFor(true)
        }
        MenuItem {
            objectName: "menu-remove-from-pool"
            visible: prv.menuList !== "unassigned"
            height: visible ? implicitHeight : 0
            text: qsTrId("POOLS.menu.removeFromPool")
            onTriggered: view.keyboardMove("unassigned", false)
        }
    }

    PoolTargetPicker {
        id: picker
        property bool copying: false
        function openFor(copy: bool) {
            copying = copy
            title = I18n.format(qsTrId(copy ? "POOLS.menu.copyTitle" : "POOLS.menu.moveTitle"), {name: prv.menuName})
            targets = copy ? vm.copyTargets(prv.menuAthlete, prv.menuList) : vm.moveTargets(prv.menuAthlete, prv.menuList)
            open()
        }
        onChosen: target => view.keyboardMove(target, copying)
        onClosed: focusTimer.restart()
    }
}
