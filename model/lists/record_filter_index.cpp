/*
 * Keeps a filtered and sorted view of a record list without copying records: m_sorted orders every
 * source row, m_rows is the part of it that passes. Search texts, exact texts and sort keys are
 * cached per source row, so comparing two rows reads the cache and not the JSON. A changed
 * criterion recomputes verdicts or the order and ends in reset(), while the list's signals patch
 * the caches and both orders and announce each step to an optional sink. Keys have to be current
 * before a verdict is taken or a place is searched.
 */
#include "model/lists/record_filter_index.h"
#include "model/json/json_access.h"
#include "model/text_reading.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace kivora {
namespace {

std::string_view view(const QByteArray& field)
{
    return std::string_view(field.constData(), static_cast<size_t>(field.size()));
}

} // namespace

// m_exact and m_stride read m_config because `config` has been moved from by then; m_config
// therefore has to be declared before both.
RecordFilterIndex::RecordFilterIndex(const RecordList& source, Config config, QObject* parent)
    : QObject(parent)
    , m_source(source)
    , m_config(std::move(config))
    , m_exact(m_config.exactFields.size())
    , m_stride(m_config.searchFields.size() + m_config.exactFields.size())
{
    connect(&source, &RecordList::rowsInserted, this, &RecordFilterIndex::onInserted);
    connect(&source, &RecordList::rowsRemoved, this, &RecordFilterIndex::onRemoved);
    connect(&source, &RecordList::rowUpdated, this, &RecordFilterIndex::onUpdated);
    connect(&source, &RecordList::replaced, this, &RecordFilterIndex::onReplaced);
    rebuildKeys();
    rebuildSorted();
    // No search, exact value or extra filter is set yet, so every row passes and the two orders
    // are equal.
    m_rows = m_sorted;
}

// Gives the shown position of a source row, or -1 when it is out of range or filtered out. The
// verdict is checked first because the search below reads keys by row number.
int RecordFilterIndex::rowOfSource(int sourceRow) const
{
    if (sourceRow < 0 || static_cast<size_t>(sourceRow) >= m_pass.size() || !m_pass[static_cast<size_t>(sourceRow)])
        return -1;
    const size_t at = sortedPlace(m_rows, sourceRow);
    // A row can already have passed and still be absent: while one of several new sorted rows is
    // announced, the later ones are not in m_rows yet.
    return at < m_rows.size() && m_rows[at] == sourceRow ? static_cast<int>(at) : -1;
}

// ---- keys ----

void RecordFilterIndex::rebuildKeys()
{
    const size_t n = static_cast<size_t>(m_source.size());
    // Swapping with an empty vector gives the old buffer back; clear() would keep its capacity.
    std::vector<char16_t>().swap(m_chars);
    m_unusedChars = 0;
    // One flat array holds m_stride spans per row, search fields first, then exact fields. With 3
    // search and 2 exact fields, row 4 owns slots 20 to 24 and its exact texts start at 23.
    m_texts.assign(n * m_stride, TextSpan());
    m_sortKeys.assign(m_sort.field.isEmpty() ? 0 : n, SortKey());
    m_pass.assign(n, 1);
    for (size_t r = 0; r < n; ++r) {
        computeKeys(static_cast<int>(r));
        m_pass[r] = evaluate(static_cast<int>(r));
    }
    // Grown by doubling: what it will not need goes back.
    if (m_chars.capacity() - m_chars.size() > m_chars.size() / 8)
        m_chars.shrink_to_fit();
}

// Appends the text to the shared buffer. Spans hold offsets instead of pointers, so they stay
// valid when the buffer grows and moves.
RecordFilterIndex::TextSpan RecordFilterIndex::store(const QString& text)
{
    const TextSpan span{static_cast<std::uint32_t>(m_chars.size()), static_cast<std::uint32_t>(text.size())};
    const auto* chars = reinterpret_cast<const char16_t*>(text.constData());
    m_chars.insert(m_chars.end(), chars, chars + text.size());
    return span;
}

// The index of the search field whose cached text doubles as the sort key, or -1 when the keys own
// their text or are numbers. Exact fields do not qualify, since their texts are not lower-cased.
int RecordFilterIndex::sharedSortText() const
{
    if (m_sort.kind != SortKind::Text)
        return -1;
    for (size_t i = 0; i < m_config.searchFields.size(); ++i) {
        if (m_config.searchFields[i] == m_sort.field)
            return static_cast<int>(i);
    }
    return -1;
}

