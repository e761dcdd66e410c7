import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Kivora

// Navigation items and the footer with theme, language and collapse buttons.
Pane {
    id: sidebar
    objectName: "sidebar"
    padding: 8
    readonly property bool collapsed: Frame.sidebarCollapsed
    implicitWidth: collapsed ? 4.5 * frame.baseFont : 232
    Material.elevation: 0
    Material.background: frame.Material.theme === Material.Dark ? "#1f1b24" : "#f6f2f9"

    Behavior on implicitWidth { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }

    readonly property string themeIcon: Prefs.mode === "light" ? "sun" : (Prefs.mode === "dark" ? "moon" : "circle-half-stroke")
    readonly property string themeLabel: frame.tr("NAV.theme." + Prefs.mode)
    readonly property string localeLabel: frame.tr("NAV.switchToLocale." + Frame.nextLocale)

    component SideButton: Button {
        id: control
        property string tip
        property string tipSide: "right"
        flat: true
        Layout.fillWidth: true
        Accessible.name: tip !== "" ? tip : text
        ToolTip.delay: 500
        ToolTip.text: tip
        ToolTip.visible: tip !== "" && hovered && (tipSide !== "right" || sidebar.collapsed || control.display === AbstractButton.IconOnly)
        icon.width: 18
        icon.height: 18
        font.capitalization: Font.MixedCase
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        Label {
            text: sidebar.collapsed ? "K" : "Kivora Planner"
            font.pixelSize: frame.baseFont * 1.15
            font.weight: Font.DemiBold
            color: frame.brand
            Layout.alignment: sidebar.collapsed ? Qt.AlignHCenter : Qt.AlignLeft
            Layout.leftMargin: sidebar.collapsed ? 0 : 12
            Layout.topMargin: 6
            Layout.bottomMargin: 10
            Accessible.ignored: true
        }

        Repeater {
            model: Frame.navItems
            delegate: SideButton {
                required property var modelData
                objectName: modelData.objectName
                text: frame.tr(modelData.textKey)
                tip: sidebar.collapsed ? text : ""
                Accessible.name: text
                icon.source: Host.icon(modelData.icon)
                enabled: modelData.enabled
                display: sidebar.collapsed ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
                highlighted: modelData.current
                leftPadding: sidebar.collapsed ? 0 : 14
                rightPadding: sidebar.collapsed ? 0 : 8
                contentItem: IconLabel {
                    spacing: 12
                    mirrored: parent.mirrored
                    display: parent.display
                    alignment: sidebar.collapsed ? Qt.AlignCenter : (Qt.AlignLeft | Qt.AlignVCenter)
                    icon: parent.icon
                    // "&" would be taken as a mnemonic marker.
                    text: parent.text.replace(/&/g, "&&")
                    font.pixelSize: frame.baseFont
                    font.weight: parent.highlighted ? Font.DemiBold : Font.Normal
                    color: !parent.enabled ? frame.Material.hintTextColor
                         : (parent.highlighted ? frame.brand : frame.Material.foreground)
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 8
                    color: parent.highlighted ? frame.quietBrand : (parent.hovered && parent.enabled ? Qt.rgba(0.5, 0.5, 0.5, 0.10) : "transparent")
                }
                onClicked: Frame.navigate(modelData.path)
            }
        }

        Item { Layout.fillHeight: true }

        // Collapsed: theme and language move into the column, above the footer.
        SideButton {
            visible: sidebar.collapsed
            objectName: visible ? "footer-theme-btn" : ""
            tip: sidebar.themeLabel
            display: AbstractButton.IconOnly
            icon.source: Host.icon(sidebar.themeIcon)
            onClicked: Prefs.toggleTheme()
        }
        SideButton {
            visible: sidebar.collapsed
            objectName: visible ? "footer-locale-btn" : ""
            tip: sidebar.localeLabel
            text: Frame.locale
            display: AbstractButton.TextOnly
            onClicked: Frame.switchLocale()
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: frame.Material.dividerColor }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2
            SideButton {
                visible: !sidebar.collapsed
                objectName: visible ? "footer-theme-btn" : ""
                tip: sidebar.themeLabel
                tipSide: "above"
                display: AbstractButton.IconOnly
                icon.source: Host.icon(sidebar.themeIcon)
                Layout.preferredWidth: 1
                onClicked: Prefs.toggleTheme()
            }
            SideButton {
                visible: !sidebar.collapsed
                objectName: visible ? "footer-locale-btn" : ""
                tip: sidebar.localeLabel
                tipSide: "above"
                text: Frame.locale
                icon.source: Host.icon("globe")
                display: AbstractButton.TextBesideIcon
                Layout.preferredWidth: 1
                onClicked: Frame.switchLocale()
            }
            SideButton {
                id: collapseButton
                objectName: "footer-collapse-btn"
                tip: sidebar.collapsed ? frame.tr("NAV.expandSidebar") : frame.tr("NAV.collapseSidebar")
                display: AbstractButton.IconOnly
                icon.source: Host.icon(sidebar.collapsed ? "chevron-right" : "chevron-left")
                Layout.preferredWidth: 1
                onClicked: Frame.toggleSidebar()
                Connections {
                    target: Frame
                    function onCollapseTooltipHideRequested() { collapseButton.ToolTip.hide() }
                }
            }
        }
    }
}
