#pragma once
// Fills the pages of a Document from top to bottom: rows are placed one below
// the other; a new page begins with the rows the document repeats on every page
// (title, column headings). Callers decide where a page must break; the composer
// only measures and places.
#include "print/print_document.h"
#include "print/print_language.h"

#include <functional>

namespace kivora::print {

inline constexpr double kCellPaddingX = mm(1.2);
inline constexpr double kCellPaddingY = mm(0.9);

// The text style of one cell of a row; the painter uses the same.
TextStyle cellStyle(RowKind kind, int cell);

class PageComposer {
public:
    PageComposer(Document& document, const PrintStyle& style);

    // Runs at the top of every page, before anything else is placed on it.
    void setPageStart(std::function<void()> start) { m_pageStart = std::move(start); }

    void newPage();
    // Places the row at the current position (its `top` is set here).
    void place(Row row);
    // Vertical space; nothing at the top of a page.
    void skip(double space);

    // Room left on the current page.
    double remaining() const;
    // Room on a fresh page below the repeated rows.
    double capacity() const { return m_capacity; }
    // Nothing but the repeated rows on the current page yet.
    bool pageIsFresh() const { return m_fresh; }

    // A row of `table`'s columns: every cell broken into lines to fit its column,
    // the height from the tallest cell, at least `minHeight`.
    Row tableRow(RowKind kind, int table, QStringList cells, double minHeight = 0) const;
    // A row across the full width: cells as given (no breaking), one line high.
    Row fullRow(RowKind kind, QStringList cells, double minHeight = 0) const;

    // Footers on every page: the print date and "page n of m".
    void finish(const PrintLanguage& language, const QDate& printDate);

    const PrintStyle& style() const { return m_style; }
    Document& document() { return m_document; }

private:
    Document& m_document;
    const PrintStyle& m_style;
    std::function<void()> m_pageStart;
    double m_y = 0;
    double m_capacity = 0;
    bool m_fresh = false;
    bool m_inPageStart = false;
};

} // namespace kivora::print
