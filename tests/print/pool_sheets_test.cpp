/*
 * Checks the laid-out pool sheets row by row: wording in German and English, page breaks, repeated
 * headings and the option of one page per pool. Each test fills a PrintWorld, has it analysed,
 * lays the result out through one helper and reads the rows back by kind or page by page. Rows
 * found by kind are pointers into the Document, so a test keeps the Document in a variable for as
 * long as it reads them. Section numbers count the printed pools from 0 and tie rows to their
 * pool.
 */
#include "print_world.h"
#include "print/pool_sheets.h"

using namespace kivora;
using namespace kivora::print;
using namespace kivora::test;

namespace {

// Fixed so that the footer texts are the same on every day. Birth years do not come from it: an
// athlete of 11 prints as born in 2014, which counts from 2025.
const QDate kPrintDate(2026, 12, 15);

Document sheets(const PrintWorld& w, const PoolAnalysisResult& r, const char* lang = "de",
                PoolSheetOptions options = {})
{
    const PrintStyle style;
    return layOutPoolSheets(w.source(r), language(lang), style, kPrintDate, options);
}

// Goes through cellText, so a text wrapped onto two lines still compares as one line with a space.
// The list also carries the number of cells: a missing or extra column fails the comparison.
QStringList cellsOf(const Row& row)
{
    QStringList out;
    for (int i = 0; i < row.cells.size(); ++i)
        out << cellText(row, i);
    return out;
}

// Pools of 2 to 8 athletes, each of its own weight range in the U12 boys' lane
// or the U14 girls' lane.
PrintWorld manyPools(int pools)
{
    PrintWorld w;
    w.teamOrder = {"JC"};
    for (int p = 0; p < pools; ++p) {
        std::vector<std::string> ids;
        // Sizes cycle: p = 0 gives 2 athletes, p = 6 gives 8 and p = 7 gives 2 again. Steps of 0.1
        // kg keep even 8 athletes within 0.7 kg, so pool 6 spans 26.0 to 26.7 kg and pool 7 starts
        // at 27.0.
        const int size = 2 + p % 7;
        for (int i = 0; i < size; ++i)
            ids.push_back(w.add({"Name", "First", "JC", 20.0 + p + i * 0.1, p % 2 ? 13 : 11,
                                 p % 2 ? "female" : "male"}));
        w.pool(ids);
    }
    return w;
}

// Rows must come in order from top to bottom; gaps between them are allowed. As no row may start
// above the end of the one before it, comparing only the last bottom edge with the page body
// covers the whole page. The 1e-6 absorbs floating-point rounding.
void expectWithinPages(const Document& doc)
{
    for (const Page& page : doc.pages) {
        double bottom = 0;
        for (const Row& row : page.rows) {
            EXPECT_GE(row.top, bottom - 1e-6) << "rows overlap";
            bottom = row.top + row.height;
        }
        EXPECT_LE(bottom, doc.geometry.bodyBottom() + 1e-6);
    }
}

} // namespace

