/*
 * Builds the window under test and finds its objects for the tests. Construction and restart share
 * build, which makes the preferences, then the host that is given them, and runs events until the
 * layout has settled. Objects are found by name in a breadth-first walk. A restart makes a new
 * host, so objects found earlier must be looked up again.
 */
#include "support/window_harness.h"
#include "main/app_content.h"

#include <QCoreApplication>
#include <QSet>
#include <QElapsedTimer>
#include <QTest>
#include <gtest/gtest.h>

namespace kivora::test {

UiHarness::UiHarness(Host::ContentFactory factory, bool useAppContent)
{
    // A given factory wins over useAppContent; with neither, m_factory stays empty.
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
    m_host->window()->requestActivate();
    QTest::qWaitForWindowActive(m_host->window(), 1000);
    QTest::qWaitForWindowExposed(m_host->window(), 1000);
    // Layouts are polished with the first frames; positions are final after that.
    settle(100);
}

void UiHarness::restart()
{
    // The host was given a reference to the preferences, so it goes first. Both are gone before
    // build opens the same file again.
    m_host.reset();
    m_preferences.reset();
    build();
}

QObject* UiHarness::find(const QString& objectName) const
{
    // Repeater delegates and popup contents are visual children only, declared
    // objects QObject children only: walk both trees. Invisible duplicates (an
    // item that moves between layouts) lose against visible ones.
    QObject* hidden = nullptr;
    QList<QObject*> queue;
    QSet<QObject*> seen;
    queue << m_host->window()->contentItem();
    if (m_host->rootItem())
        queue << m_host->rootItem();
    while (!queue.isEmpty()) {
        QObject* o = queue.takeFirst();
        if (!o || seen.contains(o))
            continue;
        // An item can be reached both as a QObject child and as a visual child; this keeps it from
        // being walked twice.
        seen.insert(o);
        if (o->objectName() == objectName) {
            auto* item = qobject_cast<QQuickItem*>(o);
            if (!item || item->isVisible())
                return o;
            // The first hidden match is kept and returned only if no visible one turns up.
            if (!hidden)
                hidden = o;
        }
        for (QObject* child : o->children())
            queue << child;
        if (auto* item = qobject_cast<QQuickItem*>(o))
            for (QQuickItem* child : item->childItems())
                queue << child;
    }
    return hidden;
}

QQuickItem* UiHarness::item(const QString& objectName) const
{
    return qobject_cast<QQuickItem*>(find(objectName));
}

void UiHarness::settle(int msecs)
{
    QElapsedTimer t;
    t.start();
    // The body runs at least once, so settle(0) still handles queued events.
    do {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    } while (t.elapsed() < msecs);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

} // namespace kivora::test
