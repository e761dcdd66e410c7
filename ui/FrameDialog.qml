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

    contentItem: ColumnLayout { // qmllint disable deferred-property-id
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

    footer: DialogButtonBox {
        id: box
        padding: 16
        spacing: 8
        alignment: Qt.AlignRight
        background: null
    }
}
