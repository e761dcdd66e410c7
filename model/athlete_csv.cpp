#include "model/athlete_csv.h"
#include "model/text_reading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivora {
namespace {

constexpr int kHeaderColumns = 6;
constexpr int kDataColumns = 7;

const std::array<std::string_view, kHeaderColumns> kHeader = {
    "surname", "first name", "sex", "year of birth", "weight", "team"};

// U+FFFD, what a decoder puts for bytes it could not read.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

qsizetype countReplacements(std::string_view text)
{
    qsizetype n = 0;
    for (size_t at = text.find(kReplacement); at != std::string_view::npos; at = text.find(kReplacement, at + 3))
        ++n;
    return n;
}

QString qText(std::string_view utf8)
{
    // fromUtf8 would drop a byte-order mark at the start of a cell.
    QString text;
    if (utf8.starts_with("\xEF\xBB\xBF")) {
        text += QChar(0xFEFF);
        utf8.remove_prefix(3);
    }
    text += QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return text;
}

// Trims, then removes one pair of enclosing double quotes: an unquoted cell,
// or one whose opening quote is never closed.
std::string_view prepareCell(std::string_view cell)
{
    cell = trimUtf8(cell);
    if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"')
        cell = cell.substr(1, cell.size() - 2);
    return cell;
}

// Splits a line without any double quote at every separator and prepares the
// first `limit` cells; returns how many cells the line has up to that limit.
// Separators are found sixteen bytes at a time where the processor allows; in
// UTF-8 no byte of a longer character equals an ASCII one.
int splitPlainLine(std::string_view line, char separator, std::string_view* cells, int limit)
{
    const char* chars = line.data();
    const size_t n = line.size();
    int count = 0;
    size_t start = 0;
    auto cut = [&](size_t at) {
        cells[count++] = prepareCell(line.substr(start, at - start));
        start = at + 1;
    };
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(separator);
    for (; i + 16 <= n; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, wanted)));
        while (mask) {
            cut(i + static_cast<size_t>(std::countr_zero(mask)));
            if (count == limit)
                return count;
            mask &= mask - 1;
        }
    }
#endif
    for (; i < n; ++i) {
        if (chars[i] == separator) {
            cut(i);
            if (count == limit)
                return count;
        }
    }
    cells[count++] = prepareCell(line.substr(start));
    return count;
}

// Reads the records of the UTF-8 text one after the other. A record is a line,
// or several when a quoted cell holds line ends. A cell whose first character
// after blanks is a double quote is quoted: its closing quote is a quote
// followed by nothing but blanks up to a separator, a line end or the end of
// the text; a doubled quote inside is one quote, and any other quote inside
// belongs to the text. An opening quote that is never closed is an ordinary
// character, and the cell is read as an unquoted one.
class RecordReader {
public:
    explicit RecordReader(std::string_view text) : m_text(text), m_chars(text.data()), m_size(text.size()) {}

    bool more() const { return m_more; }
    // The line at the read position, without its line end.
    std::string_view line()
    {
        const void* lf = std::memchr(m_chars + m_pos, '\n', m_size - m_pos);
        m_lineEnd = lf ? static_cast<size_t>(static_cast<const char*>(lf) - m_chars) : m_size;
        std::string_view line = m_text.substr(m_pos, m_lineEnd - m_pos);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return line;
    }
    // Moves past the line last returned by line().
    void skipLine() { moveTo(m_lineEnd); }

    // Splits the record that begins with the line last returned by line() into
    // its first `limit` cells (views into the text, or into a buffer for a cell
    // with a doubled quote, valid until the next call) and moves past it.
    // Returns how many cells it has up to the limit.
    int readRecord(std::string_view line, char separator, std::string_view* cells, int limit, int buffers = 0)
    {
        m_bufferSet = buffers;
        m_recordStart = m_pos;
        m_lineEndsInside = 0;
        if (nextQuote(m_pos) >= m_lineEnd) {
            const int count = splitPlainLine(line, separator, cells, limit);
            moveTo(m_lineEnd);
            return count;
        }
        return readQuoted(separator, cells, limit);
    }
    // The text of the record last read, line ends inside included.
    std::string_view record() const { return m_text.substr(m_recordStart, m_recordEnd - m_recordStart); }
    // How many line ends quoted cells of that record hold.
    qsizetype lineEndsInside() const { return m_lineEndsInside; }

private:
    void moveTo(size_t end)
    {
        m_recordEnd = end;
        m_more = end < m_size;
        m_pos = m_more ? end + 1 : m_size;
    }