// Rewrites every span, so it may run only when m_texts and m_sortKeys both agree with the current
// m_sort. With 1000 characters stored, 499 unused ones are left alone and 500 trigger the move.
void RecordFilterIndex::compactTextsIfSparse()
{
    // Edits leave their old texts behind; once they are most of the buffer, the
    // texts still used move together.
    if (m_unusedChars < 64 || 2 * m_unusedChars < m_chars.size())
        return;
    std::vector<char16_t> chars;
    chars.reserve(m_chars.size() - m_unusedChars);
    auto move = [&](TextSpan& span) {
        const auto from = m_chars.begin() + span.at;
        span.at = static_cast<std::uint32_t>(chars.size());
        chars.insert(chars.end(), from, from + span.size);
    };
    for (TextSpan& span : m_texts)
        move(span);
    const int shared = sharedSortText();
    for (size_t r = 0; r < m_sortKeys.size(); ++r) {
        // A shared key takes the span that was just moved with its field; moving it again would
        // store the text twice.
        if (shared >= 0)
            m_sortKeys[r].text = m_texts[r * m_stride + static_cast<size_t>(shared)];
        else
            move(m_sortKeys[r].text);
    }
    m_chars = std::move(chars);
    m_unusedChars = 0;
}

// Refreshes all cached texts of one row from its record. The sort key comes last because it may
// copy a span stored in the loops above.
void RecordFilterIndex::computeKeys(int sourceRow)
{
    const Json& record = m_source.at(sourceRow);
    TextSpan* texts = m_texts.data() + static_cast<size_t>(sourceRow) * m_stride;
    for (const QByteArray& field : m_config.searchFields) {
        release(*texts);
        *texts++ = store(textOf(record, view(field)).toLower());
    }
    for (const QByteArray& field : m_config.exactFields) {
        release(*texts);
        *texts++ = store(textOf(record, view(field)));
    }
    if (!m_sort.field.isEmpty())
        computeSortKey(sourceRow);
}

void RecordFilterIndex::computeSortKey(int sourceRow)
{
    const Json& record = m_source.at(sourceRow);
    SortKey& key = m_sortKeys[static_cast<size_t>(sourceRow)];
    const std::string_view field = view(m_sort.field);
    switch (m_sort.kind) {
    case SortKind::Text:
        // A searched field has its lower-cased text cached already: share it.
        if (const int shared = sharedSortText(); shared >= 0) {
            // Nothing is released here: the characters belong to the slot in m_texts, which
            // computeKeys() has already replaced.
            key.text = m_texts[static_cast<size_t>(sourceRow) * m_stride + static_cast<size_t>(shared)];
            return;
        }
        release(key.text);
        key.text = store(textOf(record, field).toLower());
        break;
    case SortKind::Number:
        // Missing and non-numeric values sort as 0, among the real numbers.
        key.number = numberOf(record, field).value_or(0);
        break;
    case SortKind::NumberMissingLast:
        // Infinity puts rows without a number behind every finite one in ascending order.
        key.number = numberOf(record, field).value_or(std::numeric_limits<double>::infinity());
        break;
    }
}

// Decides from the cached texts whether a row is shown. The search must occur as a whole within
// one field: "anna meier" does not find a row that has "anna" and "meier" in separate fields.
bool RecordFilterIndex::evaluate(int sourceRow) const
{
    const TextSpan* texts = m_texts.data() + static_cast<size_t>(sourceRow) * m_stride;
    if (!m_search.isEmpty()) {
        bool found = false;
        for (size_t i = 0; i < m_config.searchFields.size() && !found; ++i)
            found = textAt(texts[i]).contains(m_search);
        if (!found)
            return false;
    }
    texts += m_config.searchFields.size();
    for (size_t i = 0; i < m_exact.size(); ++i) {
        // Exact texts are cached as they are, so this comparison respects case, unlike the search.
        if (m_exact[i] && textAt(texts[i]) != QStringView(*m_exact[i]))
            return false;
    }
    // The extra filter runs last, only for rows that passed the cached checks.
    return !m_extra || m_extra(sourceRow);
}

// Unlike rowOfSource(), this does not check the range; the caller passes a valid source row.
bool RecordFilterIndex::accepts(int sourceRow) const
{
    return m_pass[static_cast<size_t>(sourceRow)] != 0;
}

// ---- order ----

