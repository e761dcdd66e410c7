import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// A control's own tooltip, declared inside it. Unlike the attached tooltip, which
// one instance serves for every control, it goes with its control (a control
// that hides or is destroyed under the pointer takes it along), and it opens
// below the control, so a header's tip never covers the buttons beside it.
ToolTip {
    id: tip
    // In the overlay, outside the content that sets the scheme.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    // Whether the control asks for it (hovered, focused).
    property bool shown: false
    readonly property Item control: parent
    visible: shown && text !== "" && control !== null && control.visible && control.enabled !== false
    delay: 500
    y: control ? control.height + 4 : 0
}
