/*
 * Pins down how CSV text becomes athlete rows. The header is judged first: it picks the separator
 * and either yields an error code or lets the rows be read. Each row then lands among the parsed
 * rows or, when its sex cell is not understood, among the errors with its line in the file. Small
 * helpers flatten parsed rows to one string each, so that a whole result can be compared at once.
 * The fixture files take the longer path, from raw bytes through the import decoder to the same
 * parser.
 */
#include "model/athlete_csv.h"
#include "host/file_io.h"
#include "model_test_support.h"

#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

const QString kHeader = QStringLiteral("surname;first name;sex;year of birth;weight;team;UUID\n");

// Keeps an unreadable number, shown as null, apart from an empty cell, which is parsed as 0.
QString numberText(const std::optional<double>& v)
{
    // The shortest form that reads back to the same double prints 41.5 as 41.5, without trailing
    // digits from its binary value.
    return v ? QString::number(*v, 'g', QLocale::FloatingPointShortest) : QStringLiteral("null");
}

// One row as "last|first|sex|year|weight|team|uuid" for compact expectations.
QString rowText(const ParsedAthleteRow& r)
{
    // A missing UUID shows as a dash while an empty team shows as nothing, so a bare row ends in
    // two bars and a dash.
    return QStringList{r.lastName, r.firstName, r.sex, numberText(r.yearOfBirth),
                       numberText(r.weight), r.team, r.uuid.value_or(QStringLiteral("-"))}
        .join(u'|');
}

// Holds accepted rows alone; a rejected row leaves no trace here, so tests look at the errors as
// well.
QStringList rowTexts(const AthleteCsvParse& p)
{
    QStringList out;
    for (const auto& r : p.rows)
        out << rowText(r);
    return out;
}

QString fixture(const char* name)
{
    QFile f(QStringLiteral(KIVORA_TEST_DATA "/") + QLatin1String(name));
    // The ASSERT macros need a function returning void, so this records the failure and goes on;
    // the caller then fails on the empty text too.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return decodeImportText(f.readAll()).text;
}

} // namespace

TEST(AthleteCsv, HeaderDecidesBetweenEmptyInvalidAndAccepted)
{
    // An empty error means the header is accepted. The first six names must match in case and
    // order, while anything after them is free. One semicolon anywhere makes it the separator, so
    // the comma header ending in ";x" splits into two cells and fails. A lone CR ends no line, so
    // there the sixth cell reads as team, CR and Berg.
    const struct {
        const char* name;
        QString text;
        const char* error;
    } cases[] = {
        {"empty file", QString(), "empty"},
        {"only blanks", QStringLiteral("  \t \n"), "empty"},
        {"blank first line before header", QStringLiteral("\nsurname;first name;sex;year of birth;weight;team\n"), "empty"},
        {"capital letter", QStringLiteral("Surname;first name;sex;year of birth;weight;team"), "invalid_format"},
        {"five cells", QStringLiteral("surname;first name;sex;year of birth;weight"), "invalid_format"},
        {"wrong order", QStringLiteral("first name;surname;sex;year of birth;weight;team"), "invalid_format"},
        {"lone CR line ends", QStringLiteral("surname;first name;sex;year of birth;weight;team\rBerg;Anna;f;2012;40;X\r"), "invalid_format"},
        {"semicolon anywhere selects it", QStringLiteral("surname,first name,sex,year of birth,weight,team;x"), "invalid_format"},
        {"comma header", QStringLiteral("surname,first name,sex,year of birth,weight,team"), ""},
        {"quoted and padded cells", QStringLiteral(" \"surname\" ; \"first name\";sex; year of birth ;\"weight\";team"), ""},
        {"any seventh name", QStringLiteral("surname;first name;sex;year of birth;weight;team;whatever;more"), ""},
        {"byte-order mark, CRLF", QStringLiteral("\uFEFFsurname;first name;sex;year of birth;weight;team\r\n"), ""},
        {"only the header", QStringLiteral("surname;first name;sex;year of birth;weight;team"), ""},
    };
    for (const auto& c : cases) {
        const AthleteCsvParse p = parseAthleteCsv(c.text);
        EXPECT_EQ(p.error.toStdString(), c.error) << c.name;
        if (p.ok()) {
            EXPECT_TRUE(p.rows.empty()) << c.name;
            EXPECT_TRUE(p.errors.isEmpty()) << c.name;
        }
    }
    // A later valid header does not rescue a blank first line, even with data.
    EXPECT_EQ(parseAthleteCsv(QStringLiteral("\n") + kHeader + "Berg;Anna;f;2012;40;X\n").error,
              QStringLiteral("empty"));
}

