#include "host/host_services.h"

#include <QUrl>

namespace kivora {

bool isOpenableAddress(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == u"mailto" || scheme == u"tel" || scheme == u"http" || scheme == u"https";
}

} // namespace kivora
