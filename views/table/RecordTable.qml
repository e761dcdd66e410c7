import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Kivora

// An editable table: a header row that stays in place, then the add row and one
// row per record in a virtualised list that scrolls by itself, sideways as well
// when the columns need more room than there is. The view supplies the column
// titles and widths, the add row, the row delegate (a TableRow) and the hint
// shown below the rows while `showEmpty`. The add row scrolls with the records.
Item {
    id: table
    property alias model: list.model
    property var titles: []
    property var widths: []
    property var rightAligned: []
    property real spacing: 4
    // The add row, a TableRow; the table shows it above the records.
    property Item addRow
    property alias rowDelegate: list.delegate
    property string emptyText
    property bool showEmpty: false
    readonly property alias list: list
    // The room for the columns: the vertical scroll bar keeps its own strip.
    readonly property real availableWidth: table.width - vbar.width
    // The columns need more room than there is: the table scrolls sideways.
    readonly property bool sideways: table.tableWidth > table.availableWidth + 1
    readonly property real tableWidth: {
        let sum = 0
        for (const w of table.widths)
            sum += w + table.spacing
        return Math.floor(sum + 8 - table.spacing)
    }

    // The width a column needs to show its title whole.
    function titleWidth(title) { return Math.ceil(titleFont.advanceWidth(title)) + 17 }
    FontMetrics {
        id: titleFont
        font.pixelSize: Math.round(Theme.baseFont * 0.9)
        font.weight: Font.DemiBold
    }

    // Gives the cell at (row, column) of the grid the focus; row -1 is the add row.
    function focusCell(row, column) {
        let item = null
        if (row < 0) {
            list.positionViewAtBeginning()
            item = table.addRow
        } else {
            list.positionViewAtIndex(row, ListView.Contain)
            item = list.itemAtIndex(row)
        }
        const cell = item ? (item as TableRow).focusCell(column) : null
        if (cell)
            table.revealCell(cell)
    }
    // Scrolls sideways until the cell is in sight.
    function revealCell(cell) {
        const x = cell.mapToItem(scroller.contentItem, 0, 0).x
        if (x < scroller.contentX)
            scroller.contentX = Math.max(0, x - 8)
        else if (x + cell.width > scroller.contentX + scroller.width)
            scroller.contentX = Math.min(scroller.contentWidth - scroller.width, x + cell.width - scroller.width + 8)
    }

    Flickable {
        id: scroller
        objectName: table.objectName + "-scroller"
        anchors.fill: parent
        clip: true
        anchors.rightMargin: vbar.width
        contentWidth: Math.max(width, table.tableWidth)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        interactive: table.sideways
        ScrollBar.horizontal: ScrollBar {
            visible: table.sideways
            policy: ScrollBar.AlwaysOn
        }

        Rectangle {
            id: header
            objectName: table.objectName + "-header"
            width: scroller.contentWidth
            height: 36
            z: 2
            color: Theme.dark ? Qt.rgba(1, 1, 1, 0.04) : Qt.rgba(0, 0, 0, 0.03)
            Row {
                x: 4
                spacing: table.spacing
                anchors.verticalCenter: parent.verticalCenter
                Repeater {
                    model: table.titles.map((title, i) => ({title: title, width: table.widths[i] || 0,
                                                            right: table.rightAligned[i] === true}))
                    Label {
                        required property var modelData
                        width: modelData.width
                        text: modelData.title
                        leftPadding: 8
                        rightPadding: 8
                        elide: Text.ElideRight
                        horizontalAlignment: modelData.right ? Text.AlignRight : Text.AlignLeft
                        font.pixelSize: Math.round(Theme.baseFont * 0.9)
                        font.weight: Font.DemiBold
                        color: Theme.quietText
                        Accessible.role: Accessible.ColumnHeader
                        Accessible.name: text
                    }
                }
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.dark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.12)
            }
        }

        ListView {
            id: list
            objectName: table.objectName + "-list"
            y: header.height
            width: scroller.contentWidth
            height: scroller.height - header.height - (table.sideways ? 10 : 0)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            headerPositioning: ListView.InlineHeader
            // Rows are built as they scroll into view, none ahead: a row is a
            // handful of inputs, and with a long list the rows kept ready
            // beyond the visible ones cost megabytes.
            cacheBuffer: 0
            // The row with the focus stays created wherever the list moves it.
            highlightFollowsCurrentItem: false
            keyNavigationEnabled: false
            // Outside the sideways scrolling, at the table's right edge.
            ScrollBar.vertical: ScrollBar {
                id: vbar
                parent: table
                x: table.width - width
                y: header.height
                height: table.height - header.height
            }
            // The header and footer are components of this file, created by the list.
            // qmllint disable unqualified
            header: Item {
                id: slot
                width: table.tableWidth
                height: table.addRow ? table.addRow.implicitHeight : 0
                Component.onCompleted: if (table.addRow) table.addRow.parent = slot
            }
            footer: Label {
                objectName: table.objectName + "-empty"
                visible: table.showEmpty
                height: visible ? implicitHeight : 0
                width: Math.min(table.list.width, table.width)
                text: table.emptyText
                color: Theme.quietText
                horizontalAlignment: Text.AlignHCenter
                topPadding: 32
                bottomPadding: 32
                wrapMode: Text.Wrap
            }
            // qmllint enable unqualified
        }
    }
}
