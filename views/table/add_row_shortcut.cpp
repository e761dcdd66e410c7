/*
 * Filters one window's key events and calls a callback on the add-row key combination, before the
 * focused item sees the key. Only one window is watched at a time.
 */
#include "views/table/add_row_shortcut.h"
#include "model/lists/table_keys.h"

#include <QKeyEvent>

namespace kivora {

AddRowShortcut::AddRowShortcut(std::function<void()> triggered, QObject* parent)
    : QObject(parent), m_triggered(std::move(triggered))
{
}

AddRowShortcut::~AddRowShortcut()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool AddRowShortcut::setWindow(QWindow* window)
{
    if (window == m_window)
        return false;
    if (m_window)
        m_window->removeEventFilter(this);
    // The QPointer becomes null when the window is destroyed, so no filter is removed from a dead
    // window.
    m_window = window;
    if (window)
        window->installEventFilter(this);
    return true;
}

bool AddRowShortcut::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isFocusAddRowKey(key->key(), key->modifiers(), key->text())) {
            event->accept();
            // A text input would claim the combination as a shortcut first.
            if (event->type() == QEvent::ShortcutOverride)
                return false;
            if (m_triggered)
                m_triggered();
            // Consumes the key press, so a focused text input does not also receive it.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kivora
