#include "host/ui/accessible_item.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>
#include <QtGui/qaccessible.h>
#include <QtQml/qqml.h>

// Private Qt Quick headers: the public API of Qt 6.4 can neither report a
// disabled item nor run a button's click from the accessible action.
#include <QtQuick/private/qaccessiblequickitem_p.h>
#include <QtQuick/private/qquickaccessibleattached_p.h>
#include <QtQuick/private/qquickitem_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p.h>
#include <QtQuickTemplates2/private/qquickabstractbutton_p_p.h>
#include <QtQuickTemplates2/private/qquickoverlay_p.h>
#include <QtQuickTemplates2/private/qquickpopup_p.h>
#include <QtQuickTemplates2/private/qquicktooltip_p.h>

namespace kivora {

namespace {

// Hidden by an opacity of 0 here or on any ancestor (Qt only looks at the item).
bool transparent(const QQuickItem* item)
{
    for (const QQuickItem* it = item; it; it = it->parentItem())
        if (qFuzzyIsNull(it->opacity()))
            return true;
    return false;
}

QString toolTipText(QQuickItem* item)
{
    auto* tip = qobject_cast<QQuickToolTipAttached*>(qmlAttachedPropertiesObject<QQuickToolTip>(item, false));
    return tip ? tip->text() : QString();
}

// The same path a mouse click takes: pressed, released, the check state's next
// step for a checkable button (toggled), then clicked or the button's action.
void clickButton(QQuickAbstractButton* button)
{
    QQuickAbstractButtonPrivate* d = QQuickAbstractButtonPrivate::get(button);
    const QPointF centre(button->width() / 2, button->height() / 2);
    d->handlePress(centre, 0);
    d->handleRelease(centre, 0);
}

void runAction(QQuickItem* item, const QString& action)
{
    if (!item->isEnabled() || !item->isVisible() || accessibleActionBlocked(item))
        return;
    // A handler of the QML's own (Accessible.onPressAction) takes precedence.
    if (auto* attached = QQuickAccessibleAttached::attachedProperties(item); attached && attached->doAction(action))
        return;
    if (auto* button = qobject_cast<QQuickAbstractButton*>(item)) {
        clickButton(button);
        return;
    }
    // A combo box opens and closes its list.
    if (auto* popup = qobject_cast<QQuickPopup*>(item->property("popup").value<QObject*>())) {
        if (popup->isVisible())
            popup->close();
        else
            popup->open();
    }
}

class AccessibleItem final : public QAccessibleQuickItem {
public:
    using QAccessibleQuickItem::QAccessibleQuickItem;

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleQuickItem::state();
        QQuickItem* it = item();
        if (!it)
            return s;
        if (!it->isEnabled())
            s.disabled = true;
        if (transparent(it))
            s.invisible = true;
        return s;
    }

    QString text(QAccessible::Text t) const override
    {
        QString value = QAccessibleQuickItem::text(t);
        // An icon-only control is named by its tooltip.
        if (t == QAccessible::Name && value.isEmpty() && item())
            value = toolTipText(item());
        return value;
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleQuickItem::actionNames();
        // Every button takes "Press"; a checkable one (switch, check box,
        // checkable menu item) offers "Toggle" first.
        if (auto* button = qobject_cast<QQuickAbstractButton*>(item())) {
            if (!names.contains(pressAction()))
                names.prepend(pressAction());
            if (button->isCheckable()) {
                names.removeAll(toggleAction());
                names.prepend(toggleAction());
            }
        }
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action != pressAction() && action != toggleAction()) {
            QAccessibleQuickItem::doAction(action);
            return;
        }
        // Queued: the bus call returns at once, also when the click opens a
        // modal file dialog with an event loop of its own.
        QPointer<QQuickItem> target = item();
        QTimer::singleShot(0, target, [target, action] {
            if (target)
                runAction(target, action);
        });
    }
};

QAccessibleInterface* accessibleItemFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    // Only items that Qt Quick itself would expose (an Accessible attached
    // object or a control), so the tree stays the same.
    if (!item || !QQuickItemPrivate::get(item)->isAccessible)
        return nullptr;
    // Qt Quick sends no event when an item is enabled or disabled; a screen
    // reader that caches states would keep the old one.
    QObject::connect(item, &QQuickItem::enabledChanged, item, [item] {
        QAccessible::State changed;
        changed.disabled = true;
        changed.focusable = true;
        QAccessibleStateChangeEvent event(item, changed);
        QAccessible::updateAccessibility(&event);
    });
    return new AccessibleItem(item);
}

} // namespace

bool accessibleActionBlocked(const QQuickItem* item)
{
    QQuickWindow* window = item->window();
    if (!window)
        return false;
    QQuickOverlay* overlay = QQuickOverlay::overlay(window);
    if (!overlay || item == overlay)
        return false;
    // Top-most first: the first open modal popup that does not hold the item blocks it.
    const QList<QQuickItem*> boxes = QQuickItemPrivate::get(overlay)->paintOrderChildItems();
    for (auto it = boxes.crbegin(); it != boxes.crend(); ++it) {
        auto* popup = qobject_cast<QQuickPopup*>((*it)->parent());
        if (!popup || !popup->isVisible())
            continue;
        const QQuickItem* box = popup->popupItem();
        if (box == item || box->isAncestorOf(item))
            return false;
        if (popup->isModal())
            return true;
    }
    return false;
}

void installAccessibleItems()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    // Factories installed later are asked first, so this one comes before Qt Quick's.
    QAccessible::installFactory(accessibleItemFactory);
}

} // namespace kivora
