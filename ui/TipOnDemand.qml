import QtQuick
import Kivora

// A Tip for a control a table repeats on every row: made the first time it is
// asked for and kept from then on, so a row carries no tooltip popup (a popup
// item, its label and background) that the pointer never brought up.
QtObject {
    id: lazy
    required property Item control
    property string text
    // Whether the control asks for it (hovered, focused).
    property bool shown: false
    property int delay: 500
    // The tip, once made.
    property Tip tip: null

    onShownChanged: if (shown && tip === null) tip = tipComponent.createObject(lazy.control)

    // qmllint disable unqualified
    property Component tipComponent: Component {
        Tip {
            // Asked for only once made, so its delay applies as to any tip.
            property bool made: false
            text: lazy.text
            delay: lazy.delay
            shown: made && lazy.shown
            Component.onCompleted: made = true
        }
    }
    // qmllint enable unqualified
}
