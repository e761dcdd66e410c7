/*
 * Reads decimal numbers and turns UTF-16 text into UTF-8 bytes, with a quick route for common
 * input and a slower one for the rest. readDecimalUtf8() tries the header's plain-digit reader
 * first and widens the text to UTF-16 only when that refuses it, for readGeneralDecimal() to check
 * the syntax by hand before from_chars computes the value. assignUtf8() likewise leaves the work
 * to Qt's encoder only when it meets a surrogate.
 */
#include "model/text_reading.h"

#include <QStringEncoder>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kivora {

namespace {

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The full form: sign, ".5", "5.", exponent, long mantissas.
} // namespace

namespace detail {

// The result views the caller's bytes and lives no longer than they do. For text of white space
// alone the first loop reaches the end, the second does not run and the view is empty.
std::string_view trimUtf8Ends(std::string_view text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end)
        if (const size_t n = trimSpaceLengthAt(begin, end))
            begin += n;
        else
            break;
    while (end > begin)
        if (const size_t n = trimSpaceLengthBefore(begin, end))
            end -= n;
        else
            break;
    return {begin, static_cast<size_t>(end - begin)};
}

std::optional<double> readGeneralDecimal(QStringView text, bool firstCommaIsPoint)
{
    // Work on the trimmed text; the comma position refers to the untrimmed one.
    const QStringView whole = text;
    text = trimView(text);
    // Shifts the comma's index into the trimmed text: in " 1,5" it is found at 2, the offset is 1,
    // so at(1) reads as a point. A second comma stays a comma and fails the form.
    const qsizetype offset = text.data() - whole.data();
    qsizetype comma = firstCommaIsPoint ? whole.indexOf(u',') - offset : -1;
    if (comma < 0 || comma >= text.size())
        comma = -1;
    const auto at = [&](qsizetype k) -> char16_t { return k == comma ? u'.' : text[k].unicode(); };
    const qsizetype n = text.size();
    // The upper limit keeps the copy below within buf; refusing empty text makes the first at(i)
    // valid.
    if (n == 0 || n > 400)
        return std::nullopt;

    // Check the form first; from_chars alone would accept a prefix.
    qsizetype i = 0;
    bool negative = false;
    if (at(i) == u'+' || at(i) == u'-') {
        negative = at(i) == u'-';
        ++i;
    }
    // The sign is left out of the copy because from_chars takes no leading "+"; it is applied at
    // the end.
    const qsizetype mantissaStart = i;
    qsizetype intDigits = 0, fracDigits = 0;
    while (i < n && isDigit(at(i))) {
        ++i;
        ++intDigits;
    }
    if (i < n && at(i) == u'.') {
        ++i;
        while (i < n && isDigit(at(i))) {
            ++i;
            ++fracDigits;
        }
    }
    if (intDigits + fracDigits == 0)
        return std::nullopt;
    const qsizetype mantissaEnd = i;
    long exponent = 0;
    if (i < n && (at(i) == u'e' || at(i) == u'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (at(i) == u'+' || at(i) == u'-')) {
            expNegative = at(i) == u'-';
            ++i;
        }
        if (i == n)
            return std::nullopt;
        while (i < n && isDigit(at(i))) {
            // Stops growing at six digits, so a long exponent cannot overflow; the value is
            // already far beyond a double's range.
            if (exponent < 100000)
                exponent = exponent * 10 + (at(i) - u'0');
            ++i;
        }
        if (expNegative)
            exponent = -exponent;
    }
    // Past this check every character is ASCII, so narrowing to char loses nothing.
    if (i != n)
        return std::nullopt;

    char buf[408];
    qsizetype len = 0;
    for (qsizetype k = mantissaStart; k < n; ++k)
        buf[len++] = static_cast<char>(at(k));
    double value = 0;
    const auto res = std::from_chars(buf, buf + len, value, std::chars_format::general);
    if (res.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow from the decimal magnitude.
        qsizetype lead = mantissaStart;
        long magnitude = 0;
        while (lead < mantissaEnd && (at(lead) == u'0' || at(lead) == u'.'))
            ++lead;
        if (lead == mantissaEnd)
            return 0.0;
        qsizetype dot = -1;
        for (qsizetype k = mantissaStart; k < mantissaEnd && dot < 0; ++k)
            if (at(k) == u'.')
                dot = k - mantissaStart;
        // Digits before the point, counted from the first non-zero one, plus the exponent: "1e400"
        // gives 1 + 400 = 401, too large; "0.001e-400" gives 1 - 4 - 400 = -403, read as 0.
        const qsizetype pointAt = dot < 0 ? mantissaEnd : mantissaStart + dot;
        magnitude = static_cast<long>(pointAt - lead) + exponent;
        if (magnitude > 0)
            return std::nullopt;
        return 0.0;
    }
    if (res.ec != std::errc() || res.ptr != buf + len || !std::isfinite(value))
        return std::nullopt;
    if (value == 0)
        return 0.0; // never -0 in records
    return negative ? -value : value;
}

} // namespace detail

std::optional<double> readDecimalUtf8(std::string_view text, bool firstCommaIsPoint)
{
    const std::string_view trimmed = trimUtf8(text);
    double value;
    if (detail::readPlainDecimal(trimmed.data(), static_cast<qsizetype>(trimmed.size()), firstCommaIsPoint, value))
        return value;
    // Signs, exponents and long mantissas are rare: read by the general form.
    const QString wide = QString::fromUtf8(trimmed.data(), static_cast<qsizetype>(trimmed.size()));
    return detail::readGeneralDecimal(wide, firstCommaIsPoint);
}

std::optional<double> readEnteredNumber(QStringView text, bool decimalComma)
{
    const std::optional<double> value = readDecimal(text, decimalComma);
    // A tiny entry such as "1e-999" reads as 0 and so counts as no entry too.
    if (!value || *value == 0)
        return std::nullopt;
    return value;
}

void assignUtf8(std::string& out, QStringView text)
{
    const qsizetype n = text.size();
    const char16_t* src = text.utf16();
    qsizetype ascii = 0;
    while (ascii < n && src[ascii] < 0x80)
        ++ascii;
    if (ascii == n) {
        out.resize(static_cast<size_t>(n));
        char* dst = out.data();
        for (qsizetype k = 0; k < n; ++k)
            dst[k] = static_cast<char>(src[k]);
        return;
    }
    // Names with accents: encoded here, unless a surrogate needs the encoder's rules.
    out.resize(static_cast<size_t>(ascii + (n - ascii) * 3));
    char* dst = out.data();
    for (qsizetype k = 0; k < ascii; ++k)
        *dst++ = static_cast<char>(src[k]);
    qsizetype k = ascii;
    for (; k < n; ++k) {
        // A unit outside the surrogates needs at most three bytes, which the size above allows
        // for; U+00E9 becomes C3 A9.
        const char16_t c = src[k];
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
        } else if (c < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (c >> 6));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0xD800 || c > 0xDFFF) {
            *dst++ = static_cast<char>(0xE0 | (c >> 12));
            *dst++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            break;
        }
    }
    if (k == n) {
        out.resize(static_cast<size_t>(dst - out.data()));
        return;
    }
    // Encodes the whole text again from its start, overwriting what the loop wrote.
    // requiredSpace() is an upper bound, so the string is cut to the end actually reached.
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    out.resize(static_cast<size_t>(encoder.requiredSpace(n)));
    char* end = encoder.appendToBuffer(out.data(), text);
    out.resize(static_cast<size_t>(end - out.data()));
}

std::string utf8String(QStringView text)
{
    std::string out;
    assignUtf8(out, text);
    return out;
}

} // namespace kivora
