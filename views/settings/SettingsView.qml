import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The two settings as switches, bound live to the preferences, and the
// application's version at the bottom edge.
Item {
    id: view
    objectName: "settings-view"
    implicitHeight: content.implicitHeight + versionLabel.implicitHeight + 32

    SettingsViewModel {
        id: vm
        objectName: "settings-view-model"
    }

    // One setting: the switch with its label beside it and the hint below.
    component SettingRow: ColumnLayout {
        id: row
        property alias checked: control.checked
        property string label
        property string hint
        property alias switchName: control.objectName
        signal toggled(bool on)
        spacing: 2
        Layout.fillWidth: true

        Switch {
            id: control
            text: row.label
            Accessible.name: row.label
            Accessible.description: row.hint
            font.pixelSize: Math.round(Theme.baseFont * 1.05)
            font.weight: Font.DemiBold
            leftPadding: 0
            topPadding: 2
            bottomPadding: 2
            Material.accent: Theme.brand
            onToggled: row.toggled(checked)
        }
        Label {
            objectName: control.objectName + "-hint"
            text: row.hint
            color: Theme.quietText
            wrapMode: Text.Wrap
            lineHeight: 1.15
            // Under the label, not under the switch.
            Layout.leftMargin: control.indicator ? control.indicator.width + control.spacing : 0
            Layout.fillWidth: true
            Layout.maximumWidth: 640
        }
    }

    ColumnLayout {
        id: content
        width: Math.min(view.width, 1120)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 24

        Heading {
            objectName: "settings-title"
            text: qsTrId("SETTINGS.title")
            Layout.topMargin: 8
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.maximumWidth: 760
            implicitHeight: switches.implicitHeight + 40
            radius: 16
            color: Theme.card
            border.width: 1
            border.color: Theme.cardBorder

            ColumnLayout {
                id: switches
                x: 20
                y: 20
                width: parent.width - 40
                spacing: 20

                SettingRow {
                    switchName: "settings-autosave-switch"
                    label: qsTrId("SETTINGS.autoSave.label")
                    hint: qsTrId("SETTINGS.autoSave.hint")
                    checked: Prefs.autoSave
                    onToggled: on => Prefs.autoSave = on
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.07)
                }
                SettingRow {
                    switchName: "settings-official-switch"
                    label: qsTrId("SETTINGS.officialMode.label")
                    hint: qsTrId("SETTINGS.officialMode.hint")
                    checked: Prefs.officialMode
                    onToggled: on => Prefs.officialMode = on
                }
            }
        }
    }

    Label {
        id: versionLabel
        objectName: "settings-version"
        visible: vm.versionText !== ""
        text: qsTrId("SETTINGS.version") + " " + vm.versionText
        anchors.bottom: parent.bottom
        anchors.left: content.left
        font.pixelSize: Math.round(Theme.baseFont * 0.85)
        color: Qt.rgba(view.Material.foreground.r, view.Material.foreground.g, view.Material.foreground.b, 0.5)
    }
}
