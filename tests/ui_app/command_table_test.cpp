// The table of commands: one row per command, its keys understood by whoever
// listens for them, its texts in both catalogs.
#include "app/command_table.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QSet>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Reads one language's catalog from the resources built into the program. A file that cannot be
// opened, or whose content is not a JSON object, gives an empty object instead of an error, so
// callers have to check isEmpty() before they rely on it.
QJsonObject catalog(const char* locale)
{
    QFile file(QStringLiteral(":/l10n/%1.json").arg(QLatin1String(locale)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Walks a dotted key one part at a time: "NAV.home" goes from the root to "NAV" and from there to
// "home". A missing part turns the node into an undefined value, which the remaining steps carry
// along, so the result is false. A key that ends on a group is false too, because the node is then
// an object.
bool hasText(const QJsonObject& root, const QString& key)
{
    QJsonValue node = root;
    for (const QString& part : key.split(u'.'))
        node = node.toObject().value(part);
    return node.isString();
}

} // namespace

TEST(CommandTable, EveryCommandHasOneNameAndTextsInBothLanguages)
{
    const QJsonObject de = catalog("de");
    const QJsonObject en = catalog("en");
    ASSERT_FALSE(de.isEmpty());
    QSet<QString> names;
    for (const CommandRow& row : commandRows()) {
        EXPECT_FALSE(names.contains(row.name)) << row.name.toStdString();
        names.insert(row.name);
        for (const QString& key : {row.textKey, row.tooltipKey}) {
            if (key.isEmpty())
                continue;
            EXPECT_TRUE(hasText(de, key)) << key.toStdString();
            EXPECT_TRUE(hasText(en, key)) << key.toStdString();
        }
    }
    // Everything the header, the menus and the keys need is there.
    for (const char* name : {"save", "saveAs", "undo", "redo", "exportWeighIn", "exportPoolSheets", "exportMatPlan", "focusSearch",
                             "toggleSidebar", "previousRoute", "nextRoute", "reload", "resetClasses", "route1",
                             "route6", "route7"})
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
}

TEST(CommandTable, KeysAreUnderstoodByWhoeverListens)
{
    for (const CommandRow& row : commandRows()) {
        for (const QString& key : row.keys) {
            const QKeySequence sequence(key, QKeySequence::PortableText);
            // Stops the test before sequence[0] is read. A text for two strokes, such as "Ctrl+K,
            // Ctrl+S", would count 2 and be refused here.
            ASSERT_EQ(sequence.count(), 1) << row.name.toStdString() << ": " << key.toStdString();
            const QKeyCombination combination = sequence[0];
            if (row.handling == KeyHandling::FrameFilter) {
                // The filter reads the character a key produces: lower-case without Shift.
                const Qt::KeyboardModifiers mods = combination.keyboardModifiers();
                const int code = combination.key();
                // Qt's code for a letter key is its capital, so Ctrl+K gives "K" here and is
                // lowered to "k", while a key with Shift keeps the capital.
                const QString produced = mods.testFlag(Qt::ShiftModifier)
                    ? QString(QChar(code)) : QString(QChar(code)).toLower();
                EXPECT_EQ(shortcutFor(code, mods, produced, false), row.filterShortcut) << key.toStdString();
            } else {
                EXPECT_NE(combination.key(), Qt::Key_unknown) << key.toStdString();
            }
        }
    }
    // Save as is the platform's standard key, which the save shortcut leaves alone.
    const CommandRow* saveAs = nullptr;
    for (const CommandRow& row : commandRows())
        if (row.name == "saveAs")
            saveAs = &row;
    ASSERT_TRUE(saveAs);
    EXPECT_EQ(QKeySequence(saveAs->keys.value(0)), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The list is empty where the platform has no standard key for this, and the comparison is
    // then skipped.
    const QList<QKeySequence> standard = QKeySequence::keyBindings(QKeySequence::SaveAs);
    if (!standard.isEmpty())
        EXPECT_TRUE(standard.contains(QKeySequence(saveAs->keys.value(0))));
    EXPECT_EQ(shortcutFor(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, "S", false), Shortcut::None);
}

TEST(CommandTable, ATriggerRunsOnlyAnEnabledCommandWithTheShiftState)
{
    CommandTable table(nullptr);
    Command* save = table.save();
    ASSERT_TRUE(save);
    QList<bool> runs;
    save->setAction([&runs](bool shift) { runs.append(shift); });
    save->triggerWith(true);
    save->setEnabled(false);
    save->triggerWith(false);
    save->setEnabled(true);
    save->triggerWith(false);
    // The run asked for while disabled is dropped, not kept for later: enabling the command again
    // adds nothing, so just the first and the third trigger are recorded.
    EXPECT_EQ(runs, QList<bool>({true, false}));
    EXPECT_EQ(table.forShortcut(Shortcut::Save), save);
    EXPECT_EQ(table.forShortcut(Shortcut::None), nullptr);
    for (Command* command : table.shortcuts())
        EXPECT_EQ(command->handling(), KeyHandling::Shortcut) << command->name().toStdString();
}
