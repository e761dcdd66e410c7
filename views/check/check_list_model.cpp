/*
 * Presents the check view's rows as a flat list model and updates it with as few changes as a
 * comparison from both ends allows. setRows() matches old and new rows by key, keeps the matching
 * start and end, replaces the middle and then reports changed values in the kept rows. Views read
 * through data(), while C++ code can take whole rows from rowAt() or rows().
 */
#include "views/check/check_list_model.h"

namespace kivora {

CheckListModel::CheckListModel(QObject* parent) : QAbstractListModel(parent) {}

int CheckListModel::rowCount(const QModelIndex& parent) const
{
    // The list is flat, so a valid parent, meaning one of its rows, has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

const CheckRow* CheckListModel::rowAt(int row) const
{
    // The pointer leads into m_rows and may dangle after the next setRows(). A row out of range
    // gives null, which data() answers with an empty value.
    return row >= 0 && row < rowCount() ? &m_rows[static_cast<std::size_t>(row)] : nullptr;
}

QVariant CheckListModel::data(const QModelIndex& index, int role) const
{
    const CheckRow* r = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!r)
        return {};
    switch (role) {
    case KindRole:
        switch (r->kind) {
        case CheckRow::Section:
            return QStringLiteral("section");
        case CheckRow::Item:
            return QStringLiteral("item");
        case CheckRow::Record:
            return QStringLiteral("record");
        case CheckRow::More:
            return QStringLiteral("more");
        }
        return {};
    case CodeRole:
        return r->code;
    case SeverityRole:
        return r->severity;
    case SeverityTextRole:
        return r->severityText;
    // The plain display role gives the same text, for views that do not ask by role name.
    case Qt::DisplayRole:
    case TextRole:
        return r->text;
    case CountRole:
        return r->count;
    case ExpandedRole:
        return r->expanded;
    case ShowNameRole:
        return r->showName;
    case RecordIdRole:
        return r->recordId;
    default:
        return {};
    }
}

QHash<int, QByteArray> CheckListModel::roleNames() const
{
    return {{KindRole, "kind"},         {CodeRole, "code"},     {SeverityRole, "severity"},
            {SeverityTextRole, "severityText"}, {TextRole, "text"}, {CountRole, "count"},
            {ExpandedRole, "expanded"}, {ShowNameRole, "showName"}, {RecordIdRole, "recordId"}};
}

void CheckListModel::setRows(std::vector<CheckRow> rows)
{
    // The unchanged ends by key; what lies between them is replaced.
    const std::size_t oldSize = m_rows.size(), newSize = rows.size();
    // Example: old keys A B C D and new keys A X D give head 1 and tail 1, so B and C are removed
    // and X is inserted at 1.
    std::size_t head = 0;
    while (head < oldSize && head < newSize && m_rows[head].key == rows[head].key)
        ++head;
    std::size_t tail = 0;
    // Subtracting head keeps a row from being counted at both ends. With old A and new A A, head
    // is 1 and tail stays 0, so one row is inserted.
    while (tail < oldSize - head && tail < newSize - head
           && m_rows[oldSize - 1 - tail].key == rows[newSize - 1 - tail].key)
        ++tail;

    const auto changedIn = [&](std::size_t from, std::size_t to, std::size_t shift) {
        // Rows [from, to) of the new list against the old rows `shift` places further.
        for (std::size_t i = from; i < to; ++i) {
            CheckRow& old = m_rows[i + shift];
            // Equal keys only mean the same row; the full comparison finds a changed count or
            // text, and equal rows emit nothing.
            if (old == rows[i])
                continue;
            old = rows[i];
            const QModelIndex at = index(static_cast<int>(i + shift));
            emit dataChanged(at, at);
        }
    };
    // Runs before rows are removed or inserted, while the head has the same positions in both
    // lists.
    changedIn(0, head, 0);

    const int removeFirst = static_cast<int>(head);
    const int removeCount = static_cast<int>(oldSize - head - tail);
    if (removeCount > 0) {
        // The last index is inclusive: two rows from position 1 are announced as 1 to 2. The
        // vector may change only between the begin and end calls, or views lose track of the rows.
        beginRemoveRows({}, removeFirst, removeFirst + removeCount - 1);
        m_rows.erase(m_rows.begin() + removeFirst, m_rows.begin() + removeFirst + removeCount);
        endRemoveRows();
    }
    const int insertCount = static_cast<int>(newSize - head - tail);
    if (insertCount > 0) {
        // The removal has closed the gap, so the new rows go in where the old ones began.
        beginInsertRows({}, removeFirst, removeFirst + insertCount - 1);
        m_rows.insert(m_rows.begin() + removeFirst, rows.begin() + removeFirst,
                      rows.begin() + removeFirst + insertCount);
        endInsertRows();
    }
    // The tail now stands right after the inserted rows, as in the new list.
    for (std::size_t i = newSize - tail; i < newSize; ++i) {
        // The positions are now those of the new list, so old and new rows are compared at the
        // same index.
        if (m_rows[i] == rows[i])
            continue;
        m_rows[i] = rows[i];
        const QModelIndex at = index(static_cast<int>(i));
        emit dataChanged(at, at);
    }
}

} // namespace kivora
