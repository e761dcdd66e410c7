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

    FrameDialog {
        objectName: "reset-classes-dialog"
        open: Actions.resetDialogOpen
        title: frame.tr("CLASSES.resetToOfficialClassesLabel")
        body: frame.tr("CLASSES.resetToOfficialClassesConfirm")
        onDismissed: Actions.closeResetDialog()
        buttons: [
            DialogButton {
                objectName: "reset-classes-cancel"
                text: frame.tr("CLASSES.resetToOfficialClassesCancel")
                outlined: true
                onClicked: Actions.closeResetDialog()
            },
            DialogButton {
                objectName: "reset-classes-confirm"
                text: frame.tr("CLASSES.resetToOfficialClasses")
                tone: frame.warningColor
                icon.source: Host.icon("arrow-rotate-left")
                onClicked: Actions.confirmReset()
            }
        ]
    }

    FrameDialog {
        objectName: "save-confirm-dialog"
        open: Actions.confirmationOpen
        title: frame.tr("COMMON.saveConfirm.title")
        body: Actions.confirmationHard ? frame.tr("COMMON.saveConfirm.hardBody") : frame.tr("COMMON.saveConfirm.softBody")
        note: Actions.confirmationVirtual ? frame.tr("COMMON.saveConfirm.virtualNote") : ""
        onDismissed: Actions.cancelSaveConfirmation()
        buttons: [
            DialogButton {
                objectName: "save-confirm-cancel"
                text: frame.tr("COMMON.saveConfirm.cancel")
                outlined: true
                onClicked: Actions.cancelSaveConfirmation()
            },
            DialogButton {
                objectName: "save-confirm-save"
                text: frame.tr("COMMON.saveConfirm.save")
                tone: Actions.confirmationHard ? frame.dangerColor : frame.warningColor
                icon.source: Host.icon("floppy-disk")
                onClicked: Actions.confirmSave()
            }
        ]
    }

    FrameDialog {
        objectName: "unsaved-changes-dialog"
        open: Actions.closeDialogOpen
        title: frame.tr("COMMON.unsavedChanges.title")
        body: frame.tr("COMMON.unsavedChanges.body")
        closePolicy: Actions.closeBusy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
        onDismissed: Actions.cancelClose()
        buttons: [
            DialogButton {
                objectName: "unsaved-changes-cancel"
                text: frame.tr("COMMON.unsavedChanges.cancel")
                outlined: true
                enabled: !Actions.closeBusy
                onClicked: Actions.cancelClose()
            },
            DialogButton {
                objectName: "unsaved-changes-discard"
                text: frame.tr("COMMON.unsavedChanges.discard")
                outlined: true
                tone: frame.dangerColor
                enabled: !Actions.closeBusy
                onClicked: Actions.closeWithoutSaving()
            },
            DialogButton {
                objectName: "unsaved-changes-save"
                text: frame.tr("COMMON.unsavedChanges.saveAndClose")
                icon.source: Host.icon("floppy-disk")
                enabled: !Actions.closeBusy
                busy: Actions.closeBusy
                onClicked: Actions.saveAndClose()
            }
        ]
    }
}
