/*
 * Turns a laid-out Document into PDF output without breaking lines or pages again. writePdf wraps
 * paintPdf in a file that replaces the target on success; paintPdf opens one painter and hands the
 * pages in order to a single PagePainter. That object goes through a page's rows, chooses the
 * drawing by row kind and adds the footer. Text goes out at the line breaks stored in the cells,
 * so padding and styles must agree with those PageComposer measured with.
 */
#include "print/pdf_painter.h"
#include "print/page_composer.h"

#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace kivora::print {
namespace {

// Qt's PDF engine takes two large buffers (megabytes) for every page it
// compresses and frees them again. glibc maps and unmaps them, or grows and trims
// the heap, each time, which costs more than painting the page. While a PDF is
// written the heap keeps such blocks; afterwards the usual limits return and
// the memory goes back to the system.
class LargeBlocksStayInHeap {
public:
#if defined(__GLIBC__)
    LargeBlocksStayInHeap()
    {
        // mallopt acts on the whole process, so other threads follow these limits too while the
        // object lives. Requests below 32 MB now come from the heap, and its free top is kept
        // until it exceeds 128 MB.
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    }
    ~LargeBlocksStayInHeap()
    {
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        // Lower limits release nothing by themselves; this call hands the free memory back now.
        malloc_trim(0);
    }
#endif
    LargeBlocksStayInHeap(const LargeBlocksStayInHeap&) = delete;
    LargeBlocksStayInHeap& operator=(const LargeBlocksStayInHeap&) = delete;
};

const QColor kText(0x1a, 0x1a, 0x1a);
const QColor kHeaderFill(0xe4, 0xe4, 0xe8);
const QColor kGroupFill(0xf2, 0xf2, 0xf4);
const QColor kRule(0xa0, 0xa0, 0xa6);
const QColor kShade(0xb8, 0xb8, 0xbe);

class PagePainter {
public:
    PagePainter(QPainter& painter, const Document& document, const PrintStyle& style)
        : m_p(painter), m_doc(document), m_style(style)
    {
        // Italic is no TextStyle of its own, so this font is kept here and measured separately in
        // the pool heading.
        m_italicHeading = style.font(TextStyle::Heading);
        m_italicHeading.setItalic(true);
    }

    void paint(const Page& page)
    {
        for (const Row& row : page.rows)
            paintRow(row);
        paintFooter(page);
    }

private:
    void useFont(const QFont& font)
    {
        // Fonts are compared by address, so one passed here must outlive this object and stay
        // unchanged. Setting a font on m_p elsewhere would leave m_font stale and the next text in
        // the wrong font.
        if (&font != m_font) {
            m_p.setFont(font);
            m_font = &font;
        }
    }
    void useStyle(TextStyle style) { useFont(m_style.font(style)); }

    void line(double x1, double y, double x2, double widthMm, const QColor& color)
    {
        // Flat caps end the rule exactly at x1 and x2; square caps would add half the pen width at
        // both ends.
        m_p.setPen(QPen(color, mm(widthMm), Qt::SolidLine, Qt::FlatCap));
        m_p.drawLine(QPointF(x1, y), QPointF(x2, y));
    }

    // One text (possibly several lines) in a box: vertically centred unless aligned
    // to the top, horizontally as given.
    void text(const QString& text, TextStyle style, const QRectF& box, Qt::Alignment align)
    {
        if (text.isEmpty())
            return;
        useStyle(style);
        m_p.setPen(kText);
        const QFontMetricsF& fm = m_style.metrics(style);
        const QStringList lines = text.split(u'\n');
        // Two lines of 4 mm in a 10 mm box leave 2 mm, so the text starts 1 mm down. Text higher
        // than the box gives a negative value and sticks out equally above and below.
        const double free = (align & Qt::AlignTop) ? 0 : (box.height() - lines.size() * fm.lineSpacing()) / 2;
        // drawText takes the baseline, not the top of the line, hence the ascent.
        double baseline = box.top() + free + fm.ascent();
        for (const QString& l : lines) {
            double x = box.left();
            if (align & (Qt::AlignRight | Qt::AlignHCenter)) {
                const double w = fm.horizontalAdvance(l);
                x = (align & Qt::AlignRight) ? box.right() - w : box.left() + (box.width() - w) / 2;
            }
            m_p.drawText(QPointF(x, baseline), l);
            baseline += fm.lineSpacing();
        }
    }

