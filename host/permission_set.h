#pragma once
#include <QString>
#include <QStringList>

namespace kivora {

// The host services the window content may call. Anything else is refused.
class PermissionSet {
public:
    static const QStringList& granted();
    static bool isGranted(const QString& service) { return granted().contains(service); }
    static QString refusal(const QString& service)
    {
        return QStringLiteral("%1 not allowed: the service is not in the window's permission set").arg(service);
    }
};

} // namespace kivora