TEST(PoolSheets, SectionTextsInBothLanguages)
{
    PrintWorld w;
    w.teamOrder = {"JC Nord"};
    const auto a = w.add({"Adler", "Ben", "JC Nord", 30, 11});
    const auto b = w.add({"Brandt", "Ole", "", 31.5, 11});
    const auto c = w.add({"Cramer", "Tom", "JC Nord", 23, 7});
    w.pool({a, b});
    w.pool({"gone"}); // names no athlete: nothing to print
    w.pool({c});      // U8 has no weight classes: a virtual class
    const PoolAnalysisResult r = w.analyse();

    // The heading lists hold the class, a note on the class and the pool's position; the note is
    // empty for a defined class.
    struct Case {
        const char* lang;
        QStringList first, second, athleteHeader, gridHeader;
        QStringList hard, soft;
        QString footerLeft, footerRight;
    };
    const Case cases[] = {
        {"de",
         {"U12 · m -32kg", "", "Pool 1 von 2"},
         {"U8 · m -23kg", "(virtuelle Klasse)", "Pool 2 von 2"},
         {"Nr.", "Name", "Verein", "Jahrgang", "Gewicht (kg)"},
         {"", "1", "2", "Siege", "Punkte"},
         {"Regelverletzungen", "Keine definierte Gewichtsklasse passt — virtuelle Klasse angenommen"},
         {"Warnungen", "Pool enthält nur einen Athleten"},
         "Gedruckt am 15.12.2026",
         "Seite 1 von 1"},
        {"en",
         {"U12 · m -32kg", "", "Pool 1 of 2"},
         {"U8 · m -23kg", "(virtual class)", "Pool 2 of 2"},
         {"No.", "Name", "Team", "Born", "Weight (kg)"},
         {"", "1", "2", "Wins", "Points"},
         {"Rule violations", "No defined weight class matches — virtual class assumed"},
         {"Warnings", "Pool contains only one athlete"},
         "Printed on 15 December 2026",
         "Page 1 of 1"},
    };
    for (const Case& cs : cases) {
        SCOPED_TRACE(cs.lang);
        const Document doc = sheets(w, r, cs.lang);
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto headings = rowsOf(doc, RowKind::PoolHeading);
        ASSERT_EQ(headings.size(), 2u);
        EXPECT_EQ(cellsOf(*headings[0].row), cs.first);
        EXPECT_FALSE(headings[0].row->italic);
        EXPECT_EQ(cellsOf(*headings[1].row), cs.second);
        EXPECT_TRUE(headings[1].row->italic);

        const auto violations = rowsOf(doc, RowKind::Violations);
        // Two rows in the whole document also means that the first pool has none. The hard
        // violations come before the soft ones.
        ASSERT_EQ(violations.size(), 2u);
        // The second printed pool is section 1 although it stands third in the pool list: the pool
        // without athletes takes no number.
        EXPECT_EQ(violations[0].row->section, 1);
        EXPECT_EQ(cellsOf(*violations[0].row), cs.hard);
        EXPECT_EQ(cellsOf(*violations[1].row), cs.soft);

        const auto headers = rowsOf(doc, RowKind::ColumnHeader);
        ASSERT_EQ(headers.size(), 2u);
        EXPECT_EQ(cellsOf(*headers[0].row), cs.athleteHeader);
        const auto athletes = rowsOf(doc, RowKind::Athlete);
        ASSERT_EQ(athletes.size(), 3u);
        EXPECT_EQ(cellsOf(*athletes[0].row), QStringList({"1", "Adler, Ben", "JC Nord", "2014", "30"}));
        // The missing team prints as a dash. The language is compared as std::string because == on
        // two char pointers would compare addresses, not text.
        EXPECT_EQ(cellsOf(*athletes[1].row),
                  QStringList({"2", "Brandt, Ole", "—", "2014", cs.lang == std::string("de") ? "31,5" : "31.5"}));

        const auto gridHeaders = rowsOf(doc, RowKind::GridHeader);
        ASSERT_EQ(gridHeaders.size(), 2u);
        EXPECT_EQ(cellsOf(*gridHeaders[0].row), cs.gridHeader);
        const auto grid = rowsOf(doc, RowKind::GridRow);
        ASSERT_EQ(grid.size(), 3u);
        EXPECT_EQ(cellsOf(*grid[0].row), QStringList({"1  Adler, Ben", "", "", "", ""}));
        // shaded is the index of the cell where an athlete would meet himself: cell 1, right after
        // the name, in a pool's first row and cell 2 in its second. The third grid row opens the
        // next pool, so it starts at 1 again.
        EXPECT_EQ(grid[0].row->shaded, 1);
        EXPECT_EQ(grid[1].row->shaded, 2);
        EXPECT_EQ(grid[2].row->shaded, 1);
        EXPECT_EQ(grid[2].row->cells.size(), 4); // a pool of one: 1 cell, wins, points

        EXPECT_EQ(doc.pages[0].footerLeft, cs.footerLeft);
        EXPECT_EQ(doc.pages[0].footerRight, cs.footerRight);
    }
}

TEST(PoolSheets, ASectionThatFitsIsNeverSplitAndSectionsFollowInListOrder)
{
    // 40 pools make 195 athletes: five full cycles of 2 to 8 give 175, the last five pools 20.
    const PrintWorld w = manyPools(40);
    const PoolAnalysisResult r = w.analyse();
    const Document doc = sheets(w, r);
    ASSERT_GT(doc.pages.size(), 5u);
    expectWithinPages(doc);

    std::map<int, std::set<int>> pagesOfSection;
    // Starts below the first section and is not reset per page, so the order is checked across
    // page breaks too.
    int lastSection = -1;
    bool sharedPage = false;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        std::set<int> onPage;
        for (const Row& row : doc.pages[p].rows) {
            // The title belongs to the page, not to a pool; counting its section would distort the
            // order check and the sets below.
            if (row.kind == RowKind::Title)
                continue;
            EXPECT_GE(row.section, lastSection) << "sections out of order";
            lastSection = row.section;
            pagesOfSection[row.section].insert(int(p));
            onPage.insert(row.section);
            EXPECT_FALSE(row.continued);
        }
        // Without this, a layout that gives each pool its own page would pass the split check as
        // well.
        sharedPage = sharedPage || onPage.size() > 1;
    }
    ASSERT_EQ(pagesOfSection.size(), 40u);
    for (const auto& [section, pages] : pagesOfSection)
        EXPECT_EQ(pages.size(), 1u) << "section " << section << " split";
    EXPECT_TRUE(sharedPage) << "sections that fit together share a page";
}

