import QtQuick
import Kivora

// A Tip made the first time it is asked for and kept from then on: a table row,
// a navigation item or a header button carries no tooltip popup (a popup item,
// its label and background) that the pointer never brought up.
QtObject {
    id: lazy
    required property Item control
    property string text
    // Whether the control asks for it (hovered, focused).
    property bool shown: false
    property int delay: 500
    // Where it opens: "below" the control, to its "right" (beside a navigation
    // item, not over the next one) or "above" it.
    property string side: "below"
    // The tip, once made.
    property Tip tip: null

    onShownChanged: if (shown && tip === null) tip = tipComponent.createObject(lazy.control)

    // qmllint disable unqualified
    property Component tipComponent: Component {
        Tip {
            id: madeTip
            // Asked for only once made, so its delay applies as to any tip.
            property bool made: false
            text: lazy.text
            delay: lazy.delay
            x: lazy.side === "right" ? lazy.control.width + 4
             : lazy.side === "above" ? (lazy.control.width - madeTip.width) / 2 : 0
            y: lazy.side === "right" ? (lazy.control.height - madeTip.height) / 2
             : lazy.side === "above" ? -madeTip.height - 4 : lazy.control.height + 4
            shown: made && lazy.shown
            Component.onCompleted: made = true
        }
    }
    // qmllint enable unqualified
}
