import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// Cards or weight lanes: two joined buttons, the chosen one filled. Where the
// heading row is narrow (`brief`) they show icons; the words stay their names
// and tooltips.
Row {
    id: layoutSwitch
    property bool lanes: false
    property bool brief: false
    signal chosen(bool lanes)

    objectName: "pools-layout-switch"
    spacing: 4
    Accessible.role: Accessible.Grouping
    Accessible.name: qsTrId("POOLS.layout.label")

    Segment {
        objectName: "pools-layout-cards-btn"
        brief: layoutSwitch.brief
        text: qsTrId("POOLS.layout.cards")
        iconName: "table-cells-large"
        checked: !layoutSwitch.lanes
        onClicked: layoutSwitch.chosen(false)
    }
    Segment {
        objectName: "pools-layout-lanes-btn"
        brief: layoutSwitch.brief
        text: qsTrId("POOLS.layout.lanes")
        iconName: "ruler-horizontal"
        checked: layoutSwitch.lanes
        onClicked: layoutSwitch.chosen(true)
    }

    component Segment: AbstractButton {
        id: segment
        property string iconName
        property bool brief: false
        readonly property color tone: checked ? Theme.brand : segment.Material.foreground
        checkable: false
        implicitHeight: 32
        implicitWidth: brief ? 36 : textSize.width + 24
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.RadioButton
        Accessible.name: text
        Accessible.checkable: true
        Accessible.checked: checked
        Accessible.onPressAction: segment.clicked()
        Keys.onReturnPressed: segment.clicked()
        Keys.onEnterPressed: segment.clicked()
        ToolTip.text: text
        ToolTip.visible: brief && (hovered || visualFocus)
        ToolTip.delay: 300

        background: Rectangle {
            radius: 6
            color: segment.checked ? Qt.rgba(segment.tone.r, segment.tone.g, segment.tone.b, 0.14)
                                   : segment.hovered ? Qt.rgba(segment.tone.r, segment.tone.g, segment.tone.b, 0.06)
                                                     : "transparent"
            border.width: segment.visualFocus ? 2 : 1
            border.color: segment.visualFocus || segment.checked ? Theme.brand : Theme.cardBorder
        }
        TextMetrics {
            id: textSize
            text: segment.text
            font.pixelSize: Math.round(Theme.baseFont * 0.9)
            font.weight: Font.DemiBold
        }
        contentItem: Item {
            Label {
                visible: !segment.brief
                anchors.centerIn: parent
                text: segment.text
                color: segment.tone
                font.pixelSize: Math.round(Theme.baseFont * 0.9)
                font.weight: segment.checked ? Font.DemiBold : Font.Normal
            }
            SvgIcon {
                visible: segment.brief
                anchors.centerIn: parent
                width: 16
                height: 16
                name: segment.iconName
                color: segment.tone
            }
        }
    }
}