bool RecordFilterIndex::less(int a, int b) const
{
    if (!m_sort.field.isEmpty()) {
        const SortKey& x = m_sortKeys[static_cast<size_t>(a)];
        const SortKey& y = m_sortKeys[static_cast<size_t>(b)];
        if (m_sort.kind == SortKind::Text) {
            const int c = textAt(x.text).compare(textAt(y.text));
            if (c != 0)
                return m_sort.descending ? c > 0 : c < 0;
        } else if (x.number != y.number) {
            return m_sort.descending ? x.number > y.number : x.number < y.number;
        }
    }
    return a < b; // equal keys keep the list's order, in both directions
}

// Binary search by less(), so `order` must be sorted under the current keys and r needs its own
// key. Since the row number breaks ties, no two rows are equal and a row that is present is found
// exactly.
size_t RecordFilterIndex::sortedPlace(const std::vector<int>& order, int r) const
{
    return static_cast<size_t>(std::lower_bound(order.begin(), order.end(), r,
                                                [this](int x, int y) { return less(x, y); })
                               - order.begin());
}

// Takes the row count from m_pass, so rebuildKeys() has to run first after the list was replaced.
// std::sort need not be stable, as less() already settles ties.
void RecordFilterIndex::rebuildSorted()
{
    m_sorted.resize(m_pass.size());
    std::iota(m_sorted.begin(), m_sorted.end(), 0);
    if (!m_sort.field.isEmpty())
        std::sort(m_sorted.begin(), m_sorted.end(), [this](int a, int b) { return less(a, b); });
}

// Filters the finished order, which is why a changed filter needs no new sort.
void RecordFilterIndex::rebuildRows()
{
    m_rows.clear();
    m_rows.reserve(m_sorted.size());
    for (int r : m_sorted) {
        if (m_pass[static_cast<size_t>(r)])
            m_rows.push_back(r);
    }
}

// Expects m_pass and m_sorted to be up to date. m_rows changes only between the two sink calls, as
// a model reset requires.
void RecordFilterIndex::reset()
{
    const int before = size();
    if (m_sink)
        m_sink->beginReset();
    rebuildRows();
    if (m_sink)
        m_sink->endReset();
    finishSizeChange(before);
}

void RecordFilterIndex::finishSizeChange(int before)
{
    if (size() != before)
        emit sizeChanged();
}

// ---- criteria ----

void RecordFilterIndex::setSearchText(const QString& text)
{
    const QString search = trimView(text).toString().toLower();
    if (search == m_search)
        return;
    // Any text containing "müller" also contains "mül", so typing on can only hide rows. Rows
    // already hidden are not asked again, not even by the extra filter.
    const bool narrower = !m_search.isEmpty() && search.contains(m_search);
    m_search = search;
    if (narrower) {
        // A longer search keeps a subset: only rows shown so far need a look.
        for (int r : m_rows)
            m_pass[static_cast<size_t>(r)] = evaluate(r);
    } else {
        for (size_t r = 0; r < m_pass.size(); ++r)
            m_pass[r] = evaluate(static_cast<int>(r));
    }
    reset();
}

void RecordFilterIndex::setExactFilter(const QByteArray& field, const std::optional<QString>& value)
{
    const auto it = std::find(m_config.exactFields.begin(), m_config.exactFields.end(), field);
    if (it == m_config.exactFields.end())
        return;
    std::optional<QString>& slot = m_exact[static_cast<size_t>(it - m_config.exactFields.begin())];
    // An empty value switches the filter off, so it cannot select records whose field is empty.
    const std::optional<QString> wanted = value && !value->isEmpty() ? value : std::nullopt;
    if (slot == wanted)
        return;
    slot = wanted;
    refilter();
}

void RecordFilterIndex::setExtraFilter(std::function<bool(int sourceRow)> accepts)
{
    m_extra = std::move(accepts);
    refilter();
}

void RecordFilterIndex::refilter()
{
    for (size_t r = 0; r < m_pass.size(); ++r)
        m_pass[r] = evaluate(static_cast<int>(r));
    reset();
}

void RecordFilterIndex::setSort(const SortSpec& sort)
{
    if (sort == m_sort)
        return;
    // Turning only the direction round keeps the keys; the rows are just sorted again.
    const bool keysChange = sort.field != m_sort.field || sort.kind != m_sort.kind;
    // Has to be asked while m_sort is still the old one, because it tells whether the old keys own
    // the text to be released.
    if (keysChange && sharedSortText() < 0) {
        for (const SortKey& key : m_sortKeys)
            release(key.text);
    }
    m_sort = sort;
    if (m_sort.field.isEmpty()) {
        m_sortKeys.clear();
    } else if (keysChange) {
        m_sortKeys.assign(m_pass.size(), SortKey());
        for (size_t r = 0; r < m_pass.size(); ++r)
            computeSortKey(static_cast<int>(r));
    }
    // The keys match the new m_sort from here on, which compaction relies on.
    compactTextsIfSparse();
    rebuildSorted();
    reset();
}

