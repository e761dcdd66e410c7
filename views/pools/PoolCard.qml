import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// One pool: a header with its age class (a select outside official mode when
// the athletes span several age classes), its class label, the violation icon
// with its tooltip and the count; a body with the athlete cards, which is a drop
// target. Everything shown comes from the pool's roles.
Rectangle {
    id: pool

    required property int index
    required property string poolUuid
    required property string ageClassLabel
    required property bool ageSelect
    required property string ageClassValue
    required property string classLabel
    required property bool classVirtual
    required property int violationLevel
    required property string violationText
    required property int count
    required property var athletes
    required property string accessibleName
    property PoolsViewModel viewModel
    property var ageOptions: []

    signal menuRequested(var card)
    // One of its athlete cards took the focus.
    signal memberFocused(int pool, int member)

    readonly property PoolsDrag drag: viewModel ? viewModel.drag : null
    // Only where the drop would be taken.
    readonly property bool dropHere: drag !== null && drag.active && drag.target === poolUuid && drag.accepted
    readonly property int landing: dropHere && viewModel ? viewModel.landingRow(drag.athlete, poolUuid) : -1
    // Narrow cards are taller: a long name takes a second line there.
    readonly property real rowHeight: width - 20 < 370 ? 70 : 56

    objectName: "pool-card-" + poolUuid
    implicitHeight: header.implicitHeight + body.height + 20
    radius: 12
    color: Theme.card
    // A card takes the focus when the check shows its pool.
    border.width: activeFocus || dropHere ? 2 : 1
    border.color: activeFocus || dropHere ? Theme.brand : Theme.cardBorder
    Accessible.role: Accessible.Grouping
    Accessible.name: accessibleName
    Accessible.focusable: true

    RowLayout {
        id: header
        x: 14
        y: 10
        width: parent.width - 28
        spacing: 10

        // Made only for a pool that shows it: most pools never do.
        // qmllint disable unqualified
        Loader {
            active: pool.ageSelect
            visible: active
            sourceComponent: Select {
                objectName: "pool-age-select-" + pool.poolUuid
                implicitWidth: 104
                implicitHeight: 34
                font.pixelSize: Math.round(Theme.baseFont * 0.85)
                model: pool.ageOptions
                textRole: "text"
                valueRole: "value"
                currentIndex: indexOfValue(pool.ageClassValue)
                Accessible.name: pool.ageClassLabel
                onActivated: pool.viewModel.setPoolAgeClass(pool.poolUuid, currentValue)
            }
        }
        // qmllint enable unqualified
        HeaderText {
            dragging: pool.drag !== null && pool.drag.active
            visible: !pool.ageSelect
            text: pool.ageClassLabel
            color: Theme.quietText
            font.pixelSize: Math.round(Theme.baseFont * 0.85)
        }
        HeaderText {
            dragging: pool.drag !== null && pool.drag.active
            objectName: "pool-class-label-" + pool.poolUuid
            text: pool.classLabel
            font.weight: pool.classVirtual ? Font.Normal : Font.DemiBold
            font.italic: pool.classVirtual
            color: pool.classVirtual ? Theme.quietText : pool.Material.foreground
        }
        Item {
            Layout.fillWidth: true
        }
        SvgIcon {
            id: violationIcon
            objectName: "pool-violation-icon-" + pool.poolUuid
            visible: pool.violationLevel > 0
            name: pool.violationLevel === 2 ? "octagon-xmark" : "triangle-exclamation"
            color: pool.violationLevel === 2 ? Theme.danger : Theme.warning
            implicitWidth: Math.round(Theme.baseFont * 1.15)
            implicitHeight: implicitWidth
            Accessible.role: Accessible.StaticText
            Accessible.name: pool.violationText
            HoverHandler {
                id: iconHover
            }
            TipOnDemand {
                control: violationIcon
                shown: iconHover.hovered
                delay: 300
                text: pool.violationText
            }
        }
        HeaderText {
            dragging: pool.drag !== null && pool.drag.active
            objectName: "pool-count-" + pool.poolUuid
            text: String(pool.count)
            color: Theme.quietText
            font.pixelSize: Math.round(Theme.baseFont * 0.85)
        }
    }

    // The athlete card of a member row, or null.
    function memberCard(member: int): Item {
        const slot = members.itemAt(member)
        return slot && slot.children.length > 0 ? slot.children[0] as Item : null
    }

    // The header's texts can be selected and copied (not while a card is dragged).
    component HeaderText: TextEdit {
        property bool dragging: false
        readOnly: true
        selectByMouse: !dragging
        activeFocusOnPress: false
        font.pixelSize: Theme.baseFont
        color: Material.foreground
        selectionColor: Theme.quietBrand
        selectedTextColor: Material.foreground
    }

    Item {
        id: body
        objectName: "pool-body-" + pool.poolUuid
        x: 10
        y: header.y + header.height + 6
        width: parent.width - 20
        height: Math.max(pool.rowHeight, column.implicitHeight + (pool.landing >= 0 ? pool.rowHeight : 0))
        Behavior on height {
            NumberAnimation {
                duration: 150
            }
        }

        // Only in an empty pool.
        Loader {
            active: pool.count === 0 && pool.landing < 0
            anchors.centerIn: parent
            width: parent.width - 16
            sourceComponent: Label {
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: qsTrId("POOLS.dropHere")
                color: Theme.quietText
                font.italic: true
                font.pixelSize: Math.round(Theme.baseFont * 0.85)
            }
        }

        Column {
            id: column
            width: parent.width
            // qmllint disable unqualified
            Repeater {
                id: members
                model: pool.athletes
                delegate: Item {
                    id: slot
                    required property var modelData
                    required property int index
                    width: column.width
                    height: pool.rowHeight
                    transform: Translate {
                        y: pool.landing >= 0 && slot.index >= pool.landing ? pool.rowHeight : 0
                        Behavior on y {
                            NumberAnimation {
                                duration: 150
                            }
                        }
                    }
                    AthleteCard {
                        width: parent.width
                        height: pool.rowHeight - 4
                        y: 2
                        athlete: slot.modelData
                        listId: pool.poolUuid
                        drag: pool.drag
                        placeholder: pool.drag !== null && pool.drag.active && pool.drag.athlete === slot.modelData.uuid
                                     && pool.drag.source === pool.poolUuid
                                     && (pool.drag.target === pool.poolUuid || pool.drag.target === "")
                        dimmed: pool.drag !== null && pool.drag.active && pool.drag.athlete === slot.modelData.uuid
                                && pool.drag.source === pool.poolUuid && !placeholder
                        onMenuRequested: c => pool.menuRequested(c)
                        onActiveFocusChanged: if (activeFocus) pool.memberFocused(pool.index, slot.index)
                    }
                }
            }
        }

        // qmllint enable unqualified
        // Only while a drop would land here.
        // qmllint disable unqualified
        Loader {
            active: pool.landing >= 0
            width: parent.width
            height: pool.rowHeight - 4
            y: pool.landing * pool.rowHeight + 2
            sourceComponent: AthleteCard {
                objectName: "pool-placeholder-" + pool.poolUuid
                placeholder: true
            }
        }
        // qmllint enable unqualified

        DropArea {
            anchors.fill: parent
            onEntered: pool.drag.enter(pool.poolUuid)
            onExited: pool.drag.leave(pool.poolUuid)
        }
    }
}
