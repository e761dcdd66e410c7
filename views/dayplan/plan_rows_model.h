#pragma once
// A list model of plain rows (one QVariantMap per row, a fixed set of roles)
// for the day plan's lists. A new set of rows is applied row by row: changed
// rows report dataChanged, rows beyond the old count are inserted, surplus
// rows removed; the list is never reset.
#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QVariantMap>

namespace kivora {

class PlanRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // roles: the keys of every row, in role order.
    PlanRowsModel(QList<QByteArray> roles, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<QVariantMap> rows);
    const QList<QVariantMap>& rows() const { return m_rows; }

private:
    QList<QByteArray> m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace kivora
