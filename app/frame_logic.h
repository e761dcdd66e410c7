#pragma once
// The frame's rules as plain functions: routes, navigation items, cycling,
// which header controls a route shows, and the keyboard shortcuts.
#include <QString>
#include <QStringList>
#include <Qt>
#include <optional>
#include <vector>

namespace kivora {

struct NavItem {
    QString path;
    QString routeName;
    QString icon;
    QString textKey;
    bool alwaysEnabled;
};

const std::vector<NavItem>& navItems();

// A view reached from another view, not from the sidebar: its navigation item
// is the one whose path begins its own ("/pools" for "/pools/day-plan").
struct SubRoute {
    QString path;
    QString routeName;
};
const std::vector<SubRoute>& subRoutes();

// "nav-item-" + path without "/", or "nav-item-home" for "/".
QString navItemId(const QString& path);
// The route name of a routed path ("home", "athletes", "dayPlan", …), empty for any other path.
QString routeNameOf(const QString& path);
// "/" is current only at exactly "/"; other items also for sub-paths.
bool isCurrentItem(const QString& itemPath, const QString& currentPath);
bool isItemEnabled(const NavItem& item, bool sessionActive);
// The next enabled item's path stepping by direction (+1 / -1) with wrap-around;
// nullopt when no other enabled item is found.
std::optional<QString> cyclePath(const QString& currentPath, int direction, bool sessionActive);

struct HeaderControls {
    bool search = false;
    bool sexFilter = false;
    bool teamFilter = false;
    bool ageClassFilter = false;
    bool weightToggle = false;
    // The end cluster (save button, auto-save indicator) is shown; where it is
    // not, it keeps its place in the header.
    bool actions = true;
    bool resetClasses = false;
};
HeaderControls headerControlsFor(const QString& path);

struct FilterOption {
    QString textKey;
    QString value;
};
// The sex filter menu's entries, in order; the empty value means all.
const std::vector<FilterOption>& sexFilterOptions();

// The scroll position of the main area that shows the span [top, bottom] of its
// content with margin around it, moving as little as possible: unchanged when the
// span is in view; the span's top when it is taller than the view.
double revealOffset(double contentY, double viewHeight, double contentHeight, double top, double bottom,
                    double margin);

// "de" → "en" → "de"; anything else → "de".
QString nextLocale(const QString& current);

// The keys the frame's key filter recognises (see CommandTable); the other
// commands' keys are Qt Quick shortcuts.
enum class Shortcut { None, FocusSearch, ToggleSidebar, Save, Undo, Redo };

// Cmd on macOS and iOS, Ctrl elsewhere, recognised from the platform name.
bool isApplePlatform(const QString& platformName);
Qt::KeyboardModifier commandModifier(bool apple);

// key, modifiers and produced text of a key press → the frame filter's shortcut it means.
// Letters count only as the lower-case character the key produces, except for
// undo (Z) and redo (Shift+Z, and Y outside Apple systems).
Shortcut shortcutFor(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool apple);

} // namespace kivora