// ---- following the list ----

void RecordFilterIndex::onInserted(qsizetype first, qsizetype count)
{
    const int f = static_cast<int>(first);
    const int n = static_cast<int>(count);
    if (n <= 0)
        return;
    const int before = size();
    // Older rows from the insertion point on move up by n. This keeps their relative order, so
    // both vectors stay sorted.
    for (int& r : m_sorted)
        r += r >= f ? n : 0;
    for (int& r : m_rows)
        r += r >= f ? n : 0;
    m_texts.insert(m_texts.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(f) * m_stride),
                   static_cast<size_t>(n) * m_stride, TextSpan());
    if (!m_sort.field.isEmpty())
        m_sortKeys.insert(m_sortKeys.begin() + f, static_cast<size_t>(n), SortKey());
    m_pass.insert(m_pass.begin() + f, static_cast<size_t>(n), 0);
    for (int r = f; r < f + n; ++r) {
        computeKeys(r);
        m_pass[static_cast<size_t>(r)] = evaluate(r);
    }

    if (m_sort.field.isEmpty()) {
        // The list's order: the new rows sit together, after every older row before them.
        m_sorted.insert(m_sorted.begin() + f, static_cast<size_t>(n), 0);
        std::iota(m_sorted.begin() + f, m_sorted.begin() + f + n, f);
        std::vector<int> shown;
        for (int r = f; r < f + n; ++r) {
            if (m_pass[static_cast<size_t>(r)])
                shown.push_back(r);
        }
        if (shown.empty())
            return;
        // Example: m_rows {0, 2, 5} with two rows inserted at 2 has become {0, 4, 7}; rows 2 and 3
        // go in at position 1 and are announced together as 1 to 2.
        const size_t at = sortedPlace(m_rows, f);
        const int from = static_cast<int>(at);
        if (m_sink)
            m_sink->beginInsert(from, from + static_cast<int>(shown.size()) - 1);
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), shown.begin(), shown.end());
        if (m_sink)
            m_sink->endInsert();
        finishSizeChange(before);
        return;
    }

    // Under a sort the new rows may land far apart, so each is placed and announced singly. The
    // places are searched after all keys were computed above.
    for (int r = f; r < f + n; ++r) {
        m_sorted.insert(m_sorted.begin() + static_cast<std::ptrdiff_t>(sortedPlace(m_sorted, r)), r);
        if (!m_pass[static_cast<size_t>(r)])
            continue;
        const size_t at = sortedPlace(m_rows, r);
        if (m_sink)
            m_sink->beginInsert(static_cast<int>(at), static_cast<int>(at));
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), r);
        if (m_sink)
            m_sink->endInsert();
    }
    finishSizeChange(before);
}

void RecordFilterIndex::onRemoved(qsizetype first, qsizetype count)
{
    const int f = static_cast<int>(first);
    const int n = static_cast<int>(count);
    if (n <= 0)
        return;
    const int before = size();
    const int end = f + n;
    // Renumber first, so every row that stays reads its own record while the
    // removal is announced; the removed ones become -1.
    auto renumber = [&](std::vector<int>& order) {
        for (int& r : order)
            r = r < f ? r : r < end ? -1 : r - n;
    };
    // Removing rows 2 and 3 turns {4, 2, 0, 3} into {2, -1, 0, -1}. m_sorted drops its marks at
    // once, while m_rows keeps them until each run is announced.
    renumber(m_sorted);
    renumber(m_rows);
    std::erase(m_sorted, -1);
    for (size_t t = static_cast<size_t>(f) * m_stride; t < static_cast<size_t>(end) * m_stride; ++t)
        release(m_texts[t]);
    // Shared keys are left out, since their text was already released with m_texts.
    if (!m_sort.field.isEmpty() && sharedSortText() < 0) {
        for (int r = f; r < end; ++r)
            release(m_sortKeys[static_cast<size_t>(r)].text);
    }
    m_texts.erase(m_texts.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(f) * m_stride),
                  m_texts.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(end) * m_stride));
    if (!m_sort.field.isEmpty())
        m_sortKeys.erase(m_sortKeys.begin() + f, m_sortKeys.begin() + end);
    m_pass.erase(m_pass.begin() + f, m_pass.begin() + end);
    compactTextsIfSparse();

    // Announce runs of removed rows from the back, so earlier positions stay valid.
    int last = static_cast<int>(m_rows.size()) - 1;
    // For {3, -1, -1, 0, -1} this announces position 4 first, then 1 to 2.
    while (last >= 0) {
        if (m_rows[static_cast<size_t>(last)] != -1) {
            --last;
            continue;
        }
        int runStart = last;
        while (runStart > 0 && m_rows[static_cast<size_t>(runStart - 1)] == -1)
            --runStart;
        if (m_sink)
            m_sink->beginRemove(runStart, last);
        m_rows.erase(m_rows.begin() + runStart, m_rows.begin() + last + 1);
        if (m_sink)
            m_sink->endRemove();
        last = runStart - 1;
    }
    finishSizeChange(before);
}

