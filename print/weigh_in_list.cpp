/*
 * Lays out one row per athlete, grouped by team, into the pages of a Document. groupsOf collects
 * and sorts the groups, poolsByAthlete maps each athlete to its pool references, and the layout
 * joins the two by the address of the athlete's Json object. The source's list must therefore stay
 * unchanged until the layout returns. Rows go through a PageComposer, whose remaining height is
 * compared with what is needed before a row is placed.
 */
#include "print/weigh_in_list.h"
#include "model/json/json_access.h"
#include "print/page_composer.h"
#include "print/pool_labels.h"

#include <QCollator>
#include <QCollatorSortKey>
#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kivora::print {
namespace {

constexpr double kRowHeight = mm(7);       // room to write a weight by hand
constexpr double kHeadingHeight = mm(7.5);
constexpr double kGroupGap = mm(3);

// The pointers lead into PrintSource::athletes; a group owns no athlete data.
struct Group {
    QString team; // "" for athletes without team
    std::vector<const Json*> athletes;
};

// Gives "Last, First", or the one part that is filled, or kNone when both are blank.
QString nameOf(const Json& athlete)
{
    const QString last = textOf(athlete, "lastName").trimmed();
    const QString first = textOf(athlete, "firstName").trimmed();
    if (last.isEmpty())
        return first.isEmpty() ? kNone : first;
    return first.isEmpty() ? last : last + QStringLiteral(", ") + first;
}

// Athletes by team in print order; empty teams are left out.
std::vector<Group> groupsOf(const PrintSource& source, const PrintLanguage& language)
{
    // byTeam holds indices, not references, because push_back may move the groups. For the same
    // reason a reference returned by groupFor is good only until the next call.
    std::vector<Group> groups;
    std::unordered_map<QString, size_t> byTeam;
    auto groupFor = [&](const QString& team) -> Group& {
        auto [it, added] = byTeam.try_emplace(team, groups.size());
        if (added)
            groups.push_back(Group{team, {}});
        return groups[it->second];
    };
    // Registering the labels before any athlete is read gives the groups the order of teamOrder
    // instead of the order in which athletes appear. A repeated label finds its first group again.
    for (const QString& label : source.teamOrder) {
        if (!label.trimmed().isEmpty())
            groupFor(label);
    }
    // Groups below this index come from teamOrder and keep their place; those added while reading
    // the athletes start here and are sorted below. Empty groups may be erased only after that
    // sort, or the index would no longer mark the boundary.
    const size_t known = groups.size();

    const QCollator collator{language.collationLocale()};
    std::vector<const Json*> noTeam;
    for (const Json& athlete : source.athletes) {
        if (!athlete.is_object())
            continue;
        const QString team = textOf(athlete, "team");
        // A name of nothing but blanks counts as no team, just as blank labels get no group above.
        if (team.trimmed().isEmpty()) {
            noTeam.push_back(&athlete);
            continue;
        }
        groupFor(team).athletes.push_back(&athlete);
    }
    // Team names that no team record carries follow the known teams, sorted alike.
    std::stable_sort(groups.begin() + qsizetype(known), groups.end(),
                     [&](const Group& a, const Group& b) { return collator.compare(a.team, b.team) < 0; });
    // Appended after the sort, so that these athletes come last. The empty name marks the group;
    // the layout replaces it with the printed wording.
    if (!noTeam.empty())
        groups.push_back(Group{QString(), std::move(noTeam)});
    std::erase_if(groups, [](const Group& g) { return g.athletes.empty(); });

    for (Group& group : groups) {
        // The sort keys are made once per athlete, not at each comparison. Keys and athletes lie
        // in two vectors, so indices are sorted and the athletes are then picked in that order.
        std::vector<std::pair<QCollatorSortKey, QCollatorSortKey>> keys;
        keys.reserve(group.athletes.size());
        for (const Json* a : group.athletes)
            keys.emplace_back(collator.sortKey(textOf(*a, "lastName")), collator.sortKey(textOf(*a, "firstName")));
        std::vector<size_t> order(group.athletes.size());
        std::iota(order.begin(), order.end(), size_t(0));
        // The first name decides only between equal last names: "Berg, Anna" comes before "Berg,
        // Jonas". Athletes equal in both keep the order of the source list, as the sort is stable.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            const int last = keys[a].first.compare(keys[b].first);
            return last != 0 ? last < 0 : keys[a].second.compare(keys[b].second) < 0;
        });
        std::vector<const Json*> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(group.athletes[i]);
        group.athletes = std::move(sorted);
    }
    return groups;
}

// Every pool an athlete sits in, as the weigh-in list names it.
std::unordered_map<const Json*, QString> poolsByAthlete(const PrintSource& source, const PrintLanguage& language)
{
    // Keyed by address: the analysis has to point at the very objects in source.athletes, since an
    // equal copy would not be found.
    std::unordered_map<const Json*, QString> pools;
    for (const PoolAssociation& pool : source.analysis.associations()) {
        if (pool.athletes.empty())
            continue;
        const QString reference = poolReference(pool, language);
        for (const Json* athlete : pool.athletes) {
            // The first pool creates an empty text here; further ones follow after a comma, in the
            // order of the associations.
            QString& text = pools[athlete];
            if (!text.isEmpty())
                text += QStringLiteral(", ");
            text += reference;
        }
    }
    return pools;
}

} // namespace

