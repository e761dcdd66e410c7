pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// The bar above the athletes table after a CSV import: the counts, the rows that
// were not imported and the characters that could not be read, with the details
// to expand and copy. The report decides every text; this file lays it out.
Rectangle {
    id: bar
    objectName: "import-report"

    required property ImportReport report
    readonly property bool shown: report !== null && report.active
    readonly property color tone: shown && report.warning ? Theme.warning : Theme.brand

    visible: shown
    implicitHeight: shown ? content.implicitHeight + 2 * Theme.smallSpacing : 0
    radius: 6
    color: Qt.tint(Theme.card, Qt.rgba(tone.r, tone.g, tone.b, Theme.dark ? 0.22 : 0.12))
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.6)

    // Announced once when it appears, as a screen reader announces an alert.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: shown ? report.announcement : ""

    function t(key) { return qsTrId("ATHLETES.import.report." + key) }

    // A Column, not a ColumnLayout: with the row nested in a layout whose
    // implicit height this bar reads, Qt 6.4 did not arrange the row again when
    // its buttons appeared, and they stayed on top of each other at its start.
    Column {
        id: content
        x: Theme.spacing
        y: Theme.smallSpacing
        width: parent.width - Theme.spacing - Theme.smallSpacing
        spacing: Theme.smallSpacing

        RowLayout {
            width: parent.width
            spacing: Theme.spacing

            SvgIcon {
                name: bar.shown && bar.report.warning ? "triangle-exclamation" : "circle-check"
                implicitWidth: 18
                implicitHeight: 18
                color: bar.tone
                Accessible.ignored: true
            }
            Label {
                objectName: "import-report-summary"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: Theme.baseFont
                text: bar.shown ? bar.report.headline : ""
            }
            Button {
                id: detailsButton
                contentItem: ButtonContent { control: detailsButton }
                objectName: "import-report-details-btn"
                visible: bar.shown && bar.report.warning
                flat: true
                font.capitalization: Font.MixedCase
                text: bar.shown && bar.report.expanded ? bar.t("hideDetails") : bar.t("showDetails")
                icon.name: bar.shown && bar.report.expanded ? "chevron-down" : "chevron-right"
                icon.width: 12
                icon.height: 12
                Accessible.onPressAction: detailsButton.clicked()
                onClicked: bar.report.expanded = !bar.report.expanded
            }
            Button {
                id: copyButton
                contentItem: ButtonContent { control: copyButton }
                objectName: "import-report-copy-btn"
                visible: bar.shown && bar.report.warning
                flat: true
                font.capitalization: Font.MixedCase
                property bool done: false
                text: done ? bar.t("copied") : bar.t("copy")
                icon.name: "copy"
                icon.width: 14
                icon.height: 14
                Accessible.onPressAction: copyButton.clicked()
                onClicked: {
                    bar.report.copyDetails()
                    done = true
                    copiedReset.restart()
                }
                Timer {
                    id: copiedReset
                    interval: 1500
                    onTriggered: copyButton.done = false
                }
            }
            ToolButton {
                id: closeButton
                contentItem: ButtonContent { control: closeButton }
                objectName: "import-report-close-btn"
                // The tooltip needs the pointer, also where the platform offers no hover effects.
                hoverEnabled: true
                icon.name: "xmark"
                icon.width: 14
                icon.height: 14
                Accessible.name: bar.t("close")
                Accessible.onPressAction: closeButton.clicked()
                Tip {
                    text: bar.t("close")
                    shown: closeButton.hovered
                }
                onClicked: bar.report.close()
            }
        }

        // The details: the rejected rows as the import wrote them, then the rows
        // with characters that could not be read. Selectable, scrolling when long.
        ScrollView {
            objectName: "import-report-details"
            visible: bar.shown && bar.report.expanded
            width: parent.width
            // Fewer lines in a low window, so the table keeps its rows.
            height: Math.min(details.implicitHeight, (Theme.compactBlock ? 6 : 10) * Theme.baseFont * 1.5)
            clip: true

            TextArea {
                id: details
                objectName: "import-report-details-text"
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font.pixelSize: Theme.baseFont * 0.95
                background: null
                // Close under the line above; the row's buttons already leave room.
                topPadding: 0
                text: bar.shown ? bar.report.detailsText : ""
                Accessible.name: bar.t("showDetails")
            }
        }
    }
}
