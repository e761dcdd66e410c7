/*
 * Holds the fixed list of service names behind isGranted; the match is exact and case-sensitive,
 * so "dialog.open" passes and "Dialog.Open" does not.
 */
#include "host/permission_set.h"

namespace kivora {

const QStringList& PermissionSet::granted()
{
    static const QStringList services{
        QStringLiteral("read_file"),        QStringLiteral("write_file"),
        QStringLiteral("dialog.open"),      QStringLiteral("dialog.save"),
        QStringLiteral("opener.open_url"),  QStringLiteral("app.version"),
        QStringLiteral("window.destroy"),   QStringLiteral("event.listen"),
    };
    return services;
}

} // namespace kivora
