import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The pools as weight lanes: one card per age class and sex, each drawn by one
// WeightLaneItem; invisible items over its bars carry the keyboard focus and
// the accessible names. Dots are dragged between bars like athlete cards.
ListView {
    id: lanesList
    objectName: "lanes-list"

    property PoolsViewModel viewModel
    // A bar was clicked or chosen with Enter: its pool's card is wanted.
    signal poolChosen(string poolUuid)

    clip: true
    spacing: 10
    model: viewModel ? viewModel.lanes : null
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 200
    keyNavigationEnabled: false
    ScrollBar.vertical: ScrollBar {}
    Accessible.role: Accessible.Pane
    Accessible.name: qsTrId("POOLS.layout.lanes")

    // Moves the focus to a bar of another lane, the one nearest to x; lanes
    // without bars are passed over.
    function focusLane(from: int, step: int, x: real) {
        for (let row = from + step; row >= 0 && row < lanesList.count; row += step) {
            lanesList.positionViewAtIndex(row, ListView.Contain)
            prv.focused = false
            lanesList.laneFocusWanted(row, x)
            if (prv.focused)
                return
        }
    }
    // The lane at `row` takes the focus if it can (and says so in prv.focused).
    signal laneFocusWanted(int row, real x)

    QtObject {
        id: prv
        property bool focused: false
    }

    // qmllint disable unqualified
    delegate: Rectangle {
        id: card
        required property int index
        required property string label
        required property string laneKey

        Connections {
            target: lanesList
            function onLaneFocusWanted(row: int, x: real) {
                if (row === card.index)
                    prv.focused = card.focusNearest(x)
            }
        }

        function focusBar(bar: int): bool {
            const item = bars.itemAt(bar)
            if (!item)
                return false
            item.forceActiveFocus(Qt.TabFocusReason)
            return true
        }
        function focusNearest(x: real): bool {
            return card.focusBar(lane.barNearest(lane.mapFromItem(null, x, 0).x))
        }
        function barKey(bar: int, event: var) {
            if (event.key === Qt.Key_Left || event.key === Qt.Key_Right) {
                card.focusBar(bar + (event.key === Qt.Key_Left ? -1 : 1))
            } else if (event.key === Qt.Key_Up || event.key === Qt.Key_Down) {
                const box = lane.barRect(bar)
                lanesList.focusLane(card.index, event.key === Qt.Key_Up ? -1 : 1,
                                    lane.mapToItem(null, box.x + box.width / 2, 0).x)
            } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space) {
                lanesList.poolChosen(lane.barPool(bar))
            } else {
                return
            }
            event.accepted = true
        }

        objectName: "lane-" + laneKey
        width: ListView.view.width - 12
        height: lane.y + lane.height
        radius: 12
        color: Theme.card
        border.width: 1
        border.color: Theme.cardBorder
        Accessible.role: Accessible.List
        Accessible.name: label

        Label {
            objectName: "lane-label-" + card.laneKey
            x: 14
            y: 6
            text: card.label
            font.pixelSize: Math.round(Theme.baseFont * 0.95)
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }

        WeightLaneItem {
            id: lane
            objectName: "weight-lane-" + card.laneKey
            y: 4
            width: parent.width
            height: implicitHeight
            lanes: lanesList.viewModel ? lanesList.viewModel.lanes : null
            row: card.index
            drag: lanesList.viewModel ? lanesList.viewModel.drag : null
            font.pixelSize: Math.round(Theme.baseFont * 0.8)
            textColor: card.Material.foreground
            quietColor: Theme.quietText
            okColor: Theme.brand
            softColor: Theme.warning
            hardColor: Theme.danger
            focusColor: Theme.brand
            backgroundColor: Theme.card
            onBarActivated: bar => lanesList.poolChosen(lane.barPool(bar))

            Repeater {
                id: bars
                model: lane.barCount
                delegate: Item {
                    id: bar
                    required property int index
                    readonly property var info: lane.bars[index] ?? {}
                    objectName: "lane-bar-" + info.pool
                    x: info.x ?? 0
                    y: info.y ?? 0
                    width: info.width ?? 0
                    height: info.height ?? 0
                    activeFocusOnTab: index === 0
                    Accessible.role: Accessible.ListItem
                    Accessible.name: info.name ?? ""
                    Accessible.focusable: true
                    Accessible.focused: activeFocus
                    Accessible.onPressAction: lanesList.poolChosen(info.pool)
                    onActiveFocusChanged: {
                        if (activeFocus)
                            lane.currentBar = index
                        else if (lane.currentBar === index)
                            lane.currentBar = -1
                    }
                    Keys.onPressed: event => card.barKey(bar.index, event)
                }
            }

            // The hovered bar's pool, else the focused one's: class, range, names.
            ToolTip {
                id: tip
                objectName: "lane-bar-tip"
                // In the overlay, outside the content that sets the scheme.
                Material.theme: Theme.dark ? Material.Dark : Material.Light
                readonly property int bar: lane.hoveredBar >= 0 ? lane.hoveredBar : lane.currentBar
                readonly property var info: lane.bars[bar] ?? {}
                visible: bar >= 0 && !(lanesList.viewModel && lanesList.viewModel.drag.active)
                delay: lane.hoveredBar >= 0 ? 300 : 0
                width: Math.min(implicitWidth, lane.width - 16)
                x: Math.max(8, Math.min(lane.width - width - 8, (info.x ?? 0) + (info.width ?? 0) / 2 - width / 2))
                y: (info.y ?? 0) + (info.height ?? 0) + 6
                text: info.tip ?? ""
            }
        }
    }

    // qmllint enable unqualified
    // Near the top or bottom edge a drag scrolls the lanes.
    Timer {
        interval: 16
        repeat: true
        running: lanesList.visible && lanesList.viewModel !== null && lanesList.viewModel.drag.active
        onTriggered: {
            const drag = lanesList.viewModel.drag
            const at = lanesList.mapFromItem(null, drag.pointer.x, drag.pointer.y)
            if (at.x < 0 || at.x > lanesList.width)
                return
            const step = drag.edgeScrollStep(at.y, lanesList.height)
            const top = lanesList.originY
            const bottom = Math.max(top, lanesList.originY + lanesList.contentHeight - lanesList.height)
            lanesList.contentY = Math.max(top, Math.min(bottom, lanesList.contentY + step))
        }
    }
}
