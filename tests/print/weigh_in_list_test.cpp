/*
 * Checks the laid-out weigh-in list: the order of teams and athletes, the cell texts in German and
 * English, page breaks in a long list, and the list without athletes. Each test builds a
 * PrintWorld, analyses it and reads the rows of the resulting Document by kind or page by page.
 * Pool membership shows in the last column; athletes without a pool are listed as well. Team
 * collation follows the default QLocale, so the test of the sort order sets that first.
 */
#include "print_world.h"
#include "print/weigh_in_list.h"

using namespace kivora;
using namespace kivora::print;
using namespace kivora::test;

namespace {

const QDate kPrintDate(2026, 12, 15);

// Rows found by rowsOf point into the Document returned here, so it has to stay in a variable
// while they are read.
Document weighIn(const PrintWorld& w, const PoolAnalysisResult& r, const char* lang = "de")
{
    const PrintStyle style;
    return layOutWeighInList(w.source(r), language(lang), style, kPrintDate);
}

QString nameOf(const Placed& p) { return cellText(*p.row, 0); }

} // namespace

TEST(WeighInList, GroupsByTeamInTeamOrderThenUnknownTeamsThenNoTeamAndSortsByName)
{
    // Needs a name: an unnamed object would be destroyed at once and set the locale back to C
    // before the layout runs.
    GermanCollation german;
    PrintWorld w;
    // The teams store's order, not alphabetical; a duplicate label and a team without athletes.
    w.teamOrder = {"Zebra Judo", "Budo Aachen", "Zebra Judo", "Leerer Verein"};
    // These five are added in another order than the one expected. By character code "albers" and
    // "Özdemir" would come after "Schulz"; the list has to sort a with A and Ö with O. The two
    // Meyers are ordered by first name, Anna before Ben.
    w.add({"Schulz", "Tim", "Budo Aachen", 30, 11});
    w.add({"Özdemir", "Can", "Budo Aachen", 31, 11});
    w.add({"Meyer", "Ben", "Budo Aachen", 32, 11});
    w.add({"Meyer", "Anna", "Budo Aachen", 33, 11, "female"});
    w.add({"albers", "Zoe", "Budo Aachen", 34, 11, "female"});
    w.add({"Kraus", "Ida", "Wien Gast", 30, 11, "female"});   // no team record
    w.add({"Berg", "Ole", "", 30, 11});
    w.add({"Arndt", "Lea", "Ahoi Club", 30, 11, "female"});   // no team record
    w.add({"Vogt", "Max", "Zebra Judo", 30, 11});
    w.add({"Abel", "Jan", "   ", 30, 11});                    // blank counts as none
    const PoolAnalysisResult r = w.analyse();
    const Document doc = weighIn(w, r);

    // Zebra Judo stands twice in the team order but gets one heading, and the team without
    // athletes gets none. Teams missing from the order follow alphabetically, ahead of the group
    // without a team.
    const auto headings = rowsOf(doc, RowKind::GroupHeading);
    EXPECT_EQ(column(headings, 0),
              QStringList({"Zebra Judo", "Budo Aachen", "Ahoi Club", "Wien Gast", "Ohne Verein"}));
    // A count of one takes the singular. The counts 1 + 5 + 1 + 1 + 2 add up to the 10 of the
    // total row.
    EXPECT_EQ(column(headings, 1), QStringList({"1 Athlet", "5 Athleten", "1 Athlet", "1 Athlet", "2 Athleten"}));

    QStringList names;
    for (const Placed& p : rowsOf(doc, RowKind::Athlete))
        names << nameOf(p);
    // Names are sorted within each team only, so Arndt comes after Schulz.
    EXPECT_EQ(names, QStringList({"Vogt, Max", "albers, Zoe", "Meyer, Anna", "Meyer, Ben", "Özdemir, Can",
                                  "Schulz, Tim", "Arndt, Lea", "Kraus, Ida", "Abel, Jan", "Berg, Ole"}));
    // Every athlete row sits below its own team's heading.
    for (const Placed& p : rowsOf(doc, RowKind::Athlete))
        EXPECT_GE(p.row->section, 0);

    const auto total = rowsOf(doc, RowKind::Total);
    ASSERT_EQ(total.size(), 1u);
    EXPECT_EQ(cellText(*total[0].row, 0), "Gesamt");
    EXPECT_EQ(cellText(*total[0].row, 1), "10 Athleten");
}

