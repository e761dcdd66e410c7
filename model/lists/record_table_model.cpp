/*
 * Presents the rows of a RecordFilterIndex as a Qt table and writes edited cells back to the
 * record list. Reads map a display row to a list row through the index and format the record's
 * member on demand, so no cell text is stored here. A write goes through the column's parser into
 * the list; the list's signal then reaches the index, which reports back through the sink methods
 * at the end, and those notify the views. Custom roles are numbered from FirstFieldRole: one per
 * column, then the derived ones. Several methods repeat that arithmetic and must agree.
 */
#include "model/lists/record_table_model.h"
#include "model/json/json_access.h"
#include "model/value_text.h"

#include <algorithm>

namespace kivora {
namespace {

std::string_view view(QByteArrayView field)
{
    return std::string_view(field.data(), static_cast<size_t>(field.size()));
}

} // namespace

RecordTableModel::RecordTableModel(RecordList& list, ColumnTable columns, RecordFilterIndex::Config filter,
                                   QObject* parent)
    : QAbstractTableModel(parent)
    , m_list(list)
    , m_columns(std::move(columns))
    , m_index(list, std::move(filter))
    , m_sourceCount(static_cast<int>(list.size()))
{
    m_index.setSink(this);
    // countChanged follows the number of shown rows, sourceCountChanged that of all records in the
    // list. The second compares with a remembered size, so a change that leaves the list's length
    // alone stays silent.
    connect(&m_index, &RecordFilterIndex::sizeChanged, this, &RecordTableModel::countChanged);
    connect(&list, &RecordList::changed, this, [this] {
        const int n = static_cast<int>(m_list.size());
        if (n == m_sourceCount)
            return;
        m_sourceCount = n;
        emit sourceCountChanged();
    });
}

int RecordTableModel::rowCount(const QModelIndex& parent) const
{
    // A table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : m_index.size();
}

int RecordTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

const Json* RecordTableModel::recordAt(int row) const
{
    const int source = sourceRow(row);
    // Points at the record inside the list, not at a copy, so use it at once and don't keep it
    // across a change. Null for a row out of range or one just being removed.
    return source < 0 ? nullptr : &m_list.at(source);
}

int RecordTableModel::sourceRow(int row) const
{
    // The index reads its vector without a bounds check, so rows from outside are checked here.
    if (row < 0 || row >= m_index.size())
        return -1;
    return m_index.sourceRow(row);
}

QString RecordTableModel::uuidAt(int row) const
{
    const Json* record = recordAt(row);
    return record ? textOf(*record, "uuid") : QString();
}

int RecordTableModel::rowOfUuid(const QString& uuid) const
{
    // An unknown list row or one that is filtered out comes back as -1 from the index.
    return m_index.rowOfSource(static_cast<int>(m_list.indexOf(uuid)));
}

int RecordTableModel::columnOf(QByteArrayView field) const
{
    for (size_t c = 0; c < m_columns.size(); ++c) {
        if (m_columns[c].field == field)
            return static_cast<int>(c);
    }
    return -1;
}

int RecordTableModel::addDerivedRole(DerivedRole role)
{
    m_derived.push_back(std::move(role));
    // The role is already in m_derived here, hence the -1. With four columns the first derived
    // role is FirstFieldRole + 4, the next one + 5. The number depends on the column count, which
    // must stay fixed.
    return FirstFieldRole + columnCount() + static_cast<int>(m_derived.size()) - 1;
}

void RecordTableModel::announceRole(int row, int role)
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return;
    // The whole row is announced, since a custom role can be read through a cell of any column.
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {role});
}

void RecordTableModel::sortByColumn(int column, bool descending)
{
    if (column < 0 || column >= columnCount()) {
        // A column out of range, such as -1, returns to the list's own order.
        m_index.setSort(SortSpec{});
        return;
    }
    const RecordColumn& c = m_columns[static_cast<size_t>(column)];
    m_index.setSort(SortSpec{c.field, sortKindOf(c.kind), descending});
}

bool RecordTableModel::isNumberColumn(int column) const
{
    return column >= 0 && column < columnCount() && m_columns[static_cast<size_t>(column)].kind == ColumnKind::Number;
}

QVariant RecordTableModel::cellText(int row, int column, bool edited) const
{
    const Json* record = recordAt(row);
    if (!record || column < 0 || column >= columnCount())
        return {};
    const std::string_view field = view(m_columns[static_cast<size_t>(column)].field);
    // Text columns read the same for display and editing and don't depend on the language.
    if (!isNumberColumn(column))
        return textOf(*record, field);
    return edited ? editedValue(*record, field, m_language) : shownValue(*record, field, m_language);
}

void RecordTableModel::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    QList<int> roles{Qt::DisplayRole, Qt::EditRole};
    for (int c = 0; c < columnCount(); ++c)
        if (isNumberColumn(c))
            roles << FirstFieldRole + c << FirstEditRole + c;
    // The list starts with the two general roles, so more than two means that at least one number
    // column exists. Text alone needs no refresh after a language change.
    if (roles.size() > 2 && rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), roles);
}

