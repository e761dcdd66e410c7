/*
 * Presents the fixed navigation table as list rows and keeps the changing part, the flags, in a
 * vector of its own. Row numbers index both, so the two must have the same length and order.
 * update recomputes the flags from session and path, setBadge changes the count alone, and both
 * report just the rows that differ.
 */
#include "app/nav_items_model.h"
#include "app/frame_logic.h"

namespace kivora {

NavItemsModel::NavItemsModel(QObject* parent) : QAbstractListModel(parent)
{
    // Must come before update, because rowCount is the size of this vector and update would
    // otherwise visit no rows.
    m_flags.resize(navItems().size());
    update(false, QStringLiteral("/"));
}

int NavItemsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_flags.size());
}

QVariant NavItemsModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes that are out of range or belong to another model, so the row can be used on
    // both vectors without further checks.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<size_t>(index.row());
    const NavItem& item = navItems()[row];
    switch (role) {
    case PathRole:
        return item.path;
    case IconNameRole:
        return item.icon;
    case TextKeyRole:
    case Qt::DisplayRole:
        return item.textKey;
    case ItemIdRole:
        return navItemId(item.path);
    case ItemEnabledRole:
        return m_flags[row].enabled;
    case CurrentRole:
        return m_flags[row].current;
    case BadgeRole:
        return m_flags[row].badge;
    default:
        return {};
    }
}

QHash<int, QByteArray> NavItemsModel::roleNames() const
{
    return {
        {PathRole, "path"},
        {IconNameRole, "iconName"},
        {TextKeyRole, "textKey"},
        {ItemIdRole, "itemId"},
        {ItemEnabledRole, "itemEnabled"},
        {CurrentRole, "current"},
        {BadgeRole, "badge"},
    };
}

NavItemsModel::Flags NavItemsModel::flagsOf(int row, bool sessionActive, const QString& currentPath) const
{
    const NavItem& item = navItems()[static_cast<size_t>(row)];
    // The badge is carried over, so update neither sees it as a difference nor resets it.
    return {isItemEnabled(item, sessionActive), isCurrentItem(item.path, currentPath),
            m_flags[static_cast<size_t>(row)].badge};
}

void NavItemsModel::update(bool sessionActive, const QString& currentPath)
{
    for (int row = 0; row < rowCount(); ++row) {
        const Flags next = flagsOf(row, sessionActive, currentPath);
        Flags& flags = m_flags[static_cast<size_t>(row)];
        if (next == flags)
            continue;
        // Never stays empty here, since the badge is equal; an empty list would tell views that
        // all roles changed. Going from "/" to "/teams" reports rows 0 and 2 with CurrentRole
        // only.
        QList<int> roles;
        if (next.enabled != flags.enabled)
            roles.append(ItemEnabledRole);
        if (next.current != flags.current)
            roles.append(CurrentRole);
        // Stored before the signal, because views may call data from within it.
        flags = next;
        emit dataChanged(index(row), index(row), roles);
    }
}

void NavItemsModel::setBadge(const QString& path, int count)
{
    for (int row = 0; row < rowCount(); ++row) {
        Flags& flags = m_flags[static_cast<size_t>(row)];
        if (navItems()[static_cast<size_t>(row)].path != path || flags.badge == count)
            continue;
        flags.badge = count;
        emit dataChanged(index(row), index(row), {BadgeRole});
    }
}

} // namespace kivora
