/*
 * Fills a Document's pages by moving one vertical position, m_y, down from the top of the content
 * area. A caller measures a row with tableRow or fullRow, which change nothing, compares its
 * height with remaining(), then commits it with place. newPage resets the position and runs the
 * page start callback, which may itself use place and skip. finish belongs after the last page,
 * since the footers carry the page total.
 */
#include "print/page_composer.h"

#include <algorithm>

namespace kivora::print {

// The painter names styles itself for rows it draws without tableCells, such as titles and pool
// headings. Change both together, or measured heights and painted text drift apart.
TextStyle cellStyle(RowKind kind, int cell)
{
    switch (kind) {
    case RowKind::Title:
        return cell == 0 ? TextStyle::Title : TextStyle::Small;
    case RowKind::ColumnHeader:
    case RowKind::GridHeader:
        return TextStyle::ColumnHeader;
    case RowKind::GroupHeading:
        return cell == 0 ? TextStyle::GroupHeading : TextStyle::Small;
    case RowKind::Total:
        return TextStyle::GroupHeading;
    case RowKind::PoolHeading:
        return cell == 0 ? TextStyle::Heading : TextStyle::Small;
    case RowKind::Violations:
        return cell == 0 ? TextStyle::SmallBold : TextStyle::Small;
    case RowKind::Athlete:
    case RowKind::GridRow:
    case RowKind::Note:
        return TextStyle::Body;
    }
    return TextStyle::Body;
}

PageComposer::PageComposer(Document& document, const PrintStyle& style) : m_document(document), m_style(style)
{
    m_document.family = style.family();
}

void PageComposer::newPage()
{
    m_document.pages.emplace_back();
    m_y = m_document.geometry.contentTop();
    if (m_pageStart) {
        m_inPageStart = true;
        m_pageStart();
        m_inPageStart = false;
    }
    // Taken after the callback, so the repeated rows are already deducted: a 10 mm title and a 3
    // mm gap leave 13 mm less than the full body.
    m_capacity = m_document.geometry.bodyBottom() - m_y;
    m_fresh = true;
}

void PageComposer::place(Row row)
{
    if (m_document.pages.empty())
        newPage();
    // No room check here: a row higher than remaining() runs past the body, so callers test first.
    row.top = m_y;
    m_y += row.height;
    if (!m_inPageStart)
        m_fresh = false;
    m_document.pages.back().rows.push_back(std::move(row));
}

void PageComposer::skip(double space)
{
    if (!m_fresh)
        m_y = std::min(m_y + space, m_document.geometry.bodyBottom());
}

double PageComposer::remaining() const
{
    return m_document.pages.empty() ? 0 : m_document.geometry.bodyBottom() - m_y;
}

Row PageComposer::tableRow(RowKind kind, int table, QStringList cells, double minHeight) const
{
    const Table& t = m_document.tables[size_t(table)];
    Row row;
    row.kind = kind;
    row.table = table;
    double height = minHeight;
    for (int i = 0; i < cells.size() && i < int(t.columns.size()); ++i) {
        const TextStyle style = cellStyle(kind, i);
        const double inner = t.columns[size_t(i)].width - 2 * kCellPaddingX;
        const QStringList lines = m_style.wrap(style, cells[i], inner);
        if (lines.size() > 1)
            cells[i] = lines.join(u'\n');
        // An empty cell still counts as one line. Two lines of 4 mm plus 0.9 mm of padding above
        // and below ask for 9.8 mm.
        height = std::max(height, double(std::max<qsizetype>(1, lines.size())) * m_style.lineHeight(style)
                                      + 2 * kCellPaddingY);
    }
    row.cells = std::move(cells);
    row.height = height;
    return row;
}

Row PageComposer::fullRow(RowKind kind, QStringList cells, double minHeight) const
{
    Row row;
    row.kind = kind;
    double height = minHeight;
    for (int i = 0; i < cells.size(); ++i)
        height = std::max(height, m_style.lineHeight(cellStyle(kind, i)) + 2 * kCellPaddingY);
    row.cells = std::move(cells);
    row.height = height;
    return row;
}

void PageComposer::finish(const PrintLanguage& language, const QDate& printDate)
{
    const int pages = int(m_document.pages.size());
    const QString printed = language.text(QStringLiteral("PRINT.printedOn")) + u' ' + language.date(printDate);
    for (int i = 0; i < pages; ++i) {
        Page& page = m_document.pages[size_t(i)];
        page.footerLeft = printed;
        page.footerRight = language.pageOf(i + 1, pages);
    }
}

} // namespace kivora::print
