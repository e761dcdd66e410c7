#include "support/window_harness.h"
#include "app/app_content.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace kivora::test {

UiHarness::UiHarness(Host::ContentFactory factory, bool useAppContent)
{
    if (factory)
        m_factory = std::move(factory);
    else if (useAppContent)
        m_factory = populateAppContent;
    build();
}

UiHarness::~UiHarness() = default;

void UiHarness::build()
{
    m_preferences = std::make_unique<PreferenceStorage>(prefsFile());
    m_host = std::make_unique<Host>(m_services, *m_preferences, m_factory);
    const QString error = m_host->start(true);
    if (!error.isEmpty())
        ADD_FAILURE() << "window content failed to load: " << error.toStdString();
    settle();
}

void UiHarness::restart()
{
    m_host.reset();
    m_preferences.reset();
    build();
}

QObject* UiHarness::find(const QString& objectName) const
{
    // The content root is a visual child of the window, not a QObject child.
    for (QObject* root : {static_cast<QObject*>(m_host->rootItem()),
                          static_cast<QObject*>(m_host->window()->contentItem())}) {
        if (!root)
            continue;
        if (root->objectName() == objectName)
            return root;
        if (QObject* found = root->findChild<QObject*>(objectName))
            return found;
    }
    return nullptr;
}

QQuickItem* UiHarness::item(const QString& objectName) const
{
    return qobject_cast<QQuickItem*>(find(objectName));
}

void UiHarness::settle(int msecs)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < msecs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace kivora::test
