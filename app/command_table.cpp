/*
 * Builds the fixed command rows once and wraps each in a Command object owned by a CommandTable.
 * Callers find a command by name, by the shortcut a key filter recognised, or as the list for Qt
 * Quick shortcuts. A command starts enabled but without an action, so triggering it has no effect
 * until setAction has been called. Both trigger paths end in triggerWith, which checks the enabled
 * state and the action.
 */
#include "app/command_table.h"
#include "host/ui/content_scope.h"

#include <QGuiApplication>
#include <QKeySequence>

namespace kivora {

const std::vector<CommandRow>& commandRows()
{
    using K = KeyHandling;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const std::vector<CommandRow> rows = [] {
        std::vector<CommandRow> table = {
            {"save", "COMMON.save", "COMMON.saveTooltip", "floppy-disk", {"Ctrl+S"}, K::FrameFilter, Shortcut::Save},
            // The standard "save as" key where a desktop defines one (GNOME, macOS);
            // plain X11 and the offscreen platform define none, so it is named here.
            {"saveAs", "COMMON.saveAs", {}, "floppy-disk", {"Ctrl+Shift+S"}, K::Shortcut, Shortcut::None},
            {"undo", "UNDO.undo", {}, "rotate-left", {"Ctrl+Z"}, K::FrameFilter, Shortcut::Undo},
            {"redo", "UNDO.redo", {}, "rotate-right", {"Ctrl+Shift+Z", "Ctrl+Y"}, K::FrameFilter, Shortcut::Redo},
            {"exportWeighIn", "COMMON.exportPdf.weighIn", {}, "file-pdf", {}, K::None, Shortcut::None},
            {"exportPoolSheets", "COMMON.exportPdf.poolSheets", {}, "file-pdf", {}, K::None, Shortcut::None},
            {"exportMatPlan", "COMMON.exportPdf.matPlan", {}, "file-pdf", {}, K::None, Shortcut::None},
            {"focusSearch", "COMMON.search", {}, "magnifying-glass", {"Ctrl+K", "Ctrl+F"}, K::FrameFilter,
             Shortcut::FocusSearch},
            {"toggleSidebar", "NAV.collapseSidebar", {}, "chevron-left", {"Ctrl+B"}, K::FrameFilter, Shortcut::ToggleSidebar},
            {"previousRoute", "NAV.previousRoute", {}, {}, {"Ctrl+PgUp"}, K::Shortcut, Shortcut::None},
            {"nextRoute", "NAV.nextRoute", {}, {}, {"Ctrl+PgDown"}, K::Shortcut, Shortcut::None},
            {"reload", "COMMON.reload", {}, {}, {"F5", "Ctrl+R"}, K::Window, Shortcut::None},
            {"resetClasses", "CLASSES.resetToOfficialClasses", "CLASSES.resetToOfficialClassesTooltip",
             "arrow-rotate-left", {}, K::None, Shortcut::None},
        };
        // One command per navigation item, on the number of its place.
        int place = 0;
        // Place 1 gives the command "route1" on Ctrl+1, place 2 gives "route2" on Ctrl+2. Name and
        // key follow the position, so reordering the navigation items moves both to other routes.
        for (const NavItem& item : navItems()) {
            ++place;
            table.push_back({QStringLiteral("route") + QString::number(place), item.textKey, {}, item.icon,
                             {QStringLiteral("Ctrl+%1").arg(place)}, K::Shortcut, Shortcut::None});
        }
        return table;
    }();
    return rows;
}

Command::Command(const CommandRow& row, QObject* parent) : QObject(parent), m_row(row) {}

QString Command::keyText() const
{
    // Commands without keys, such as the exports, give an empty text; first() must not be called
    // on an empty list.
    if (m_row.keys.isEmpty())
        return {};
    return QKeySequence(m_row.keys.first(), QKeySequence::PortableText).toString(QKeySequence::NativeText);
}

QVariantList Command::sequenceList() const
{
    QVariantList list;
    for (const QString& key : m_row.keys)
        list.append(key);
    return list;
}

void Command::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    emit enabledChanged();
}

void Command::trigger()
{
    // Asks the platform for the keys held right now, since a QML caller passes no event to read
    // Shift from.
    triggerWith(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier));
}

void Command::triggerWith(bool shift)
{
    // Calling an empty std::function would throw, so a command that is not wired yet is passed
    // over like a disabled one.
    if (m_enabled && m_action)
        m_action(shift);
}

CommandTable::CommandTable(ContentScope& scope) : QObject(&scope)
{
    build();
}

CommandTable::CommandTable(QObject* parent) : QObject(parent)
{
    build();
}

void CommandTable::build()
{
    // Each command keeps its own copy of the row and has the table as parent, which deletes it.
    for (const CommandRow& row : commandRows())
        m_commands.append(new Command(row, this));
}

CommandTable* CommandTable::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<CommandTable>(engine);
}

Command* CommandTable::command(const QString& name) const
{
    // Names are compared with case; an unknown name gives null.
    for (Command* command : m_commands)
        if (command->name() == name)
            return command;
    return nullptr;
}

Command* CommandTable::forShortcut(Shortcut shortcut) const
{
    if (shortcut == Shortcut::None)
        return nullptr;
    // Commands handled elsewhere are left out, so a key is not taken by the filter as well as by
    // its own listener.
    for (Command* command : m_commands)
        if (command->handling() == KeyHandling::FrameFilter && command->filterShortcut() == shortcut)
            return command;
    return nullptr;
}

QList<Command*> CommandTable::shortcuts() const
{
    QList<Command*> list;
    for (Command* command : m_commands)
        if (command->handling() == KeyHandling::Shortcut)
            list.append(command);
    return list;
}

} // namespace kivora

namespace kivora {

QVariantList CommandTable::shortcutList() const
{
    QVariantList list;
    for (Command* command : shortcuts())
        list.append(QVariant::fromValue(command));
    return list;
}

} // namespace kivora
