import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The header's end cluster: shown only while a session is active; on
// "/settings" it keeps its place but shows nothing.
RowLayout {
    id: actions
    objectName: "header-actions"
    spacing: 8
    visible: Frame.sessionActive
    opacity: Frame.showActions ? 1 : 0
    enabled: Frame.showActions

    // Set by the header: how far its buttons show their icons alone.
    property int condense: 0

    // The width the cluster needs at a condense level, whatever it shows now.
    function neededWidth(level) {
        let width = 0
        let count = 0
        for (let i = 0; i < children.length; ++i) {
            const item = children[i]
            if (!item.visible)
                continue
            width += item.wideWidth !== undefined ? (level >= item.condenseAt ? item.narrowWidth : item.wideWidth)
                                                  : item.implicitWidth
            ++count
        }
        return width + spacing * Math.max(0, count - 1)
    }

    // Undo and redo, named by the step they take; a click leaves the focus where it is.
    component HistoryButton: ToolButton {
        id: hb
        contentItem: ButtonContent { control: hb }
        display: AbstractButton.IconOnly
        focusPolicy: Qt.TabFocus
        icon.width: 16
        icon.height: 16
        Accessible.name: text
        TipOnDemand {
            control: hb
            text: hb.text
            shown: hb.hovered
        }
    }

    HistoryButton {
        objectName: "header-undo-btn"
        text: History.undoText
        enabled: Commands.undo.enabled
        icon.name: Commands.undo.icon
        onClicked: Commands.undo.trigger()
    }

    HistoryButton {
        objectName: "header-redo-btn"
        text: History.redoText
        enabled: Commands.redo.enabled
        icon.name: Commands.redo.icon
        onClicked: Commands.redo.trigger()
    }

    HeaderButton {
        id: resetButton
        objectName: "reset-classes-btn"
        visible: Frame.showResetClasses
        level: actions.condense
        condenseAt: 4
        flat: true
        text: qsTrId(Commands.resetClasses.textKey)
        icon.name: Commands.resetClasses.icon
        Material.foreground: Theme.warning
        TipOnDemand {
            control: resetButton
            text: qsTrId(Commands.resetClasses.tooltipKey)
            shown: resetButton.hovered
        }
        background: Rectangle {
            implicitHeight: 36
            radius: 18
            color: resetButton.hovered ? Qt.rgba(Theme.warning.r, Theme.warning.g, Theme.warning.b, 0.08) : "transparent"
            border.width: 1
            border.color: Theme.warning
        }
        onClicked: Commands.resetClasses.trigger()
    }

    SvgIcon {
        id: pausedIcon
        objectName: "autosave-paused-icon"
        visible: Actions.autoSavePaused
        name: "circle-pause"
        color: Theme.warning
        implicitWidth: Math.round(1.25 * Theme.baseFont)
        implicitHeight: Math.round(1.25 * Theme.baseFont)
        Accessible.role: Accessible.StaticText
        Accessible.name: qsTrId("POOLS.autoSavePaused")
        HoverHandler { id: pausedHover }
        TipOnDemand {
            control: pausedIcon
            text: pausedIcon.Accessible.name
            shown: pausedHover.hovered
            delay: 300
        }
    }

    // A failed auto-save opens no dialog; this stays until a save succeeds.
    SvgIcon {
        id: failedIcon
        objectName: "autosave-failed-icon"
        visible: Actions.autoSaveFailed
        name: "triangle-exclamation"
        color: Theme.danger
        implicitWidth: Math.round(1.25 * Theme.baseFont)
        implicitHeight: Math.round(1.25 * Theme.baseFont)
        Accessible.role: Accessible.StaticText
        Accessible.name: Actions.autoSaveFailureText
        HoverHandler { id: failedHover }
        TipOnDemand {
            control: failedIcon
            text: failedIcon.Accessible.name
            shown: failedHover.hovered
            delay: 300
        }
    }

    HeaderButton {
        id: exportButton
        objectName: "export-pdf-btn"
        level: actions.condense
        flat: true
        text: qsTrId("COMMON.exportPdf.button")
        icon.name: "file-pdf"
        TipOnDemand {
            control: exportButton
            text: exportButton.text
            shown: exportButton.hovered
        }
        onClicked: exportMenu.popup()

        MenuOnDemand {
            id: exportMenu
            control: exportButton
            menu: Component {
                Menu {
                    // In the overlay, outside the content that sets the scheme.
                    Material.theme: Theme.dark ? Material.Dark : Material.Light
                    objectName: "export-pdf-menu"
                    MenuItem {
                        objectName: "export-weigh-in"
                        text: qsTrId(Commands.exportWeighIn.textKey)
                        enabled: Commands.exportWeighIn.enabled
                        onTriggered: Commands.exportWeighIn.trigger()
                    }
                    MenuItem {
                        objectName: "export-pool-sheets"
                        text: qsTrId(Commands.exportPoolSheets.textKey)
                        enabled: Commands.exportPoolSheets.enabled
                        onTriggered: Commands.exportPoolSheets.trigger()
                    }
                    MenuItem {
                        objectName: "export-mat-plan"
                        text: qsTrId(Commands.exportMatPlan.textKey)
                        enabled: Commands.exportMatPlan.enabled
                        onTriggered: Commands.exportMatPlan.trigger()
                    }
                }
            }
        }
    }

    HeaderButton {
        id: saveButton
        objectName: "header-save-btn"
        level: actions.condense
        condenseAt: 4
        text: qsTrId(Commands.save.textKey)
        highlighted: true
        icon.name: Commands.save.icon
        TipOnDemand {
            control: saveButton
            text: qsTrId(Commands.save.tooltipKey)
            shown: saveButton.hovered
        }
        // The Shift state of the activating click chooses saving under a new name.
        onClicked: Commands.save.trigger()
    }
}
