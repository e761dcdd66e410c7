import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The one-button control of an athlete's sex: shows the localised value (male
// in the brand colour, female in the danger colour), switches on a click, Space
// or — outside the add row — Enter; m/M set male, f/F/w/W female. Every key goes
// to `cellKey` first, so the table can move between cells or add.
Button {
    id: toggle
    property string value: "male"
    // The key → value rule of the view model ("male", "female" or "").
    property var sexForKey: text => ""
    readonly property bool female: value === "female"
    readonly property color tone: female ? Theme.danger : Theme.brand
    signal picked(string value)
    signal cellKey(var event)

    function flip() { toggle.picked(toggle.female ? "male" : "female") }

    // In a narrow table the button shows the letter alone ("M", "W"); its name
    // and tooltip stay the whole word.
    property bool brief: false
    readonly property string fullText: qsTrId(female ? "ATHLETES.sex.female" : "ATHLETES.sex.male")
    text: brief ? qsTrId(female ? "COMMON.sexShort.female" : "COMMON.sexShort.male").toUpperCase() : fullText
    flat: true
    font.capitalization: Font.MixedCase
    font.pixelSize: Theme.baseFont
    font.weight: Font.DemiBold
    Material.foreground: tone
    topInset: 0
    bottomInset: 0
    implicitHeight: 32
    Accessible.name: fullText
    TipOnDemand {
        control: toggle
        text: toggle.fullText
        shown: toggle.brief && toggle.hovered
    }
    Accessible.onPressAction: toggle.flip()
    onClicked: toggle.flip()

    background: Rectangle {
        radius: 6
        color: Qt.rgba(toggle.tone.r, toggle.tone.g, toggle.tone.b, toggle.hovered ? 0.16 : 0.08)
        border.width: toggle.activeFocus ? 2 : 0
        border.color: toggle.tone
    }

    Keys.onPressed: event => {
        toggle.cellKey(event)
        if (event.accepted)
            return
        const sex = toggle.sexForKey(event.text)
        if (sex !== "" && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier))) {
            event.accepted = true
            if (sex !== toggle.value)
                toggle.picked(sex)
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            event.accepted = true
            toggle.flip()
        }
    }
}