    QRectF cellBox(const Column& c, const Row& row) const
    {
        // Removes the padding that tableRow added, leaving the width the cell was wrapped to.
        return QRectF(c.left + kCellPaddingX, row.top + kCellPaddingY, c.width - 2 * kCellPaddingX,
                      row.height - 2 * kCellPaddingY);
    }

    void tableCells(const Row& row, Qt::Alignment vertical = {})
    {
        const Table& table = m_doc.tables[size_t(row.table)];
        // Stops where tableRow stops measuring: cells beyond the last column are not drawn.
        for (int i = 0; i < row.cells.size() && i < int(table.columns.size()); ++i)
            text(row.cells[i], cellStyle(row.kind, i), cellBox(table.columns[size_t(i)], row),
                 table.columns[size_t(i)].align | vertical);
    }

    double tableLeft(const Row& row) const { return m_doc.tables[size_t(row.table)].columns.front().left; }
    double tableRight(const Row& row) const
    {
        const Column& last = m_doc.tables[size_t(row.table)].columns.back();
        return last.left + last.width;
    }

    void paintRow(const Row& row)
    {
        const PageGeometry& g = m_doc.geometry;
        const double left = g.contentLeft(), right = g.contentRight();
        const QRectF full(left, row.top, right - left, row.height);
        const QRectF inner = full.adjusted(kCellPaddingX, 0, -kCellPaddingX, 0);
        // Fills come before texts, which they would otherwise cover. cells.value() gives an empty
        // string for a cell the row lacks, and text() then draws nothing.
        switch (row.kind) {
        case RowKind::Title:
            text(row.cells.value(0), TextStyle::Title, full, Qt::AlignLeft);
            text(row.cells.value(1), TextStyle::Small, full, Qt::AlignRight);
            line(left, row.top + row.height, right, 0.5, kText);
            break;
        case RowKind::ColumnHeader: {
            const QRectF band(tableLeft(row), row.top, tableRight(row) - tableLeft(row), row.height);
            m_p.fillRect(band, kHeaderFill);
            tableCells(row);
            line(band.left(), band.bottom(), band.right(), 0.3, kText);
            break;
        }
        case RowKind::GroupHeading:
            m_p.fillRect(full, kGroupFill);
            text(row.cells.value(0), TextStyle::GroupHeading, inner, Qt::AlignLeft);
            text(row.cells.value(1), TextStyle::Small, inner, Qt::AlignRight);
            line(left, row.top + row.height, right, 0.2, kRule);
            break;
        case RowKind::Athlete: {
            const Table& table = m_doc.tables[size_t(row.table)];
            for (const Column& c : table.columns) {
                if (!c.writeIn)
                    continue;
                m_p.setPen(QPen(kText, mm(0.25)));
                m_p.setBrush(Qt::NoBrush);
                // The box keeps 1.5 mm off the sides and 1 mm off top and bottom: a 15 mm column
                // in a 6.5 mm row gets 12 by 4.5 mm.
                m_p.drawRect(QRectF(c.left + mm(1.5), row.top + mm(1), c.width - mm(3), row.height - mm(2)));
            }
            tableCells(row);
            line(tableLeft(row), row.top + row.height, tableRight(row), 0.15, kRule);
            break;
        }
        case RowKind::Total:
            line(left, row.top, right, 0.5, kText);
            text(row.cells.value(0), TextStyle::GroupHeading, inner, Qt::AlignLeft);
            text(row.cells.value(1), TextStyle::GroupHeading, inner, Qt::AlignRight);
            break;
        case RowKind::PoolHeading: {
            line(left, row.top, right, 0.6, kText);
            const QString title = row.cells.value(0);
            // text() takes its font from a TextStyle, so the italic title repeats the centring for
            // a single line, with metrics made for the painter's device.
            if (row.italic) {
                useFont(m_italicHeading);
                m_p.setPen(kText);
                const QFontMetricsF fm(m_italicHeading, m_p.device());
                const double base = row.top + (row.height - fm.lineSpacing()) / 2 + fm.ascent();
                m_p.drawText(QPointF(left, base), title);
                text(row.cells.value(1), TextStyle::Small,
                     full.adjusted(fm.horizontalAdvance(title) + mm(3), 0, 0, 0), Qt::AlignLeft);
            } else {
                text(title, TextStyle::Heading, full, Qt::AlignLeft);
            }
            text(row.cells.value(2), TextStyle::Small, full, Qt::AlignRight);
            break;
        }
        case RowKind::Violations:
            // A label beside a text of several lines reads best at the first line.
            tableCells(row, Qt::AlignTop);
            break;
        case RowKind::GridHeader:
        case RowKind::GridRow: {
            const Table& table = m_doc.tables[size_t(row.table)];
            m_p.setPen(QPen(kText, mm(0.25)));
            for (size_t i = 0; i < table.columns.size(); ++i) {
                const Column& c = table.columns[i];
                const QRectF cell(c.left, row.top, c.width, row.height);
                // The header's first cell, above the names, gets neither fill nor border. In grid
                // rows, shaded is the index of the column to fill; a value that matches no column
                // leaves the row unfilled.
                if (row.kind == RowKind::GridHeader)
                    m_p.setBrush(i == 0 ? QBrush(Qt::NoBrush) : QBrush(kHeaderFill));
                else
                    m_p.setBrush(int(i) == row.shaded ? QBrush(kShade) : QBrush(Qt::NoBrush));
                if (row.kind == RowKind::GridRow || i > 0)
                    m_p.drawRect(cell);
            }
            m_p.setBrush(Qt::NoBrush);
            tableCells(row);
            break;
        }
        case RowKind::Note:
            text(row.cells.value(0), TextStyle::Body, full, Qt::AlignLeft);
            break;
        }
    }