TEST(AthleteCsv, CellsAreConvertedColumnByColumn)
{
    // No case here is an error: a number that cannot be read becomes null and the row stays. Cells
    // missing at the end count as empty, so a row that stops after the sex gets year 0, weight 0,
    // no team and no UUID. Blanks outside quotes are dropped everywhere; blanks inside them
    // survive in names but are trimmed from team and UUID.
    const struct {
        const char* name;
        QString row;
        QString expected;
    } cases[] = {
        {"full row", "Berg;Anna;f;2012;41,5;JC Nord;abc-1", "Berg|Anna|female|2012|41.5|JC Nord|abc-1"},
        {"decimal point", "Berg;Anna;f;2012;72.5;X", "Berg|Anna|female|2012|72.5|X|-"},
        {"thousands separator is no number", "Berg;Anna;f;2012;1.072,5;X", "Berg|Anna|female|2012|null|X|-"},
        {"unit is no number", "Berg;Anna;f;2012;72 kg;X", "Berg|Anna|female|2012|null|X|-"},
        {"empty year and weight give 0", "Berg;Anna;f;;;X", "Berg|Anna|female|0|0|X|-"},
        {"year without rounding", "Berg;Anna;f;2010.5;40;X", "Berg|Anna|female|2010.5|40|X|-"},
        {"row ends after sex", "Berg;Anna;m", "Berg|Anna|male|0|0||-"},
        {"cells after the seventh ignored", "Berg;Anna;m;2012;40;X;id-7;extra;more", "Berg|Anna|male|2012|40|X|id-7"},
        {"quoted team and uuid trimmed again", "Berg;Anna;m;2012;40;\" JC Nord \";\" id-8 \"", "Berg|Anna|male|2012|40|JC Nord|id-8"},
        {"quoted names keep inner blanks", "\" Berg \";\"Anna \";m;2012;40;", " Berg |Anna |male|2012|40||-"},
        {"lone quote stays", "\";Anna;m;2012;40;", "\"|Anna|male|2012|40||-"},
        {"blank uuid is no uuid", "Berg;Anna;m;2012;40;X;  ", "Berg|Anna|male|2012|40|X|-"},
        {"no-break spaces trimmed", "\u00A0Berg\u3000;Anna;m;2012;40;X", "Berg|Anna|male|2012|40|X|-"},
    };
    for (const auto& c : cases) {
        // The row has no line end of its own, so each case also covers a last line that simply
        // stops.
        const AthleteCsvParse p = parseAthleteCsv(kHeader + c.row);
        ASSERT_TRUE(p.ok()) << c.name;
        EXPECT_TRUE(p.errors.isEmpty()) << c.name << ": " << p.errors.join(u'/').toStdString();
        EXPECT_EQ(rowTexts(p), QStringList{c.expected}) << c.name;
    }
}

TEST(AthleteCsv, SexSpellingsAndErrorLines)
{
    // Case is ignored, umlauts included, but the whole word must match: "mal" is no short form,
    // and the dotted capital İ does not count as an i.
    const struct {
        QString cell;
        const char* sex; // "" = rejected
    } cases[] = {
        {"W", "female"}, {"w", "female"}, {"F", "female"}, {"Weiblich", "female"}, {"FEMALE", "female"},
        {"\"f\"", "female"}, {" female ", "female"}, {"M", "male"}, {"MÄNNLICH", "male"},
        {"männlich", "male"}, {"Male", "male"}, {"mann", ""}, {"", ""}, {"x", ""},
        {"MÄNNLİCH", ""}, {"ma le", ""}, {"mal", ""},
    };
    for (const auto& c : cases) {
        const AthleteCsvParse p = parseAthleteCsv(kHeader + "Berg;Anna;" + c.cell + ";2012;40;X");
        ASSERT_TRUE(p.ok());
        if (*c.sex) {
            // Stops the test before rows[0] would be read from an empty list.
            ASSERT_EQ(p.rows.size(), 1u) << c.cell.toStdString();
            EXPECT_EQ(p.rows[0].sex.toStdString(), c.sex) << c.cell.toStdString();
        } else {
            EXPECT_TRUE(p.rows.empty()) << c.cell.toStdString();
            EXPECT_EQ(p.errors.size(), 1) << c.cell.toStdString();
        }
    }

    // Line numbers count the header and every blank line; the other rows still come in.
    const QString text = kHeader
        + "\n"                                    // 2 blank
        + "Berg;Anna;x;2012;40;X\n"               // 3 rejected
        + "   \r\n"                               // 4 blank
        + "Kern;Tom;m;2011;38;X\r\n"              // 5 ok
        + "\"Lutz\";\" Eva \";\"mann\";2010;50\n" // 6 rejected, quotes removed, inner blank kept
        + "Roth;Ida;;2010;50\n";                  // 7 rejected, empty sex
    const AthleteCsvParse p = parseAthleteCsv(text);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(rowTexts(p), QStringList{"Kern|Tom|male|2011|38|X|-"});
    // The message puts the first name before the last. Eva keeps the blanks from inside her
    // quotes, hence the double spaces around the name.
    EXPECT_EQ(p.errors, (QStringList{
                            "Line 3: invalid sex value \"x\" for Anna Berg",
                            "Line 6: invalid sex value \"mann\" for  Eva  Lutz",
                            "Line 7: invalid sex value \"\" for Ida Roth",
                        }));
}

