import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// A modal dialog whose visibility follows `open`. Closing it any other way than
// by one of its buttons (Escape, a click outside) emits dismissed(). Items
// declared inside it go below the body and the note.
Dialog {
    id: dlg
    property bool open: false
    property string body
    property string note
    property alias buttons: box.contentChildren
    default property alias content: extra.data
    signal dismissed()

    modal: true
    // A popup lives in the window's overlay, outside the content that sets the
    // scheme: without this it is drawn light in the dark theme.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.accent: Theme.brand
    anchors.centerIn: Overlay.overlay
    // Wide enough for its row of buttons, which would otherwise stick out on
    // the left; never wider than the window.
    width: Math.min(Math.max(480, box.implicitWidth), (parent ? parent.width : 480) - 48)
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    visible: open
    padding: 24
    topPadding: 8

    onAboutToHide: if (open) dlg.dismissed()

    // Never taller than the window: what does not fit scrolls between the
    // title and the buttons.
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight + 32) - 32)
    // The content's own size: the scroller around it has none of its own.
    contentWidth: column.implicitWidth
    contentHeight: column.implicitHeight

    // The height a column of the content needs with every part that fills the
    // dialog at its minimum (a list) and every other part at its own height.
    function leastHeightOf(layout) {
        let sum = 0
        let shown = 0
        for (let i = 0; i < layout.children.length; ++i) {
            const part = layout.children[i]
            if (!part.visible)
                continue
            if (part === extra)
                sum += dlg.leastHeightOf(extra)
            else if (part.Layout.fillHeight && part.Layout.minimumHeight >= 0)
                sum += part.Layout.minimumHeight
            else
                sum += part.implicitHeight
            sum += part.Layout.topMargin + part.Layout.bottomMargin
            ++shown
        }
        return sum + layout.spacing * Math.max(0, shown - 1)
    }

    contentItem: Flickable { // qmllint disable deferred-property-id
        id: scroller
        objectName: dlg.objectName + "-scroller"
        // The content scrolls only where even its lists at their smallest
        // do not fit; until then the lists give up their room first.
        readonly property real leastHeight: Math.min(dlg.leastHeightOf(column), column.implicitHeight)
        readonly property bool scrolls: leastHeight > height + 0.5
        contentWidth: width
        contentHeight: column.height
        clip: scrolls
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        // In the dialog's padding beside the content, not over it.
        ScrollBar.vertical: ScrollBar {
            parent: scroller.parent
            x: scroller.x + scroller.width + (dlg.rightPadding - width) / 2
            y: scroller.y
            height: scroller.height
            policy: scroller.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: column
            width: scroller.width
            height: Math.max(scroller.height, scroller.leastHeight)
            spacing: 12
            Label {
                objectName: dlg.objectName + "-body"
                visible: dlg.body !== ""
                text: dlg.body
                wrapMode: Text.Wrap
                Layout.fillWidth: true
                Layout.bottomMargin: 4
            }
            Label {
                objectName: dlg.objectName + "-note"
                visible: dlg.note !== ""
                text: dlg.note
                wrapMode: Text.Wrap
                opacity: 0.72
                font.pixelSize: Math.round(Theme.baseFont * 0.875)
                Layout.fillWidth: true
                Layout.bottomMargin: 4
            }
            ColumnLayout {
                id: extra
                visible: children.length > 0
                spacing: 12
                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    footer: DialogButtonBox {
        id: box
        padding: 16
        spacing: 8
        alignment: Qt.AlignRight
        background: null
    }
}
