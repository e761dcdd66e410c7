import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A row's remove button: a trash icon, in the danger colour under the pointer.
// Named after its row ("Ben Albers entfernen"), so a screen reader going
// through the buttons knows which row each one removes; `label` alone for a
// row without a name.
ToolButton {
    id: b
    property string label
    property string rowName
    readonly property string fullLabel: rowName.trim().length > 0
                                        ? I18n.format(qsTrId("COMMON.removeNamed"), {name: rowName.trim()}) : label
    readonly property color tone: hovered || visualFocus ? Theme.danger : Theme.quietText
    // Where the platform offers no hover effects, a control would never see the pointer.
    hoverEnabled: true
    icon.name: "trash"
    icon.width: 14
    icon.height: 14
    icon.color: tone
    contentItem: ButtonContent { control: b }
    padding: 4
    implicitWidth: 2 * Theme.baseFont
    implicitHeight: 32
    Accessible.name: fullLabel
    Accessible.onPressAction: b.clicked()
    TipOnDemand {
        control: b
        text: b.fullLabel
        shown: b.hovered
        delay: 700
    }
    HoverHandler { cursorShape: Qt.PointingHandCursor }
}
