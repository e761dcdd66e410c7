/*
 * Lays out one section per pool with athletes: heading, violations, athlete list and an empty
 * result grid. layOutPoolSheets sets up the shared tables and the page start, then measures a
 * section's rows into a list of Items before placing them. Their total height decides where the
 * section starts and whether it goes down in one piece; a longer one is split between rows with
 * its headings repeated. Rows refer to tables by index, so a table must exist before its rows are
 * measured.
 */
#include "print/pool_sheets.h"
#include "model/json/json_access.h"
#include "print/page_composer.h"
#include "print/pool_labels.h"

#include <algorithm>
#include <map>

namespace kivora::print {
namespace {

constexpr double kAthleteRowHeight = mm(6.5);
constexpr double kHeadingHeight = mm(9);
constexpr double kSectionGap = mm(8);

// Tables shared by all sections.
constexpr int kAthleteTable = 0;
// Both numbers are positions in doc.tables, valid while the two addTable calls come first and in
// this order; result grids follow from index 2.
constexpr int kViolationTable = 1;

// One row of a section and what it belongs to, for breaking a long section.
struct Item {
    Row row;
    double gapBefore = 0;
    enum Part : std::uint8_t { Heading, Violations, AthleteHeader, AthleteRow, GridHeader, GridRow } part;
};

// A name part made of blanks counts as missing; the comma appears only between two parts, and
// kNone stands in when neither is left.
QString nameOf(const Json& athlete)
{
    const QString last = textOf(athlete, "lastName").trimmed();
    const QString first = textOf(athlete, "firstName").trimmed();
    if (last.isEmpty())
        return first.isEmpty() ? kNone : first;
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

// The result grid for pools of `n` athletes: a name column, n result cells,
// wins and points. Cells are square where the width allows.
Table gridTable(int n, double left, double width)
{
    const double wins = mm(15), points = mm(15);
    double label = mm(56);
    // With 180 mm of width, n = 5 gives 18.8, capped at 10. For n = 14 the result is 6.7, below 7,
    // so the label shrinks to 52 and cells get 7. For n = 20 the label stops at 36 and cells drop
    // to 5.7. n is at least 1, as empty pools are left out earlier.
    double cell = std::min(mm(10), (width - label - wins - points) / n);
    if (cell < mm(7)) {
        label = std::max(mm(36), width - wins - points - n * mm(7));
        cell = (width - label - wins - points) / n;
    }
    Table table;
    double x = left;
    table.columns.push_back(Column{x, label, Qt::AlignLeft, false});
    x += label;
    for (int i = 0; i < n; ++i, x += cell)
        table.columns.push_back(Column{x, cell, Qt::AlignHCenter, true});
    table.columns.push_back(Column{x, wins, Qt::AlignHCenter, true});
    x += wins;
    table.columns.push_back(Column{x, points, Qt::AlignHCenter, true});
    return table;
}

double heightOf(const std::vector<Item>& items)
{
    double h = 0;
    // The first item's gap is ignored, just as the placing loops ignore it; the sum must match
    // what they use up.
    for (size_t i = 0; i < items.size(); ++i)
        h += (i ? items[i].gapBefore : 0) + items[i].row.height;
    return h;
}

} // namespace

Document layOutPoolSheets(const PrintSource& source, const PrintLanguage& language, const PrintStyle& style,
                          const QDate& printDate, const PoolSheetOptions& options)
{
    Document doc;
    doc.title = language.text(QStringLiteral("PRINT.poolSheets.title"));
    const double left = doc.geometry.contentLeft();
    const double width = doc.geometry.contentWidth();
    auto addTable = [&](std::initializer_list<std::pair<double, Qt::Alignment>> cols) {
        Table table;
        double x = left;
        for (const auto& [w, align] : cols) {
            table.columns.push_back(Column{x, mm(w), align, false});
            x += mm(w);
        }
        doc.tables.push_back(std::move(table));
    };
    addTable({{10, Qt::AlignRight}, {64, Qt::AlignLeft}, {58, Qt::AlignLeft}, {22, Qt::AlignHCenter},
              {26, Qt::AlignRight}});                                            // kAthleteTable
    addTable({{38, Qt::AlignLeft}, {142, Qt::AlignLeft}});                        // kViolationTable
    std::map<int, int> gridTables; // pool size → table

    PageComposer composer(doc, style);
    const Row titleRow = composer.fullRow(RowKind::Title, {doc.title, QString()}, mm(10));
    // Set before the first newPage so that page one gets the title too. The callback refers to
    // composer and titleRow, which must live as long as pages are added.
    composer.setPageStart([&] {
        composer.place(titleRow);
        composer.skip(mm(3));
    });
    composer.newPage();

    std::vector<const PoolAssociation*> pools;
    for (const PoolAssociation& pool : source.analysis.associations()) {
        // Collected beforehand because the headings number the pools, as in 3 of 8, and that total
        // must leave out the empty ones.
        if (!pool.athletes.empty())
            pools.push_back(&pool);
    }
    if (pools.empty()) {
        composer.place(composer.fullRow(RowKind::Note, {language.text(QStringLiteral("PRINT.noPools"))}));
        composer.finish(language, printDate);
        return doc;
    }

    const QStringList athleteHeadings = {
        language.text(QStringLiteral("PRINT.col.number")), language.text(QStringLiteral("PRINT.col.name")),
        language.text(QStringLiteral("ATHLETES.col.team")), language.text(QStringLiteral("PRINT.col.yearOfBirth")),
        language.text(QStringLiteral("PRINT.col.weight"))};
    const Row athleteHeader = composer.tableRow(RowKind::ColumnHeader, kAthleteTable, athleteHeadings);
    const QString wins = language.text(QStringLiteral("PRINT.col.wins"));
    const QString points = language.text(QStringLiteral("PRINT.col.points"));
    const QString virtualNote = u'(' + language.text(QStringLiteral("PRINT.virtualClass")) + u')';
    const QString continued = QStringLiteral(" (") + language.text(QStringLiteral("PRINT.continued")) + u')';
    const QString poolWord = language.text(QStringLiteral("POOLS.pool"));
    const QString ofWord = language.text(QStringLiteral("PRINT.of"));
    const QString hardLabel = language.text(QStringLiteral("PRINT.hardViolations"));
    const QString softLabel = language.text(QStringLiteral("PRINT.softViolations"));

    for (size_t p = 0; p < pools.size(); ++p) {
        const PoolAssociation& pool = *pools[p];
        const int n = int(pool.athletes.size());
        const QString title = poolAgeClassText(pool) + QStringLiteral(" · ") + poolClassText(pool, language);
        // Same order as poolClassText: a defined class wins, so the note appears only when the
        // label comes from the virtual class.
        const bool isVirtual = !pool.definedClass && pool.virtualClass;
        const QString number = poolWord + u' ' + QString::number(p + 1) + u' ' + ofWord + u' '
            + QString::number(pools.size());
        auto heading = [&](bool isContinued) {
            Row row = composer.fullRow(RowKind::PoolHeading,
                                       {isContinued ? title + continued : title,
                                        isVirtual ? virtualNote : QString(), number},
                                       kHeadingHeight);
            row.italic = isVirtual;
            row.continued = isContinued;
            row.section = int(p);
            return row;
        };

        std::vector<Item> items;
        items.push_back(Item{heading(false), 0, Item::Heading});
        if (!pool.hardViolations.empty())
            items.push_back(Item{composer.tableRow(RowKind::Violations, kViolationTable,
                                                   {hardLabel, violationsText(pool.hardViolations, language)}),
                                 0, Item::Violations});
        if (!pool.softViolations.empty())
            items.push_back(Item{composer.tableRow(RowKind::Violations, kViolationTable,
                                                   {softLabel, violationsText(pool.softViolations, language)}),
                                 0, Item::Violations});
        items.push_back(Item{athleteHeader, mm(1.5), Item::AthleteHeader});
        for (int i = 0; i < n; ++i) {
            const Json& athlete = *pool.athletes[size_t(i)];
            items.push_back(Item{composer.tableRow(RowKind::Athlete, kAthleteTable,
                                                   {QString::number(i + 1), nameOf(athlete),
                                                    fieldText(athlete, "team", language),
                                                    fieldText(athlete, "yearOfBirth", language),
                                                    fieldText(athlete, "weight", language)},
                                                   kAthleteRowHeight),
                                 0, Item::AthleteRow});
        }

        // Pools of equal size share one grid table. The map stores the index the new table is
        // about to get, so the size is read before the push: the first grid gets 2, the next pool
        // size 3.
        auto [grid, added] = gridTables.try_emplace(n, int(doc.tables.size()));
        if (added)
            doc.tables.push_back(gridTable(n, left, width));
        // Taken after the push_back, which may move the tables; add no table while this reference
        // is in use.
        const Table& gt = doc.tables[size_t(grid->second)];
        // Rows are as high as the cells are wide, but at least 7 mm: 10 mm cells give 10 mm rows,
        // 5.7 mm cells give 7 mm.
        const double cellHeight = std::max(gt.columns[1].width, mm(7));
        const double labelWidth = gt.columns[0].width - 2 * kCellPaddingX;
        QStringList gridHeadings{QString()};
        for (int i = 0; i < n; ++i)
            gridHeadings.append(QString::number(i + 1));
        gridHeadings << wins << points;
        items.push_back(Item{composer.tableRow(RowKind::GridHeader, grid->second, gridHeadings), mm(4),
                             Item::GridHeader});
        for (int i = 0; i < n; ++i) {
            // Shortened to the inner column width so the name stays on one line; a wrapped name
            // could make its row higher than the others.
            QStringList cells{style.elided(TextStyle::Body,
                                           QString::number(i + 1) + QStringLiteral("  ")
                                               + nameOf(*pool.athletes[size_t(i)]),
                                           labelWidth)};
            for (int c = 0; c < n + 2; ++c)
                cells.append(QString());
            Row row = composer.tableRow(RowKind::GridRow, grid->second, cells, cellHeight);
            // Column 0 holds the name, so the cell where athlete i would meet themselves is column
            // i + 1: column 3 for the third athlete (i = 2).
            row.shaded = i + 1;
            items.push_back(Item{std::move(row), 0, Item::GridRow});
        }
        // The athlete header needs this most: it is a copy of a row measured once, before the
        // sections, and carries no pool's number yet.
        for (Item& item : items)
            item.row.section = int(p);

        // Where the section starts: on a page of its own when asked, else on the
        // next page when it does not fit here but would fit there.
        const double needed = heightOf(items);
        // On a fresh page another break would leave a page with nothing but the title. Elsewhere,
        // with 100 mm left, a section of 95 mm moves on, since the 8 mm gap makes it 103.
        if (!composer.pageIsFresh()) {
            if (options.pagePerPool || composer.remaining() < kSectionGap + needed)
                composer.newPage();
        }
        // Has no effect on a fresh page, where the section follows the repeated rows directly.
        composer.skip(kSectionGap);
        if (needed <= composer.remaining()) {
            for (size_t i = 0; i < items.size(); ++i) {
                composer.skip(i ? items[i].gapBefore : 0);
                composer.place(std::move(items[i].row));
            }
            continue;
        }

        // Longer than a page: break between rows, repeating the heading and the
        // headings of the table that goes on; a table heading stays with its first row.
        const Row* currentHeader = nullptr;
        for (size_t i = 0; i < items.size(); ++i) {
            Item& item = items[i];
            const bool isHeader = item.part == Item::AthleteHeader || item.part == Item::GridHeader;
            // A table heading also counts the row after it. A 4 mm gap, a 6 mm heading and a 10 mm
            // row need 20 mm, so with 15 left the heading moves on together with its row.
            double need = item.gapBefore + item.row.height;
            if (isHeader && i + 1 < items.size())
                need += items[i + 1].row.height;
            // Without i > 0 a break could come before the section's own heading, which would then
            // be printed twice.
            if (i > 0 && composer.remaining() < need) {
                composer.newPage();
                composer.place(heading(true));
                // A table heading about to be placed needs no older one above it, and a violations
                // row has none to repeat.
                if (!isHeader && currentHeader)
                    composer.place(*currentHeader);
            } else {
                composer.skip(i ? item.gapBefore : 0);
            }
            // Points into items, which no longer grows here, so the address holds until the
            // section is done.
            if (item.part == Item::AthleteHeader || item.part == Item::GridHeader)
                currentHeader = &item.row;
            if (item.part == Item::Heading || item.part == Item::Violations)
                currentHeader = nullptr;
            composer.place(item.row); // a copy: a repeated header is placed again later
        }
    }
    composer.finish(language, printDate);
    return doc;
}

} // namespace kivora::print