    void paintFooter(const Page& page)
    {
        const PageGeometry& g = m_doc.geometry;
        const double bottom = g.height - g.margin;
        // The three footer texts share one box, a single line high and ending at the bottom
        // margin; alignment alone keeps them apart.
        const QRectF box(g.contentLeft(), bottom - m_style.lineHeight(TextStyle::Footer), g.contentWidth(),
                         m_style.lineHeight(TextStyle::Footer));
        line(g.contentLeft(), g.bodyBottom() + mm(2), g.contentRight(), 0.2, kRule);
        text(page.footerLeft, TextStyle::Footer, box, Qt::AlignLeft);
        text(m_doc.title, TextStyle::Footer, box, Qt::AlignHCenter);
        text(page.footerRight, TextStyle::Footer, box, Qt::AlignRight);
    }

    QPainter& m_p;
    const Document& m_doc;
    const PrintStyle& m_style;
    QFont m_italicHeading;
    const QFont* m_font = nullptr;
};

} // namespace

Status paintPdf(const Document& document, const PrintStyle& style, QIODevice& device)
{
    // Declared first and so destroyed last: the writer and painter are gone by the time the heap
    // is trimmed. The painter likewise goes before the writer it paints on, even on an early
    // return.
    const LargeBlocksStayInHeap heap;
    QPdfWriter writer(&device);
    writer.setResolution(int(kDpi));
    // Zero margins put the origin at the corner of the sheet, so row positions serve as painter
    // coordinates unchanged.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setTitle(document.title);
    writer.setCreator(QStringLiteral("Kivora Planner"));
    QPainter painter;
    if (!painter.begin(&writer))
        return Status::fail(QStringLiteral("cannot start the PDF"));
    painter.setRenderHint(QPainter::Antialiasing, false);
    PagePainter pages(painter, document, style);
    for (size_t i = 0; i < document.pages.size(); ++i) {
        // begin() has already opened the first page, so a new one is needed from the second on; a
        // document without pages still yields one blank sheet.
        if (i > 0 && !writer.newPage())
            return Status::fail(QStringLiteral("cannot add a page to the PDF"));
        pages.paint(document.pages[i]);
    }
    // The closing parts of the PDF are written here, so a failure can still surface after the last
    // page.
    if (!painter.end())
        return Status::fail(QStringLiteral("cannot finish the PDF"));
    return okStatus();
}

Status writePdf(const Document& document, const PrintStyle& style, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Status::fail(file.errorString());
    const Status painted = paintPdf(document, style, file);
    if (!painted) {
        // Drops what was written so far; the target is untouched, as it is replaced in commit().
        file.cancelWriting();
        return painted;
    }
    if (!file.commit())
        return Status::fail(file.errorString());
    return okStatus();
}

} // namespace kivora::print