    size_t find(char c, size_t from, size_t to) const
    {
        if (from >= to)
            return to;
        const void* at = std::memchr(m_chars + from, c, to - from);
        return at ? static_cast<size_t>(static_cast<const char*>(at) - m_chars) : to;
    }

    // The first double quote at or after `from`, or the end of the text; one
    // search serves every line up to that quote.
    size_t nextQuote(size_t from)
    {
        if (m_nextQuote == kNone || m_nextQuote < from)
            m_nextQuote = find('"', from, m_size);
        return m_nextQuote;
    }

    // The length of the blank at `at`: white space other than a line end or the separator.
    size_t blankAt(size_t at) const
    {
        const char c = m_chars[at];
        if (c == '\n' || c == m_separator)
            return 0;
        return trimSpaceLengthAt(m_chars + at, m_chars + m_size);
    }
    size_t skipBlanks(size_t at) const
    {
        while (at < m_size)
            if (const size_t n = blankAt(at))
                at += n;
            else
                break;
        return at;
    }
    // Past the blanks from `at`: a separator, a line end or the end of the text.
    bool endsCell(size_t at) const
    {
        at = skipBlanks(at);
        return at >= m_size || m_chars[at] == '\n' || m_chars[at] == m_separator;
    }

    // The closing quote of the quoted cell that opens at `open`, or kNone.
    // Notes whether a doubled quote stands inside.
    size_t closingQuote(size_t open)
    {
        size_t q = open + 1;
        m_doubled = false;
        if (m_noCloserAfter != kNone && open > m_noCloserAfter) {
            // An earlier search from before here found no closing quote up to the
            // end. The two searches pair the quotes alike from the first other
            // character on, so only the quotes right behind this one can differ:
            // an odd number of them leaves the last one unpaired.
            size_t run = q;
            while (run < m_size && m_chars[run] == '"')
                ++run;
            m_doubled = run - q > 1;
            return (run - q) % 2 == 1 && endsCell(run) ? run - 1 : kNone;
        }
        for (;;) {
            q = find('"', q, m_size);
            if (q >= m_size) {
                m_noCloserAfter = open; // keeps the reading linear in stray quotes
                return kNone;
            }
            if (q + 1 < m_size && m_chars[q + 1] == '"') {
                m_doubled = true;
                q += 2;
                continue;
            }
            if (endsCell(q + 1))
                return q;
            ++q;
        }
    }

    int readQuoted(char separator, std::string_view* cells, int limit)
    {
        m_separator = separator;
        int count = 0;
        size_t i = m_pos;
        for (;;) {
            if (nextQuote(i) >= m_lineEnd) {
                // No quote on the rest of the line: split it as a plain one.
                if (count < limit)
                    count += splitPlainLine(m_text.substr(i, m_lineEnd - i), separator, cells + count, limit - count);
                moveTo(m_lineEnd);
                return std::min(count, limit);
            }
            const size_t j = skipBlanks(i);
            const size_t close = j < m_size && m_chars[j] == '"' ? closingQuote(j) : kNone;
            size_t end; // the separator or line end after the cell, or the end of the text
            std::string_view cell;
            if (close != kNone) {
                const std::string_view inner = m_text.substr(j + 1, close - j - 1);
                if (close > m_lineEnd)
                    m_lineEndsInside += static_cast<qsizetype>(std::count(inner.begin(), inner.end(), '\n'));
                if (count < limit)
                    cell = m_doubled ? unescaped(inner, count) : inner;
                end = skipBlanks(close + 1);
                if (end > m_lineEnd) // the cell ran over line ends
                    m_lineEnd = find('\n', end, m_size);
            } else {
                // Unquoted: up to the next separator on this line.
                end = find(separator, j, m_lineEnd);
                if (count < limit)
                    cell = prepareCell(m_text.substr(i, end - i));
            }
            if (count < limit)
                cells[count] = cell;
            ++count;
            if (end >= m_size || m_chars[end] == '\n') {
                moveTo(end);
                return std::min(count, limit);
            }
            i = end + 1;
        }
    }