Document layOutWeighInList(const PrintSource& source, const PrintLanguage& language, const PrintStyle& style,
                           const QDate& printDate)
{
    Document doc;
    doc.title = language.text(QStringLiteral("PRINT.weighIn.title"));
    const double left = doc.geometry.contentLeft();
    {
        // Widths in millimetres, 180 in all.
        const struct { double width; Qt::Alignment align; bool writeIn; } cols[] = {
            {48, Qt::AlignLeft, false},   {15, Qt::AlignHCenter, false}, {17, Qt::AlignHCenter, false},
            {24, Qt::AlignLeft, false},   {21, Qt::AlignRight, false},   {22, Qt::AlignHCenter, true},
            {33, Qt::AlignLeft, false},
        };
        Table table;
        // x runs along the row: the first column starts at the 15 mm margin, the second at 15 + 48
        // = 63 mm, and the last ends at 195 mm, the right edge of the content.
        double x = left;
        for (const auto& c : cols) {
            table.columns.push_back(Column{x, mm(c.width), c.align, c.writeIn});
            x += mm(c.width);
        }
        doc.tables.push_back(std::move(table));
    }

    // Table 0 must already be in the document here, because the rows below refer to it by its
    // index.
    PageComposer composer(doc, style);
    const QStringList headings = {
        language.text(QStringLiteral("PRINT.col.name")),
        language.text(QStringLiteral("PRINT.col.sex")),
        language.text(QStringLiteral("PRINT.col.yearOfBirth")),
        language.text(QStringLiteral("PRINT.col.ageClass")),
        language.text(QStringLiteral("PRINT.col.registeredWeight")),
        language.text(QStringLiteral("PRINT.col.weighedWeight")),
        language.text(QStringLiteral("PRINT.col.pool")),
    };
    // These two rows are built once and placed again on each page. The page-start callback
    // captures them by reference, so they must live as long as pages are being started.
    const Row titleRow = composer.fullRow(RowKind::Title, {doc.title, QString()}, mm(10));
    const Row headerRow = composer.tableRow(RowKind::ColumnHeader, 0, headings);
    composer.setPageStart([&] {
        composer.place(titleRow);
        composer.skip(mm(2));
        composer.place(headerRow);
    });
    // Comes after setPageStart, so that the first page gets its title and headings too.
    composer.newPage();

    const std::vector<Group> groups = groupsOf(source, language);
    // Empty teams were dropped, so no groups means no athletes at all. The note then takes the
    // place of the list and the total; finish is called on this path as well.
    if (groups.empty()) {
        composer.skip(mm(2));
        composer.place(composer.fullRow(RowKind::Note, {language.text(QStringLiteral("ATHLETES.empty"))}));
        composer.finish(language, printDate);
        return doc;
    }

    const std::unordered_map<const Json*, QString> pools = poolsByAthlete(source, language);
    const QString noTeam = language.text(QStringLiteral("PRINT.noTeam"));
    const QString continued = QStringLiteral(" (") + language.text(QStringLiteral("PRINT.continued")) + u')';
    size_t total = 0;

    for (size_t g = 0; g < groups.size(); ++g) {
        const Group& group = groups[g];
        const QString team = group.team.isEmpty() ? noTeam : group.team;
        const QString count = language.athleteCount(qsizetype(group.athletes.size()));
        auto heading = [&](bool isContinued) {
            Row row = composer.fullRow(RowKind::GroupHeading, {isContinued ? team + continued : team, count},
                                       kHeadingHeight);
            // The index counts the groups left after empty teams were dropped, so sections run
            // from 0 without gaps.
            row.section = int(g);
            row.continued = isContinued;
            return row;
        };

        bool first = true;
        for (const Json* athlete : group.athletes) {
            const Json* ageClass = source.analysis.matchAgeClass(*athlete);
            const auto pool = pools.find(athlete);
            const QString sex = textOf(*athlete, "sex");
            // The seven cells match the seven columns. The empty one is the box for the weight
            // taken at the scales.
            Row row = composer.tableRow(
                RowKind::Athlete, 0,
                {nameOf(*athlete), sex.isEmpty() ? kNone : language.sexShort(sex.toStdString()),
                 fieldText(*athlete, "yearOfBirth", language),
                 ageClass ? fieldText(*ageClass, "label", language) : kNone,
                 fieldText(*athlete, "weight", language), QString(), pool == pools.end() ? kNone : pool->second},
                kRowHeight);
            row.section = int(g);
            if (first) {
                // The team's heading never stands alone at the foot of a page.
                const Row head = heading(false);
                // With the heights passed above, gap, heading and first row need 3 + 7.5 + 7 =
                // 17.5 mm together. A fresh page is used as it is, since another page would offer
                // no more room.
                if (!composer.pageIsFresh() && composer.remaining() < kGroupGap + head.height + row.height)
                    composer.newPage();
                composer.skip(kGroupGap);
                composer.place(head);
                first = false;
            } else if (composer.remaining() < row.height) {
                // The team breaks across pages here, so its heading is repeated with the
                // "continued" wording before the next athlete.
                composer.newPage();
                composer.place(heading(true));
            }
            composer.place(std::move(row));
            ++total;
        }
    }

    Row totalRow = composer.fullRow(RowKind::Total,
                                    {language.text(QStringLiteral("PRINT.total")), language.athleteCount(qsizetype(total))},
                                    kHeadingHeight);
    // Gap and total need 3 + 7.5 = 10.5 mm; they move to a new page together.
    if (composer.remaining() < kGroupGap + totalRow.height)
        composer.newPage();
    composer.skip(kGroupGap);
    composer.place(std::move(totalRow));
    composer.finish(language, printDate);
    return doc;
}

} // namespace kivora::print
