// The fast document reader must accept exactly what parseJson accepts and give
// the same values, number types and member order included.
#include "model/json/json_writer.h"
#include "model/json_document_reader.h"

#include <QFile>
#include <cstring>
#include <gtest/gtest.h>
#include <random>

using namespace kivora;

namespace {

// That is 1048576 levels. The texts spelled out below nest a few levels deep, so a refusal of one
// of them comes from its grammar and not from the depth limit.
constexpr int kDeep = 1 << 20;

// Equal in type as well as value (1, 1u and 1.0 differ here), and -0.0 is not 0.0.
bool identical(const Json& a, const Json& b)
{
    // Checked first because == on Json compares numbers across types: 1 == 1.0 holds, so an
    // integer read as a float would pass further down.
    if (a.type() != b.type())
        return false;
    switch (a.type()) {
    case Json::value_t::object: {
        // The loop below tests just i against its end. With unequal sizes j could run past
        // b.end(), or surplus members of b would go unnoticed.
        if (a.size() != b.size())
            return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !identical(i.value(), j.value()))
                return false;
        return true;
    }
    case Json::value_t::array: {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (!identical(a[i], b[i]))
                return false;
        return true;
    }
    case Json::value_t::number_float: {
        const double x = a.get<double>(), y = b.get<double>();
        // 0.0 == -0.0 holds although the sign bit differs, so the bytes are compared.
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    default:
        return a == b;
    }
}

// Empty when both agree, else a description of the difference.
std::string disagreement(std::string_view text)
{
    const std::optional<Json> expected = parseJson(text);
    const std::optional<Json> actual = readJsonDocument(text, kDeep);
    // After this check either both results hold a value or neither does, so *actual can be read
    // below once expected is set.
    if (expected.has_value() != actual.has_value())
        return expected ? "refused what parseJson accepts" : "accepted what parseJson refuses";
    if (expected && !identical(*expected, *actual))
        return "read " + writeJsonCompact(*actual) + " instead of " + writeJsonCompact(*expected);
    return {};
}

std::string printable(std::string_view text)
{
    std::string out;
    // Unsigned, since a plain char may be signed: the byte C3 would then reach %02X as a negative
    // int and print as FFFFFFC3.
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

} // namespace

TEST(JsonDocumentReader, AgreesWithParseJsonOnTrickyTexts)
{
    using namespace std::string_literals;
    // No outcome is listed, because parseJson decides it for each text. The texts with a NUL carry
    // the s suffix, which keeps their full length: the one with garbage has 11 characters, while
    // the bare literal would end after [1]. Some texts stand in pairs around a limit:
    // 18446744073709551615 is the largest unsigned 64-bit integer, and the text after it is one
    // higher.
    const std::string cases[] = {
        "", " ", "\n", "{}", "[]", "{ }", "[ ]", " {\"a\" : 1 } ", "[1,2,]", "{\"a\":1,}", "{,}", "[,]",
        "{\"a\" 1}", "{\"a\":}", "{a:1}", "{'a':1}", "[1 2]", "[1,,2]", "{\"a\":1}}", "[[]", "]",
        "true", "false", "null", "tru", "truex", "nul", "True", "NULL", "[true,false,null]",
        "0", "-0", "-0.0", "0.0", "1", "-1", "01", "-01", "00", "1.", ".5", "-", "+1", "1e", "1e+", "1E-2",
        "1e2", "1.5e300", "1e400", "-1e400", "1e-400", "4.9e-324", "2.2250738585072014e-308",
        "18446744073709551615", "18446744073709551616", "9223372036854775807", "9223372036854775808",
        "-9223372036854775808", "-9223372036854775809", "123456789012345678901234567890", "0.1", "1.0",
        "3.141592653589793238462643383279", "1x", "[1true]", "-a", "0x10", "Infinity", "NaN",
        "\"\"", "\"a\"", "\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\u0041\\u00e9\\u20AC\"", "\"\\u0000\"",
        "\"\\ud83d\\ude00\"", "\"\\uD83D\"", "\"\\uDE00\"", "\"\\ud83d\\u0041\"", "\"\\ud83dx\"", "\"\\u12\"",
        "\"\\u12G4\"", "\"\\x\"", "\"\\'\"", "\"abc", "\"a\nb\"", "\"a\tb\"", "\"a\x1f\"", "\"a\x7f\"",
        "\"Müller\"", "\"\xC3\"", "\"\xC3\xA9\"", "\"\xC0\x80\"", "\"\xC1\xBF\"", "\"\xE0\x80\x80\"",
        "\"\xE0\xA0\x80\"", "\"\xED\xA0\x80\"", "\"\xED\x9F\xBF\"", "\"\xEF\xBF\xBF\"", "\"\xF0\x8F\xBF\xBF\"",
        "\"\xF0\x90\x80\x80\"", "\"\xF4\x8F\xBF\xBF\"", "\"\xF4\x90\x80\x80\"", "\"\xF5\x80\x80\x80\"",
        "\"\xFF\"", "\"\x80\"", "\"\xE2\x82\"", "\xEF\xBB\xBF{}", "\xEF\xBB{}", " \xEF\xBB\xBF{}",
        "\xEF\xBB\xBF", "\xC3\xA9", "{\"a\":1,\"b\":2,\"a\":3}", "{\"a\":{\"x\":1},\"a\":[2]}",
        "[1]\0garbage"s, "\0"s, "[1,\0 2]"s, "{\"a\":1\0}"s, "\"a\0b\""s, "tr\0ue"s, "1\0"s, " \0 "s,
        "[1]  \n", "[1] x", "{\"\":\"\"}", "{\"a\":\"\\u00e9\",\"b\":[{},[],\"\"]}", "[-]", "[--1]",
        "[1e5.0]", "[1.5e]", "[\"\\uD800\\uDC00\"]", "[\"\\uDBFF\\uDFFF\"]", "{\"a\"\n:\n1\r\n}",
    };
    for (const std::string& text : cases)
        EXPECT_EQ(disagreement(text), "") << printable(text);
}

TEST(JsonDocumentReader, AgreesWithParseJsonOnManyObjectsAndRepeatedMembers)
{
    std::string big = "{";
    // The keys k0 to k69 come once and k0 to k29 a second time: i = 70 writes k0 with 70 after the
    // earlier k0 with 0. The last round, i = 99, closes the object in place of a comma.
    for (int i = 0; i < 100; ++i)
        big += "\"k" + std::to_string(i % 70) + "\":" + std::to_string(i) + (i < 99 ? "," : "}");
    EXPECT_EQ(disagreement(big), "");
}

TEST(JsonDocumentReader, AgreesWithParseJsonOnMutatedSessionFiles)
{
    QFile fixture(QStringLiteral(KIVORA_TEST_DATA "/session_virtual.json"));
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray bytes = fixture.readAll();
    const std::string bases[] = {
        std::string(bytes.constData(), static_cast<size_t>(bytes.size())),
        R"({"a":[1,-2,3.5,-0,1e2,"\u00e9\ud83d\ude00\n",true,false,null,{"b":{}}],"c":"Zoë"})",
    };
    const std::string alphabet = std::string("\"\\{}[],:01-+.eEutnfl aD8\n\t") + std::string(1, '\0')
        + "\xC3\xA9\xED\xA0\xF4\x90\xEF\xBB\xBF\x1F\x80\xFF";
    // A fixed seed and the plain output of mt19937, which the standard fixes, repeat the same
    // edits on each run with the same fixture.
    std::mt19937 rng(20260301);
    int accepted = 0;
    for (int round = 0; round < 6000; ++round) {
        std::string text = bases[round % 2];
        const int edits = 1 + static_cast<int>(rng() % 3);
        // An erase or a cut at position 0 can leave nothing, and rng() % text.size() would then
        // divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const size_t at = rng() % text.size();
            const char c = alphabet[rng() % alphabet.size()];
            switch (rng() % 4) {
            case 0: text[at] = c; break;
            case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), c); break;
            case 2: text.erase(at, 1); break;
            default: text.resize(at); break;
            }
        }
        const std::string why = disagreement(text);
        ASSERT_EQ(why, "") << printable(text);
        accepted += parseJson(text).has_value();
    }
    // Both kinds of text were tried.
    EXPECT_GT(accepted, 500);
    // Of 6000 rounds, at least 501 must be accepted and at least 501 refused.
    EXPECT_LT(accepted, 5500);
}

TEST(JsonDocumentReader, RefusesNestingBeyondItsLimit)
{
    // nested(2) gives [[1]]. The number inside is no level of its own, so depth 8 passes at limit
    // 8 and depth 9 fails.
    auto nested = [](int depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    EXPECT_TRUE(readJsonDocument(nested(8), 8));
    EXPECT_FALSE(readJsonDocument(nested(9), 8));
    // Objects and arrays count alike: the outer object, the one in a, the array in b and the
    // object inside it make 4 levels.
    EXPECT_TRUE(readJsonDocument(R"({"a":{"b":[{"c":1}]}})", 4));
    EXPECT_FALSE(readJsonDocument(R"({"a":{"b":[{"c":1}]}})", 3));
    // Far beyond any stack, refused without walking it.
    EXPECT_FALSE(readJsonDocument(nested(1'000'000), 512));
}
