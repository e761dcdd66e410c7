#pragma once
// The real window and QML content, driven by scripted host services and
// preferences in a temporary folder. Tests find controls by objectName.
#include "host/preference_storage.h"
#include "host/scripted_host_services.h"
#include "host/ui/host.h"

#include <QQuickItem>
#include <QTemporaryDir>
#include <memory>

namespace kivora::test {

class UiHarness {
public:
    // factory: what populates each content load (the application's own by default).
    explicit UiHarness(Host::ContentFactory factory = {}, bool useAppContent = true);
    ~UiHarness();

    Host& host() { return *m_host; }
    ScriptedHostServices& services() { return m_services; }
    PreferenceStorage& preferences() { return *m_preferences; }
    QString prefsFile() const { return m_dir.filePath(QStringLiteral("prefs.ini")); }
    QString tempPath(const QString& name) const { return m_dir.filePath(name); }

    QQuickWindow* window() { return m_host->window(); }
    QObject* find(const QString& objectName) const;
    QQuickItem* item(const QString& objectName) const;

    // Lets queued work (mirror steps, deferred calls) run.
    static void settle(int msecs = 0);

    // Restart: a new host with the same preferences file, as after quitting.
    void restart();

private:
    void build();

    QTemporaryDir m_dir;
    ScriptedHostServices m_services;
    std::unique_ptr<PreferenceStorage> m_preferences;
    Host::ContentFactory m_factory;
    std::unique_ptr<Host> m_host;
};

} // namespace kivora::test
