#pragma once
// A laid-out printout: pages of rows with their positions, before any painting.
// Tests read the rows; the painter draws them. All lengths are layout units
// (device pixels at kDpi, see print_style.h).
#include "print/print_style.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace kivora::print {

enum class RowKind : std::uint8_t {
    Title,        // cells: document title, a note on the right (e.g. the athlete count)
    ColumnHeader, // cells: one heading per column of `table`
    GroupHeading, // weigh-in list: cells team, athlete count; `continued` on a following page
    Athlete,      // one athlete: one cell per column of `table`
    Total,        // weigh-in list: cells label, athlete count
    PoolHeading,  // cells: age class · class label, virtual-class note, "Pool 3 of 15"
    Violations,   // cells: label, the violation texts (may hold several lines)
    GridHeader,   // result grid headings: "", 1 … n, wins, points
    GridRow,      // result grid: "1  Name", n empty cells (one shaded), wins, points
    Note,         // cells: one text (an empty document says so)
};

struct Column {
    double left = 0;  // from the page's left edge
    double width = 0;
    Qt::Alignment align = Qt::AlignLeft;
    bool writeIn = false; // an empty box to write into
};

struct Table {
    std::vector<Column> columns;
};

struct Row {
    RowKind kind = RowKind::Note;
    double top = 0;   // from the page's top edge
    double height = 0;
    int table = -1;   // index into Document::tables for table rows, else -1
    int section = -1; // team group (weigh-in list) or pool (pool sheets), from 0
    bool continued = false; // a heading repeated on a following page
    bool italic = false;    // PoolHeading: the class is virtual
    int shaded = -1;        // GridRow: the column drawn shaded (the diagonal)
    // Cell texts; a text laid out on several lines holds "\n" between them.
    QStringList cells;
};

struct Page {
    std::vector<Row> rows;
    QString footerLeft;  // "Gedruckt am 15.12.2026"
    QString footerRight; // "Seite 3 von 12"
};

struct PageGeometry {
    double width = mm(210);  // A4 portrait
    double height = mm(297);
    double margin = mm(15);
    double footerHeight = mm(8); // inside the bottom margin's content edge
    double contentLeft() const { return margin; }
    double contentRight() const { return width - margin; }
    double contentWidth() const { return width - 2 * margin; }
    double contentTop() const { return margin; }
    // Rows end here; the footer sits below, still inside the margins.
    double bodyBottom() const { return height - margin - footerHeight; }
};

struct Document {
    QString title;
    QString family; // the font family every style uses
    PageGeometry geometry;
    std::vector<Table> tables;
    std::vector<Page> pages;
};

} // namespace kivora::print
