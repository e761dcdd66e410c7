import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The header: search field and filter menus by route at the start, the frame's
// actions at the end.
Pane {
    id: header
    objectName: "header"
    Material.elevation: 0
    leftPadding: 16
    rightPadding: 16
    implicitHeight: 56


    // How far the header shortens its controls to hold them all: 0 every text
    // shown; 1 the PDF export as an icon; 2 the filters too; 3 the search field
    // folded into a button that opens it in place; 4 also reset and save.
    readonly property int condense: {
        for (let level = Theme.compactInline ? 3 : 0; level < 4; ++level) {
            if (neededWidth(level) <= row.width)
                return level
        }
        return 4
    }
    // The search is folded into its button: the header is short of room and the
    // field was not opened (by its button or the search key).
    readonly property bool searchFolded: condense >= 3 && !prv.searchOpen

    QtObject {
        id: prv
        property bool searchOpen: false
    }

    // Shows the search field (opening it where it is folded) and focuses it.
    function focusSearch() {
        prv.searchOpen = true
        const field = searchPart.item as TextField
        if (field) {
            field.forceActiveFocus(Qt.ShortcutFocusReason)
            field.selectAll()
        }
    }

    Connections {
        target: Frame
        function onFocusSearchRequested() { header.focusSearch() }
        function onCurrentPathChanged() { prv.searchOpen = false }
    }
    // An opened field folds again when the focus leaves it.
    Connections {
        target: searchPart.item
        function onActiveFocusChanged() {
            if (!(searchPart.item as TextField).activeFocus)
                prv.searchOpen = false
        }
    }

    // The width the row needs at a condense level, whatever its buttons show now.
    function neededWidth(level) {
        let width = 0
        let count = 0
        for (let i = 0; i < row.children.length; ++i) {
            const part = row.children[i]
            // The search counts once, as field or as button, by the level.
            if (part === searchButton)
                continue
            if (part === searchPart) {
                if (!Frame.showSearch)
                    continue
                width += level >= 3 && !prv.searchOpen ? searchButton.narrowWidth : searchPart.Layout.minimumWidth
                ++count
                continue
            }
            if (!part.visible)
                continue
            const shown = part.item !== undefined ? part.item : part
            if (!shown)
                width += 0
            else if (shown.wideWidth !== undefined)
                width += level >= shown.condenseAt ? shown.narrowWidth : shown.wideWidth
            else if (shown.neededWidth !== undefined)
                width += shown.neededWidth(level)
            else
                width += part.implicitWidth
            ++count
        }
        return width + row.spacing * Math.max(0, count - 1)
    }

    component FilterButton: HeaderButton {
        id: filterButton
        property string tip
        property bool active: false
        // While active, the button says what it filters by ("Verein: JC Nord").
        property string activeText
        condenseAt: 2
        flat: !active
        highlighted: active
        Material.accent: Theme.brand
        text: active && activeText !== "" ? activeText : tip
        // Condensed to its icon, the button shows its value in the tip.
        TipOnDemand {
            control: filterButton
            text: filterButton.active && filterButton.activeText !== "" ? filterButton.activeText : filterButton.tip
            shown: filterButton.hovered
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        // The route's own header controls are built when a route first shows them.
        KeptLoader {
            id: searchPart
            visible: Frame.showSearch && !header.searchFolded
            needed: visible
            Layout.preferredWidth: 24 * Theme.baseFont
            Layout.maximumWidth: 24 * Theme.baseFont
            Layout.minimumWidth: 8 * Theme.baseFont
            Layout.fillWidth: true
            sourceComponent: Component {
                TextField {
                    id: searchField
                    objectName: "header-search"
                    placeholderText: qsTrId("COMMON.search")
                    Accessible.name: placeholderText
                    leftPadding: 36
                    rightPadding: clearSearch.visible ? 36 : 12
                    topPadding: 8
                    bottomPadding: 8
                    text: Filters.searchText
                    onTextEdited: Filters.searchText = text
                    SvgIcon {
                        name: "magnifying-glass"
                        width: 14
                        height: 14
                        // The icon's own black, faded by its colour: an item opacity
                        // would draw it with a shader program of its own.
                        color: Qt.rgba(0, 0, 0, 0.6)
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: true
                    }
                    ToolButton {
                        id: clearSearch
                        objectName: "header-search-clear"
                        visible: searchField.text.length > 0
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "✕"
                        font.pixelSize: Math.round(Theme.baseFont * 0.9)
                        Accessible.name: qsTrId("ATHLETES.filter.clear")
                        onClicked: { Filters.searchText = ""; searchField.forceActiveFocus() }
                    }
                }
            }
        }

        // The folded search: drawn filled while a search text is set.
        HeaderButton {
            id: searchButton
            objectName: "header-search-btn"
            visible: Frame.showSearch && header.searchFolded
            condenseAt: 0
            flat: Filters.searchText === ""
            highlighted: !flat
            Material.accent: Theme.brand
            text: qsTrId("COMMON.searchOpen")
            icon.name: "magnifying-glass"
            TipOnDemand {
                control: searchButton
                text: Commands.focusSearch.keyText !== "" ? searchButton.text + " (" + Commands.focusSearch.keyText + ")"
                                                          : searchButton.text
                shown: searchButton.hovered
            }
            onClicked: header.focusSearch()
        }

        KeptLoader {
            onLoaded: item.level = Qt.binding(() => header.condense)
            visible: Frame.showSexFilter
            needed: visible
            sourceComponent: Component {
                FilterButton {
                    id: sexButton
                    objectName: "filter-sex-btn"
                    active: Filters.sexFilter !== ""
                    tip: qsTrId("ATHLETES.filter.bySex")
                    activeText: active ? I18n.format(qsTrId("ATHLETES.filter.sexActive"),
                                                     { value: qsTrId("COMMON.sexShort." + Filters.sexFilter) }) : ""
                    icon.name: "venus-mars"
                    onClicked: sexMenu.popup()
                    MenuOnDemand {
                        id: sexMenu
                        control: sexButton
                        menu: Component {
                            Menu {
                                // In the overlay, outside the content that sets the scheme.
                                Material.theme: Theme.dark ? Material.Dark : Material.Light
                                objectName: "filter-sex-menu"
                                Repeater {
                                    model: Frame.sexFilterOptions
                                    MenuItem {
                                        required property var modelData
                                        objectName: "filter-sex-" + (modelData.value || "all")
                                        text: qsTrId(modelData.textKey)
                                        checkable: true
                                        checked: Filters.sexFilter === modelData.value
                                        onTriggered: Filters.sexFilter = modelData.value
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        KeptLoader {
            onLoaded: item.level = Qt.binding(() => header.condense)
            visible: Frame.showTeamFilter
            needed: visible
            sourceComponent: Component {
                FilterButton {
                    id: teamButton
                    objectName: "filter-team-btn"
                    active: Filters.teamFilter !== ""
                    tip: qsTrId("ATHLETES.filter.byTeam")
                    activeText: active ? I18n.format(qsTrId("ATHLETES.filter.teamActive"), { value: Filters.teamFilter }) : ""
                    icon.name: "shield"
                    onClicked: teamMenu.popup()
                    MenuOnDemand {
                        id: teamMenu
                        control: teamButton
                        menu: Component {
                            Menu {
                                id: teamList
                                // In the overlay, outside the content that sets the scheme.
                                Material.theme: Theme.dark ? Material.Dark : Material.Light
                                objectName: "filter-team-menu"
                                FontMetrics {
                                    id: teamMetrics
                                    font: teamList.font
                                }
                                // As wide as the longest name (a menu is 200 px and elides),
                                // never wider than the window.
                                onAboutToShow: {
                                    let widest = teamMetrics.advanceWidth(qsTrId("ATHLETES.filter.allTeams"))
                                    for (const label of Frame.teamLabels)
                                        widest = Math.max(widest, teamMetrics.advanceWidth(label))
                                    const room = teamButton.Window.window ? teamButton.Window.window.width - 24 : 480
                                    width = Math.min(room, Math.max(200, Math.ceil(widest) + 96))
                                }
                                MenuItem {
                                    objectName: "filter-team-all"
                                    text: qsTrId("ATHLETES.filter.allTeams")
                                    checkable: true
                                    checked: Filters.teamFilter === ""
                                    onTriggered: Filters.teamFilter = ""
                                }
                                Repeater {
                                    // Built while the menu is open: a tournament's hundreds of
                                    // teams would otherwise keep megabytes of menu items.
                                    model: teamList.visible ? Frame.teamLabels : []
                                    MenuItem {
                                        required property string modelData
                                        objectName: "filter-team-" + modelData
                                        text: modelData
                                        checkable: true
                                        checked: Filters.teamFilter === modelData
                                        onTriggered: Filters.teamFilter = modelData
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        KeptLoader {
            onLoaded: item.level = Qt.binding(() => header.condense)
            visible: Frame.showAgeClassFilter
            needed: visible
            sourceComponent: Component {
                FilterButton {
                    id: ageButton
                    objectName: "filter-age-class-btn"
                    active: Filters.ageClassFilter !== ""
                    tip: qsTrId("CLASSES.filter.byAgeClass")
                    activeText: {
                        const chosen = Frame.ageClassOptions.find(o => o.uuid === Filters.ageClassFilter)
                        return chosen ? I18n.format(qsTrId("CLASSES.filter.ageClassActive"), { value: chosen.label }) : ""
                    }
                    icon.name: "list-tree"
                    onClicked: ageMenu.popup()
                    MenuOnDemand {
                        id: ageMenu
                        control: ageButton
                        menu: Component {
                            Menu {
                                // In the overlay, outside the content that sets the scheme.
                                Material.theme: Theme.dark ? Material.Dark : Material.Light
                                objectName: "filter-age-class-menu"
                                MenuItem {
                                    text: qsTrId("CLASSES.filter.allAgeClasses")
                                    checkable: true
                                    checked: Filters.ageClassFilter === ""
                                    onTriggered: Filters.ageClassFilter = ""
                                }
                                Repeater {
                                    model: Frame.ageClassOptions
                                    MenuItem {
                                        required property var modelData
                                        text: modelData.label
                                        checkable: true
                                        checked: Filters.ageClassFilter === modelData.uuid
                                        onTriggered: Filters.ageClassFilter = modelData.uuid
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        KeptLoader {
            onLoaded: item.level = Qt.binding(() => header.condense)
            visible: Frame.showWeightToggle
            needed: visible
            sourceComponent: Component {
                FilterButton {
                    objectName: "toggle-weight-btn"
                    active: !Filters.showWeightClasses
                    tip: Filters.showWeightClasses ? qsTrId("CLASSES.toggleWeightClasses.hide")
                                                 : qsTrId("CLASSES.toggleWeightClasses.show")
                    icon.name: "weight-scale"
                    onClicked: Filters.showWeightClasses = !Filters.showWeightClasses
                }
            }
        }

        KeptLoader {
            onLoaded: item.level = Qt.binding(() => header.condense)
            visible: Frame.showSearch && Filters.active
            needed: Frame.showSearch
            sourceComponent: Component {
                FilterButton {
                    objectName: "clear-filters-btn"
                    tip: qsTrId("ATHLETES.filter.clear")
                    icon.name: "filter-slash"
                    Material.foreground: Theme.danger
                    font.pixelSize: Math.round(Theme.baseFont * 0.875)
                    onClicked: Filters.clear()
                }
            }
        }

        Item { Layout.fillWidth: true }

        // Only while a session is active.
        KeptLoader {
            // The button texts follow the room the header has.
            onLoaded: item.condense = Qt.binding(() => header.condense)
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            visible: Frame.sessionActive
            needed: visible
            sourceComponent: Component {
                HeaderActions {
                }
            }
        }
    }
}