    // The inside of a quoted cell with each doubled quote made one.
    std::string_view unescaped(std::string_view inner, int slot)
    {
        std::string& out = m_buffers[static_cast<size_t>(m_bufferSet)][static_cast<size_t>(slot)];
        out.clear();
        for (size_t k = 0; k < inner.size(); ++k) {
            out += inner[k];
            if (inner[k] == '"' && k + 1 < inner.size() && inner[k + 1] == '"')
                ++k;
        }
        return out;
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);

    std::string_view m_text;
    const char* m_chars;
    size_t m_size;
    size_t m_pos = 0;
    size_t m_lineEnd = 0;
    size_t m_recordStart = 0;
    size_t m_recordEnd = 0;
    qsizetype m_lineEndsInside = 0;
    size_t m_noCloserAfter = kNone;
    size_t m_nextQuote = kNone;
    char m_separator = ';';
    bool m_more = true;
    bool m_doubled = false; // the last closing quote found had a doubled quote before it
    int m_bufferSet = 0;
    // Two sets, so that a row's cells stay valid while the next row is read.
    std::array<std::array<std::string, kDataColumns>, 2> m_buffers;
};

// The character at `p` (UTF-8), and `p` moved past it; a byte that begins no
// character reads as U+FFFD.
char32_t nextCharacter(const char*& p, const char* end)
{
    const auto b0 = static_cast<unsigned char>(*p++);
    if (b0 < 0x80)
        return b0;
    const int more = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (more < 0 || end - p < more)
        return 0xFFFD;
    char32_t c = b0 & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        const auto b = static_cast<unsigned char>(*p);
        if ((b & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (b & 0x3F);
        ++p;
    }
    return c;
}

// Case-insensitive match of a whole cell against a lower-case word. U+0130 is
// refused: its lower case is two characters, so it never equals a plain "i".
bool equalsLower(std::string_view cell, std::u16string_view word)
{
    const char* p = cell.data();
    const char* end = p + cell.size();
    for (const char16_t w : word) {
        if (p == end)
            return false;
        const char32_t c = nextCharacter(p, end);
        if (c < 0x80) {
            if ((c >= U'A' && c <= U'Z' ? c + 0x20 : c) != w)
                return false;
        } else if (c == 0x0130 || QChar::toLower(c) != w) {
            return false;
        }
    }
    return p == end;
}

enum class Sex { Unknown, Male, Female };

Sex matchSex(std::string_view cell)
{
    // Plain ASCII cells (nearly all) are folded and compared directly.
    if (cell.size() <= 8) {
        char folded[8];
        bool ascii = true;
        for (size_t i = 0; i < cell.size() && ascii; ++i) {
            const auto c = static_cast<unsigned char>(cell[i]);
            ascii = c < 0x80;
            folded[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c);
        }
        if (ascii) {
            const std::string_view word(folded, cell.size());
            if (word == "m" || word == "male")
                return Sex::Male;
            if (word == "f" || word == "female" || word == "w" || word == "weiblich")
                return Sex::Female;
            return Sex::Unknown;
        }
    }
    for (std::u16string_view w : {u"m", u"male", u"männlich"})
        if (equalsLower(cell, w))
            return Sex::Male;
    for (std::u16string_view w : {u"f", u"female", u"w", u"weiblich"})
        if (equalsLower(cell, w))
            return Sex::Female;
    return Sex::Unknown;
}

// Empty → 0; a decimal number → its value; anything else → nullopt (null).
std::optional<double> readCsvNumber(std::string_view cell, bool decimalComma)
{
    if (isBlankUtf8(cell))
        return 0.0;
    return readDecimalUtf8(cell, decimalComma);
}

} // namespace

