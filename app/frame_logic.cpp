/*
 * Holds the frame's fixed tables and answers questions about them with functions that keep no
 * changing state, so a result depends on the arguments alone. Paths are the keys that tie the
 * functions together: route names, the current item, cycling and header controls compare the same
 * strings, so renaming a path means changing it in the table and in headerControlsFor. Cycling
 * builds on the same current and enabled tests that the sidebar model uses for its flags, which
 * keeps keyboard steps and the sidebar in agreement.
 */
#include "app/frame_logic.h"

#include <algorithm>

namespace kivora {

const std::vector<NavItem>& navItems()
{
    // The order is both the cycling order and the row order of NavItemsModel, which indexes this
    // vector by row number. Built on the first call and kept until the program ends, so references
    // to its items stay valid.
    static const std::vector<NavItem> items{
        {QStringLiteral("/"), QStringLiteral("home"), QStringLiteral("house"), QStringLiteral("NAV.home"), true},
        {QStringLiteral("/athletes"), QStringLiteral("athletes"), QStringLiteral("person-running"), QStringLiteral("NAV.athletes"), false},
        {QStringLiteral("/teams"), QStringLiteral("teams"), QStringLiteral("shield"), QStringLiteral("NAV.teams"), false},
        {QStringLiteral("/classes"), QStringLiteral("classes"), QStringLiteral("weight-scale"), QStringLiteral("NAV.classes"), false},
        {QStringLiteral("/pools"), QStringLiteral("pools"), QStringLiteral("layer-group"), QStringLiteral("NAV.pools"), false},
        {QStringLiteral("/check"), QStringLiteral("check"), QStringLiteral("clipboard-check"), QStringLiteral("NAV.check"), false},
        {QStringLiteral("/settings"), QStringLiteral("settings"), QStringLiteral("gear"), QStringLiteral("NAV.settings"), true},
    };
    return items;
}

const std::vector<SubRoute>& subRoutes()
{
    static const std::vector<SubRoute> routes{
        {QStringLiteral("/pools/day-plan"), QStringLiteral("dayPlan")},
    };
    return routes;
}

QString navItemId(const QString& path)
{
    // Takes out every slash, not just the leading one: "/pools/day-plan" would become
    // "nav-item-poolsday-plan".
    QString rest = path;
    rest.remove(QLatin1Char('/'));
    return QStringLiteral("nav-item-") + (rest.isEmpty() ? QStringLiteral("home") : rest);
}

QString routeNameOf(const QString& path)
{
    for (const NavItem& item : navItems())
        if (item.path == path)
            return item.routeName;
    for (const SubRoute& route : subRoutes())
        if (route.path == path)
            return route.routeName;
    return {};
}

bool isCurrentItem(const QString& itemPath, const QString& currentPath)
{
    if (itemPath == u"/")
        return currentPath == u"/";
    // The appended slash ends the match at a whole path segment: "/pools" matches
    // "/pools/day-plan" but not "/poolside".
    return currentPath == itemPath || currentPath.startsWith(itemPath + QLatin1Char('/'));
}

bool isItemEnabled(const NavItem& item, bool sessionActive)
{
    return item.alwaysEnabled || sessionActive;
}

std::optional<QString> cyclePath(const QString& currentPath, int direction, bool sessionActive)
{
    const auto& items = navItems();
    const int count = static_cast<int>(items.size());
    int start = -1;
    // An exact match comes first; only when it fails does the prefix search below run, from index
    // 1 because home has no sub-paths. From "/pools/day-plan" the start is therefore 4, the row of
    // "/pools".
    for (int i = 0; i < count; ++i)
        if (items[static_cast<size_t>(i)].path == currentPath)
            start = i;
    // From a sub-route, as from the item it belongs to.
    for (int i = 1; start < 0 && i < count; ++i)
        if (isCurrentItem(items[static_cast<size_t>(i)].path, currentPath))
            start = i;
    int pos = start;
    for (int step = 0; step < count; ++step) {
        // In C++ the remainder of a negative number is negative, so count is added before the
        // second modulo: from row 0 with direction -1, (-1 % 7 + 7) % 7 gives 6.
        pos = ((pos + direction) % count + count) % count;
        // Back at the start, no other item is enabled. Without a session, stepping forward from
        // "/" passes rows 1 to 5 and stops at "/settings".
        if (pos == start)
            return std::nullopt;
        if (isItemEnabled(items[static_cast<size_t>(pos)], sessionActive))
            return items[static_cast<size_t>(pos)].path;
    }
    return std::nullopt;
}

HeaderControls headerControlsFor(const QString& path)
{
    // Starts from the struct's defaults, where only actions is true. Paths are compared whole, so
    // "/pools/day-plan" and unrouted paths keep just the end cluster.
    HeaderControls c;
    if (path == u"/athletes") {
        c.search = c.sexFilter = c.teamFilter = true;
    } else if (path == u"/teams") {
        c.search = true;
    } else if (path == u"/classes") {
        c.search = c.ageClassFilter = c.weightToggle = c.resetClasses = true;
    } else if (path == u"/settings") {
        c.actions = false;
    }
    return c;
}

const std::vector<FilterOption>& sexFilterOptions()
{
    static const std::vector<FilterOption> options{
        {QStringLiteral("ATHLETES.filter.allSex"), QString()},
        {QStringLiteral("ATHLETES.sex.male"), QStringLiteral("male")},
        {QStringLiteral("ATHLETES.sex.female"), QStringLiteral("female")},
    };
    return options;
}

double revealOffset(double contentY, double viewHeight, double contentHeight, double top, double bottom,
                    double margin)
{
    // Content shorter than the view gives 0 here, which also keeps the lower bound of the clamp
    // from exceeding the upper one.
    const double maxY = std::max(0.0, contentHeight - viewHeight);
    double y = contentY;
    // The bottom edge is fitted first and the top edge second, so the top wins when both cannot
    // fit. With view height 400, position 0, margin 20 and a span from 500 to 540, the position
    // becomes 540 + 20 - 400 = 160.
    if (bottom + margin > y + viewHeight)
        y = bottom + margin - viewHeight;
    if (top - margin < y)
        y = top - margin;
    // The margin may reach past the content: a span ending at 1000 in content 1000 high asks for
    // 620 in the same view and gets 600.
    return std::clamp(y, 0.0, maxY);
}

QString nextLocale(const QString& current)
{
    static const QStringList locales{QStringLiteral("de"), QStringLiteral("en")};
    const qsizetype i = locales.indexOf(current);
    return i < 0 ? locales.first() : locales[(i + 1) % locales.size()];
}

bool isApplePlatform(const QString& platformName)
{
    for (const char* name : {"mac", "iphone", "ipad", "ipod"})
        if (platformName.contains(QLatin1String(name), Qt::CaseInsensitive))
            return true;
    // Qt reports macOS as "macos" and iOS as "ios".
    return platformName.compare(QLatin1String("ios"), Qt::CaseInsensitive) == 0;
}

Qt::KeyboardModifier commandModifier(bool apple)
{
    // Qt maps Cmd to ControlModifier on macOS; Ctrl elsewhere is ControlModifier too.
    // On Apple systems the physical Ctrl key arrives as MetaModifier and must not count.
    Q_UNUSED(apple);
    return Qt::ControlModifier;
}

Shortcut shortcutFor(int key, Qt::KeyboardModifiers modifiers, const QString& text, bool apple)
{
    if (!modifiers.testFlag(commandModifier(apple)))
        return Shortcut::None;
    // Tested by key code before the Shift check below, which would otherwise swallow redo; Caps
    // Lock makes no difference here.
    if (key == Qt::Key_Z)
        return modifiers.testFlag(Qt::ShiftModifier) ? Shortcut::Redo : Shortcut::Undo;
    if (key == Qt::Key_Y && !apple && !modifiers.testFlag(Qt::ShiftModifier))
        return Shortcut::Redo;
    // Letters count only as the lower-case character the key produces: with Shift
    // it is upper-case; Caps Lock shows in the produced text. With Ctrl held the
    // text may be a control character, so the key names the letter then.
    if (modifiers.testFlag(Qt::ShiftModifier))
        return Shortcut::None;
    QChar produced;
    // The produced text takes precedence: "K" from Caps Lock stays upper-case and matches nothing
    // below. A control character is not a letter, so Key_K then yields 'a' + 10, which is 'k'.
    if (text.size() == 1 && text.at(0).isLetter())
        produced = text.at(0);
    else if (key >= Qt::Key_A && key <= Qt::Key_Z)
        produced = QChar(u'a' + (key - Qt::Key_A));
    else
        return Shortcut::None;
    switch (produced.unicode()) {
    case u'k':
    case u'f': return Shortcut::FocusSearch;
    case u'b': return Shortcut::ToggleSidebar;
    case u's': return Shortcut::Save;
    default: return Shortcut::None;
    }
}

} // namespace kivora
