/*
 * Parses UTF-8 JSON in one forward pass by recursive descent. A single cursor moves through the
 * text: value() picks a method by the first byte of a token, and on success that method leaves the
 * cursor just behind what it read. Objects and arrays gather their children on two shared stacks
 * and move them into the finished container at the closing bracket. The first failure returns
 * false through every caller, and document() turns it into nullopt.
 */
#include "model/json_document_reader.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kivora {
namespace {

// strtod in the "C" locale, for the numbers from_chars refuses (underflow).
double strtodC(const std::string& text)
{
    // Made once and kept. Plain strtod follows the program's locale, where a decimal comma would
    // make it stop at the dot.
    static const locale_t c = newlocale(LC_NUMERIC_MASK, "C", locale_t(nullptr));
    return strtod_l(text.c_str(), nullptr, c);
}

int hexValue(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The size of cp decides the byte count: 0xE9 takes the second branch and gives C3 A9. Surrogates
// would be encoded as three bytes without complaint, so string() has to sort them out first.
void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Length of the well-formed UTF-8 sequence at p (lead byte >= 0x80), 0 if none.
int utf8Length(const unsigned char* p, const unsigned char* end)
{
    // The bound is tested before the byte is read, so a sequence cut off by the end of the text
    // counts as malformed.
    auto in = [&](int i, unsigned char lo, unsigned char hi) {
        return p + i < end && p[i] >= lo && p[i] <= hi;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return in(1, 0x80, 0xBF) ? 2 : 0;
    // A second byte below A0 would be an overlong form of a code point under 0x800.
    if (c == 0xE0)
        return in(1, 0xA0, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) ? 3 : 0;
    // A second byte above 9F would encode a surrogate, D800 to DFFF.
    if (c == 0xED)
        return in(1, 0x80, 0x9F) && in(2, 0x80, 0xBF) ? 3 : 0;
    // Below 90 the form would be overlong, for a code point under 0x10000.
    if (c == 0xF0)
        return in(1, 0x90, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return in(1, 0x80, 0xBF) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    // Above 8F the code point would exceed 10FFFF.
    if (c == 0xF4)
        return in(1, 0x80, 0x8F) && in(2, 0x80, 0xBF) && in(3, 0x80, 0xBF) ? 4 : 0;
    return 0;
}

// Borrows the text, which must outlive the reader, while the Json it returns owns its strings. The
// cursor is not rewound, so one reader serves one document() call.
class Reader {
public:
    Reader(std::string_view text, int maxDepth)
        : m_p(reinterpret_cast<const unsigned char*>(text.data()))
        , m_end(m_p + text.size())
        , m_maxDepth(maxDepth)
    {
    }

    std::optional<Json> document()
    {
        if (m_end - m_p >= 3 && m_p[0] == 0xEF && m_p[1] == 0xBB && m_p[2] == 0xBF)
            m_p += 3;
        Json root;
        skipSpace();
        if (!value(root, 1))
            return std::nullopt;
        skipSpace();
        // Leftover text is an error: "1 2" fails here. After a NUL byte skipSpace() has already
        // moved the cursor to the end.
        if (m_p != m_end)
            return std::nullopt;
        return root;
    }

private:
    // A NUL byte where a token could start ends the input, as for parseJson.
    void skipSpace()
    {
        while (m_p < m_end) {
            const unsigned char c = *m_p;
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t')
                ++m_p;
            else if (c == 0)
                m_p = m_end;
            else
                break;
        }
    }

    // On false, out may hold a partly read string and the cursor may stand inside the token, so
    // callers must give up rather than try another reading.
    bool value(Json& out, int depth)
    {
        if (m_p == m_end)
            return false;
        switch (*m_p) {
        case '{':
            return object(out, depth);
        case '[':
            return array(out, depth);
        case '"': {
            ++m_p;
            // Gives out the string type that get_ref needs; the text is then built in place
            // without a copy.
            out = std::string();
            return string(out.get_ref<std::string&>());
        }
        case 't':
            return literal("true", Json(true), out);
        case 'f':
            return literal("false", Json(false), out);
        case 'n':
            return literal("null", Json(nullptr), out);
        default:
            return number(out);
        }
    }

    bool literal(std::string_view word, Json v, Json& out)
    {
        // What follows the word is not looked at; "truex" fails in the caller, which finds no
        // comma, bracket or end there.
        if (static_cast<size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0)
            return false;
        m_p += word.size();
        out = std::move(v);
        return true;
    }

    bool object(Json& out, int depth)
    {
        // Limits the recursion and so the stack use. Only containers are tested: with a limit of
        // 2, [[1]] is read and [[[]]] is refused.
        if (depth > m_maxDepth)
            return false;
        ++m_p;
        // Entries below base belong to enclosing objects. In {"a":1,"b":{"c":2}} the outer base is
        // 0 and "a" takes place 0; the inner base is 1, "c" takes place 1 and is cut off again,
        // then "b" takes place 1.
        const size_t base = m_members.size();
        std::unique_ptr<std::unordered_map<std::string, size_t>> index; // for objects with many members
        skipSpace();
        bool ok = true;
        if (m_p < m_end && *m_p == '}') {
            ++m_p;
        } else {
            for (;;) {
                if (m_p == m_end || *m_p != '"') {
                    ok = false;
                    break;
                }
                ++m_p;
                std::string key;
                if (!string(key)) {
                    ok = false;
                    break;
                }
                skipSpace();
                if (m_p == m_end || *m_p != ':') {
                    ok = false;
                    break;
                }
                ++m_p;
                skipSpace();
                // A local, not a slot in m_members: reading a nested object may grow that vector
                // and move its elements.
                Json v;
                if (!value(v, depth + 1)) {
                    ok = false;
                    break;
                }
                // A repeated member keeps its first place and takes the last value.
                const size_t count = m_members.size() - base;
                std::optional<size_t> existing;
                if (index) {
                    if (auto it = index->find(key); it != index->end())
                        existing = it->second;
                } else {
                    for (size_t i = base; i < m_members.size(); ++i)
                        if (m_members[i].first == key) {
                            existing = i;
                            break;
                        }
                }
                // For {"a":1,"b":2,"a":3} the result is a=3, b=2, in that order.
                if (existing) {
                    m_members[*existing].second = std::move(v);
                } else {
                    // count leaves out the new member, so the map is built on the 33rd distinct
                    // key. Up to then a linear search does; beyond it, searching would make large
                    // objects take quadratic time.
                    if (!index && count >= 32) {
                        index = std::make_unique<std::unordered_map<std::string, size_t>>();
                        for (size_t i = base; i < m_members.size(); ++i)
                            index->emplace(m_members[i].first, i);
                    }
                    // Has to precede the emplace_back, which moves key away and changes the size
                    // that is stored here as its place.
                    if (index)
                        index->emplace(key, m_members.size());
                    m_members.emplace_back(std::move(key), std::move(v));
                }
                skipSpace();
                if (m_p < m_end && *m_p == ',') {
                    ++m_p;
                    // The loop now demands a quote, so a trailing comma as in {"a":1,} fails.
                    skipSpace();
                    continue;
                }
                if (m_p < m_end && *m_p == '}') {
                    ++m_p;
                    break;
                }
                ok = false;
                break;
            }
        }
        if (ok) {
            out = Json::object();
            // Appending straight to the underlying vector skips the search for an equal key, so it
            // relies on the duplicate check above.
            auto& members = out.get_ref<Json::object_t&>();
            members.reserve(m_members.size() - base);
            for (size_t i = base; i < m_members.size(); ++i)
                members.emplace_back(std::move(m_members[i].first), std::move(m_members[i].second));
        }
        // Removes the moved-out entries, so that the enclosing object again finds only its own.
        // The capacity stays for the next object.
        m_members.resize(base);
        return ok;
    }

    bool array(Json& out, int depth)
    {
        if (depth > m_maxDepth)
            return false;
        ++m_p;
        // Same scheme as in object(): items below base belong to enclosing arrays.
        const size_t base = m_items.size();
        skipSpace();
        bool ok = true;
        if (m_p < m_end && *m_p == ']') {
            ++m_p;
        } else {
            for (;;) {
                Json v;
                // Also refuses a trailing comma: in [1,] the bracket reaches number(), which finds
                // no digit.
                if (!value(v, depth + 1)) {
                    ok = false;
                    break;
                }
                m_items.push_back(std::move(v));
                skipSpace();
                if (m_p < m_end && *m_p == ',') {
                    ++m_p;
                    skipSpace();
                    continue;
                }
                if (m_p < m_end && *m_p == ']') {
                    ++m_p;
                    break;
                }
                ok = false;
                break;
            }
        }
        if (ok) {
            out = Json::array();
            auto& items = out.get_ref<Json::array_t&>();
            items.reserve(m_items.size() - base);
            for (size_t i = base; i < m_items.size(); ++i)
                items.push_back(std::move(m_items[i]));
        }
        m_items.resize(base);
        return ok;
    }

    // Moves the cursor only when all four digits are valid; on false cp may hold a partial value.
    bool hex4(char32_t& cp)
    {
        if (m_end - m_p < 4)
            return false;
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            const int h = hexValue(m_p[i]);
            if (h < 0)
                return false;
            cp = cp * 16 + static_cast<char32_t>(h);
        }
        m_p += 4;
        return true;
    }

    // The text after an opening quote up to and including the closing one.
    bool string(std::string& out)
    {
        // Start of the bytes not yet copied. Plain text is appended in whole runs, at an escape or
        // at the closing quote.
        const unsigned char* run = m_p;
        auto flush = [&] { out.append(reinterpret_cast<const char*>(run), static_cast<size_t>(m_p - run)); };
        while (m_p < m_end) {
            const unsigned char c = *m_p;
            if (c == '"') {
                flush();
                ++m_p;
                return true;
            }
            if (c == '\\') {
                flush();
                ++m_p;
                if (m_p == m_end)
                    return false;
                switch (*m_p++) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    char32_t cp = 0;
                    if (!hex4(cp))
                        return false;
                    if (cp >= 0xD800 && cp <= 0xDBFF) {
                        char32_t low = 0;
                        // A high surrogate means nothing alone, so the second escape must follow
                        // at once.
                        if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u')
                            return false;
                        m_p += 2;
                        if (!hex4(low) || low < 0xDC00 || low > 0xDFFF)
                            return false;
                        // Each half carries ten bits: D83D and DE00 give 0x10000 + 0xF400 + 0x200
                        // = 0x1F600.
                        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                        return false;
                    }
                    // An escaped zero is kept as a NUL byte within the string.
                    appendUtf8(out, cp);
                    break;
                }
                default:
                    return false;
                }
                // The next run begins behind the escape, whose raw characters must not be copied.
                run = m_p;
                continue;
            }
            // Raw control characters must be escaped in JSON. This includes NUL, which ends the
            // input only between tokens.
            if (c < 0x20)
                return false;
            if (c < 0x80) {
                ++m_p;
                continue;
            }
            const int length = utf8Length(m_p, m_end);
            if (length == 0)
                return false;
            m_p += length;
        }
        // The text ended before a closing quote.
        return false;
    }

    bool number(Json& out)
    {
        const unsigned char* start = m_p;
        auto digit = [&] { return m_p < m_end && *m_p >= '0' && *m_p <= '9'; };
        bool negative = false;
        if (m_p < m_end && *m_p == '-') {
            negative = true;
            ++m_p;
        }
        if (!digit())
            return false;
        // A leading zero stands alone: for 012 the number ends after 0, and the caller then fails
        // at the 1.
        if (*m_p == '0') {
            ++m_p;
        } else {
            while (digit())
                ++m_p;
        }
        bool integer = true;
        if (m_p < m_end && *m_p == '.') {
            integer = false;
            ++m_p;
            if (!digit())
                return false;
            while (digit())
                ++m_p;
        }
        if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
            integer = false;
            ++m_p;
            if (m_p < m_end && (*m_p == '+' || *m_p == '-'))
                ++m_p;
            if (!digit())
                return false;
            while (digit())
                ++m_p;
        }
        const char* first = reinterpret_cast<const char*>(start);
        const char* last = reinterpret_cast<const char*>(m_p);
        if (integer) {
            // Too large for its integer type: read as a double, as parseJson does.
            if (negative) {
                std::int64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            } else {
                // 18446744073709551615 still fits; one more fails here and becomes a double below.
                std::uint64_t v = 0;
                if (std::from_chars(first, last, v).ec == std::errc()) {
                    out = v;
                    return true;
                }
            }
        }
        double d = 0;
        // from_chars reports out of range without giving a value. strtod gives 0 for 1e-400 and
        // infinity for 1e400. The copy supplies the ending NUL that strtod needs.
        if (std::from_chars(first, last, d).ec != std::errc())
            d = strtodC(std::string(first, last)); // out of range: overflow or underflow
        // Refuses overflow such as 1e400, while a number that underflowed to 0 is accepted.
        if (!std::isfinite(d))
            return false;
        out = d;
        return true;
    }

    // Unsigned bytes keep range tests such as c < 0x20 correct for bytes from 0x80 up.
    const unsigned char* m_p;
    const unsigned char* const m_end;
    const int m_maxDepth;
    // Pending members of all open objects, innermost last. Sharing one vector spares each object
    // its own growing buffer.
    std::vector<std::pair<std::string, Json>> m_members;
    std::vector<Json> m_items;
};

} // namespace

std::optional<Json> readJsonDocument(std::string_view utf8, int maxDepth)
{
    return Reader(utf8, maxDepth).document();
}

} // namespace kivora