TEST(WeighInList, ColumnsInBothLanguages)
{
    PrintWorld w;
    w.teamOrder = {"JC"};
    const auto boy = w.add({"Adler", "Ben", "JC", 30, 11});
    const auto mate = w.add({"Brandt", "Ole", "JC", 31, 11});
    const auto girl = w.add({"Cramer", "Kim", "JC", 41.5, 13, "female"});
    // This athlete is 11, so the age class column stays at U12 although the second pool is in U14.
    // The pool column names both classes, in the order of the pools.
    const auto twice = w.add({"Dorn", "Pia", "JC", 27, 11, "female"});
    const auto older = w.add({"Ebert", "Lia", "JC", 27.5, 13, "female"});
    // With neither weight nor birth year, the year, age class and registered weight print as a
    // dash, and so does the pool. The weighed weight stays empty, as it does for everyone.
    w.add({"Fink", "Udo", "JC", kNoWeight, kNoYear});
    w.pool({boy, mate});
    w.pool({girl});
    w.pool({twice});
    w.pool({twice, older}); // a copy into the U14 lane
    const PoolAnalysisResult r = w.analyse();

    struct Case {
        const char* lang;
        QStringList adler, cramer, dorn, fink;
        QStringList headings;
    };
    const Case cases[] = {
        {"de",
         {"Adler, Ben", "m", "2014", "U12", "30", "", "U12 m -32kg"},
         {"Cramer, Kim", "w", "2012", "U14", "41,5", "", "U14 w -44kg"},
         {"Dorn, Pia", "w", "2014", "U12", "27", "", "U12 w -28kg, U14 w -28kg"},
         {"Fink, Udo", "m", "—", "—", "—", "", "—"},
         {"Name", "Geschl.", "Jahrgang", "Altersklasse", "Gemeldet (kg)", "Gewogen (kg)", "Pool"}},
        {"en",
         {"Adler, Ben", "m", "2014", "U12", "30", "", "U12 m -32kg"},
         {"Cramer, Kim", "f", "2012", "U14", "41.5", "", "U14 f -44kg"},
         {"Dorn, Pia", "f", "2014", "U12", "27", "", "U12 f -28kg, U14 f -28kg"},
         {"Fink, Udo", "m", "—", "—", "—", "", "—"},
         {"Name", "Sex", "Born", "Age class", "Registered (kg)", "Weighed (kg)", "Pool"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        const Document doc = weighIn(w, r, c.lang);
        // Rows are looked up by name, so their order does not matter here. A name that was not
        // printed yields an empty list, which fails the comparison instead of crashing.
        std::map<QString, QStringList> byName;
        for (const Placed& p : rowsOf(doc, RowKind::Athlete)) {
            QStringList cells;
            for (int i = 0; i < p.row->cells.size(); ++i)
                cells << cellText(*p.row, i);
            byName[cells.value(0)] = cells;
        }
        EXPECT_EQ(byName["Adler, Ben"], c.adler);
        EXPECT_EQ(byName["Cramer, Kim"], c.cramer);
        EXPECT_EQ(byName["Dorn, Pia"], c.dorn);
        EXPECT_EQ(byName["Fink, Udo"], c.fink);
        const auto headers = rowsOf(doc, RowKind::ColumnHeader);
        // headers[0] is read next, so an empty result has to end the test here.
        ASSERT_FALSE(headers.empty());
        EXPECT_EQ(column({headers[0]}, 0), QStringList{c.headings[0]});
        QStringList headerCells;
        for (int i = 0; i < headers[0].row->cells.size(); ++i)
            headerCells << cellText(*headers[0].row, i);
        EXPECT_EQ(headerCells, c.headings);
        // The weighed-weight column is the empty box.
        EXPECT_TRUE(doc.tables[0].columns[5].writeIn);
    }
}

TEST(WeighInList, LongTableRepeatsHeadingsOnEveryPageAndNeverSplitsARow)
{
    PrintWorld w;
    w.teamOrder = {"Alpha", "Beta"};
    std::vector<QString> expected;
    for (int i = 0; i < 100; ++i) {
        // Four digits in each name, 1000 to 1099, make text order the same as number order. Person
        // holds only pointers, so the string must outlive the add call.
        const std::string last = "A" + std::to_string(1000 + i);
        w.add({last.c_str(), "X", "Alpha", 30, 11});
        expected.push_back(QString::fromStdString(last) + ", X");
    }
    // A name that needs two lines makes a taller row.
    w.add({"Schwarzenberg-Lichtenfels-Hohenstein", "Maximilian-Alexander Friedrich", "Beta", 30, 11});
    for (int i = 0; i < 30; ++i)
        w.add({("B" + std::to_string(1000 + i)).c_str(), "Y", "Beta", 30, 11});
    const PoolAnalysisResult r = w.analyse();
    const Document doc = weighIn(w, r);

    ASSERT_GE(doc.pages.size(), 4u);
    const int pages = int(doc.pages.size());
    for (int p = 0; p < pages; ++p) {
        SCOPED_TRACE(p);
        const Page& page = doc.pages[size_t(p)];
        // Rows 0 to 2 are read by index below: title, column headings, team heading.
        ASSERT_GE(page.rows.size(), 3u);
        EXPECT_EQ(page.rows[0].kind, RowKind::Title);
        EXPECT_EQ(page.rows[1].kind, RowKind::ColumnHeader);
        EXPECT_EQ(cellText(page.rows[1], 0), "Name");
        EXPECT_EQ(page.rows[2].kind, RowKind::GroupHeading);
        EXPECT_NE(page.rows.back().kind, RowKind::GroupHeading) << "a team heading alone at the foot";
        double bottom = 0;
        for (const Row& row : page.rows) {
            EXPECT_GE(row.top, bottom - 1e-6) << "rows overlap";
            bottom = row.top + row.height;
        }
        EXPECT_LE(bottom, doc.geometry.bodyBottom() + 1e-6);
        EXPECT_EQ(page.footerRight, QStringLiteral("Seite %1 von %2").arg(p + 1).arg(pages));
        EXPECT_EQ(page.footerLeft, "Gedruckt am 15.12.2026");
    }
    // A team that goes on after a page break says so.
    EXPECT_FALSE(doc.pages[0].rows[2].continued);
    // Alpha's 100 rows do not fit on the first page, so the second opens with the same team again,
    // marked as continued.
    EXPECT_TRUE(doc.pages[1].rows[2].continued);
    EXPECT_EQ(cellText(doc.pages[1].rows[2], 0), "Alpha (Fortsetzung)");

    const auto athletes = rowsOf(doc, RowKind::Athlete);
    // 100 athletes of Alpha, then 30 short names and the long one of Beta. The long name is
    // therefore at index 130, the last, although it was added before the short ones.
    ASSERT_EQ(athletes.size(), 131u);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(nameOf(athletes[i]), expected[i]);
    const Row& tall = *athletes[130].row; // after the "B…" names of its team
    // Read from the raw cell, as cellText would turn the line break into a space.
    EXPECT_TRUE(tall.cells[0].contains(u'\n'));
    // A break may replace a space or follow a hyphen, so both sides are compared without spaces:
    // wrapping must not lose a letter. The copy is needed because remove changes a string in place
    // and the row is const.
    EXPECT_EQ(QString(tall.cells[0]).remove(u'\n').remove(u' '),
              QString("Schwarzenberg-Lichtenfels-Hohenstein, Maximilian-Alexander Friedrich").remove(u' '));
    EXPECT_GT(tall.height, athletes[0].row->height);
}

TEST(WeighInList, NoAthletesSaysSo)
{
    PrintWorld w;
    // A team alone is not enough for a list: without athletes there is a single page with one
    // note.
    w.teamOrder = {"JC"};
    const PoolAnalysisResult r = w.analyse();
    for (const auto& [lang, text] : {std::pair{"de", "Keine Athleten geladen."}, std::pair{"en", "No athletes loaded."}}) {
        const Document doc = weighIn(w, r, lang);
        ASSERT_EQ(doc.pages.size(), 1u);
        const auto notes = rowsOf(doc, RowKind::Note);
        ASSERT_EQ(notes.size(), 1u);
        EXPECT_EQ(cellText(*notes[0].row, 0), QString::fromUtf8(text));
        EXPECT_TRUE(rowsOf(doc, RowKind::Athlete).empty());
    }
}
