#pragma once
// The frame as the views see it: they navigate and register their leave guard
// through this, never through the frame itself. The frame implements it
// (Q_INTERFACES(kivora::Navigator)); a view model finds it in its content scope.
#include <QObject>
#include <QString>

namespace kivora {

class Navigator {
public:
    virtual ~Navigator() = default;
    // Shows the route at path, asking the current view's leave guard first.
    virtual void navigate(const QString& path) = 0;
    // view implements LeaveGuard. Its guard holds while the view is shown and
    // ends with the next route change or with the object.
    virtual void registerLeaveGuard(QObject* view) = 0;
};

} // namespace kivora

Q_DECLARE_INTERFACE(kivora::Navigator, "app.kivora.Navigator/1")