TEST(PoolSheets, ASectionLongerThanAPageGoesOnWithItsHeadings)
{
    PrintWorld w;
    w.teamOrder = {"JC"};
    const auto small = w.add({"Klein", "Ida", "JC", 25, 11, "female"});
    w.pool({small, w.add({"Klein", "Eva", "JC", 25.5, 11, "female"})});
    std::vector<std::string> ids;
    // Weights run from 41 to 43.2 kg, so all 45 athletes fit the class up to 44 kg. The temporary
    // string lives until the statement ends, and add stores its text before that.
    for (int i = 0; i < 45; ++i)
        ids.push_back(w.add({("Gross" + std::to_string(10 + i)).c_str(), "Max", "JC", 41 + i * 0.05, 11}));
    w.pool(ids);
    const PoolAnalysisResult r = w.analyse();
    const Document doc = sheets(w, r, "en");
    expectWithinPages(doc);

    std::set<int> pagesOfBig;
    for (size_t p = 0; p < doc.pages.size(); ++p)
        for (const Row& row : doc.pages[p].rows)
            if (row.section == 1)
                pagesOfBig.insert(int(p));
    ASSERT_GE(pagesOfBig.size(), 3u);
    // It starts on a page of its own rather than after the small pool.
    EXPECT_EQ(*pagesOfBig.begin(), 1);

    for (int p : pagesOfBig) {
        SCOPED_TRACE(p);
        const auto& rows = doc.pages[size_t(p)].rows;
        ASSERT_GE(rows.size(), 3u);
        // Row 0 is the page title, so the pool's heading is the section's first row. Only the
        // pages after its first one mark it as continued.
        EXPECT_EQ(rows[1].kind, RowKind::PoolHeading);
        EXPECT_EQ(rows[1].continued, p != *pagesOfBig.begin());
        if (rows[1].continued)
            EXPECT_EQ(cellText(rows[1], 0), "U12 · m -44kg (continued)");
        // Every data row has its table's headings above it on the same page.
        bool athleteHeader = false, gridHeader = false;
        // Both flags start anew on each page, so a heading on the page before does not count.
        for (const Row& row : rows) {
            athleteHeader = athleteHeader || row.kind == RowKind::ColumnHeader;
            gridHeader = gridHeader || row.kind == RowKind::GridHeader;
            if (row.kind == RowKind::Athlete)
                EXPECT_TRUE(athleteHeader);
            if (row.kind == RowKind::GridRow)
                EXPECT_TRUE(gridHeader);
        }
        // Column headings in the last row would be cut off from the rows they label.
        EXPECT_NE(rows.back().kind, RowKind::ColumnHeader);
        EXPECT_NE(rows.back().kind, RowKind::GridHeader);
    }
    const auto athletes = rowsOf(doc, RowKind::Athlete);
    const auto grid = rowsOf(doc, RowKind::GridRow);
    EXPECT_EQ(athletes.size(), 47u);
    ASSERT_EQ(grid.size(), 47u);
    // The first two grid rows belong to the small pool. From there i = 2 expects cell 1 and i = 46
    // expects cell 45: the diagonal runs on over page breaks instead of starting again.
    for (size_t i = 2; i < grid.size(); ++i)
        EXPECT_EQ(grid[i].row->shaded, int(i - 2) + 1);
}

TEST(PoolSheets, PagePerPoolAndNoPools)
{
    const PrintWorld w = manyPools(3);
    const PoolAnalysisResult r = w.analyse();
    // The three pools have 2, 3 and 4 athletes; the option gives each a page of its own.
    const Document doc = sheets(w, r, "de", PoolSheetOptions{true});
    ASSERT_EQ(doc.pages.size(), 3u);
    for (size_t p = 0; p < 3; ++p) {
        std::set<int> sections;
        for (const Row& row : doc.pages[p].rows)
            if (row.kind != RowKind::Title)
                sections.insert(row.section);
        EXPECT_EQ(sections, std::set<int>{int(p)});
    }

    PrintWorld empty;
    // An athlete without a pool: the layout still gives one page, with a note in place of the
    // sections.
    empty.add({"Allein", "Ida", "", 25, 11, "female"});
    const PoolAnalysisResult none = empty.analyse();
    for (const auto& [lang, text] : {std::pair{"de", "Keine Pools mit Athleten."}, std::pair{"en", "No pools with athletes."}}) {
        const Document doc = sheets(empty, none, lang);
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto notes = rowsOf(doc, RowKind::Note);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(cellText(*notes[0].row, 0), QString::fromUtf8(text));
    }
}
