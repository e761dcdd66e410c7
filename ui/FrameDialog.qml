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
    width: Math.min(480, (parent ? parent.width : 480) - 48)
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

    contentItem: Flickable { // qmllint disable deferred-property-id
        id: scroller
        objectName: dlg.objectName + "-scroller"
        readonly property bool scrolls: column.implicitHeight > height + 0.5
        contentWidth: width
        contentHeight: column.height
        clip: scrolls
        boundsBehavior: Flickable.StopAtBounds
        flickableDirection: Flickable.VerticalFlick
        ScrollBar.vertical: ScrollBar {
            parent: scroller
            x: scroller.width - width
            height: scroller.height
            policy: scroller.scrolls ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: column
            width: scroller.width
            // Lists that fill the dialog keep at least their preferred height.
            height: Math.max(scroller.height, implicitHeight)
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
