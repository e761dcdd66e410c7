#pragma once
// What every Qt Quick item of the program tells the accessibility bus, and what
// its accessible actions do. Qt 6.4 gets two things wrong for Qt Quick Controls:
// the "Press"/"Toggle" actions of a button, switch or menu item do nothing unless
// the QML handles them itself, and a disabled item is reported enabled. One
// interface class for all items puts both right, so no view has to.
#include <QString>

class QQuickItem;

namespace kivora {

// Installs the interface factory (once per process). Items created afterwards
// and items whose interface is created afterwards get the program's interface.
void installAccessibleItems();

// The accessible actions, as the bus would run them: "Press" and "Toggle" act
// like a click (queued, so the caller returns before a dialog opens); items
// behind a modal dialog take no action, like the mouse cannot reach them.
bool accessibleActionBlocked(const QQuickItem* item);

} // namespace kivora
