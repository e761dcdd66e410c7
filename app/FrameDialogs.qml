import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// The frame's modal dialogs, each built the first time it opens.
Item {
    id: dialogs
    anchors.fill: parent

    KeptLoader {
        anchors.fill: parent
        needed: Frame.leaveDecisionPending
        sourceComponent: Component {
            Item {
                FrameDialog {
                    objectName: "leave-guard-dialog"
                    open: Frame.leaveDecisionPending
                    title: I18n.t("COMMON.unsavedEntry.title", {}, I18n.revision)
                    body: I18n.t("COMMON.unsavedEntry.body", {}, I18n.revision)
                    // Escape or a click outside counts as Cancel.
                    onDismissed: Frame.resolveLeave("cancel")
                    buttons: [
                        DialogButton {
                            objectName: "leave-guard-cancel"
                            text: I18n.t("COMMON.unsavedEntry.cancel", {}, I18n.revision)
                            outlined: true
                            onClicked: Frame.resolveLeave("cancel")
                        },
                        DialogButton {
                            objectName: "leave-guard-discard"
                            text: I18n.t("COMMON.unsavedEntry.discard", {}, I18n.revision)
                            outlined: true
                            tone: Theme.danger
                            onClicked: Frame.resolveLeave("discard")
                        },
                        DialogButton {
                            objectName: "leave-guard-save"
                            text: I18n.t("COMMON.unsavedEntry.save", {}, I18n.revision)
                            icon.name: "plus"
                            onClicked: Frame.resolveLeave("save")
                        }
                    ]
                }
            }
        }
    }

    KeptLoader {
        anchors.fill: parent
        needed: Actions.resetDialogOpen
        sourceComponent: Component {
            Item {
                FrameDialog {
                    objectName: "reset-classes-dialog"
                    open: Actions.resetDialogOpen
                    title: I18n.t("CLASSES.resetToOfficialClassesLabel", {}, I18n.revision)
                    body: I18n.t("CLASSES.resetToOfficialClassesConfirm", {}, I18n.revision)
                    onDismissed: Actions.closeResetDialog()
                    buttons: [
                        DialogButton {
                            objectName: "reset-classes-cancel"
                            text: I18n.t("CLASSES.resetToOfficialClassesCancel", {}, I18n.revision)
                            outlined: true
                            onClicked: Actions.closeResetDialog()
                        },
                        DialogButton {
                            objectName: "reset-classes-confirm"
                            text: I18n.t("CLASSES.resetToOfficialClasses", {}, I18n.revision)
                            tone: Theme.warning
                            icon.name: "arrow-rotate-left"
                            onClicked: Actions.confirmReset()
                        }
                    ]
                }
            }
        }
    }

    KeptLoader {
        anchors.fill: parent
        needed: Actions.confirmationOpen
        sourceComponent: Component {
            Item {
                FrameDialog {
                    objectName: "save-confirm-dialog"
                    open: Actions.confirmationOpen
                    title: I18n.t("COMMON.saveConfirm.title", {}, I18n.revision)
                    body: Actions.confirmationHard ? I18n.t("COMMON.saveConfirm.hardBody", {}, I18n.revision) : I18n.t("COMMON.saveConfirm.softBody", {}, I18n.revision)
                    note: Actions.confirmationVirtual ? I18n.t("COMMON.saveConfirm.virtualNote", {}, I18n.revision) : ""
                    onDismissed: Actions.cancelSaveConfirmation()
                    buttons: [
                        DialogButton {
                            objectName: "save-confirm-cancel"
                            text: I18n.t("COMMON.saveConfirm.cancel", {}, I18n.revision)
                            outlined: true
                            onClicked: Actions.cancelSaveConfirmation()
                        },
                        DialogButton {
                            objectName: "save-confirm-save"
                            text: I18n.t("COMMON.saveConfirm.save", {}, I18n.revision)
                            tone: Actions.confirmationHard ? Theme.danger : Theme.warning
                            icon.name: "floppy-disk"
                            onClicked: Actions.confirmSave()
                        }
                    ]
                }
            }
        }
    }

    KeptLoader {
        anchors.fill: parent
        needed: Actions.closeDialogOpen
        sourceComponent: Component {
            Item {
                FrameDialog {
                    objectName: "unsaved-changes-dialog"
                    open: Actions.closeDialogOpen
                    title: I18n.t("COMMON.unsavedChanges.title", {}, I18n.revision)
                    body: I18n.t("COMMON.unsavedChanges.body", {}, I18n.revision)
                    closePolicy: Actions.closeBusy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                    onDismissed: Actions.cancelClose()
                    buttons: [
                        DialogButton {
                            objectName: "unsaved-changes-cancel"
                            text: I18n.t("COMMON.unsavedChanges.cancel", {}, I18n.revision)
                            outlined: true
                            enabled: !Actions.closeBusy
                            onClicked: Actions.cancelClose()
                        },
                        DialogButton {
                            objectName: "unsaved-changes-discard"
                            text: I18n.t("COMMON.unsavedChanges.discard", {}, I18n.revision)
                            outlined: true
                            tone: Theme.danger
                            enabled: !Actions.closeBusy
                            onClicked: Actions.closeWithoutSaving()
                        },
                        DialogButton {
                            objectName: "unsaved-changes-save"
                            text: I18n.t("COMMON.unsavedChanges.saveAndClose", {}, I18n.revision)
                            icon.name: "floppy-disk"
                            enabled: !Actions.closeBusy
                            busy: Actions.closeBusy
                            onClicked: Actions.saveAndClose()
                        }
                    ]
                }
            }
        }
    }

    KeptLoader {
        anchors.fill: parent
        needed: Printouts.messageOpen
        sourceComponent: Component {
            Item {
                FrameDialog {
                    objectName: "export-pdf-message"
                    open: Printouts.messageOpen
                    title: Printouts.messageTitle
                    body: Printouts.messageBody
                    onDismissed: Printouts.closeMessage()
                    buttons: [
                        DialogButton {
                            objectName: "export-pdf-message-close"
                            text: I18n.t("COMMON.exportPdf.close", {}, I18n.revision)
                            onClicked: Printouts.closeMessage()
                        }
                    ]
                }
            }
        }
    }
}
