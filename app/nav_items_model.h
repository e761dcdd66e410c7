#pragma once
// The sidebar's navigation items as a list model. The rows are fixed; only
// their enabled and current flags change, and only the rows whose flags
// changed are reported (dataChanged), so every sidebar button lives as long as
// the frame: keyboard focus and what accessibility clients hold of it stay.
#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace kivora {

class NavItemsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    // Role names avoid the delegate's own properties (enabled, icon, objectName).
    enum Role {
        PathRole = Qt::UserRole + 1,
        IconNameRole,
        TextKeyRole,
        ItemIdRole,
        ItemEnabledRole,
        CurrentRole,
        // The open points an item shows beside its text; 0 for none.
        BadgeRole,
    };

    explicit NavItemsModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The frame's state the flags follow.
    void update(bool sessionActive, const QString& currentPath);
    // The badge of the item at this path.
    void setBadge(const QString& path, int count);

private:
    struct Flags {
        bool enabled = false;
        bool current = false;
        int badge = 0;
        bool operator==(const Flags&) const = default;
    };
    Flags flagsOf(int row, bool sessionActive, const QString& currentPath) const;

    std::vector<Flags> m_flags;
};

} // namespace kivora
