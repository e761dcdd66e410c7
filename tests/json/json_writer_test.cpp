/*
 * Pins down the exact text the JSON layer writes and how forgivingly it reads. Numbers are checked
 * alone first, then inside whole documents in the indented and the compact layout, and then the
 * parser and the access helpers are run on small literals. The expected texts are compared
 * character by character, so a change in spacing, escaping, number form or member order fails
 * here.
 */
#include "model/json/json_access.h"
#include "model/json/json_writer.h"
#include "model/json/number_text.h"

#include <gtest/gtest.h>
#include <limits>

using namespace kivora;

TEST(NumberText, ShortestRoundTripForms)
{
    // The digits are the fewest that read back as the same double, hence 17 for 0.1 + 0.2. Plain
    // notation holds for 0.000001 and for 123456789012345680000, while 1e-7 and 1e21 take an
    // exponent. Negative zero loses its sign.
    const struct { double value; const char* text; } cases[] = {
        {60, "60"}, {72.5, "72.5"}, {2010.5, "2010.5"}, {-52.5, "-52.5"}, {0.1, "0.1"},
        {0.1 + 0.2, "0.30000000000000004"}, {-0.0, "0"}, {1e21, "1e+21"}, {1e-7, "1e-7"},
        {123456789012345680000.0, "123456789012345680000"}, {0.000001, "0.000001"}, {1.5e-10, "1.5e-10"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
}

TEST(JsonWriter, LayoutMatchesTwoBlankIndentation)
{
    Json v = Json::object();
    v["version"] = 1;
    v["empty"] = Json::array();
    v["obj"] = Json::object();
    v["list"] = Json::array({60.0, 72.5, nullptr, true});
    // "b" stands before "a" on purpose: members are written in the order of insertion, not sorted.
    v["nested"] = {{"b", "x"}, {"a", Json::array({Json::object()})}};
    EXPECT_EQ(writeJson(v),
              "{\n"
              "  \"version\": 1,\n"
              "  \"empty\": [],\n"
              "  \"obj\": {},\n"
              "  \"list\": [\n"
              "    60,\n"
              "    72.5,\n"
              "    null,\n"
              "    true\n"
              "  ],\n"
              "  \"nested\": {\n"
              "    \"b\": \"x\",\n"
              "    \"a\": [\n"
              "      {}\n"
              "    ]\n"
              "  }\n"
              "}");
    EXPECT_EQ(writeJsonCompact(v["list"]), "[60,72.5,null,true]");
}

TEST(JsonWriter, EscapesOnlyQuotesBackslashAndControls)
{
    Json v = std::string("Müller \"Kim\" \\ / \t\n\x01 ✓");
    EXPECT_EQ(writeJson(v), "\"Müller \\\"Kim\\\" \\\\ / \\t\\n\\u0001 ✓\"");
}

TEST(JsonWriter, NonFiniteNumbersBecomeNull)
{
    // JSON has no notation for these values, so null keeps the list's length and the output
    // parseable.
    Json v = Json::array({std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()});
    EXPECT_EQ(writeJsonCompact(v), "[null,null]");
}

TEST(JsonWriter, KeepsMemberOrderThroughParse)
{
    auto parsed = parseJson(std::string_view(R"({"z":1,"a":{"y":2.0,"b":[]}})"));
    ASSERT_TRUE(parsed);
    // The double 2.0 is written as 2, so a round trip keeps the value but not the spelling.
    EXPECT_EQ(writeJsonCompact(*parsed), R"({"z":1,"a":{"y":2,"b":[]}})");
    EXPECT_FALSE(parseJson(std::string_view("{broken")));
    EXPECT_FALSE(parseJson(std::string_view("")));
}

TEST(JsonAccess, LenientReadsNeverThrow)
{
    auto v = *parseJson(std::string_view(R"({"s":"x","n":72.5,"i":3,"b":true,"z":null,"a":[1],"o":{"k":1}})"));
    EXPECT_EQ(textOf(v, "s"), "x");
    EXPECT_EQ(textOf(v, "n"), "72.5");
    EXPECT_EQ(textOf(v, "i"), "3");
    EXPECT_EQ(textOf(v, "b"), "true");
    EXPECT_EQ(textOf(v, "z"), "");
    EXPECT_EQ(textOf(v, "missing"), "");
    // Null and missing members both read as an empty text, while a list is given as its compact
    // JSON.
    EXPECT_EQ(textOf(v, "a"), "[1]");
    EXPECT_EQ(numberOf(v, "n"), 72.5);
    // Typed reads do not convert: a text is no number and 72.5 is no string, although textOf turns
    // the number into text.
    EXPECT_EQ(numberOf(v, "s"), std::nullopt);
    EXPECT_EQ(stringOf(v, "n"), std::nullopt);
    EXPECT_TRUE(isTrue(v, "b"));
    EXPECT_FALSE(isTrue(v, "s"));
    Json notObject = Json::array();
    EXPECT_EQ(member(notObject, "x"), nullptr);
    EXPECT_EQ(textOf(notObject, "x"), "");
}
