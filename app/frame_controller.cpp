#include "app/frame_controller.h"
#include "app/command_table.h"
#include "views/leave_guard.h"
#include "model/prefs/preferences.h"
#include "model/view_filters.h"
#include "host/window_host.h"
#include "host/ui/content_scope.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QQmlEngine>
#include <QSysInfo>
#include <QWindow>

namespace kivora {

Q_LOGGING_CATEGORY(lcFrame, "kivora.frame")

namespace {
// Room kept around a control scrolled into view, so its focus ring shows.
constexpr qreal kRevealMargin = 16;
} // namespace

FrameController::FrameController(ContentScope& scope, Preferences& preferences, WindowHost& window,
                                 ViewFilters& filters)
    : QObject(&scope), m_preferences(preferences), m_window(window), m_filters(filters)
{
    m_path = window.route();
    if (m_path.isEmpty())
        m_path = QStringLiteral("/");
    m_fold = SidebarFold(preferences.sidebarCollapsed());
    m_viewUrl = viewUrlOf(m_path);
    m_navItems.update(m_sessionActive, m_path);
    QQmlEngine::setObjectOwnership(&m_navItems, QQmlEngine::CppOwnership);
    QString platform = QSysInfo::productType();
    if (platform.isEmpty())
        platform = QSysInfo::prettyProductName();
    m_apple = isApplePlatform(platform);
}

FrameController::~FrameController() = default;

FrameController* FrameController::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<FrameController>(engine);
}

QStringList FrameController::navTextKeys()
{
    QStringList keys;
    for (const NavItem& item : navItems())
        keys << item.textKey;
    return keys;
}

QUrl FrameController::viewUrl() const
{
    return m_viewUrl;
}

QUrl FrameController::viewUrlOf(const QString& path) const
{
    const QString name = routeNameOf(path);
    if (name.isEmpty())
        return {};
    const QString file = QStringLiteral("/qt/qml/Kivora/") + name.at(0).toUpper() + name.mid(1) + QStringLiteral("View.qml");
    if (!QFile::exists(QLatin1Char(':') + file))
        return {};
    return QUrl(QStringLiteral("qrc:") + file);
}

QVariantList FrameController::sexFilterOptionList()
{
    QVariantList list;
    for (const FilterOption& option : sexFilterOptions())
        list.append(QVariantMap{{QStringLiteral("textKey"), option.textKey}, {QStringLiteral("value"), option.value}});
    return list;
}

void FrameController::setSessionActive(bool active)
{
    if (active == m_sessionActive)
        return;
    m_sessionActive = active;
    m_navItems.update(m_sessionActive, m_path);
    emit sessionActiveChanged();
}

void FrameController::setTeamLabels(const QStringList& labels)
{
    if (labels == m_teamLabels)
        return;
    m_teamLabels = labels;
    emit teamLabelsChanged();
}

void FrameController::setAgeClassOptions(const QVariantList& options)
{
    if (options == m_ageClassOptions)
        return;
    m_ageClassOptions = options;
    emit ageClassOptionsChanged();
}

void FrameController::setLocale(const QString& locale)
{
    if (locale == m_locale)
        return;
    m_locale = locale;
    emit localeChanged();
}

void FrameController::navigate(const QString& path)
{
    if (path == m_path)
        return;
    if (leaveDecisionPending())
        return; // at most one decision at a time
    if (LeaveGuard* g = guard(); g && g->hasContent()) {
        m_pendingPath = path;
        emit leaveDecisionPendingChanged();
        return;
    }
    go(path);
}

void FrameController::go(const QString& path)
{
    m_path = path;
    m_window.setRoute(path);
    // The guard belongs to the view being left; the next view registers its own.
    m_guard = nullptr;
    // Every view opens unfiltered.
    m_filters.reset();
    m_navItems.update(m_sessionActive, m_path);
    emit currentPathChanged();
    updateView();
}

// The view being left goes first. Its Loader only schedules its deletion, so the
// next view is built at the next turn of the event loop, after it is gone: with
// a large session the two (tables, cards, their indexes) would otherwise be in
// memory together, and the freed memory of one would not serve the other. The
// engine's compiled types of the view left go too before the next is built.
void FrameController::updateView()
{
    const QUrl next = viewUrlOf(m_path);
    if (next == m_viewUrl)
        return;
    const bool leaving = !m_viewUrl.isEmpty();
    m_viewUrl = leaving ? QUrl() : next;
    emit viewUrlChanged();
    if (!leaving || m_viewPending)
        return;
    m_viewPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_viewPending = false;
            m_window.releaseUnusedComponents();
            updateView();
        },
        Qt::QueuedConnection);
}