// Handles an edit of one record; an empty field name counts as a change to any member. The outcome
// is a removal, an insertion, a move or a plain change, depending on whether the row was and still
// is shown.
void RecordFilterIndex::onUpdated(qsizetype row, const QByteArray& field)
{
    const int r = static_cast<int>(row);
    if (r < 0 || static_cast<size_t>(r) >= m_pass.size())
        return;
    const bool keyed = field.isEmpty() || field == m_sort.field
        || std::find(m_config.searchFields.begin(), m_config.searchFields.end(), field) != m_config.searchFields.end()
        || std::find(m_config.exactFields.begin(), m_config.exactFields.end(), field) != m_config.exactFields.end();
    const bool wasShown = m_pass[static_cast<size_t>(r)] != 0;
    // The old position must be found before computeKeys(), as the binary search only works with
    // the key the row was sorted by.
    const int oldAt = wasShown ? rowOfSource(r) : -1;
    // A field without a cached key changes neither order nor verdict. With an extra filter set,
    // any field might matter, so the row is judged again.
    if (!keyed && !m_extra) {
        if (wasShown && m_sink)
            m_sink->rowChanged(oldAt, field);
        return;
    }

    const int before = size();
    // Out of both orders under the old key, back in under the new one.
    const size_t oldSorted = sortedPlace(m_sorted, r);
    m_sorted.erase(m_sorted.begin() + static_cast<std::ptrdiff_t>(oldSorted));
    computeKeys(r);
    compactTextsIfSparse();
    const bool shown = evaluate(r);
    m_pass[static_cast<size_t>(r)] = shown;
    m_sorted.insert(m_sorted.begin() + static_cast<std::ptrdiff_t>(sortedPlace(m_sorted, r)), r);

    if (!wasShown && !shown)
        return;
    if (wasShown && !shown) {
        if (m_sink)
            m_sink->beginRemove(oldAt, oldAt);
        m_rows.erase(m_rows.begin() + oldAt);
        if (m_sink)
            m_sink->endRemove();
        finishSizeChange(before);
        return;
    }
    if (!wasShown) {
        const size_t at = sortedPlace(m_rows, r);
        if (m_sink)
            m_sink->beginInsert(static_cast<int>(at), static_cast<int>(at));
        m_rows.insert(m_rows.begin() + static_cast<std::ptrdiff_t>(at), r);
        if (m_sink)
            m_sink->endInsert();
        finishSizeChange(before);
        return;
    }

    // Still shown: the place among the other shown rows decides between a plain
    // change and a move.
    m_rows.erase(m_rows.begin() + oldAt);
    // Searched while r is out of m_rows, because its new key may not fit its old place. It then
    // goes back so that the sink still sees the old order when the move is announced.
    const int newAt = static_cast<int>(sortedPlace(m_rows, r));
    m_rows.insert(m_rows.begin() + oldAt, r);
    if (newAt != oldAt) {
        // The target counts positions before the move, as Qt's beginMoveRows does: going from 1 to
        // a final 3 is announced as 4, going from 3 to 1 as 1.
        if (m_sink)
            m_sink->beginMove(oldAt, newAt > oldAt ? newAt + 1 : newAt);
        m_rows.erase(m_rows.begin() + oldAt);
        m_rows.insert(m_rows.begin() + newAt, r);
        if (m_sink)
            m_sink->endMove();
    }
    // Sent after a move as well, since a move alone does not say that the content changed.
    if (m_sink)
        m_sink->rowChanged(newAt, field);
}

// The order matters: verdicts and sorting read the new keys, and reset() filters the new order.
// The search, filters and sort chosen before stay in force.
void RecordFilterIndex::onReplaced()
{
    rebuildKeys();
    rebuildSorted();
    reset();
}

} // namespace kivora
