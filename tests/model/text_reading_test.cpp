#include "model/text_reading.h"

#include <QStringEncoder>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

using namespace kivora;

TEST(TextReading, TrimRemovesTheScriptWhiteSpaceSetOnly)
{
    const QString spaces = QString::fromUtf16(
        u"\t\n\v\f\r \u00A0\uFEFF\u1680\u2000\u2005\u200A\u202F\u205F\u3000\u2028\u2029");
    EXPECT_EQ(trimView(spaces + QStringLiteral("a b") + spaces).toString(), QStringLiteral("a b"));
    // Not in the set: NEL and the zero-width space stay.
    EXPECT_EQ(trimView(QString::fromUtf16(u"\u0085x\u200B")).size(), 3);
    EXPECT_TRUE(isBlankText(spaces));
    EXPECT_FALSE(isBlankText(u"\u200B"));
}

TEST(TextReading, Utf8TrimRemovesExactlyWhatTheTextTrimRemoves)
{
    // Every character of the set and its neighbours in the code charts, alone,
    // doubled, around a word and inside it: the UTF-8 form trims to the UTF-8
    // of what the text form trims to. Neighbours share lead bytes with members
    // of the set, which is where a byte-wise reading would go wrong.
    std::vector<char16_t> probes = {0x08, 0x09, 0x0D, 0x0E, 0x1F, 0x20, 0x21, 0x7F, 0x84, 0x85, 0x9F, 0xA0, 0xA1,
                                    0x167F, 0x1680, 0x1681, 0x1FFF, 0x200B, 0x2027, 0x202A, 0x202E, 0x2030,
                                    0x205E, 0x2060, 0x2FFF, 0x3001, 0xFEFE, 0xFEFF, 0xFFFD};
    for (char16_t c = 0x2000; c <= 0x200A; ++c)
        probes.push_back(c);
    probes.push_back(0x2028);
    probes.push_back(0x2029);
    probes.push_back(0x202F);
    probes.push_back(0x205F);
    probes.push_back(0x3000);
    for (char16_t c : probes) {
        const QString ch(QChar{c});
        for (const QString& text : {ch, ch + ch, ch + QStringLiteral("ab") + ch, QStringLiteral("a") + ch + QStringLiteral("b"),
                                    ch + QStringLiteral("ü") + ch + ch}) {
            const QByteArray utf8 = text.toUtf8();
            const std::string_view trimmed = trimUtf8(std::string_view(utf8.constData(), size_t(utf8.size())));
            EXPECT_EQ(QByteArray(trimmed.data(), qsizetype(trimmed.size())), trimView(text).toUtf8())
                << "U+" << std::hex << int(c);
            EXPECT_EQ(isBlankUtf8(std::string_view(utf8.constData(), size_t(utf8.size()))), isBlankText(text));
        }
    }
}

TEST(TextReading, DecimalNumbersAreReadCompletelyOrNotAtAll)
{
    const struct {
        const char16_t* text;
        std::optional<double> value;
    } cases[] = {
        {u"72", 72},         {u" 72.5 ", 72.5},  {u"2010.5", 2010.5}, {u"-3", -3},
        {u"+4", 4},          {u".5", 0.5},       {u"5.", 5},          {u"1e3", 1000},
        {u"2.5E-1", 0.25},   {u"-0", 0},         {u"1e-400", 0},      {u"", std::nullopt},
        {u"   ", std::nullopt}, {u"72 kg", std::nullopt}, {u"1.072.5", std::nullopt},
        {u"72,5", std::nullopt}, {u"0x10", std::nullopt}, {u"Infinity", std::nullopt},
        {u"1e400", std::nullopt}, {u"e5", std::nullopt}, {u"1e", std::nullopt},
        {u".", std::nullopt}, {u"--1", std::nullopt}, {u"\uFF11", std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<double> got = readDecimal(QStringView(c.text));
        EXPECT_EQ(got, c.value) << QString::fromUtf16(c.text).toStdString();
        if (got)
            EXPECT_FALSE(std::signbit(*got) && *got == 0) << "negative zero";
        // The import reads the same text as UTF-8, with and without a decimal comma.
        const QByteArray utf8 = QString::fromUtf16(c.text).toUtf8();
        const std::string_view bytes(utf8.constData(), size_t(utf8.size()));
        EXPECT_EQ(readDecimalUtf8(bytes), c.value) << utf8.toStdString();
        EXPECT_EQ(readDecimalUtf8(bytes, true), readDecimal(QStringView(c.text), true)) << utf8.toStdString();
    }
}

TEST(TextReading, EnteredNumbersTurnEmptyUnreadableAndZeroIntoNull)
{
    const struct {
        const char16_t* text;
        // With comma set, "41,5" and "41.5" both read as 41.5; without it "41,5" is unreadable. A
        // second comma makes the text unreadable either way.
        bool comma;
        std::optional<double> value;
    } cases[] = {
        {u"2012", false, 2012},  {u"", false, std::nullopt}, {u"0", false, std::nullopt},
        {u"abc", false, std::nullopt}, {u" 41,5 ", true, 41.5}, {u"41.5", true, 41.5},
        {u"41,5", false, std::nullopt}, {u"1,0,5", true, std::nullopt}, {u"0,0", true, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readEnteredNumber(QStringView(c.text), c.comma), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(TextReading, Utf8StringMatchesQtsEncoding)
{
    // ASCII, two- and three-byte characters, a surrogate pair after them, a lone
    // surrogate (U+FFFD, as the stateless encoder writes it); each also into a
    // string that held a longer text before.
    const QString loneSurrogate = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("ß");
    std::string reused;
    for (const QString& s : {QStringLiteral("plain"), QStringLiteral("Müller ✓ 🥋"), QString(),
                             QStringLiteral("Weiß"), QStringLiteral("€ 5 ÿ\u07FF\u0800\uFFFD"),
                             QStringLiteral("Özdemir 🥋"), loneSurrogate}) {
        // A new encoder for each text, so that nothing carries over from the one before.
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        const QByteArray expected = encoder.encode(s);
        EXPECT_EQ(utf8String(s), expected.toStdString());
        // Forty characters are longer than any encoded text in the list, so leftovers of the old
        // content would show.
        reused.assign(40, 'x');
        assignUtf8(reused, s);
        EXPECT_EQ(reused, expected.toStdString());
    }
    // The bytes written out, independent of the encoder: "a", EF BF BD for U+FFFD, then C3 9F for
    // "ß".
    EXPECT_EQ(utf8String(loneSurrogate), "a\xEF\xBF\xBD\xC3\x9F");
}
