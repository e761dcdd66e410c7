#pragma once
// The settings view's own state: the application version, asked of the host each
// time the view is shown. The two switches bind to the Prefs singleton directly.
#include <QObject>
#include <QString>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>

namespace kivora {

class HostServices;

class SettingsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    // "" until the host has answered, and when it could not.
    Q_PROPERTY(QString versionText READ versionText NOTIFY versionTextChanged)

public:
    explicit SettingsViewModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    QString versionText() const { return m_version; }
    // Asks the host for the version; a failed request leaves the text empty.
    void requestVersion(HostServices& host);

signals:
    void versionTextChanged();

private:
    QString m_version;
};

} // namespace kivora
