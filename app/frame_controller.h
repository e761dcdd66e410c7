#pragma once
// The frame's state and operations for QML: current route, navigation items,
// sidebar, header controls, leave guard, shortcuts, language switching. QML lays
// it out; everything decided here is tested in C++. The views reach it only as a
// Navigator; the shared filter values are their own object (ViewFilters).
#include "app/frame_logic.h"
#include "app/nav_items_model.h"
#include "app/sidebar_fold.h"
#include "views/navigation.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QWindow>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class QQmlEngine;
class QJSEngine;


namespace kivora {

class CommandTable;
class ContentScope;
class LeaveGuard;
class Preferences;
class ViewFilters;
class WindowHost;

class FrameController final : public QObject, public Navigator {
    Q_OBJECT
    Q_INTERFACES(kivora::Navigator)
    QML_NAMED_ELEMENT(Frame)
    QML_SINGLETON

    Q_PROPERTY(QString currentPath READ currentPath NOTIFY currentPathChanged)
    Q_PROPERTY(QString routeName READ routeName NOTIFY currentPathChanged)
    Q_PROPERTY(QUrl viewUrl READ viewUrl NOTIFY viewUrlChanged)
    // The sidebar's items; the rows stay, their flags change in place.
    Q_PROPERTY(QAbstractItemModel* navItems READ navItemsModel CONSTANT)
    // Every item's text key, in order (the sidebar sizes itself by the longest text).
    Q_PROPERTY(QStringList navTextKeys READ navTextKeys CONSTANT)
    Q_PROPERTY(bool sessionActive READ sessionActive NOTIFY sessionActiveChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)

    Q_PROPERTY(bool showSearch READ showSearch NOTIFY currentPathChanged)
    Q_PROPERTY(bool showSexFilter READ showSexFilter NOTIFY currentPathChanged)
    Q_PROPERTY(bool showTeamFilter READ showTeamFilter NOTIFY currentPathChanged)
    Q_PROPERTY(bool showAgeClassFilter READ showAgeClassFilter NOTIFY currentPathChanged)
    Q_PROPERTY(bool showWeightToggle READ showWeightToggle NOTIFY currentPathChanged)
    // The header's end cluster; where it is not shown it keeps its place.
    Q_PROPERTY(bool showActions READ showActions NOTIFY currentPathChanged)
    Q_PROPERTY(bool showResetClasses READ showResetClasses NOTIFY currentPathChanged)
    // The sex filter menu's entries: {textKey, value}.
    Q_PROPERTY(QVariantList sexFilterOptions READ sexFilterOptionList CONSTANT)

    Q_PROPERTY(QStringList teamLabels READ teamLabels NOTIFY teamLabelsChanged)
    Q_PROPERTY(QVariantList ageClassOptions READ ageClassOptions NOTIFY ageClassOptionsChanged)

    Q_PROPERTY(bool leaveDecisionPending READ leaveDecisionPending NOTIFY leaveDecisionPendingChanged)
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(QString nextLocale READ nextLocaleCode NOTIFY localeChanged)

public:
    FrameController(ContentScope& scope, Preferences& preferences, WindowHost& window, ViewFilters& filters);
    ~FrameController() override;
    static FrameController* create(QQmlEngine* engine, QJSEngine*);

    QString currentPath() const { return m_path; }
    QString routeName() const { return routeNameOf(m_path); }
    // The current route's view; empty for an unrouted path, a view not built in,
    // and for the turn of the event loop between leaving a view and building the next.
    QUrl viewUrl() const;
    NavItemsModel* navItemsModel() { return &m_navItems; }
    static QStringList navTextKeys();
    bool sessionActive() const { return m_sessionActive; }
    bool sidebarCollapsed() const { return m_fold.collapsed(); }

    bool showSearch() const { return headerControlsFor(m_path).search; }
    bool showSexFilter() const { return headerControlsFor(m_path).sexFilter; }
    bool showTeamFilter() const { return headerControlsFor(m_path).teamFilter; }
    bool showAgeClassFilter() const { return headerControlsFor(m_path).ageClassFilter; }
    bool showWeightToggle() const { return headerControlsFor(m_path).weightToggle; }
    bool showActions() const { return headerControlsFor(m_path).actions; }
    bool showResetClasses() const { return headerControlsFor(m_path).resetClasses; }
    static QVariantList sexFilterOptionList();

    QStringList teamLabels() const { return m_teamLabels; }
    QVariantList ageClassOptions() const { return m_ageClassOptions; }
    bool leaveDecisionPending() const { return !m_pendingPath.isNull(); }
    QString locale() const { return m_locale; }
    QString nextLocaleCode() const { return nextLocale(m_locale); }

    // Inputs from the working copy and the localisation.
    void setSessionActive(bool active);
    void setTeamLabels(const QStringList& labels);
    void setAgeClassOptions(const QVariantList& options);
    void setLocale(const QString& locale);
    // Asks the localisation to show another language (wired by the application).
    std::function<void(const QString&)> applyLocale;
    // The commands whose keys the frame's key filter listens for.
    void setCommands(CommandTable* commands);

    // Navigator
    Q_INVOKABLE void navigate(const QString& path) override;
    Q_INVOKABLE void registerLeaveGuard(QObject* view) override;

    Q_INVOKABLE void cycle(int direction);
    // Moves the focus into the header's search field where the route has one.
    void focusSearch();
    // The main area's scroll position that brings a focused control into view.
    Q_INVOKABLE qreal revealOffset(qreal contentY, qreal viewHeight, qreal contentHeight, qreal top,
                                   qreal bottom) const;
    Q_INVOKABLE void toggleSidebar();
    // The window's width: below 1100 px the sidebar folds by itself.
    void setWindowWidth(double width);
    Q_INVOKABLE void switchLocale();
    // "save", "discard" or anything else for cancel.
    Q_INVOKABLE void resolveLeave(const QString& decision);
    // Window-wide key handling, also while an input has the focus; the window's
    // width from then on folds the sidebar.
    Q_INVOKABLE void installKeyHandler(QWindow* window);
    // The shortcut's effect; true when the key was one of the frame's.
    bool handleKey(int key, Qt::KeyboardModifiers modifiers, const QString& text);

signals:
    void currentPathChanged();
    void viewUrlChanged();
    void sessionActiveChanged();
    void sidebarCollapsedChanged();
    void teamLabelsChanged();
    void ageClassOptionsChanged();
    void leaveDecisionPendingChanged();
    void localeChanged();
    void focusSearchRequested();
    void collapseTooltipHideRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void go(const QString& path);
    QUrl viewUrlOf(const QString& path) const;
    void updateView();
    // The focused text input holds an edit of its own that its text undo takes back.
    bool focusHoldsTextEdit() const;
    LeaveGuard* guard() const;

    Preferences& m_preferences;
    WindowHost& m_window;
    ViewFilters& m_filters;
    QString m_path;
    QUrl m_viewUrl;
    bool m_viewPending = false;
    NavItemsModel m_navItems;
    bool m_sessionActive = false;
    SidebarFold m_fold{false};
    QMetaObject::Connection m_widthConnection;
    QStringList m_teamLabels;
    QVariantList m_ageClassOptions;
    QPointer<QObject> m_guard;
    QString m_pendingPath; // null while no decision is pending
    QString m_locale = QStringLiteral("de");
    QPointer<QWindow> m_keyWindow;
    QPointer<CommandTable> m_commands;
    bool m_apple = false;
};

} // namespace kivora
