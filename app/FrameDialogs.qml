import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The frame's modal dialogs.
Item {
    id: dialogs
    anchors.fill: parent

    FrameDialog {
        id: leaveDialog
        objectName: "leave-guard-dialog"
        open: Frame.leaveDecisionPending
        title: frame.tr("COMMON.unsavedEntry.title")
        body: frame.tr("COMMON.unsavedEntry.body")
        // Escape or a click outside counts as Cancel.
        onDismissed: Frame.resolveLeave("cancel")
        buttons: [
            DialogButton {
                objectName: "leave-guard-cancel"
                text: frame.tr("COMMON.unsavedEntry.cancel")
                outlined: true
                onClicked: Frame.resolveLeave("cancel")
            },
            DialogButton {
                objectName: "leave-guard-discard"
                text: frame.tr("COMMON.unsavedEntry.discard")
                outlined: true
                tone: frame.dangerColor
                onClicked: Frame.resolveLeave("discard")
            },
            DialogButton {
                objectName: "leave-guard-save"
                text: frame.tr("COMMON.unsavedEntry.save")
                icon.source: Host.icon("plus")
                onClicked: Frame.resolveLeave("save")
            }
        ]
    }
}
