#include "model/athlete_csv.h"
#include "model/text_reading.h"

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

// Trims, then removes one pair of enclosing double quotes.
QStringView prepareCell(QStringView cell)
{
    cell = trimView(cell);
    if (cell.size() >= 2 && cell.front() == u'"' && cell.back() == u'"')
        cell = cell.sliced(1, cell.size() - 2);
    return cell;
}

// Splits at every separator and prepares the first `limit` cells; returns how
// many cells the line has up to that limit. Separators are found eight
// characters at a time where the processor allows.
int splitCells(QStringView line, char16_t separator, QStringView* cells, int limit)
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

QString errorLine(qsizetype lineNumber, QStringView sex, QStringView firstName, QStringView lastName)
{
    QString line = QStringLiteral("Line ") + QString::number(lineNumber);
    line.append(u": invalid sex value \"").append(sex).append(u"\" for ");
    line.append(firstName).append(u' ').append(lastName);
    return line;
}

} // namespace

namespace csv_detail {

QString parseRows(QStringView text, const std::function<void(const RowView&)>& onRow,
                  QStringList& errors, UnreadableText* unreadable)
{
    if (text.startsWith(QChar(0xFEFF)))
        text = text.sliced(1);
    // Most files are clean: one scan decides whether lines need counting.
    constexpr QChar replacement(0xFFFD);
    if (unreadable && !text.contains(replacement))
        unreadable = nullptr;

    // Lines end at LF; a CR directly before it belongs to the line end.
    qsizetype pos = 0;
    bool more = true;
    auto nextLine = [&]() -> QStringView {
        const qsizetype lf = text.indexOf(u'\n', pos);
        QStringView line;
        if (lf < 0) {
            line = text.sliced(pos);
            more = false;
        } else {
            line = text.sliced(pos, lf - pos);
            if (line.endsWith(u'\r'))
                line.chop(1);
            pos = lf + 1;
        }
        return line;
    };

    const QStringView header = nextLine();
    if (isBlankText(header))
        return QStringLiteral("empty");
    const char16_t separator = header.contains(u';') ? u';' : u',';

    QStringView cells[kDataColumns];
    if (splitCells(header, separator, cells, kHeaderColumns) < kHeaderColumns)
        return QStringLiteral("invalid_format");
    for (int i = 0; i < kHeaderColumns; ++i)
        if (cells[i] != kHeader[static_cast<size_t>(i)])
            return QStringLiteral("invalid_format");
    if (unreadable)
        unreadable->characters += header.count(replacement);

    qsizetype lineNumber = 1;
    while (more) {
        const QStringView line = nextLine();
        ++lineNumber;
        if (isBlankText(line))
            continue;
        const int count = splitCells(line, separator, cells, kDataColumns);
        for (int i = count; i < kDataColumns; ++i)
            cells[i] = QStringView();
        if (unreadable) {
            if (const qsizetype replaced = line.count(replacement)) {
                unreadable->characters += replaced;
                unreadable->lines.push_back({lineNumber, cells[1].toString(), cells[0].toString()});
            }
        }

        const Sex sex = matchSex(cells[2]);
        if (sex == Sex::Unknown) {
            errors.append(errorLine(lineNumber, cells[2], cells[1], cells[0]));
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
    }, result.errors);
    return result;
}

} // namespace kivora
