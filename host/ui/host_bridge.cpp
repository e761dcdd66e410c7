/*
 * Carries requests from QML to the services, window and document that the ContentScope refers to,
 * keeping no state but that reference. call() checks the permission, matches the service name and
 * wraps the outcome in a map with one key; lang and route are read afresh on each access.
 */
#include "host/ui/host_bridge.h"
#include "host/host_document.h"
#include "host/host_services.h"
#include "host/permission_set.h"
#include "host/window_host.h"
#include "host/ui/content_scope.h"

#include <QFile>
#include <QTimer>

namespace kivora {

// The scope becomes the QObject parent: it deletes the bridge, and create() finds it among the
// scope's direct children.
HostBridge::HostBridge(ContentScope& scope) : QObject(&scope), m_scope(scope)
{
    connect(&scope.document(), &HostDocument::langChanged, this, &HostBridge::langChanged);
}

HostBridge* HostBridge::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<HostBridge>(engine);
}

QVariantMap HostBridge::call(const QString& service, const QVariantMap& args)
{
    auto error = [](const QString& text) { return QVariantMap{{QStringLiteral("error"), text}}; };
    auto ok = [](const QVariant& value) { return QVariantMap{{QStringLiteral("ok"), value}}; };
    // Checked before any argument is read, so a refused name reaches no service. A granted name
    // without a branch below ends in the same refusal text.
    if (!PermissionSet::isGranted(service))
        return error(PermissionSet::refusal(service));

    HostServices& host = m_scope.services();
    const QString path = args.value(QStringLiteral("path")).toString();
    if (service == u"read_file") {
        auto r = host.readFile(path);
        return r ? ok(r.value()) : error(r.error());
    }
    if (service == u"write_file") {
        auto r = host.writeFile(path, args.value(QStringLiteral("content")).toString());
        return r ? ok(QVariant()) : error(r.error().text);
    }
    if (service == u"dialog.open") {
        auto r = host.openSessionDialog();
        // Cancelling is not an error: the answer is "ok" with an invalid QVariant, so QML has to
        // test the value.
        return ok(r ? QVariant(*r) : QVariant());
    }
    if (service == u"dialog.save") {
        auto r = host.saveSessionDialog(args.value(QStringLiteral("defaultPath")).toString());
        return ok(r ? QVariant(*r) : QVariant());
    }
    if (service == u"opener.open_url") {
        auto r = host.openAddress(args.value(QStringLiteral("url")).toString());
        return r ? ok(QVariant()) : error(r.error());
    }
    if (service == u"app.version") {
        auto r = host.appVersion();
        return r ? ok(r.value()) : error(r.error());
    }
    if (service == u"window.destroy") {
        m_scope.window().destroyWindow();
        return ok(QVariant());
    }
    return error(PermissionSet::refusal(service));
}

void HostBridge::openAddress(const QString& address)
{
    m_scope.services().openAddress(address);
}

void HostBridge::reload()
{
    // Not from inside the handler that asked: the caller belongs to the content.
    WindowHost* window = &m_scope.window();
    // Captures the window host, not this: reloadContent() deletes the scope and this bridge with
    // it.
    QTimer::singleShot(0, [window] { window->reloadContent(); });
}

QUrl HostBridge::icon(const QString& name) const
{
    // With name "close", the file checked is ":/icons/close.svg" and the URL returned
    // "qrc:/icons/close.svg"; a missing icon gives an empty URL.
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    if (!QFile::exists(path))
        return {};
    return QUrl(QStringLiteral("qrc") + path);
}

QString HostBridge::lang() const
{
    return m_scope.document().lang();
}

QString HostBridge::route() const
{
    return m_scope.window().route();
}

void HostBridge::setRoute(const QString& route)
{
    // An unchanged route emits nothing, which stops two-way bindings from looping. Host holds the
    // value, so it outlives a reload.
    if (route == m_scope.window().route())
        return;
    m_scope.window().setRoute(route);
    emit routeChanged();
}

} // namespace kivora