// A cell that begins with a double quote runs to its closing quote.
TEST(AthleteCsv, QuotedCells)
{
    const QString header = QStringLiteral("surname,first name,sex,year of birth,weight,team,UUID\n");
    // A quote closes the cell only when a separator, a line end or the end of the text follows,
    // with blanks allowed between. In "Hans "Hansi" Meyer" the quote after Hansi is followed by a
    // blank and an M, so it stays as text and the cell runs on to the quote before the comma.
    const struct {
        const char* name;
        QString rows;
        QStringList expected;
    } cases[] = {
        {"separator inside", "Berg,Anna,f,2012,\"41,5\",\"JC Nord, Kiel\",u-1",
         {"Berg|Anna|female|2012|41.5|JC Nord, Kiel|u-1"}},
        {"doubled quote is one quote", "\"Be\"\"rg\",Anna,f,2012,40,\"JC \"\"Kano\"\"\",",
         {"Be\"rg|Anna|female|2012|40|JC \"Kano\"|-"}},
        {"empty quoted cells", "\"\",\"\",f,\"\",\"\",\"\",\"\"", {"||female|0|0||-"}},
        {"only a doubled quote", "\"\"\"\",Anna,f,2012,40,X", {"\"|Anna|female|2012|40|X|-"}},
        {"quote in the middle of a cell stays", "Be\"rg,Anna,f,2012,40,X", {"Be\"rg|Anna|female|2012|40|X|-"}},
        {"quote in the middle of a quoted cell stays", "\"Hans \"Hansi\" Meyer\",Tom,m,2012,40,X",
         {"Hans \"Hansi\" Meyer|Tom|male|2012|40|X|-"}},
        {"blanks around the quotes", "  \" Berg \"  ,Anna,f,2012,40,\" X \" ", {" Berg |Anna|female|2012|40|X|-"}},
        {"line end inside", "\"Berg\nvon Kamp\",Anna,f,2012,40,X\nKern,Tom,m,2011,38,Y",
         {"Berg\nvon Kamp|Anna|female|2012|40|X|-", "Kern|Tom|male|2011|38|Y|-"}},
        {"CR LF inside and after", "\"Berg\r\nvon Kamp\",Anna,f,2012,40,X\r\nKern,Tom,m,2011,38,Y\r\n",
         {"Berg\r\nvon Kamp|Anna|female|2012|40|X|-", "Kern|Tom|male|2011|38|Y|-"}},
        {"quoted cells after the seventh are read past", "Berg,Anna,f,2012,40,X,u-1,\"note, with\nline\"\nKern,Tom,m,2011,38,Y",
         {"Berg|Anna|female|2012|40|X|u-1", "Kern|Tom|male|2011|38|Y|-"}},
        // Never closed: the quote is an ordinary character and the row splits as unquoted.
        {"unterminated quote", "\"Berg,Anna,f,2012,40,X\nKern,Tom,m,2011,38,Y",
         {"\"Berg|Anna|female|2012|40|X|-", "Kern|Tom|male|2011|38|Y|-"}},
        {"text after the closing quote", "\"Berg\" jr,Anna,f,2012,40,X", {"\"Berg\" jr|Anna|female|2012|40|X|-"}},
    };
    for (const auto& c : cases) {
        const AthleteCsvParse p = parseAthleteCsv(header + c.rows);
        ASSERT_TRUE(p.ok()) << c.name;
        EXPECT_TRUE(p.errors.isEmpty()) << c.name << ": " << p.errors.join(u'/').toStdString();
        EXPECT_EQ(rowTexts(p), c.expected) << c.name;
    }

    // Line numbers are those of the file: a row after a quoted line end is line 4.
    const AthleteCsvParse p = parseAthleteCsv(header + "\"Berg\nvon Kamp\",Anna,f,2012,40,X\nKern,Tom,x,2011,38,Y\n");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p.errors, QStringList{"Line 4: invalid sex value \"x\" for Tom Kern"});
    // A rejected row is also kept as separate values, in the order line, sex cell, first name,
    // last name.
    ASSERT_EQ(p.rejected.size(), 1u);
    EXPECT_EQ(p.rejected[0], (RejectedRow{4, QStringLiteral("x"), QStringLiteral("Tom"), QStringLiteral("Kern")}));

    // A quoted header cell holding the separator is one cell.
    EXPECT_TRUE(parseAthleteCsv(QStringLiteral("surname,first name,sex,year of birth,weight,team,\"UUID, if any\"\n")).ok());
    // Quotes apply to the header as well: the first cell here is "surname,first name" as a whole,
    // which is not the expected first name.
    EXPECT_EQ(parseAthleteCsv(QStringLiteral("\"surname,first name\",sex,year of birth,weight,team\n")).error,
              QStringLiteral("invalid_format"));
}

