import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Kivora

// The arrow of the program's drop-down selects, where the toolkit's own would
// put an image into the scene graph's shared texture atlas. As wide as the
// toolkit's, so the select keeps its size.
SvgIcon {
    required property T.ComboBox control
    name: "caret-down"
    width: 24
    height: 16
    x: control.mirrored ? control.padding : control.width - width - control.padding
    y: control.topPadding + (control.availableHeight - height) / 2
    color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
}
