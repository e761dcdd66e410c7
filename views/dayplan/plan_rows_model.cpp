/*
 * Serves plain maps to a list view: data looks a value up by its role's name, and setRows compares
 * new rows with the held ones and reports the differences.
 */
#include "views/dayplan/plan_rows_model.h"

namespace kivora {

PlanRowsModel::PlanRowsModel(QList<QByteArray> roles, QObject* parent)
    : QAbstractListModel(parent), m_roles(std::move(roles))
{
}

int PlanRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

// Role Qt::UserRole + i stands for m_roles[i]. Other roles, Qt::DisplayRole among them, give an
// invalid QVariant, as does a key missing from the row.
QVariant PlanRowsModel::data(const QModelIndex& index, int role) const
{
    const int key = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || key < 0
        || key >= m_roles.size())
        return {};
    return m_rows[index.row()].value(QString::fromLatin1(m_roles[key]));
}

QHash<int, QByteArray> PlanRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roles.size(); ++i)
        names.insert(Qt::UserRole + i, m_roles[i]);
    return names;
}

void PlanRowsModel::setRows(QList<QVariantMap> rows)
{
    const int common = int(std::min(m_rows.size(), rows.size()));
    // One range runs from the first to the last changed row, unchanged ones between included:
    // going from 5 rows to 3 with rows 0 and 2 different reports 0 to 2, then removes 3 to 4.
    int firstChanged = -1, lastChanged = -1;
    for (int i = 0; i < common; ++i) {
        if (m_rows[i] == rows[i])
            continue;
        m_rows[i] = rows[i];
        if (firstChanged < 0)
            firstChanged = i;
        lastChanged = i;
    }
    if (firstChanged >= 0)
        emit dataChanged(index(firstChanged), index(lastChanged));
    if (rows.size() > m_rows.size()) {
        // Qt requires the begin call before m_rows changes.
        beginInsertRows({}, int(m_rows.size()), int(rows.size()) - 1);
        for (qsizetype i = m_rows.size(); i < rows.size(); ++i)
            m_rows.append(rows[i]);
        endInsertRows();
    } else if (rows.size() < m_rows.size()) {
        beginRemoveRows({}, int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
}

} // namespace kivora