// Many opening quotes that are never closed: each is an ordinary character, and
// the reading stays linear (a search to the end of the text for each would not).
TEST(AthleteCsv, StrayOpeningQuotesAreOrdinaryCharacters)
{
    QString text = QStringLiteral("surname;first name;sex;year of birth;weight;team\n");
    // Three opening quotes per row make 60000 in all, enough for a search to the end of the text
    // from each one to become very slow.
    const int rows = 20000;
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("\"Berg;\"Anna;f;2012;40;\"X\n");
    const AthleteCsvParse p = parseAthleteCsv(text);
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.rows.size(), size_t(rows));
    // The last row shows that the quotes are still kept as text after all the rows before it.
    EXPECT_EQ(rowText(p.rows.back()), QStringLiteral("\"Berg|\"Anna|female|2012|40|\"X|-"));
}

TEST(AthleteCsv, CommaSeparatedFileUsesCommaForEveryLine)
{
    // The separator is settled by the header alone, so the semicolon in the team cell of the data
    // row is ordinary text.
    const AthleteCsvParse p = parseAthleteCsv(QStringLiteral(
        "surname,first name,sex,year of birth,weight,team,UUID\nBerg,Anna,w,2012,41,JC;Nord,u-1\n"));
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(rowTexts(p), QStringList{"Berg|Anna|female|2012|41|JC;Nord|u-1"});
}

TEST(AthleteCsv, Fixtures)
{
    // A typical download: byte-order mark, CR LF, quoted cells, a blank line, one bad row.
    const AthleteCsvParse typical = parseAthleteCsv(fixture("athletes_typical.csv"));
    ASSERT_TRUE(typical.ok());
    // Anna Berg has an unreadable weight and no team, yet her row is kept; a bad sex cell is what
    // drops a row.
    EXPECT_EQ(rowTexts(typical), (QStringList{
                                     "Müller|Kim|female|2012|41.5|JC Nord|6f1c1d0e-2b7a-4c55-9a51-0c4c1f7a0001",
                                     "Özdemir|Can|male|2011|38|Budokan Süd|6f1c1d0e-2b7a-4c55-9a51-0c4c1f7a0002",
                                     "Berg|Anna|female|2013|null||-",
                                 }));
    EXPECT_EQ(typical.errors, QStringList{"Line 5: invalid sex value \"d\" for Lea Kurz"});

    // Saved by a spreadsheet program on German Windows: Windows-1252, every row right.
    const AthleteCsvParse windows = parseAthleteCsv(fixture("athletes_windows1252.csv"));
    ASSERT_TRUE(windows.ok());
    // Windows-1252 stores umlauts and the euro sign as single bytes that do not form valid UTF-8
    // in these names. The euro sign also tells it from Latin-1, which has none.
    EXPECT_EQ(rowTexts(windows), (QStringList{
                                      "Müller|Jörg|male|2010|50.5|JC Nürnberg|-",
                                      "Weiß|Käthe|female|2011|41|€uro Judo|-",
                                      "Öztürk|Ümit|male|2009|66.2|SC Köln-Süd|-",
                                      "Strauß|Anneliese|female|2012|38.4|€uro Judo|-",
                                      "Çelik|Zoë|female|2013|30|Budokan Süd|-",
                                  }));
    EXPECT_TRUE(windows.errors.isEmpty());

    // Written with commas, so cells holding a comma are quoted: nothing shifts.
    const AthleteCsvParse comma = parseAthleteCsv(fixture("athletes_comma_quoted.csv"));
    ASSERT_TRUE(comma.ok());
    // The comma in "Judo-Club Hoffmann, Berlin" must not push later cells along, and the quotes
    // around Kano must come out single.
    EXPECT_EQ(rowTexts(comma), (QStringList{
                                    "Wolff|Lena|female|2011|58.3|Judo-Club Hoffmann, Berlin|-",
                                    "Pfiffner|Jonas|male|2010|61|JC \"Kano\" Nord|-",
                                    "Hoffmann|Mia|female|2012|44.75|Judo-Club Hoffmann, Berlin|-",
                                    "Kaya|Emre|male|2009|73.1|SV Süd|7a9e2c41-5b1d-4f0e-9c3a-2d6b8e1f0a11",
                                }));
    EXPECT_TRUE(comma.errors.isEmpty());
}
