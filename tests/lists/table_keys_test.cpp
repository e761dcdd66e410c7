/*
 * Exercises the focus and shortcut rules of a table with an add row, a label filter, and a draft
 * of named text values. The grid and key checks pass plain values in and compare the result, so
 * their order does not matter. The draft keeps state between calls, so its test is one sequence in
 * which each step builds on the values and the signal count left before it.
 */
#include "model/lists/entry_draft.h"
#include "model/lists/table_keys.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

struct GridCase {
    const char* name;
    GridCell from;
    GridMove move;
    // records is the size of the whole collection, shown the number of rows the filters leave.
    // With 10 and 2, rows 0 and 1 can be reached, while a step down from row 1 goes nowhere.
    int records, shown;
    std::optional<GridCell> to; // nullopt: the focus stays
};

// Both sides are compared as text, so a failure prints readable cells, and a missing target reads
// as a word that no cell can produce.
std::string show(const std::optional<GridCell>& c)
{
    return c ? "(" + std::to_string(c->row) + "," + std::to_string(c->column) + ")" : "stays";
}

} // namespace

// Six columns, row -1 the add row, bounded by the whole collection.
TEST(GridTarget, MovesAsTheTableOfCasesSays)
{
    // Horizontal moves wrap, vertical ones stop at the edge. With six columns, right from (3,5)
    // gives column 0 of row 4; from (9,5) there is no row 10, so the row stays 9 and just the
    // column wraps.
    const GridCase cases[] = {
        {"right within a row", {2, 1}, GridMove::Right, 10, 10, GridCell{2, 2}},
        {"right from the team cell of the add row", {-1, 5}, GridMove::Right, 10, 10, GridCell{0, 0}},
        {"right from the last column wraps down", {3, 5}, GridMove::Right, 10, 10, GridCell{4, 0}},
        {"left from the first column wraps up", {4, 0}, GridMove::Left, 10, 10, GridCell{3, 5}},
        {"left from the first record's last name", {0, 0}, GridMove::Left, 10, 10, GridCell{-1, 5}},
        {"left from the add row's last name stays in the add row", {-1, 0}, GridMove::Left, 10, 10, GridCell{-1, 5}},
        {"down from the add row", {-1, 3}, GridMove::Down, 10, 10, GridCell{0, 3}},
        {"up from the first record", {0, 2}, GridMove::Up, 10, 10, GridCell{-1, 2}},
        {"up from the add row", {-1, 2}, GridMove::Up, 10, 10, std::nullopt},
        {"down from the last record", {9, 4}, GridMove::Down, 10, 10, std::nullopt},
        {"right from the very last cell keeps the last row", {9, 5}, GridMove::Right, 10, 10, GridCell{9, 0}},
        {"down into a row the filters hide", {1, 1}, GridMove::Down, 10, 2, std::nullopt},
        {"down among shown rows of a filtered list", {0, 1}, GridMove::Down, 10, 2, GridCell{1, 1}},
        {"down from the add row of an empty table", {-1, 0}, GridMove::Down, 0, 0, std::nullopt},
        {"right across the add row of an empty table", {-1, 5}, GridMove::Right, 0, 0, GridCell{-1, 0}},
        {"down from the add row when nothing is shown", {-1, 0}, GridMove::Down, 5, 0, std::nullopt},
    };
    for (const GridCase& c : cases) {
        const std::optional<GridCell> to = gridTarget(c.from, c.move, 6, c.records, c.shown);
        EXPECT_EQ(show(to), show(c.to)) << c.name;
    }
}