void FrameController::cycle(int direction)
{
    if (auto target = cyclePath(m_path, direction, m_sessionActive))
        navigate(*target);
}

void FrameController::toggleSidebar()
{
    emit collapseTooltipHideRequested();
    if (m_fold.toggle())
        m_preferences.setSidebarCollapsed(m_fold.wideCollapsed());
    emit sidebarCollapsedChanged();
}

void FrameController::setWindowWidth(double width)
{
    const bool before = m_fold.collapsed();
    m_fold.setWidth(width);
    if (m_fold.collapsed() != before)
        emit sidebarCollapsedChanged();
}

void FrameController::switchLocale()
{
    const QString next = nextLocale(m_locale);
    if (applyLocale)
        applyLocale(next);
    else
        setLocale(next);
    m_preferences.setStoredLocale(next);
}

void FrameController::registerLeaveGuard(QObject* view)
{
    if (view && !qobject_cast<LeaveGuard*>(view)) {
        qCWarning(lcFrame) << "not a leave guard, ignored:" << view->metaObject()->className();
        return;
    }
    m_guard = view;
}

LeaveGuard* FrameController::guard() const
{
    return qobject_cast<LeaveGuard*>(m_guard.data());
}

void FrameController::resolveLeave(const QString& decision)
{
    if (!leaveDecisionPending())
        return;
    const QString target = m_pendingPath;
    m_pendingPath = QString();
    emit leaveDecisionPendingChanged();
    LeaveGuard* g = guard();
    if (decision == u"save") {
        if (g)
            g->save();
        go(target);
    } else if (decision == u"discard") {
        if (g)
            g->discard();
        go(target);
    }
}

void FrameController::installKeyHandler(QWindow* window)
{
    if (m_keyWindow)
        m_keyWindow->removeEventFilter(this);
    disconnect(m_widthConnection);
    m_keyWindow = window;
    if (window) {
        window->installEventFilter(this);
        m_widthConnection = connect(window, &QWindow::widthChanged, this, [this](int width) { setWindowWidth(width); });
        setWindowWidth(window->width());
    }
}

bool FrameController::handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    Command* command = m_commands ? m_commands->forShortcut(shortcutFor(key, modifiers, text, m_apple)) : nullptr;
    if (!command)
        return false;
    command->triggerWith(modifiers.testFlag(Qt::ShiftModifier));
    return true;
}

void FrameController::setCommands(CommandTable* commands)
{
    m_commands = commands;
}

void FrameController::focusSearch()
{
    if (showSearch())
        emit focusSearchRequested();
}

bool FrameController::focusHoldsTextEdit() const
{
    QObject* focus = m_keyWindow ? m_keyWindow->focusObject() : nullptr;
    if (!focus)
        return false;
    // The table cells say whether they hold typed text not yet written.
    const QVariant uncommitted = focus->property("uncommittedEdit");
    if (uncommitted.isValid())
        return uncommitted.toBool();
    // Any other text input (the search, the add rows) while it has text to take back.
    if (focus->inherits("QQuickTextInput") || focus->inherits("QQuickTextEdit"))
        return focus->property("canUndo").toBool() || focus->property("canRedo").toBool();
    return false;
}

// Kept beside the Qt Quick shortcuts for what they cannot express: a letter
// shortcut counts only as the lower-case character the key produces (Shift or
// Caps Lock make it do nothing), it is taken before a text input claims the
// key, and undo and redo give way to a text input's own undo while it holds an
// edit. The commands are those of the command table.
bool FrameController::eventFilter(QObject* watched, QEvent* event)
{
    const auto isHistoryKey = [this](QKeyEvent* key) {
        const Shortcut s = shortcutFor(key->key(), key->modifiers(), key->text(), m_apple);
        return (s == Shortcut::Undo || s == Shortcut::Redo) && focusHoldsTextEdit();
    };
    if (watched == m_keyWindow && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // A text input's own undo comes first while it holds an edit.
        if (isHistoryKey(key))
            return QObject::eventFilter(watched, event);
        if (handleKey(key->key(), key->modifiers(), key->text())) {
            event->accept();
            return true;
        }
    }
    // Text inputs claim Ctrl+letter combinations first; take ours before they do.
    if (watched == m_keyWindow && event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (shortcutFor(key->key(), key->modifiers(), key->text(), m_apple) != Shortcut::None
            && !isHistoryKey(key)) {
            event->accept();
            return false;
        }
    }
    return QObject::eventFilter(watched, event);
}

qreal FrameController::revealOffset(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top,
                                   qreal bottom) const
{
    return kivora::revealOffset(contentY, viewHeight, contentHeight, top, bottom, kRevealMargin);
}

} // namespace kivora
