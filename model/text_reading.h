#pragma once
// Lenient reading of typed and imported text: the white-space set used for
// trimming, decimal numbers, and a fast UTF-16 → UTF-8 conversion for records.
#include <QString>
#include <QStringView>
#include <optional>
#include <string>
#include <string_view>

namespace kivora {

// White space for trimming: tab, LF, VT, FF, CR, space, no-break space, the
// byte-order mark, U+1680, U+2000–U+200A, U+202F, U+205F, U+3000, U+2028, U+2029.
// (Not QChar::isSpace: that one has U+0085 and lacks U+FEFF.)
constexpr bool isTrimSpace(char16_t c)
{
    if (c > 0x20 && c < 0xA0)
        return false; // the common case, checked first
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20:
    case 0xA0: case 0xFEFF: case 0x1680: case 0x202F: case 0x205F: case 0x3000:
    case 0x2028: case 0x2029:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

// The text without white space at either end.
inline QStringView trimView(QStringView text)
{
    const char16_t* chars = text.utf16();
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimSpace(chars[begin]))
        ++begin;
    while (end > begin && isTrimSpace(chars[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}
inline bool isBlankText(QStringView text) { return trimView(text).isEmpty(); }

// The same set in UTF-8: the length of the white-space character that begins
// at `p` (before `end`), or 0. Every such character is one to three bytes.
inline size_t trimSpaceLengthAt(const char* p, const char* end)
{
    const auto b0 = static_cast<unsigned char>(*p);
    if (b0 < 0x80)
        return isTrimSpace(b0) ? 1 : 0;
    const auto at = [&](ptrdiff_t k) { return end - p > k ? static_cast<unsigned char>(p[k]) : 0u; };
    switch (b0) {
    case 0xC2:
        return at(1) == 0xA0 ? 2 : 0; // U+00A0
    case 0xE1:
        return at(1) == 0x9A && at(2) == 0x80 ? 3 : 0; // U+1680
    case 0xE2:
        if (at(1) == 0x80) { // U+2000–U+200A, U+2028, U+2029, U+202F
            const unsigned b2 = at(2);
            return (b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF ? 3 : 0;
        }
        return at(1) == 0x81 && at(2) == 0x9F ? 3 : 0; // U+205F
    case 0xE3:
        return at(1) == 0x80 && at(2) == 0x80 ? 3 : 0; // U+3000
    case 0xEF:
        return at(1) == 0xBB && at(2) == 0xBF ? 3 : 0; // U+FEFF
    default:
        return 0;
    }
}

// The length of the white-space character that ends just before `p` (not
// before `begin`), or 0.
inline size_t trimSpaceLengthBefore(const char* begin, const char* p)
{
    const auto last = static_cast<unsigned char>(p[-1]);
    if (last < 0x80)
        return isTrimSpace(last) ? 1 : 0;
    for (ptrdiff_t k = 2; k <= 3 && p - begin >= k; ++k)
        if (trimSpaceLengthAt(p - k, p) == static_cast<size_t>(k))
            return static_cast<size_t>(k);
    return 0;
}

namespace detail {
std::string_view trimUtf8Ends(std::string_view text);
} // namespace detail

// UTF-8 text without white space at either end.
[[gnu::always_inline]] inline std::string_view trimUtf8(std::string_view text)
{
    if (text.empty())
        return text;
    // Nearly every cell begins and ends with a visible ASCII character.
    const auto first = static_cast<unsigned char>(text.front());
    const auto last = static_cast<unsigned char>(text.back());
    if (first > 0x20 && first < 0x80 && last > 0x20 && last < 0x80)
        return text;
    return detail::trimUtf8Ends(text);
}
inline bool isBlankUtf8(std::string_view text) { return trimUtf8(text).empty(); }

namespace detail {

// Plain "123" or "12.5" (also "12,5" with commaIsPoint) of at most 15 digits,
// the common case: exact as an integer, or as an integer divided by a power of
// ten (both exact doubles, and the division rounds correctly). False for any
// other form.
template <class Char>
inline bool readPlainDecimal(const Char* chars, qsizetype n, bool commaIsPoint, double& out)
{
    static constexpr double kPowers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    if (n == 0 || n > 16)
        return false;
    long long mantissa = 0;
    int digits = 0;
    int fraction = -1; // digits after the point; -1: no point
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = static_cast<char16_t>(chars[i]);
        if (c >= u'0' && c <= u'9') {
            mantissa = mantissa * 10 + (c - u'0');
            ++digits;
            if (fraction >= 0)
                ++fraction;
        } else if ((c == u'.' || (c == u',' && commaIsPoint)) && fraction < 0 && i > 0 && i + 1 < n) {
            fraction = 0;
        } else {
            return false;
        }
    }
    if (digits > 15)
        return false;
    out = fraction <= 0 ? static_cast<double>(mantissa) : static_cast<double>(mantissa) / kPowers[fraction];
    return true;
}

std::optional<double> readGeneralDecimal(QStringView trimmed, bool firstCommaIsPoint);

} // namespace detail

// A complete decimal number after trimming: optional sign, digits with an
// optional "." fraction (".5" and "5." included), optional exponent. Anything
// else — also the empty text, "Infinity" and hex — gives nullopt. A value too
// large for a double gives nullopt as well; one too small gives 0. With
// firstCommaIsPoint the first "," of the text is read as "." (decimal comma).
inline std::optional<double> readDecimal(QStringView text, bool firstCommaIsPoint = false)
{
    const QStringView trimmed = trimView(text);
    double value;
    if (detail::readPlainDecimal(trimmed.utf16(), trimmed.size(), firstCommaIsPoint, value))
        return value;
    return detail::readGeneralDecimal(trimmed, firstCommaIsPoint);
}

// The same for UTF-8 text.
std::optional<double> readDecimalUtf8(std::string_view text, bool firstCommaIsPoint = false);

// A number typed into an add row: nullopt when empty, not a number, or 0.
// With decimalComma the first "," is read as ".".
std::optional<double> readEnteredNumber(QStringView text, bool decimalComma);

// UTF-8 bytes of the text, for storing into records.
std::string utf8String(QStringView text);
// Same, written over `out` (its storage is reused when large enough).
void assignUtf8(std::string& out, QStringView text);

} // namespace kivora
