#pragma once
// The rows a data view shows: the records of one record list that pass the
// view's filters, in the view's sort order. Follows the list's row signals
// incrementally and reports every change of its own rows to a sink shaped like
// an item model's begin/end calls, so a model over it never has to reset after a
// one-row change.
#include "model/record_list.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kivora {

// How the sort field of a record is compared.
enum class SortKind {
    Text,              // lower-cased text form, code unit by code unit; missing = ""
    Number,            // missing, null or not a number counts as 0
    NumberMissingLast, // missing, null or not a number counts as infinitely large
};

struct SortSpec {
    QByteArray field; // empty: the list's own order
    SortKind kind = SortKind::Text;
    bool descending = false;

    friend bool operator==(const SortSpec&, const SortSpec&) = default;
};

// Receives the index's row changes, in the order an item model must announce
// them. Rows are display rows; `to` of beginMove is the destination in the
// numbering before the move (as QAbstractItemModel::beginMoveRows takes it).
class RowChangeSink {
public:
    virtual ~RowChangeSink() = default;
    virtual void beginInsert(int first, int last) = 0;
    virtual void endInsert() = 0;
    virtual void beginRemove(int first, int last) = 0;
    virtual void endRemove() = 0;
    virtual void beginMove(int from, int to) = 0;
    virtual void endMove() = 0;
    // `field` is the member that changed; empty when any may have.
    virtual void rowChanged(int row, const QByteArray& field) = 0;
    virtual void beginReset() = 0;
    virtual void endReset() = 0;
};

class RecordFilterIndex final : public QObject {
    Q_OBJECT
public:
    struct Config {
        // The search text is looked for in the lower-cased text form of these.
        std::vector<QByteArray> searchFields;
        // Fields that exact filters (setExactFilter) may name.
        std::vector<QByteArray> exactFields;
    };
    // Shows `source` by the given config, unfiltered, in list order, at once.
    RecordFilterIndex(const RecordList& source, Config config, QObject* parent = nullptr);

    void setSink(RowChangeSink* sink) { m_sink = sink; }

    int size() const { return static_cast<int>(m_rows.size()); }
    // The list row shown at `row`; -1 only while the row is being removed.
    int sourceRow(int row) const { return m_rows[static_cast<size_t>(row)]; }
    // The display row of a list row; -1 when it is filtered out.
    int rowOfSource(int sourceRow) const;
    const std::vector<int>& rows() const { return m_rows; }
    const RecordList& source() const { return m_source; }

    // Trimmed and lower-cased here; only white space switches the search off.
    void setSearchText(const QString& text);
    QString searchText() const { return m_search; }
    // Only records whose `field` (one of Config::exactFields) has exactly this text
    // form pass; nullopt or "" switches that filter off.
    void setExactFilter(const QByteArray& field, const std::optional<QString>& value);
    // A further condition on a list row (e.g. one that looks at other lists); it is
    // asked again for a row whenever the row changes, for all rows on refilter().
    void setExtraFilter(std::function<bool(int sourceRow)> accepts);
    void refilter();

    void setSort(const SortSpec& sort);
    const SortSpec& sort() const { return m_sort; }

    // Whether a list row passes the current filters (from the cached keys).
    bool accepts(int sourceRow) const;

signals:
    // The number of shown rows changed (after the sink heard of it).
    void sizeChanged();

private:
    // A text in m_chars. The cached texts of ten thousand records would be as
    // many small strings (a heap block and a header each); back to back in one
    // buffer they take about a third of that.
    struct TextSpan {
        std::uint32_t at = 0;
        std::uint32_t size = 0;
    };
    struct SortKey {
        double number = 0;
        TextSpan text;
    };

    void onInserted(qsizetype first, qsizetype count);
    void onRemoved(qsizetype first, qsizetype count);
    void onUpdated(qsizetype row, const QByteArray& field);
    void onReplaced();

    // Rebuilds the cached keys of every list row.
    void rebuildKeys();
    void computeKeys(int sourceRow);
    void computeSortKey(int sourceRow);
    bool evaluate(int sourceRow) const;
    // Recomputes the sorted order of all rows and the shown rows, announced as a reset.
    void rebuildRows();
    void rebuildSorted();
    void reset();
    bool less(int a, int b) const;
    // Where list row `r` belongs in a vector ordered by less().
    size_t sortedPlace(const std::vector<int>& order, int r) const;
    void finishSizeChange(int before);
    QStringView textAt(TextSpan span) const { return QStringView(m_chars.data() + span.at, span.size); }
    TextSpan store(const QString& text);
    // Marks a span's characters as no longer used; compacts m_chars once most are.
    void release(TextSpan span) { m_unusedChars += span.size; }
    void compactTextsIfSparse();
    // The search field the sort field is, whose cached text the sort key shares; -1 when none.
    int sharedSortText() const;

    const RecordList& m_source;
    Config m_config;
    RowChangeSink* m_sink = nullptr;

    QString m_search;
    std::vector<std::optional<QString>> m_exact; // per exact field; nullopt = off
    std::function<bool(int)> m_extra;
    SortSpec m_sort;

    // Per list row: the lower-cased search texts, then the exact texts.
    std::vector<TextSpan> m_texts;
    size_t m_stride = 0;
    std::vector<char16_t> m_chars; // every cached text, back to back
    size_t m_unusedChars = 0;      // of texts replaced or removed since
    std::vector<SortKey> m_sortKeys; // per list row; empty when unsorted
    std::vector<char> m_pass;        // per list row
    std::vector<int> m_sorted;       // every list row in sort order
    std::vector<int> m_rows;         // the shown rows: m_sorted filtered
};

} // namespace kivora
