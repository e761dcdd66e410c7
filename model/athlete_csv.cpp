#include "model/athlete_csv.h"
#include "model/text_reading.h"

#include <algorithm>
#include <array>
#include <bit>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivora {
namespace {

constexpr int kHeaderColumns = 6;
constexpr int kDataColumns = 7;

const std::array<QStringView, kHeaderColumns> kHeader = {
    u"surname", u"first name", u"sex", u"year of birth", u"weight", u"team"};

// Trims, then removes one pair of enclosing double quotes: an unquoted cell,
// or one whose opening quote is never closed.
QStringView prepareCell(QStringView cell)
{
    cell = trimView(cell);
    if (cell.size() >= 2 && cell.front() == u'"' && cell.back() == u'"')
        cell = cell.sliced(1, cell.size() - 2);
    return cell;
}

// Splits a line without any double quote at every separator and prepares the
// first `limit` cells; returns how many cells the line has up to that limit.
// Separators are found eight characters at a time where the processor allows.
int splitPlainLine(QStringView line, char16_t separator, QStringView* cells, int limit)
{
    const char16_t* chars = line.utf16();
    const qsizetype n = line.size();
    int count = 0;
    qsizetype start = 0;
    auto cut = [&](qsizetype at) {
        cells[count++] = prepareCell(line.sliced(start, at - start));
        start = at + 1;
    };
    qsizetype i = 0;
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(separator));
    for (; i + 8 <= n; i += 8) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + i));
        auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(chunk, wanted)));
        while (mask) {
            cut(i + std::countr_zero(mask) / 2);
            if (count == limit)
                return count;
            mask &= mask - 1; // two bits per character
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
    cells[count++] = prepareCell(line.sliced(start));
    return count;
}

// Reads the records of the text one after the other. A record is a line, or
// several when a quoted cell holds line ends. A cell whose first character after
// blanks is a double quote is quoted: its closing quote is a quote followed by
// nothing but blanks up to a separator, a line end or the end of the text; a
// doubled quote inside is one quote, and any other quote inside belongs to the
// text. An opening quote that is never closed is an ordinary character, and the
// cell is read as an unquoted one.
class RecordReader {
public:
    explicit RecordReader(QStringView text) : m_text(text), m_chars(text.utf16()), m_size(text.size()) {}

    bool more() const { return m_more; }
    // The line at the read position, without its line end.
    QStringView line()
    {
        const qsizetype lf = m_text.indexOf(u'\n', m_pos);
        m_lineEnd = lf < 0 ? m_size : lf;
        QStringView line = m_text.sliced(m_pos, m_lineEnd - m_pos);
        if (line.endsWith(u'\r'))
            line.chop(1);
        return line;
    }
    // Moves past the line last returned by line().
    void skipLine() { moveTo(m_lineEnd); }

