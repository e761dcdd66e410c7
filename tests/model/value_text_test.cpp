#include "model/value_text.h"
#include "model/lists/record_columns.h"

#include <gtest/gtest.h>

using namespace kivora;

namespace {

const QString kDash = QStringLiteral("\u2014");

} // namespace

// Every view, dialog and printout shows a record's numbers through these.
TEST(ValueText, NumbersShowAndEditAlikeInBothLanguages)
{
    const struct {
        const char* name;
        Json value;            // the member's value; discarded: the member is absent
        const char16_t* shownDe;
        const char16_t* shownEn;
        const char16_t* editDe;
        const char16_t* editEn;
    } cases[] = {
        {"absent", Json(Json::value_t::discarded), u"\u2014", u"\u2014", u"", u""},
        {"null", Json(nullptr), u"\u2014", u"\u2014", u"", u""},
        {"zero", Json(0), u"\u2014", u"\u2014", u"", u""},
        {"zero as decimal", Json(0.0), u"\u2014", u"\u2014", u"", u""},
        {"whole", Json(2010), u"2010", u"2010", u"2010", u"2010"},
        {"whole as decimal", Json(60.0), u"60", u"60", u"60", u"60"},
        {"one decimal", Json(63.1), u"63,1", u"63.1", u"63,1", u"63.1"},
        {"two decimals", Json(41.25), u"41,25", u"41.25", u"41,25", u"41.25"},
        // Shown rounded to two decimals (half away from zero); edited in full.
        {"rounded up", Json(41.256), u"41,26", u"41.26", u"41,256", u"41.256"},
        {"rounded down", Json(41.254), u"41,25", u"41.25", u"41,254", u"41.254"},
        {"rounded to whole", Json(59.999), u"60", u"60", u"59,999", u"59.999"},
        {"binary noise", Json(26.499999999999996), u"26,5", u"26.5", u"26,499999999999996", u"26.499999999999996"},
        {"large, no grouping", Json(12345.5), u"12345,5", u"12345.5", u"12345,5", u"12345.5"},
        {"negative", Json(-3.5), u"-3,5", u"-3.5", u"-3,5", u"-3.5"},
        // Values of another type from a session file show as their text.
        {"text", Json("41.5"), u"41.5", u"41.5", u"41.5", u"41.5"},
        {"blank text", Json("  "), u"\u2014", u"\u2014", u"", u""},
    };
    for (const auto& c : cases) {
        Json athlete = Json::object();
        if (!c.value.is_discarded())
            athlete["weight"] = c.value;
        EXPECT_EQ(shownValue(athlete, "weight", u"de"), QString::fromUtf16(c.shownDe)) << c.name;
        EXPECT_EQ(shownValue(athlete, "weight", u"en"), QString::fromUtf16(c.shownEn)) << c.name;
        EXPECT_EQ(editedValue(athlete, "weight", u"de"), QString::fromUtf16(c.editDe)) << c.name;
        EXPECT_EQ(editedValue(athlete, "weight", u"en"), QString::fromUtf16(c.editEn)) << c.name;
    }
}

TEST(ValueText, WeightCarriesItsUnitOnlyWhenThereIsOne)
{
    EXPECT_EQ(shownWeight(Json{{"weight", 26.5}}, u"de"), QStringLiteral("26,5 kg"));
    EXPECT_EQ(shownWeight(Json{{"weight", 26.5}}, u"en"), QStringLiteral("26.5 kg"));
    EXPECT_EQ(shownWeight(Json{{"weight", nullptr}}, u"de"), kDash);
    EXPECT_EQ(shownWeight(Json{{"weight", 0}}, u"en"), kDash);
    EXPECT_EQ(shownWeight(Json::object(), u"en"), kDash);
    // A language without a catalog of its own writes the point.
    EXPECT_EQ(shownNumber(1.5, u""), QStringLiteral("1.5"));
}

// What a cell starts editing from reads back as the stored value, in either
// language, and the point is still accepted in German.
TEST(ValueText, EditedTextReadsBackAsTheStoredValue)
{
    const CellParser decimal = cells::decimalOrKeep();
    const CellParser year = cells::wholeNumberOrKeep();
    for (double value : {63.1, 41.25, 26.499999999999996, 60.0, 0.1}) {
        for (const char16_t* language : {u"de", u"en"}) {
            const std::optional<Json> read = decimal(editedNumber(value, language));
            ASSERT_TRUE(read) << value;
            EXPECT_EQ(read->get<double>(), value) << QString::fromUtf16(language).toStdString();
        }
    }
    EXPECT_EQ(decimal(u"63.1")->get<double>(), 63.1);
    EXPECT_EQ(year(u"2010,7")->get<double>(), 2010);
    // An emptied cell keeps the stored value.
    EXPECT_FALSE(decimal(editedNumber(0, u"de")));
}
