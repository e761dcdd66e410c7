#include "host/ui/host.h"
#include "host/ui/accessible_item.h"
#include "host/ui/content_scope.h"
#include "host/host_services.h"
#include "host/ui/host_bridge.h"
#include "host/ui/theme.h"

#include <QCloseEvent>
#include <QCoreApplication>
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
    resize(1280, 800);
    setMinimumSize(QSize(800, 600));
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

QString Host::start(bool show)
{
    // The content's QML types load on the engine's loader thread while the window
    // and its graphics are set up here; loadContent() then finds them ready.
    m_engine = std::make_unique<QQmlEngine>();
    QQmlComponent early(m_engine.get(), rootUrl(), QQmlComponent::Asynchronous);
    m_window = std::make_unique<MainWindow>();
    connect(m_window.get(), &MainWindow::reloadRequested, this, &Host::reloadContent, Qt::QueuedConnection);
    waitForFirstFrame();
    const QString error = loadContent();
    if (!error.isEmpty())
        return error;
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
    new Theme(m_window.get(), m_scope.get());
    if (m_factory)
        m_factory(*m_scope);

    QQmlComponent component(m_engine.get(), rootUrl());
    // The types may still be loading on the loader thread (start()).
    while (component.isLoading())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    if (component.isError())
        return component.errorString();
    QObject* object = component.beginCreate(m_engine->rootContext());
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        delete object;
        return component.isError() ? component.errorString() : QStringLiteral("the root content is not an item");
    }
    item->setParentItem(m_window->contentItem());
    component.completeCreate();
    if (component.isError()) {
        delete item;
        return component.errorString();
    }
    m_root = item;
    return {};
}

void Host::unloadContent()
{
    if (m_window)
        m_window->closeRequestHandler = nullptr;
    delete m_root.data();
    m_root = nullptr;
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
    if (m_window)
        m_window->closeRequestHandler = std::move(handler);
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