    // Splits the record that begins with the line last returned by line() into
    // its first `limit` cells (views into the text, or into a buffer for a cell
    // with a doubled quote, valid until the next call) and moves past it.
    // Returns how many cells it has up to the limit.
    int readRecord(QStringView line, char16_t separator, QStringView* cells, int limit)
    {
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
    QStringView record() const { return m_text.sliced(m_recordStart, m_recordEnd - m_recordStart); }
    // How many line ends quoted cells of that record hold.
    qsizetype lineEndsInside() const { return m_lineEndsInside; }

private:
    void moveTo(qsizetype end)
    {
        m_recordEnd = end;
        m_more = end < m_size;
        m_pos = m_more ? end + 1 : m_size;
    }

    // The first double quote at or after `from`, or the end of the text; one
    // search serves every line up to that quote.
    qsizetype nextQuote(qsizetype from)
    {
        if (m_nextQuote < from) {
            const qsizetype q = m_text.indexOf(u'"', from);
            m_nextQuote = q < 0 ? m_size : q;
        }
        return m_nextQuote;
    }

    bool isBlank(char16_t c) const { return c != u'\n' && c != m_separator && isTrimSpace(c); }
    // Past the blanks from `at`: a separator, a line end or the end of the text.
    bool endsCell(qsizetype at) const
    {
        while (at < m_size && isBlank(m_chars[at]))
            ++at;
        return at >= m_size || m_chars[at] == u'\n' || m_chars[at] == m_separator;
    }

    // The closing quote of the quoted cell that opens at `open`, or -1. Notes
    // whether a doubled quote stands inside.
    qsizetype closingQuote(qsizetype open)
    {
        qsizetype q = open + 1;
        m_doubled = false;
        if (m_noCloserAfter >= 0 && open > m_noCloserAfter) {
            // An earlier search from before here found no closing quote up to the
            // end. The two searches pair the quotes alike from the first other
            // character on, so only the quotes right behind this one can differ:
            // an odd number of them leaves the last one unpaired.
            qsizetype run = q;
            while (run < m_size && m_chars[run] == u'"')
                ++run;
            m_doubled = run - q > 1;
            return (run - q) % 2 == 1 && endsCell(run) ? run - 1 : -1;
        }
        for (;;) {
            q = m_text.indexOf(u'"', q);
            if (q < 0) {
                m_noCloserAfter = open; // keeps the reading linear in stray quotes
                return -1;
            }
            if (q + 1 < m_size && m_chars[q + 1] == u'"') {
                m_doubled = true;
                q += 2;
                continue;
            }
            if (endsCell(q + 1))
                return q;
            ++q;
        }
    }

    int readQuoted(char16_t separator, QStringView* cells, int limit)
    {
        m_separator = separator;
        int count = 0;
        qsizetype i = m_pos;
        for (;;) {
            if (nextQuote(i) >= m_lineEnd) {
                // No quote on the rest of the line: split it as a plain one.
                if (count < limit)
                    count += splitPlainLine(m_text.sliced(i, m_lineEnd - i), separator, cells + count, limit - count);
                moveTo(m_lineEnd);
                return std::min(count, limit);
            }
            qsizetype j = i;
            while (j < m_size && isBlank(m_chars[j]))
                ++j;
            const qsizetype close = j < m_size && m_chars[j] == u'"' ? closingQuote(j) : -1;
            qsizetype end; // the separator or line end after the cell, or the end of the text
            QStringView cell;
            if (close >= 0) {
                const QStringView inner = m_text.sliced(j + 1, close - j - 1);
                if (close > m_lineEnd)
                    m_lineEndsInside += inner.count(u'\n');
                if (count < limit)
                    cell = m_doubled ? unescaped(inner, count) : inner;
                end = close + 1;
                while (end < m_size && isBlank(m_chars[end]))
                    ++end;
                if (end > m_lineEnd) { // the cell ran over line ends
                    const qsizetype lf = m_text.indexOf(u'\n', end);
                    m_lineEnd = lf < 0 ? m_size : lf;
                }
            } else {
                // Unquoted: up to the next separator on this line.
                const qsizetype at = m_text.sliced(j, m_lineEnd - j).indexOf(separator);
                end = at < 0 ? m_lineEnd : j + at;
                if (count < limit)
                    cell = prepareCell(m_text.sliced(i, end - i));
            }
            if (count < limit)
                cells[count] = cell;
            ++count;
            if (end >= m_size || m_chars[end] == u'\n') {
                moveTo(end);
                return std::min(count, limit);
            }
            i = end + 1;
        }
    }

    // The inside of a quoted cell with each doubled quote made one.
    QStringView unescaped(QStringView inner, int slot)
    {
        QString& out = m_buffers[static_cast<size_t>(slot)];
        out = inner.toString();
        out.replace(QStringLiteral("\"\""), QStringLiteral("\""));
        return out;
    }

    QStringView m_text;
    const char16_t* m_chars;
    qsizetype m_size;
    qsizetype m_pos = 0;
    qsizetype m_lineEnd = 0;
    qsizetype m_recordStart = 0;
    qsizetype m_recordEnd = 0;
    qsizetype m_lineEndsInside = 0;
    qsizetype m_noCloserAfter = -1;
    qsizetype m_nextQuote = -1;
    char16_t m_separator = u';';
    bool m_more = true;
    bool m_doubled = false; // the last closing quote found had a doubled quote before it
    std::array<QString, kDataColumns> m_buffers;
};

// Case-insensitive match of a whole cell against a lower-case word. U+0130 is
// refused: its lower case is two characters, so it never equals a plain "i".
bool equalsLower(QStringView cell, QStringView word)
{
    if (cell.size() != word.size())
        return false;
    for (qsizetype i = 0; i < cell.size(); ++i) {
        const char16_t c = cell[i].unicode();
        if (c < 0x80) {
            if ((c >= u'A' && c <= u'Z' ? c + 0x20 : c) != word[i].unicode())
                return false;
        } else if (c == 0x0130 || QChar::toLower(c) != word[i].unicode()) {
            return false;
        }
    }
    return true;
}

enum class Sex { Unknown, Male, Female };

Sex matchSex(QStringView cell)
{
    for (QStringView w : {QStringView(u"m"), QStringView(u"male"), QStringView(u"männlich")})
        if (equalsLower(cell, w))
            return Sex::Male;
    for (QStringView w : {QStringView(u"f"), QStringView(u"female"), QStringView(u"w"),
                          QStringView(u"weiblich")})
        if (equalsLower(cell, w))
            return Sex::Female;
    return Sex::Unknown;
}

// Empty → 0; a decimal number → its value; anything else → nullopt (null).
std::optional<double> readCsvNumber(QStringView cell, bool decimalComma)
{
    if (isBlankText(cell))
        return 0.0;
    return readDecimal(cell, decimalComma);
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

QString parseRows(QStringView text, const std::function<void(const RowView&)>& onRow,
                  QStringList& errors, std::vector<RejectedRow>& rejected, UnreadableText* unreadable)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    // Most files are clean: one scan decides whether lines need counting.
    constexpr QChar replacement(0xFFFD);
    if (unreadable && !text.contains(replacement))
        unreadable = nullptr;

    RecordReader reader(text);
    const QStringView header = reader.line();
    if (isBlankText(header))
        return QStringLiteral("empty");
    const char16_t separator = header.contains(u';') ? u';' : u',';

    QStringView cells[kDataColumns];
    if (reader.readRecord(header, separator, cells, kHeaderColumns) < kHeaderColumns)
        return QStringLiteral("invalid_format");
    for (int i = 0; i < kHeaderColumns; ++i)
        if (cells[i] != kHeader[static_cast<size_t>(i)])
            return QStringLiteral("invalid_format");
    if (unreadable)
        unreadable->characters += reader.record().count(replacement);

    // The line a record begins on: quoted line ends count as lines of the file.
    qsizetype nextLine = 2 + reader.lineEndsInside();
    while (reader.more()) {
        const qsizetype lineNumber = nextLine;
        const QStringView line = reader.line();
        if (isBlankText(line)) {
            reader.skipLine();
            ++nextLine;
            continue;
        }
        const int count = reader.readRecord(line, separator, cells, kDataColumns);
        nextLine += 1 + reader.lineEndsInside();
        for (int i = count; i < kDataColumns; ++i)
            cells[i] = QStringView();
        if (unreadable) {
            if (const qsizetype replaced = reader.record().count(replacement)) {
                unreadable->characters += replaced;
                UnreadableLine at{lineNumber, cells[1].toString(), cells[0].toString(), {}};
                if (cells[5].contains(replacement))
                    at.team = trimView(cells[5]).toString();
                unreadable->lines.push_back(std::move(at));
            }
        }

        const Sex sex = matchSex(cells[2]);
        if (sex == Sex::Unknown) {
            rejected.push_back({lineNumber, cells[2].toString(), cells[1].toString(), cells[0].toString()});
            errors.append(rejectedRowLine(rejected.back()));
            continue;
        }
        RowView row;
        row.lastName = cells[0];
        row.firstName = cells[1];
        row.female = sex == Sex::Female;
        row.yearOfBirth = readCsvNumber(cells[3], false);
        row.weight = readCsvNumber(cells[4], true);
        row.team = trimView(cells[5]);
        row.uuid = trimView(cells[6]);
        onRow(row);
    }
    return {};
}

} // namespace csv_detail

AthleteCsvParse parseAthleteCsv(const QString& text)
{
    AthleteCsvParse result;
    result.error = csv_detail::parseRows(text, [&](const csv_detail::RowView& r) {
        ParsedAthleteRow row;
        row.lastName = r.lastName.toString();
        row.firstName = r.firstName.toString();
        row.sex = r.female ? QStringLiteral("female") : QStringLiteral("male");
        row.yearOfBirth = r.yearOfBirth;
        row.weight = r.weight;
        row.team = r.team.toString();
        if (!r.uuid.isEmpty())
            row.uuid = r.uuid.toString();
        result.rows.push_back(std::move(row));
    }, result.errors, result.rejected);
    return result;
}

} // namespace kivora
