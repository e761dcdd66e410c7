/*
 * Lays out the printed mat plan and builds the short texts it is made of. layOutMatPlan() first
 * defines two column tables, then places rows through a PageComposer from top to bottom: totals,
 * one summary line per mat, a section per mat with pools, and last the pools without fights. The
 * sections share one helper that handles page breaks and repeated headings. The plan holds only
 * indices into the analysis's associations, which supply the labels and athlete names.
 */
#include "print/mat_plan.h"
#include "l10n/message_format.h"
#include "model/json/json_access.h"
#include "print/page_composer.h"
#include "print/pool_labels.h"

namespace kivora::print {
namespace {

constexpr double kRowHeight = mm(6.5);
constexpr double kHeadingHeight = mm(7.5);
constexpr double kGap = mm(4);

// Positions in doc.tables, so the addTable() calls in layOutMatPlan() must keep this order.
constexpr int kSummaryTable = 0;
constexpr int kPoolTable = 1;

QString filled(const PrintLanguage& language, const char* key, const Json& data)
{
    return fillPlaceholders(language.text(QString::fromLatin1(key)), data, false);
}

// Names are trimmed first, so one of blanks only counts as missing. With one part missing the
// other stands alone without a comma; with both missing the result is kNone.
QString nameOf(const Json& athlete)
{
    const QString last = textOf(athlete, "lastName").trimmed();
    const QString first = textOf(athlete, "firstName").trimmed();
    if (last.isEmpty())
        return first.isEmpty() ? kNone : first;
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

QString span(std::int64_t start, std::int64_t end)
{
    return clockText(start) + QStringLiteral("–") + clockText(end);
}

} // namespace

QString matName(int mat, const PrintLanguage& language)
{
    return filled(language, "POOLS.dayPlan.mat", {{"number", mat + 1}});
}

QString fightCount(int fights, const PrintLanguage& language)
{
    // Only exactly 1 takes the singular text; 0 uses the same form as 2 or more.
    return filled(language, fights == 1 ? "POOLS.dayPlan.fights.one" : "POOLS.dayPlan.fights.other", {{"count", fights}});
}

QString poolLabel(const PoolAssociation& pool, const PrintLanguage& language)
{
    const QString cls = poolClassText(pool, language);
    const QString age = poolAgeClassText(pool);
    // Without a class text the label is the age class alone, with no dangling separator.
    return cls.isEmpty() ? age : age + QStringLiteral(" · ") + cls;
}

QString athleteNames(const PoolAssociation& pool)
{
    QStringList names;
    for (const Json* athlete : pool.athletes)
        names << nameOf(*athlete);
    // Joined with semicolons because each name can already contain a comma.
    return names.join(QStringLiteral("; "));
}

QString plannedPoolName(const PlannedPool& planned, const PoolAssociation& pool, const PrintLanguage& language)
{
    QString name = matName(planned.mat, language) + QStringLiteral(", ") + span(planned.start, planned.end)
        + QStringLiteral(", ") + poolLabel(pool, language) + QStringLiteral(", ") + fightCount(planned.fights, language);
    if (planned.hardViolation)
        name += QStringLiteral(", ") + language.text(QStringLiteral("POOLS.dayPlan.hardViolation"));
    return name;
}

Document layOutMatPlan(const PrintSource& source, const DayPlan& plan, const PrintLanguage& language,
                       const PrintStyle& style, const QDate& printDate)
{
    Document doc;
    doc.title = language.text(QStringLiteral("PRINT.matPlan.title"));
    const double left = doc.geometry.contentLeft();
    // Columns are given as widths in mm and laid side by side from the left content edge: the
    // summary table's start 0, 50, 80, 110 and 145 mm from it. Both tables add up to 180 mm, so
    // their right edges line up.
    auto addTable = [&](std::initializer_list<std::pair<double, Qt::Alignment>> cols) {
        Table table;
        double x = left;
        for (const auto& [w, align] : cols) {
            table.columns.push_back(Column{x, mm(w), align, false});
            x += mm(w);
        }
        doc.tables.push_back(std::move(table));
    };
    addTable({{50, Qt::AlignLeft}, {30, Qt::AlignRight}, {30, Qt::AlignRight}, {35, Qt::AlignRight},
              {35, Qt::AlignRight}});                                                          // kSummaryTable
    addTable({{15, Qt::AlignLeft}, {15, Qt::AlignLeft}, {48, Qt::AlignLeft}, {82, Qt::AlignLeft},
              {20, Qt::AlignRight}});                                                          // kPoolTable

    PageComposer composer(doc, style);
    const Row titleRow = composer.fullRow(
        RowKind::Title, {doc.title, language.date(printDate)}, mm(10));
    // Set before the first newPage(), so that the first page gets the title row too. The callback
    // refers to titleRow and composer, which must live as long as pages can still be started.
    composer.setPageStart([&] {
        composer.place(titleRow);
        composer.skip(mm(3));
    });
    composer.newPage();

    const auto& associations = source.analysis.associations();
    // Both lists must be empty: a plan with nothing but pools without fights still prints its
    // totals and the last section.
    if (plan.pools.empty() && plan.withoutFights.empty()) {
        composer.place(composer.fullRow(RowKind::Note, {language.text(QStringLiteral("PRINT.noPools"))}));
        composer.finish(language, printDate);
        return doc;
    }

    // The day's totals: fights, start and end, then one line per mat.
    composer.place(composer.fullRow(
        RowKind::Total,
        {fightCount(plan.totalFights, language),
         filled(language, "POOLS.dayPlan.daySpan", {{"start", clockText(plan.start).toStdString()},
                                               {"end", clockText(plan.end).toStdString()}})},
        kHeadingHeight));
    composer.skip(mm(2));
    const QString poolsHeading = language.text(QStringLiteral("PRINT.col.pools"));
    const QString fightsHeading = language.text(QStringLiteral("PRINT.col.fights"));
    const QString startHeading = language.text(QStringLiteral("PRINT.col.start"));
    const QString endHeading = language.text(QStringLiteral("PRINT.col.end"));
    composer.place(composer.tableRow(RowKind::ColumnHeader, kSummaryTable,
                                     {language.text(QStringLiteral("PRINT.col.mat")), poolsHeading, fightsHeading,
                                      startHeading, endHeading}));
    // Mats without pools are listed here too, with 0 pools, although they get no section below.
    // Every line shows the start of the day, not that of the mat's first pool.
    for (std::size_t k = 0; k < plan.mats.size(); ++k) {
        const MatPlan& mat = plan.mats[k];
        composer.place(composer.tableRow(RowKind::Athlete, kSummaryTable,
                                         {matName(int(k), language), QString::number(mat.pools.size()),
                                          QString::number(mat.fights), clockText(plan.start), clockText(mat.end)},
                                         kRowHeight));
    }
    if (plan.hardViolations > 0)
        composer.place(composer.fullRow(
            RowKind::Note, {filled(language, "POOLS.dayPlan.hardCount", {{"count", plan.hardViolations}})}, kRowHeight));

    const Row poolHeader = composer.tableRow(
        RowKind::ColumnHeader, kPoolTable,
        {startHeading, endHeading, language.text(QStringLiteral("PRINT.col.pool")),
         language.text(QStringLiteral("PRINT.col.athletes")), fightsHeading});
    const QString continued = QStringLiteral(" (") + language.text(QStringLiteral("PRINT.continued")) + u')';
    const QString hardNote = language.text(QStringLiteral("POOLS.dayPlan.hardViolation"));

    // A section: a heading, the table's headings, rows; the heading never stands
    // alone at the foot of a page, and both repeat on the next.
    int section = 0;
    // Places one section and numbers its rows. The rows are taken by value because they are
    // changed and moved into the composer.
    auto placeSection = [&](const QString& title, const QString& note, std::vector<Row> rows) {
        // Reads the current section number, so a repeated heading carries the same number as the
        // first one.
        auto heading = [&](bool isContinued) {
            Row row = composer.fullRow(RowKind::GroupHeading, {isContinued ? title + continued : title, note},
                                       kHeadingHeight);
            row.section = section;
            row.continued = isContinued;
            return row;
        };
        const Row head = heading(false);
        const double first = rows.empty() ? 0 : rows.front().height;
        // The gap, heading, column header and first row must fit together. At the base heights
        // that is 4 + 7.5 + 6.5 = 18 mm plus the column header. On a fresh page a break would gain
        // nothing, so none is made.
        if (!composer.pageIsFresh() && composer.remaining() < kGap + head.height + poolHeader.height + first)
            composer.newPage();
        composer.skip(kGap);
        composer.place(head);
        composer.place(poolHeader);
        for (Row& row : rows) {
            // Checked for each row with its own height, since rows need not be equally high.
            if (composer.remaining() < row.height) {
                composer.newPage();
                composer.place(heading(true));
                composer.place(poolHeader);
            }
            row.section = section;
            composer.place(std::move(row));
        }
        // Advanced only after a section is placed, so skipped mats leave no gap in the numbers.
        ++section;
    };

    const QString pauseText = language.text(QStringLiteral("POOLS.dayPlan.pause"));
    for (std::size_t k = 0; k < plan.mats.size(); ++k) {
        const MatPlan& mat = plan.mats[k];
        if (mat.pools.empty())
            continue;
        std::vector<Row> rows;
        std::size_t pause = 0;
        for (std::size_t i : mat.pools) {
            const PlannedPool& planned = plan.pools[i];
            // Merges the pauses into the pools by time; the index carries on from pool to pool, so
            // each pause is listed at most once. This relies on both lists being in time order. A
            // pause from 12:00 to 12:30 goes before a pool starting at 12:30, but waits while a
            // pool starting at 11:40 is listed. A pause after the mat's last pool gets no row.
            for (; pause < mat.pauses.size() && mat.pauses[pause].end <= planned.start; ++pause)
                rows.push_back(composer.tableRow(RowKind::Athlete, kPoolTable,
                                                 {clockText(mat.pauses[pause].start), clockText(mat.pauses[pause].end),
                                                  pauseText, QString(), QString()},
                                                 kRowHeight));
            const PoolAssociation& pool = associations[planned.association];
            QString label = poolLabel(pool, language);
            // The note goes on a second line within the pool cell.
            if (planned.hardViolation)
                label += u'\n' + hardNote;
            rows.push_back(composer.tableRow(RowKind::Athlete, kPoolTable,
                                             {clockText(planned.start), clockText(planned.end), label,
                                              athleteNames(pool), QString::number(planned.fights)},
                                             kRowHeight));
        }
        // Named by the mat's own index, so after an empty second mat the third is still number 3.
        placeSection(matName(int(k), language),
                     filled(language, "POOLS.dayPlan.matNote",
                            {{"pools", mat.pools.size()},
                             {"fights", fightCount(mat.fights, language).toStdString()},
                             {"end", clockText(mat.end).toStdString()}}),
                     std::move(rows));
    }

    if (!plan.withoutFights.empty()) {
        std::vector<Row> rows;
        for (std::size_t a : plan.withoutFights) {
            const PoolAssociation& pool = associations[a];
            // These pools have no place in the running order, so both time cells stay empty.
            rows.push_back(composer.tableRow(RowKind::Athlete, kPoolTable,
                                             {QString(), QString(), poolLabel(pool, language), athleteNames(pool),
                                              QStringLiteral("0")},
                                             kRowHeight));
        }
        placeSection(language.text(QStringLiteral("POOLS.dayPlan.withoutFights")), QString(), std::move(rows));
    }
    // The early return for an empty plan makes this call as well; each way out must finish the
    // document first.
    composer.finish(language, printDate);
    return doc;
}

} // namespace kivora::print
