import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// One athlete of the pools view: sex badge, name over team, age class and
// weight. The whole card is the drag handle. A focused card opens its menu with
// the menu key or Shift+F10 (a right click does the same); the list it sits in
// moves the focus with the arrow keys, so a card is no Tab stop of its own.
Rectangle {
    id: card

    // The athlete roles of the list (uuid, name, team, ageClass, weight, male,
    // divider, highlightSex, highlightAge, highlightWeight, accessibleName).
    property var athlete: ({})
    // The list the card is shown in: "unassigned" or a pool's uuid.
    property string listId
    property PoolsDrag drag
    // Drawn as the place where a dragged card would land.
    property bool placeholder: false
    // The card that is being dragged away from here.
    property bool dimmed: false
    objectName: "athlete-card-" + (athlete.uuid ?? "") + "-" + listId

    signal menuRequested(var card)

    implicitHeight: 52
    radius: 8
    color: placeholder ? Theme.quietBrand : Theme.card
    opacity: placeholder ? 0.4 : dimmed ? 0.35 : 1
    border.width: activeFocus || placeholder ? 2 : 1
    border.color: activeFocus || placeholder ? Theme.brand : Theme.cardBorder
    Accessible.role: Accessible.ListItem
    Accessible.name: card.athlete.accessibleName ?? ""
    Accessible.focusable: true

    // The line above a card whose age class differs from the one before.
    Rectangle {
        visible: card.athlete.divider === true && !card.placeholder
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.top
        anchors.bottomMargin: 3
        height: 1
        color: Theme.quietText
        opacity: 0.5
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 12
        spacing: 10
        visible: !card.placeholder

        Rectangle {
            // Warning fill behind the badge when the pool mixes the sexes.
            implicitWidth: 30
            implicitHeight: 30
            radius: 15
            color: card.athlete.highlightSex === true ? Theme.warning : "transparent"
            Rectangle {
                anchors.centerIn: parent
                width: 24
                height: 24
                radius: 12
                color: card.athlete.male === true ? Theme.brand : Theme.danger
                Label {
                    anchors.centerIn: parent
                    objectName: "sex-badge"
                    // "M" / "W" in German, "M" / "F" in English.
                    text: qsTrId(card.athlete.male === true ? "COMMON.sexShort.male" : "COMMON.sexShort.female").toUpperCase()
                    color: Theme.textOn(parent.color)
                    font.pixelSize: Math.round(Theme.baseFont * 0.8)
                    font.weight: Font.DemiBold
                }
            }
        }

        ColumnLayout {
            id: texts
            Layout.fillWidth: true
            spacing: 0
            // A card made taller (in a narrow list) breaks a long name after
            // the surname rather than cut it.
            Label {
                objectName: "athlete-card-name"
                Layout.fillWidth: true
                text: card.athlete.name ?? ""
                wrapMode: Text.Wrap
                maximumLineCount: card.height >= 64 ? 2 : 1
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: card.athlete.team ?? ""
                elide: Text.ElideRight
                color: Theme.quietText
                font.pixelSize: Math.round(Theme.baseFont * 0.85)
            }
        }

        Label {
            text: card.athlete.ageClass ?? ""
            horizontalAlignment: Text.AlignRight
            font.pixelSize: Math.round(Theme.baseFont * 0.85)
            font.weight: card.athlete.highlightAge === true ? Font.DemiBold : Font.Normal
            color: card.athlete.highlightAge === true ? card.Material.foreground : Theme.quietText
            leftPadding: 4
            rightPadding: 4
            background: Rectangle {
                radius: 4
                color: card.athlete.highlightAge === true ? Theme.warning : "transparent"
            }
        }

        Label {
            objectName: "athlete-card-weight"
            Layout.preferredWidth: Theme.compactInline ? 56 : 72
            text: card.athlete.weight ?? ""
            horizontalAlignment: Text.AlignRight
            font.weight: card.athlete.highlightWeight === true ? Font.DemiBold : Font.Normal
            leftPadding: 4
            rightPadding: 4
            background: Rectangle {
                radius: 4
                color: card.athlete.highlightWeight === true ? Theme.warning : "transparent"
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: !card.placeholder && card.drag !== null
        acceptedButtons: Qt.LeftButton | Qt.RightButton
        preventStealing: true
        hoverEnabled: true
        cursorShape: pressed || (card.drag && card.drag.active) ? Qt.ClosedHandCursor : Qt.OpenHandCursor
        onPressed: mouse => {
            card.forceActiveFocus(Qt.MouseFocusReason)
            if (mouse.button === Qt.LeftButton)
                card.drag.press(card.athlete.uuid, card.listId, card.athlete, card.mapToItem(null, mouse.x, mouse.y),
                                Qt.point(mouse.x, mouse.y), mouse.modifiers, card.Window.window)
        }
        // On the release, so the release does not land on the menu's first entry.
        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                card.menuRequested(card)
        }
    }

    // Only the focused card answers: the key goes to the focus item alone.
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
            card.menuRequested(card)
            event.accepted = true
        }
    }
}
