#pragma once
// What a view with an add row offers the frame, so that navigating away does not
// silently drop a half-typed new entry. The view model implements it (a QObject
// with Q_INTERFACES(kivora::LeaveGuard)) and registers itself with the Navigator.
#include <QObject>

namespace kivora {

class LeaveGuard {
public:
    virtual ~LeaveGuard() = default;
    // The view holds a new entry that has not been added.
    virtual bool hasContent() const = 0;
    // Adds the entry.
    virtual void save() = 0;
    // Drops the entry.
    virtual void discard() = 0;
};

} // namespace kivora

Q_DECLARE_INTERFACE(kivora::LeaveGuard, "app.kivora.LeaveGuard/1")
