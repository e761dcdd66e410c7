import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// Navigation items and the footer with theme, language and collapse buttons.
Pane {
    id: sidebar
    objectName: "sidebar"
    padding: 8
    readonly property bool collapsed: Frame.sidebarCollapsed
    // Only collapsing and expanding animate; a new expanded width (texts arrived,
    // another language) applies at once, so the sidebar does not move under a
    // click on its items.
    property real openness: collapsed ? 0 : 1
    Behavior on openness { NumberAnimation { duration: 120; easing.type: Easing.OutCubic } }
    implicitWidth: 4.5 * Theme.baseFont + openness * (expandedWidth - 4.5 * Theme.baseFont)
    // Wide enough for the longest item in semibold, as it is drawn while current:
    // the pane's padding, the item's left padding, icon and gap, the text, and
    // as much room after the text as before the icon.
    readonly property real expandedWidth: Math.max(232, Math.ceil(2 * padding + 14 + 18 + 12 + longestNavText + 14))
    readonly property real longestNavText: {
        let widest = 0
        for (const key of Frame.navTextKeys)
            widest = Math.max(widest, navFont.advanceWidth(qsTrId(key)))
        return widest
    }
    FontMetrics {
        id: navFont
        font.pixelSize: Theme.baseFont
        font.weight: Font.DemiBold
    }
    Material.elevation: 0
    Material.background: Theme.dark ? "#1f1b24" : "#f6f2f9"


    readonly property string themeIcon: Prefs.mode === "light" ? "sun" : (Prefs.mode === "dark" ? "moon" : "circle-half-stroke")
    readonly property string themeLabel: qsTrId("NAV.theme." + Prefs.mode)
    readonly property string localeLabel: qsTrId("NAV.switchToLocale." + Frame.nextLocale)

    component SideButton: Button {
        id: sideButton
        property string tip
        property string tipSide: "right"
        flat: true
        Layout.fillWidth: true
        Accessible.name: tip !== "" ? tip : text
        function hideTip() {
            if (sideTip.tip)
                sideTip.tip.close()
        }
        TipOnDemand {
            id: sideTip
            control: sideButton
            text: sideButton.tip
            shown: sideButton.tip !== "" && sideButton.hovered
                   && (sideButton.tipSide !== "right" || Frame.sidebarCollapsed || sideButton.display === AbstractButton.IconOnly)
            side: sideButton.tipSide
        }
        icon.width: 18
        icon.height: 18
        font.capitalization: Font.MixedCase
        contentItem: ButtonContent { control: sideButton }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 2

        Label {
            text: Frame.sidebarCollapsed ? "K" : "Kivora Planner"
            font.pixelSize: Math.round(Theme.baseFont * 1.15)
            font.weight: Font.DemiBold
            color: Theme.brand
            Layout.alignment: Frame.sidebarCollapsed ? Qt.AlignHCenter : Qt.AlignLeft
            Layout.leftMargin: Frame.sidebarCollapsed ? 0 : 12
            Layout.topMargin: 6
            Layout.bottomMargin: 10
            Accessible.ignored: true
        }

        Repeater {
            model: Frame.navItems
            delegate: SideButton {
                id: navButton
                required property string path
                required property string iconName
                required property string textKey
                required property string itemId
                required property bool itemEnabled
                required property bool current
                required property int badge
                // Open points are counted only while the item can be used.
                readonly property int shownBadge: itemEnabled ? badge : 0
                readonly property string badgeText: shownBadge > 0
                    ? I18n.format(qsTrId(textKey + "Badge." + (shownBadge === 1 ? "one" : "other")), {count: shownBadge}) : ""
                objectName: itemId
                text: qsTrId(textKey)
                tip: Frame.sidebarCollapsed ? (badgeText !== "" ? badgeText : text) : ""
                Accessible.name: badgeText !== "" ? badgeText : text
                icon.name: iconName
                enabled: itemEnabled
                display: Frame.sidebarCollapsed ? AbstractButton.IconOnly : AbstractButton.TextBesideIcon
                highlighted: current
                leftPadding: Frame.sidebarCollapsed ? 0 : 14
                rightPadding: Frame.sidebarCollapsed ? 0 : 8
                font.pixelSize: Theme.baseFont
                font.weight: highlighted ? Font.DemiBold : Font.Normal
                contentItem: ButtonContent {
                    control: navButton
                    spacing: 12
                    alignment: Frame.sidebarCollapsed ? Qt.AlignCenter : (Qt.AlignLeft | Qt.AlignVCenter)
                    color: !navButton.enabled ? navButton.Material.hintTextColor
                         : (navButton.highlighted ? Theme.brand : navButton.Material.foreground)
                }
                background: Rectangle {
                    implicitHeight: 40
                    radius: 8
                    color: navButton.highlighted ? Theme.quietBrand : (navButton.hovered && navButton.enabled ? Qt.rgba(0.5, 0.5, 0.5, 0.10) : "transparent")
                }
                onClicked: Frame.navigate(path)

                Rectangle {
                    objectName: navButton.itemId + "-badge"
                    visible: navButton.shownBadge > 0
                    // Beside the text, or on the icon's corner while collapsed.
                    anchors.right: parent.right
                    anchors.rightMargin: Frame.sidebarCollapsed ? 6 : 10
                    anchors.verticalCenter: Frame.sidebarCollapsed ? undefined : parent.verticalCenter
                    anchors.top: Frame.sidebarCollapsed ? parent.top : undefined
                    anchors.topMargin: 2
                    height: Math.round(Theme.baseFont * 1.25)
                    width: Math.max(height, badgeLabel.implicitWidth + 10)
                    radius: height / 2
                    color: Theme.warning
                    Accessible.ignored: true
                    Label {
                        id: badgeLabel
                        anchors.centerIn: parent
                        text: navButton.shownBadge > 99 ? "99+" : navButton.shownBadge
                        color: Theme.textOn(Theme.warning)
                        font.pixelSize: Math.round(Theme.baseFont * 0.75)
                        font.weight: Font.DemiBold
                        Accessible.ignored: true
                    }
                }
            }
        }

        Item { Layout.fillHeight: true }

        // Collapsed: theme and language move into the column, above the footer;
        // built the first time the sidebar collapses.
        KeptLoader {
            visible: Frame.sidebarCollapsed
            needed: visible
            Layout.fillWidth: true
            // The sidebar's ids are in scope here; the lint cannot see them inside a component.
            // qmllint disable unqualified
            sourceComponent: Component {
                ColumnLayout {
                    spacing: 2
                    SideButton {
                        objectName: Frame.sidebarCollapsed ? "footer-theme-btn" : ""
                        tip: sidebar.themeLabel
                        display: AbstractButton.IconOnly
                        icon.name: sidebar.themeIcon
                        onClicked: Prefs.toggleTheme()
                    }
                    SideButton {
                        objectName: Frame.sidebarCollapsed ? "footer-locale-btn" : ""
                        tip: sidebar.localeLabel
                        text: Frame.locale
                        display: AbstractButton.TextOnly
                        onClicked: Frame.switchLocale()
                    }
                }
            }
            // qmllint enable unqualified
        }

        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: sidebar.Material.dividerColor }

        RowLayout {
            Layout.fillWidth: true
            spacing: 2
            SideButton {
                visible: !Frame.sidebarCollapsed
                objectName: visible ? "footer-theme-btn" : ""
                tip: sidebar.themeLabel
                tipSide: "above"
                display: AbstractButton.IconOnly
                icon.name: sidebar.themeIcon
                Layout.preferredWidth: 1
                onClicked: Prefs.toggleTheme()
            }
            SideButton {
                visible: !Frame.sidebarCollapsed
                objectName: visible ? "footer-locale-btn" : ""
                tip: sidebar.localeLabel
                tipSide: "above"
                text: Frame.locale
                icon.name: "globe"
                display: AbstractButton.TextBesideIcon
                Layout.preferredWidth: 1
                onClicked: Frame.switchLocale()
            }
            SideButton {
                id: collapseButton
                objectName: "footer-collapse-btn"
                tip: Frame.sidebarCollapsed ? qsTrId("NAV.expandSidebar") : qsTrId("NAV.collapseSidebar")
                display: AbstractButton.IconOnly
                icon.name: Frame.sidebarCollapsed ? "chevron-right" : "chevron-left"
                Layout.preferredWidth: 1
                onClicked: Commands.toggleSidebar.trigger()
                Connections {
                    target: Frame
                    function onCollapseTooltipHideRequested() { collapseButton.hideTip() }
                }
            }
        }
    }
}
