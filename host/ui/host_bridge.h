#pragma once
// The one door from QML to the host. It exposes exactly the granted services;
// call() with any other service name answers with an error value.
#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;

class HostBridge final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Host)
    QML_SINGLETON
    Q_PROPERTY(QString lang READ lang NOTIFY langChanged)
    Q_PROPERTY(QString route READ route WRITE setRoute NOTIFY routeChanged)
public:
    explicit HostBridge(ContentScope& scope);
    static HostBridge* create(QQmlEngine* engine, QJSEngine*);

    // Generic entry: {"ok": value} or {"error": text}.
    Q_INVOKABLE QVariantMap call(const QString& service, const QVariantMap& args = {});

    Q_INVOKABLE void openAddress(const QString& address);
    Q_INVOKABLE void reload();
    Q_INVOKABLE QUrl icon(const QString& name) const;

    QString lang() const;
    QString route() const;
    void setRoute(const QString& route);

signals:
    void langChanged();
    void routeChanged();

private:
    ContentScope& m_scope;
};

} // namespace kivora
