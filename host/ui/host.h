#pragma once
// The host window: one QQuickWindow that lives for the whole run, and the window
// content — a QML engine, a ContentScope and the root item — that can be torn
// down and built again (reload) while the window and its session storage stay.
#include "host/dialog_folders.h"
#include "host/session_storage.h"
#include "host/ui/graphics_warm_up.h"
#include "host/ui/qml_plugin_preload.h"
#include "host/window_host.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QQmlEngine;

namespace kivora {

class ContentScope;
class Theme;
class HostServices;
class TextStorage;

class MainWindow final : public QQuickWindow {
    Q_OBJECT
public:
    MainWindow();
    static QSize initialSize() { return {1280, 800}; }
    std::function<bool()> closeRequestHandler;
    bool destroying = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

signals:
    void reloadRequested();
};

class Host final : public QObject, public WindowHost {
    Q_OBJECT
public:
    // Fills a fresh scope with the per-load objects before the root item is created.
    using ContentFactory = std::function<void(ContentScope&)>;

    Host(HostServices& services, TextStorage& preferences, ContentFactory factory,
         QObject* parent = nullptr);
    ~Host() override;

    // Creates the window and loads the content; an error text when that fails.
    QString start(bool show = true);

    MainWindow* window() const { return m_window.get(); }
    QQuickItem* rootItem() const { return m_root; }
    QQmlEngine* engine() const { return m_engine.get(); }
    ContentScope* scope() const { return m_scope.get(); }
    SessionStorage& sessionStorage() { return m_session; }

    void setCloseRequestHandler(std::function<bool()> handler) override;
    void destroyWindow() override;
    QString route() const override { return m_route; }
    void setRoute(const QString& route) override { m_route = route; }
    void reloadContent() override;
    void releaseUnusedComponents() override;
    void afterFirstFrame(QObject* context, std::function<void()> work) override;

    // The root QML file; tests may point it elsewhere.
    static QUrl rootUrl();
    // A document that imports the modules the content uses; their plugin
    // libraries are loaded first (start()).
    static QUrl importsUrl();

private:
    QString loadContent();
    void attachContent();
    void unloadContent();
    void waitForFirstFrame();
    void firstFrameShown();

    HostServices& m_services;
    TextStorage& m_preferences;
    ContentFactory m_factory;
    std::unique_ptr<DialogFolders> m_folders;
    SessionStorage m_session;
    QString m_route = QStringLiteral("/");
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<ContentScope> m_scope;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QQuickItem> m_root;
    QPointer<Theme> m_theme;
    // Holds the content while it is built before the window (start()).
    std::unique_ptr<QQuickItem> m_holder;
    std::function<bool()> m_closeRequestHandler;
    QmlPluginPreload m_plugins;
    GraphicsWarmUp m_warmUp;
    bool m_frameShown = false;
    QMetaObject::Connection m_frameConnection;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> m_afterFrame;
};

} // namespace kivora