QVariant RecordTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::EditRole:
        return cellText(index.row(), index.column(), true);
    case Qt::TextAlignmentRole:
        if (m_columns[static_cast<size_t>(index.column())].kind == ColumnKind::Number)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
        return {};
    case UuidRole:
        return uuidAt(index.row());
    default:
        // The role picks the column here, not the index, so a row delegate can read every field
        // through one cell.
        if (role >= FirstFieldRole && role < FirstFieldRole + columnCount())
            return cellText(index.row(), role - FirstFieldRole);
        // isNumberColumn() also rejects offsets beyond the last column, so other roles fall
        // through to the derived ones.
        if (role >= FirstEditRole && isNumberColumn(role - FirstEditRole))
            return cellText(index.row(), role - FirstEditRole, true);
        const int derived = role - FirstFieldRole - columnCount();
        if (derived >= 0 && derived < static_cast<int>(m_derived.size())) {
            const Json* record = recordAt(index.row());
            const DerivedRole& d = m_derived[static_cast<size_t>(derived)];
            return record && d.value ? d.value(*record) : QVariant();
        }
        return {};
    }
}

bool RecordTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    // A field role names its column itself and overrides the one in the index. Roles other than
    // these and the two general ones are refused.
    int column = index.column();
    if (role >= FirstFieldRole && role < FirstFieldRole + columnCount())
        column = role - FirstFieldRole;
    else if (role != Qt::EditRole && role != Qt::DisplayRole)
        return false;
    // The value is turned into text first, so a number handed in passes through the same parser as
    // typed input.
    return commit(index.row(), column, value.toString());
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (m_columns[static_cast<size_t>(index.column())].editable)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= columnCount())
        return {};
    // Gives the message key itself, not a translated header.
    return m_columns[static_cast<size_t>(section)].headerKey;
}

QHash<int, QByteArray> RecordTableModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractTableModel::roleNames();
    names.insert(UuidRole, QByteArrayLiteral("uuid"));
    for (int c = 0; c < columnCount(); ++c) {
        // The name "uuid" already belongs to UuidRole; a second role of that name would make
        // lookups by name ambiguous.
        if (m_columns[static_cast<size_t>(c)].field != "uuid")
            names.insert(FirstFieldRole + c, m_columns[static_cast<size_t>(c)].field);
    }
    for (size_t d = 0; d < m_derived.size(); ++d)
        names.insert(FirstFieldRole + columnCount() + static_cast<int>(d), m_derived[d].name);
    // A number column "age" can be read as "age" for display and as "ageEdit" for an editor.
    for (int c = 0; c < columnCount(); ++c)
        if (isNumberColumn(c))
            names.insert(FirstEditRole + c, m_columns[static_cast<size_t>(c)].field + "Edit");
    return names;
}

bool RecordTableModel::commit(int row, int column, const QString& typed)
{
    const int source = sourceRow(row);
    if (source < 0 || column < 0 || column >= columnCount())
        return false;
    const RecordColumn& c = m_columns[static_cast<size_t>(column)];
    if (!c.editable)
        return false;
    std::optional<Json> value = c.parse ? c.parse(typed) : std::optional<Json>(textJson(typed));
    // Either the parser chose to keep the old value or the list returned false. A successful write
    // emits nothing here: the index announces it, perhaps at another row, because the new value
    // can move or hide the record.
    if (!value || !writeCell(source, c, std::move(*value))) {
        // The cell may still show what was typed: let it show the record again.
        const QModelIndex at = index(row, column);
        emit dataChanged(at, at);
        return false;
    }
    return true;
}

bool RecordTableModel::commitField(int row, const QString& field, const QString& typed)
{
    // An unknown field name becomes column -1, which commit() refuses.
    return commit(row, columnOf(field.toUtf8()), typed);
}

bool RecordTableModel::writeCell(int sourceRow, const RecordColumn& column, Json value)
{
    return m_list.setField(sourceRow, view(column.field), std::move(value));
}

// ---- the index's row changes, announced to the views ----

void RecordTableModel::beginInsert(int first, int last) { beginInsertRows(QModelIndex(), first, last); }
void RecordTableModel::endInsert() { endInsertRows(); }
void RecordTableModel::beginRemove(int first, int last) { beginRemoveRows(QModelIndex(), first, last); }
void RecordTableModel::endRemove() { endRemoveRows(); }
// The index moves one row at a time, so `from` is both first and last. Qt wants the target in the
// numbering before the move, which is how the index passes it.
void RecordTableModel::beginMove(int from, int to) { beginMoveRows(QModelIndex(), from, from, QModelIndex(), to); }
void RecordTableModel::endMove() { endMoveRows(); }
void RecordTableModel::beginReset() { beginResetModel(); }
void RecordTableModel::endReset() { endResetModel(); }

void RecordTableModel::rowChanged(int row, const QByteArray& field)
{
    if (columnCount() == 0)
        return;
    const QModelIndex first = index(row, 0);
    const QModelIndex last = index(row, columnCount() - 1);
    // dataChanged without roles tells the views that everything in the row may have changed.
    if (field.isEmpty()) {
        emit dataChanged(first, last);
        return;
    }
    QList<int> roles;
    if (const int column = columnOf(field); column >= 0) {
        roles = {Qt::DisplayRole, Qt::EditRole, FirstFieldRole + column};
        if (isNumberColumn(column))
            roles.append(FirstEditRole + column);
    }
    if (field == "uuid")
        roles.append(UuidRole);
    // A derived role is refreshed only for the members in its `fields`. One that reads a member
    // not listed there would go on showing its old value.
    for (size_t d = 0; d < m_derived.size(); ++d) {
        const std::vector<QByteArray>& fields = m_derived[d].fields;
        if (std::find(fields.begin(), fields.end(), field) != fields.end())
            roles.append(FirstFieldRole + columnCount() + static_cast<int>(d));
    }
    // Must not fall through: Qt takes an empty role list as "all roles" and would refresh the
    // whole row.
    if (roles.isEmpty())
        return; // a member nothing shows
    emit dataChanged(first, last, roles);
}

} // namespace kivora
