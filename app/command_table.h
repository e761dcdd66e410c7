#pragma once
// The table of user commands: every command the user can give (save, undo, a
// route, an export, …) is one object with its text, tooltip, icon, keys and
// enabled state. The header's buttons, the menus and the key handling all take
// their command from here; what a command does is wired by the application.
#include "app/frame_logic.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;

// Who listens for a command's keys.
enum class KeyHandling {
    None,
    // A Qt Quick Shortcut bound to the command (App.qml).
    Shortcut,
    // The frame's key filter: a letter that must be the lower-case character the
    // key produces, or undo/redo that give way to a text input's own undo.
    FrameFilter,
    // The window itself, which also reloads a content that failed to load.
    Window,
};

struct CommandRow {
    QString name;
    QString textKey;
    QString tooltipKey;
    QString icon;
    // Portable key texts; "Ctrl" is the command modifier (Cmd on Apple systems).
    QStringList keys;
    KeyHandling handling = KeyHandling::None;
    // For the frame filter: the shortcut its rule recognises.
    Shortcut filterShortcut = Shortcut::None;
};

// Every command, in the order of the table.
const std::vector<CommandRow>& commandRows();

class Command final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Commands come from the command table")
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString textKey READ textKey CONSTANT)
    Q_PROPERTY(QString tooltipKey READ tooltipKey CONSTANT)
    Q_PROPERTY(QString icon READ icon CONSTANT)
    // The keys as Qt Quick's Shortcut takes them.
    Q_PROPERTY(QVariantList sequences READ sequenceList CONSTANT)
    // The first key in the platform's words ("Ctrl+S", "⌘S"), for tooltips.
    Q_PROPERTY(QString keyText READ keyText CONSTANT)
    Q_PROPERTY(bool enabled READ enabled NOTIFY enabledChanged)
public:
    Command(const CommandRow& row, QObject* parent = nullptr);

    QString name() const { return m_row.name; }
    QString textKey() const { return m_row.textKey; }
    QString tooltipKey() const { return m_row.tooltipKey; }
    QString icon() const { return m_row.icon; }
    QStringList sequences() const { return m_row.keys; }
    QVariantList sequenceList() const;
    QString keyText() const;
    KeyHandling handling() const { return m_row.handling; }
    Shortcut filterShortcut() const { return m_row.filterShortcut; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // What the command does; shift: Shift was held by the activating event.
    void setAction(std::function<void(bool shift)> action) { m_action = std::move(action); }
    // Runs the command when it is enabled; Shift is read from the keyboard.
    Q_INVOKABLE void trigger();
    void triggerWith(bool shift);

signals:
    void enabledChanged();

private:
    CommandRow m_row;
    bool m_enabled = true;
    std::function<void(bool)> m_action;
};

class CommandTable final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Commands)
    QML_SINGLETON
    Q_PROPERTY(kivora::Command* save READ save CONSTANT)
    Q_PROPERTY(kivora::Command* saveAs READ saveAs CONSTANT)
    Q_PROPERTY(kivora::Command* undo READ undo CONSTANT)
    Q_PROPERTY(kivora::Command* redo READ redo CONSTANT)
    Q_PROPERTY(kivora::Command* exportWeighIn READ exportWeighIn CONSTANT)
    Q_PROPERTY(kivora::Command* exportPoolSheets READ exportPoolSheets CONSTANT)
    Q_PROPERTY(kivora::Command* exportMatPlan READ exportMatPlan CONSTANT)
    Q_PROPERTY(kivora::Command* focusSearch READ focusSearch CONSTANT)
    Q_PROPERTY(kivora::Command* toggleSidebar READ toggleSidebar CONSTANT)
    Q_PROPERTY(kivora::Command* resetClasses READ resetClasses CONSTANT)
    Q_PROPERTY(kivora::Command* reload READ reload CONSTANT)
    // The commands whose keys a Qt Quick Shortcut listens for.
    Q_PROPERTY(QVariantList shortcuts READ shortcutList CONSTANT)
public:
    explicit CommandTable(ContentScope& scope);
    // A table outside a window content (tests). No default argument: QML would
    // then construct a table of its own instead of asking create().
    explicit CommandTable(QObject* parent);
    static CommandTable* create(QQmlEngine* engine, QJSEngine*);

    Command* command(const QString& name) const;
    const QList<Command*>& all() const { return m_commands; }
    // The command of a key the frame's filter recognised; null for none.
    Command* forShortcut(Shortcut shortcut) const;

    Command* save() const { return command(QStringLiteral("save")); }
    Command* saveAs() const { return command(QStringLiteral("saveAs")); }
    Command* undo() const { return command(QStringLiteral("undo")); }
    Command* redo() const { return command(QStringLiteral("redo")); }
    Command* exportWeighIn() const { return command(QStringLiteral("exportWeighIn")); }
    Command* exportPoolSheets() const { return command(QStringLiteral("exportPoolSheets")); }
    Command* exportMatPlan() const { return command(QStringLiteral("exportMatPlan")); }
    Command* focusSearch() const { return command(QStringLiteral("focusSearch")); }
    Command* toggleSidebar() const { return command(QStringLiteral("toggleSidebar")); }
    Command* resetClasses() const { return command(QStringLiteral("resetClasses")); }
    Command* reload() const { return command(QStringLiteral("reload")); }
    QList<Command*> shortcuts() const;
    QVariantList shortcutList() const;

private:
    void build();
    QList<Command*> m_commands;
};

} // namespace kivora