TEST(TableKeys, OnlyTheCommandModifierMakesArrowsMove)
{
    EXPECT_EQ(gridMoveFor(Qt::Key_Right, Qt::ControlModifier), GridMove::Right);
    EXPECT_EQ(gridMoveFor(Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier), GridMove::Up);
    EXPECT_EQ(gridMoveFor(Qt::Key_Right, Qt::NoModifier), std::nullopt);
    // On macOS Qt reports the Command key as ControlModifier and the Control key as MetaModifier,
    // so Meta must not move the focus.
    EXPECT_EQ(gridMoveFor(Qt::Key_Left, Qt::MetaModifier), std::nullopt);
    EXPECT_EQ(gridMoveFor(Qt::Key_Left, Qt::AltModifier), std::nullopt);
    EXPECT_EQ(gridMoveFor(Qt::Key_Home, Qt::ControlModifier), std::nullopt);
}

TEST(TableKeys, AddRowKeyIsTheLowerCaseN)
{
    EXPECT_TRUE(isFocusAddRowKey(Qt::Key_N, Qt::ControlModifier, QStringLiteral("n")));
    // Ctrl often turns the produced text into a control character.
    EXPECT_TRUE(isFocusAddRowKey(Qt::Key_N, Qt::ControlModifier, QString(QChar(0x0e))));
    EXPECT_FALSE(isFocusAddRowKey(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("N")));
    // Caps Lock sets no modifier, so the produced text is the one sign of the capital letter.
    EXPECT_FALSE(isFocusAddRowKey(Qt::Key_N, Qt::ControlModifier, QStringLiteral("N"))); // Caps Lock
    EXPECT_FALSE(isFocusAddRowKey(Qt::Key_N, Qt::NoModifier, QStringLiteral("n")));
    EXPECT_FALSE(isFocusAddRowKey(Qt::Key_M, Qt::ControlModifier, QStringLiteral("m")));
}

TEST(TableKeys, LabelsNarrowIgnoringCase)
{
    const QStringList labels{QStringLiteral("JC Berlin"), QStringLiteral("Budokan Köln"), QStringLiteral("berliner SC")};
    // Matches keep their own spelling and their order in the list.
    EXPECT_EQ(labelsContaining(labels, QStringLiteral("BERLIN")), (QStringList{labels[0], labels[2]}));
    EXPECT_EQ(labelsContaining(labels, QStringLiteral("köln")), QStringList{labels[1]});
    EXPECT_EQ(labelsContaining(labels, QString()), labels);
    EXPECT_TRUE(labelsContaining(labels, QStringLiteral("Ippon")).isEmpty());
}

TEST(EntryDraft, ResetKeepsWhatIsAskedAndCountsOnlyRealText)
{
    EntryDraft entry({{QStringLiteral("sex"), QStringLiteral("male")}});
    QSignalSpy changed(&entry, &EntryDraft::changed);
    // Setting blanks still counts as a change, so this call is one of the three signals counted
    // below; it is hasText that ignores blanks.
    entry.set(QStringLiteral("lastName"), QStringLiteral("  \t"));
    entry.set(QStringLiteral("sex"), QStringLiteral("female"));
    EXPECT_FALSE(entry.hasText({QStringLiteral("lastName"), QStringLiteral("weight")})) << "blanks are no text";
    EXPECT_TRUE(entry.hasText({QStringLiteral("sex")}));
    entry.set(QStringLiteral("weight"), QStringLiteral("41,5"));
    EXPECT_TRUE(entry.hasText({QStringLiteral("lastName"), QStringLiteral("weight")}));
    EXPECT_EQ(changed.count(), 3);
    entry.set(QStringLiteral("weight"), QStringLiteral("41,5"));
    EXPECT_EQ(changed.count(), 3) << "an unchanged value is no change";

    // Fields named here survive the reset; weight, which had no value at construction, becomes
    // empty. The later reset without names also returns sex to its initial value.
    entry.reset({QStringLiteral("sex")});
    EXPECT_EQ(entry.value(QStringLiteral("sex")), QStringLiteral("female"));
    EXPECT_EQ(entry.value(QStringLiteral("weight")), QString());
    entry.reset();
    EXPECT_EQ(entry.value(QStringLiteral("sex")), QStringLiteral("male"));
}
