#include "host/ui/host.h"
#include "host/ui/accessible_item.h"
#include "host/ui/content_scope.h"
#include "host/host_services.h"
#include "host/ui/host_bridge.h"
#include "host/ui/theme.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimer>

namespace kivora {

MainWindow::MainWindow()
{
    setObjectName(QStringLiteral("main"));
    setTitle(QStringLiteral("Kivora Planner"));
    resize(initialSize());
    setMinimumSize(QSize(800, 600));
    // Everything drawn clipped to the window from the first frame on: a list's
    // clip then only moves the scissor, where it would otherwise need drawing
    // states of its own, each a shader program linked and compiled for it by a
    // software OpenGL. Popups included, so a tooltip or menu adds none either.
    contentItem()->setClip(true);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!destroying && closeRequestHandler && !closeRequestHandler()) {
        event->ignore();
        return;
    }
    event->accept();
    QQuickWindow::closeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    const bool reload = event->key() == Qt::Key_F5
        || (event->key() == Qt::Key_R && event->modifiers() == Qt::ControlModifier);
    if (reload && !event->isAutoRepeat()) {
        event->accept();
        emit reloadRequested();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

Host::Host(HostServices& services, TextStorage& preferences, ContentFactory factory, QObject* parent)
    : QObject(parent), m_services(services), m_preferences(preferences), m_factory(std::move(factory))
{
    installAccessibleItems();
    // The dialogs start in the folders remembered in these preferences, unless
    // the services were given folders of their own.
    if (!m_services.dialogFolders()) {
        m_folders = std::make_unique<DialogFolders>(m_preferences);
        m_services.setDialogFolders(m_folders.get());
    }
}

Host::~Host()
{
    unloadContent();
    if (m_folders && m_services.dialogFolders() == m_folders.get())
        m_services.setDialogFolders(nullptr);
}

QUrl Host::rootUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Kivora/Root.qml"));
}

QUrl Host::importsUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Kivora/ModuleImports.qml"));
}

QString Host::start(bool show)
{
    // Creating the first window has Qt check OpenGL, which loads the OpenGL
    // driver: the largest single cost of a start. So that check runs on a thread
    // of its own (GraphicsWarmUp) while the QML engine is made and the content
    // built, and the window is created after both. The dynamic loader runs one
    // load at a time, and takes the same lock when a thread first registers a
    // thread-local object: what does either on the way to the content does so
    // before the check begins — the plugin libraries of the QML modules the
    // content imports (QML then finds them loaded), the first thread-local
    // object of this thread (PCRE2's JIT stack, registered by the regular
    // expressions of the plugin search), and Qt's accessibility bridge (the
    // D-Bus library), which Qt sets up on first use.
    QFile imports(QLatin1Char(':') + importsUrl().path());
    if (imports.open(QIODevice::ReadOnly | QIODevice::Text)) {
        const QStringList modules = QmlPluginPreload::importedModules(QString::fromUtf8(imports.readAll()));
        m_plugins.load(QmlPluginPreload::pluginFiles(modules, QmlPluginPreload::defaultImportPaths()));
    }
    QAccessible::isActive();
    m_warmUp.start();
    // Text drawn the way the platform draws it (FreeType, at its size) rather
    // than from distance fields: as sharp, and a first frame needs no distance
    // field computed for every glyph on it.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
    m_engine = std::make_unique<QQmlEngine>();
    const QString error = loadContent();
    m_warmUp.finish();
    if (!error.isEmpty())
        return error;
    m_window = std::make_unique<MainWindow>();
    connect(m_window.get(), &MainWindow::reloadRequested, this, &Host::reloadContent, Qt::QueuedConnection);
    attachContent();
    waitForFirstFrame();
    if (show) {
        m_window->show();
        m_window->requestActivate();
    }
    return {};
}

QString Host::loadContent()
{
    m_scope = std::make_unique<ContentScope>(m_services, m_session, m_preferences, *this);
    if (!m_engine)
        m_engine = std::make_unique<QQmlEngine>();
    m_scope->attachTo(m_engine.get());
    new HostBridge(*m_scope);
    // At the start the content is built before the window exists (start()), at
    // the size the window will have, so that nothing is laid out twice.
    m_theme = new Theme(m_window.get(), m_scope.get());
    if (!m_window)
        m_theme->setWindowSize(MainWindow::initialSize());
    if (m_factory)
        m_factory(*m_scope);

    QQmlComponent component(m_engine.get(), rootUrl());
    if (component.isError())
        return component.errorString();
    QObject* object = component.beginCreate(m_engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        return component.isError() ? component.errorString() : QStringLiteral("the root content is not an item");
    }
    if (m_window) {
        item->setParentItem(m_window->contentItem());
    } else {
        m_holder = std::make_unique<QQuickItem>();
        m_holder->setSize(MainWindow::initialSize());
        item->setParentItem(m_holder.get());
    }
    component.completeCreate();
    if (component.isError()) {
        delete item;
        return component.errorString();
    }
    m_root = item;
    return {};
}

void Host::attachContent()
{
    m_window->closeRequestHandler = m_closeRequestHandler;
    if (m_theme)
        m_theme->setWindow(m_window.get());
    if (m_root)
        m_root->setParentItem(m_window->contentItem());
    m_holder.reset();
}

void Host::unloadContent()
{
    m_closeRequestHandler = nullptr;
    if (m_window)
        m_window->closeRequestHandler = nullptr;
    delete m_root.data();
    m_root = nullptr;
    m_holder.reset();
    m_engine.reset();
    m_scope.reset();
}

void Host::reloadContent()
{
    unloadContent();
    waitForFirstFrame();
    const QString error = loadContent();
    if (!error.isEmpty())
        qFatal("An error occurred while running the application: %s", qPrintable(error));
    m_window->update();
}

void Host::releaseUnusedComponents()
{
    if (m_engine)
        m_engine->trimComponentCache();
}

void Host::waitForFirstFrame()
{
    m_frameShown = false;
    disconnect(m_frameConnection);
    // frameSwapped comes from the render thread; only the first one matters.
    m_frameConnection = connect(m_window.get(), &QQuickWindow::frameSwapped, this, &Host::firstFrameShown,
                                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

void Host::firstFrameShown()
{
    if (m_frameShown)
        return;
    m_frameShown = true;
    auto pending = std::exchange(m_afterFrame, {});
    for (auto& [context, work] : pending) {
        if (context)
            work();
    }
}

void Host::afterFirstFrame(QObject* context, std::function<void()> work)
{
    if (!context || !work)
        return;
    if (m_frameShown) {
        QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
        return;
    }
    m_afterFrame.emplace_back(context, std::move(work));
}

void Host::setCloseRequestHandler(std::function<bool()> handler)
{
    // Kept here too: the content sets it before the window exists (start()).
    m_closeRequestHandler = std::move(handler);
    if (m_window)
        m_window->closeRequestHandler = m_closeRequestHandler;
}

void Host::destroyWindow()
{
    if (!m_window)
        return;
    m_window->destroying = true;
    m_window->close();
    // Leave the event loop after the handler that asked for it has returned.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
}

} // namespace kivora
