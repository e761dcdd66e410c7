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
                    title: qsTrId("COMMON.unsavedEntry.title")
                    body: qsTrId("COMMON.unsavedEntry.body")
                    // Escape or a click outside counts as Cancel.
                    onDismissed: Frame.resolveLeave("cancel")
                    buttons: [
                        DialogButton {
                            objectName: "leave-guard-cancel"
                            text: qsTrId("COMMON.unsavedEntry.cancel")
                            outlined: true
                            onClicked: Frame.resolveLeave("cancel")
                        },
                        DialogButton {
                            objectName: "leave-guard-discard"
                            text: qsTrId("COMMON.unsavedEntry.discard")
                            outlined: true
                            tone: Theme.danger
                            onClicked: Frame.resolveLeave("discard")
                        },
                        DialogButton {
                            objectName: "leave-guard-save"
                            text: qsTrId("COMMON.unsavedEntry.save")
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
                    title: qsTrId("CLASSES.resetToOfficialClassesLabel")
                    body: qsTrId("CLASSES.resetToOfficialClassesConfirm")
                    onDismissed: Actions.closeResetDialog()
                    buttons: [
                        DialogButton {
                            objectName: "reset-classes-cancel"
                            text: qsTrId("CLASSES.resetToOfficialClassesCancel")
                            outlined: true
                            onClicked: Actions.closeResetDialog()
                        },
                        DialogButton {
                            objectName: "reset-classes-confirm"
                            text: qsTrId("CLASSES.resetToOfficialClasses")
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
                    title: qsTrId("COMMON.saveConfirm.title")
                    body: Actions.confirmationHard ? qsTrId("COMMON.saveConfirm.hardBody") : qsTrId("COMMON.saveConfirm.softBody")
                    note: Actions.confirmationVirtual ? qsTrId("COMMON.saveConfirm.virtualNote") : ""
                    onDismissed: Actions.cancelSaveConfirmation()
                    TextLink {
                        objectName: "save-confirm-check-link"
                        visible: Actions.openItems > 0
                        iconName: "clipboard-check"
                        text: I18n.format(qsTrId(Actions.openItems === 1 ? "COMMON.saveConfirm.openItems.one"
                                                                          : "COMMON.saveConfirm.openItems.other"),
                                          {count: Actions.openItems})
                        onActivated: Actions.openCheck()
                    }
                    buttons: [
                        DialogButton {
                            objectName: "save-confirm-cancel"
                            text: qsTrId("COMMON.saveConfirm.cancel")
                            outlined: true
                            onClicked: Actions.cancelSaveConfirmation()
                        },
                        DialogButton {
                            objectName: "save-confirm-save"
                            text: qsTrId("COMMON.saveConfirm.save")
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
                    title: qsTrId("COMMON.unsavedChanges.title")
                    body: qsTrId("COMMON.unsavedChanges.body")
                    closePolicy: Actions.closeBusy ? Popup.NoAutoClose : (Popup.CloseOnEscape | Popup.CloseOnPressOutside)
                    onDismissed: Actions.cancelClose()
                    buttons: [
                        DialogButton {
                            objectName: "unsaved-changes-cancel"
                            text: qsTrId("COMMON.unsavedChanges.cancel")
                            outlined: true
                            enabled: !Actions.closeBusy
                            onClicked: Actions.cancelClose()
                        },
                        DialogButton {
                            objectName: "unsaved-changes-discard"
                            text: qsTrId("COMMON.unsavedChanges.discard")
                            outlined: true
                            tone: Theme.danger
                            enabled: !Actions.closeBusy
                            onClicked: Actions.closeWithoutSaving()
                        },
                        DialogButton {
                            objectName: "unsaved-changes-save"
                            text: qsTrId("COMMON.unsavedChanges.saveAndClose")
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
                            text: qsTrId("COMMON.exportPdf.close")
                            onClicked: Printouts.closeMessage()
                        }
                    ]
                }
            }
        }
    }

    // Last, so that after a failed Save & Close it shows above the unsaved-changes dialog.
    KeptLoader {
        anchors.fill: parent
        needed: Actions.saveFailureOpen
        sourceComponent: Component {
            Item {
                FrameDialog {
                    objectName: "save-failed-dialog"
                    open: Actions.saveFailureOpen
                    title: qsTrId("COMMON.saveFailed.title")
                    body: Actions.saveFailureBody
                    note: qsTrId("COMMON.saveFailed.note")
                    onDismissed: Actions.closeSaveFailure()
                    buttons: [
                        DialogButton {
                            objectName: "save-failed-close"
                            text: qsTrId("COMMON.saveFailed.close")
                            outlined: true
                            onClicked: Actions.closeSaveFailure()
                        },
                        DialogButton {
                            objectName: "save-failed-save-as"
                            text: qsTrId("COMMON.saveFailed.saveAs")
                            icon.name: "floppy-disk"
                            onClicked: Actions.saveAsAfterFailure()
                        }
                    ]
                }
            }
        }
    }
}