QString rejectedRowLine(const RejectedRow& row)
{
    QString line = QStringLiteral("Line ") + QString::number(row.line);
    line.append(u": invalid sex value \"").append(row.sex).append(u"\" for ");
    line.append(row.firstName).append(u' ').append(row.lastName);
    return line;
}

namespace csv_detail {

QString parseRows(std::string_view text, const std::function<void(const RowView&, const RowView*)>& onRow,
                  QStringList& errors, std::vector<RejectedRow>& rejected, UnreadableText* unreadable)
{
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Most files are clean: one scan decides whether lines need counting.
    if (unreadable && text.find(kReplacement) == std::string_view::npos)
        unreadable = nullptr;

    RecordReader reader(text);
    const std::string_view header = reader.line();
    if (isBlankUtf8(header))
        return QStringLiteral("empty");
    const char separator = header.find(';') != std::string_view::npos ? ';' : ',';

    std::string_view cells[kDataColumns];
    if (reader.readRecord(header, separator, cells, kHeaderColumns) < kHeaderColumns)
        return QStringLiteral("invalid_format");
    for (int i = 0; i < kHeaderColumns; ++i)
        if (cells[i] != kHeader[static_cast<size_t>(i)])
            return QStringLiteral("invalid_format");
    if (unreadable)
        unreadable->characters += countReplacements(reader.record());

    // Each accepted row is handed on once the next one is read, so that the
    // receiver can fetch what the next row will need.
    RowView rows[2];
    int current = 0;
    bool pending = false;

    // The line a record begins on: quoted line ends count as lines of the file.
    qsizetype nextLine = 2 + reader.lineEndsInside();
    while (reader.more()) {
        const qsizetype lineNumber = nextLine;
        const std::string_view line = reader.line();
        if (isBlankUtf8(line)) {
            reader.skipLine();
            ++nextLine;
            continue;
        }
        const int count = reader.readRecord(line, separator, cells, kDataColumns, current);
        nextLine += 1 + reader.lineEndsInside();
        for (int i = count; i < kDataColumns; ++i)
            cells[i] = std::string_view();
        if (unreadable) {
            if (const qsizetype replaced = countReplacements(reader.record())) {
                unreadable->characters += replaced;
                UnreadableLine at{lineNumber, qText(cells[1]), qText(cells[0]), {}};
                if (cells[5].find(kReplacement) != std::string_view::npos)
                    at.team = qText(trimUtf8(cells[5]));
                unreadable->lines.push_back(std::move(at));
            }
        }

        const Sex sex = matchSex(cells[2]);
        if (sex == Sex::Unknown) {
            rejected.push_back({lineNumber, qText(cells[2]), qText(cells[1]), qText(cells[0])});
            errors.append(rejectedRowLine(rejected.back()));
            continue;
        }
        RowView& row = rows[current];
        row.lastName = cells[0];
        row.firstName = cells[1];
        row.female = sex == Sex::Female;
        row.yearOfBirth = readCsvNumber(cells[3], false);
        row.weight = readCsvNumber(cells[4], true);
        row.team = trimUtf8(cells[5]);
        row.uuid = trimUtf8(cells[6]);
        if (pending)
            onRow(rows[current ^ 1], &row);
        pending = true;
        current ^= 1;
    }
    if (pending)
        onRow(rows[current ^ 1], nullptr);
    return {};
}

} // namespace csv_detail

AthleteCsvParse parseAthleteCsv(const QString& text)
{
    AthleteCsvParse result;
    const QByteArray utf8 = text.toUtf8();
    result.error = csv_detail::parseRows(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                                         [&](const csv_detail::RowView& r, const csv_detail::RowView*) {
        ParsedAthleteRow row;
        row.lastName = qText(r.lastName);
        row.firstName = qText(r.firstName);
        row.sex = r.female ? QStringLiteral("female") : QStringLiteral("male");
        row.yearOfBirth = r.yearOfBirth;
        row.weight = r.weight;
        row.team = qText(r.team);
        if (!r.uuid.empty())
            row.uuid = qText(r.uuid);
        result.rows.push_back(std::move(row));
    }, result.errors, result.rejected);
    return result;
}

} // namespace kivora
