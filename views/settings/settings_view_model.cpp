/*
 * Fetches the application version from the host once QML has finished creating the object, and
 * stays empty without a content scope.
 */
#include "views/settings/settings_view_model.h"
#include "host/host_services.h"
#include "host/ui/content_scope.h"

#include <QQmlEngine>

namespace kivora {

SettingsViewModel::SettingsViewModel(QObject* parent) : QObject(parent) {}

void SettingsViewModel::componentComplete()
{
    if (ContentScope* scope = ContentScope::of(qmlEngine(this)))
        requestVersion(scope->services());
}

void SettingsViewModel::requestVersion(HostServices& host)
{
    const Result<QString> answer = host.appVersion();
    // A failed request also clears a version shown earlier.
    const QString version = answer ? answer.value() : QString();
    if (version == m_version)
        return;
    m_version = version;
    emit versionTextChanged();
}

} // namespace kivora
