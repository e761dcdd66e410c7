// The sidebar's items as a list model: fixed rows whose flags change in place.
#include "app/frame_logic.h"
#include "app/nav_items_model.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Checks that a navigation list model with a fixed set of rows announces badge, enabled and
// current changes through dataChanged alone, one row per signal and with exactly the roles that
// changed. Signal spies record what the model emits, and a helper reduces the recorded arguments
// to comparable row and role pairs. QAbstractItemModelTester runs alongside in fatal mode, so a
// breach of the Qt model contract aborts the test.
struct Change {
    int row;
    QList<int> roles;
    bool operator==(const Change&) const = default;
};

// Keeps the order of emission, and the vector comparison is order-sensitive: expected entries must
// list rows, and the roles within a row, in the order the model reports them.
std::vector<Change> changes(const QSignalSpy& spy)
{
    std::vector<Change> out;
    for (const QList<QVariant>& args : spy) {
        const auto top = args.at(0).toModelIndex();
        const auto bottom = args.at(1).toModelIndex();
        EXPECT_EQ(top.row(), bottom.row()) << "one row per report";
        out.push_back({top.row(), args.at(2).value<QList<int>>()});
    }
    return out;
}

} // namespace

TEST(NavItemsModel, TheCheckItemCarriesItsBadge)
{
    NavItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // Stays -1 if no row has the path, so the assertion below stops the test before an invalid row
    // is used.
    int check = -1;
    for (int row = 0; row < model.rowCount(); ++row)
        if (model.index(row).data(NavItemsModel::PathRole).toString() == u"/check")
            check = row;
    ASSERT_EQ(check, 5);  // after the pools
    EXPECT_EQ(model.index(check).data(NavItemsModel::IconNameRole).toString(), QStringLiteral("clipboard-check"));

    model.setBadge(QStringLiteral("/check"), 7);
    model.setBadge(QStringLiteral("/check"), 7);  // unchanged: nothing to tell
    // No session and the path "/" are the state a new model starts in, so this call adds no signal
    // and the count stays at one.
    model.update(false, QStringLiteral("/"));     // flags alone keep the badge
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), check);
    EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{NavItemsModel::BadgeRole});
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.index(row).data(NavItemsModel::BadgeRole).toInt(), row == check ? 7 : 0) << row;
}

TEST(NavItemsModel, OnlyRowsWhoseFlagsChangeAreReported)
{
    NavItemsModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Row numbers double as indexes into navItems() in the loop below, which relies on both having
    // the same length.
    ASSERT_EQ(model.rowCount(), static_cast<int>(navItems().size()));

    constexpr int E = NavItemsModel::ItemEnabledRole;
    constexpr int C = NavItemsModel::CurrentRole;
    // The steps run in order on one model, so each expectation is the difference from the step
    // before. In the last one, row 1 loses both its session and its current state and reports E
    // and C in a single signal, while row 0 only becomes current.
    const struct {
        bool session;
        const char* path;
        std::vector<Change> expected;
    } steps[] = {
        {false, "/", {}},                                          // the start state again: nothing
        {false, "/settings", {{0, {C}}, {6, {C}}}},                // current moves
        {true, "/settings", {{1, {E}}, {2, {E}}, {3, {E}}, {4, {E}}, {5, {E}}}}, // a session enables the data views
        {true, "/athletes", {{1, {C}}, {6, {C}}}},
        {true, "/athletes/42", {}},                                // a sub-path keeps its item current
        {false, "/", {{0, {C}}, {1, {E, C}}, {2, {E}}, {3, {E}}, {4, {E}}, {5, {E}}}},
    };
    for (const auto& step : steps) {
        // New spies in each step count only the signals of that one update.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        model.update(step.session, QString::fromLatin1(step.path));
        EXPECT_EQ(changes(changed), step.expected) << step.path << " session " << step.session;
        EXPECT_EQ(reset.count() + inserted.count() + removed.count(), 0) << step.path;

        // Correct signals could still go with stale data, so every row is also compared with the
        // free functions that define the flags.
        for (int row = 0; row < model.rowCount(); ++row) {
            const NavItem& item = navItems()[static_cast<size_t>(row)];
            const QModelIndex index = model.index(row);
            EXPECT_EQ(index.data(E).toBool(), isItemEnabled(item, step.session)) << row;
            EXPECT_EQ(index.data(C).toBool(), isCurrentItem(item.path, QString::fromLatin1(step.path))) << row;
            EXPECT_EQ(index.data(NavItemsModel::ItemIdRole).toString(), navItemId(item.path));
        }
    }
}
