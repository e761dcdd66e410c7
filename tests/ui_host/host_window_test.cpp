/*
 * Drives the host through a real window and checks the state it opens in, what a reload keeps and
 * drops, when deferred start-up work runs, what the bridge refuses and whether icon names lead to
 * embedded images. Each test builds its own UiHarness, which has created the window and the
 * content by the time its constructor returns. Reloads, close requests and deferred work finish in
 * the event loop, so the tests call settle() between such an action and the checks on it.
 */
#include "support/window_harness.h"
#include "main/app_content.h"
#include "host/ui/content_scope.h"
#include "host/ui/host_bridge.h"

#include <QFile>
#include <QQmlEngine>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>

using namespace kivora;
using kivora::test::UiHarness;

TEST(HostWindow, OpensAsConfigured)
{
    UiHarness ui;
    QQuickWindow* w = ui.window();
    EXPECT_EQ(w->objectName(), "main");
    EXPECT_EQ(w->title(), "Kivora Planner");
    EXPECT_EQ(w->size(), QSize(1280, 800));
    EXPECT_EQ(w->minimumSize(), QSize(800, 600));
    // 16777215 in each direction is Qt's value for a window without a maximum size.
    EXPECT_EQ(w->maximumSize(), QSize((1 << 24) - 1, (1 << 24) - 1));
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->visibility(), QWindow::Maximized);
    EXPECT_NE(w->visibility(), QWindow::FullScreen);
    ASSERT_NE(ui.item("app"), nullptr);
    EXPECT_EQ(ui.item("app")->width(), 1280);
}

TEST(HostWindow, ReloadKeepsSessionStorageAndRouteButNotContent)
{
    UiHarness ui;
    // A QPointer turns null when its object is destroyed, so these two show that the reload really
    // deletes the old content and does not just cover it.
    QPointer<QQuickItem> before = ui.host().rootItem();
    QPointer<ContentScope> scopeBefore = ui.host().scope();
    ui.host().sessionStorage().set("kivora-planner:fighters", "[]");
    ui.host().setRoute("/pools");

    QTest::keyClick(ui.window(), Qt::Key_F5);
    UiHarness::settle();
    EXPECT_TRUE(before.isNull());
    EXPECT_TRUE(scopeBefore.isNull());
    EXPECT_EQ(ui.host().sessionStorage().get("kivora-planner:fighters"), QString("[]"));
    EXPECT_EQ(ui.host().route(), "/pools");
    ASSERT_NE(ui.item("app"), nullptr);

    // The first reload cleared the pointer, so it is aimed at the new root item before Ctrl+R is
    // tried as the second shortcut.
    before = ui.host().rootItem();
    QTest::keyClick(ui.window(), Qt::Key_R, Qt::ControlModifier);
    UiHarness::settle();
    EXPECT_TRUE(before.isNull());
    ASSERT_NE(ui.item("app"), nullptr);
}

// Start-up work that must not delay the first frame (the colour-scheme query)
// runs after the window has put the content's first frame on screen; after a
// reload it waits for the new content's frame; work whose object is gone is dropped.
TEST(HostWindow, StartUpWorkWaitsForTheFirstFrame)
{
    // ranAt gets one entry for each run of the deferred work: the number of frames shown by then.
    // The counter is atomic because frames may be counted on the render thread while the GUI
    // thread reads it.
    struct Probe {
        std::atomic<int> frames{0};
        std::vector<int> ranAt;
        bool counting = false;
    };
    auto probe = std::make_shared<Probe>();
    UiHarness ui([probe](ContentScope& scope) {
        populateAppContent(scope);
        // This function runs again on a reload. A second connection to the window would count each
        // frame twice.
        if (!probe->counting) {
            probe->counting = true;
            // At the start the content is built before its window exists; the
            // window is there (and has drawn nothing yet) when the event loop runs.
            auto* host = &dynamic_cast<Host&>(scope.window());
            QMetaObject::invokeMethod(host, [probe, host] {
                QQuickWindow* window = host->window();
                // With a threaded render loop frameSwapped comes from the render thread. The
                // direct connection counts there at once; a queued one could leave the count
                // behind when the deferred work reads it.
                QObject::connect(window, &QQuickWindow::frameSwapped, window, [probe] { ++probe->frames; },
                                 Qt::DirectConnection);
            }, Qt::QueuedConnection);
        }
        scope.window().afterFirstFrame(&scope, [probe] { probe->ranAt.push_back(probe->frames); });
    });
    // An assertion, since the next line reads the first entry. One build of the content gives one
    // run.
    ASSERT_EQ(probe->ranAt.size(), 1u);
    EXPECT_GE(probe->ranAt[0], 1);

    // Once a frame is shown, new work still runs from the event loop, not at once.
    bool later = false;
    ui.host().afterFirstFrame(ui.host().scope(), [&] { later = true; });
    EXPECT_FALSE(later);
    UiHarness::settle();
    EXPECT_TRUE(later);

    auto* gone = new QObject;
    bool ranForGone = false;
    ui.host().afterFirstFrame(gone, [&] { ranForGone = true; });
    // The object goes before the event loop has had a chance to run the work queued for it.
    delete gone;
    UiHarness::settle();
    EXPECT_FALSE(ranForGone);

    // With 5 frames shown so far, the second entry has to be 6 or more; work run at once on reload
    // would record 5.
    const int framesBeforeReload = probe->frames;
    QTest::keyClick(ui.window(), Qt::Key_F5);
    UiHarness::settle(100);
    ASSERT_EQ(probe->ranAt.size(), 2u);
    EXPECT_GT(probe->ranAt[1], framesBeforeReload);
}

TEST(HostWindow, BridgeRefusesServicesOutsideThePermissionSet)
{
    UiHarness ui;
    auto* bridge = ui.host().scope()->get<HostBridge>();
    ASSERT_NE(bridge, nullptr);
    // The answer is a map with either "ok" or "error". A refused service reports through "error"
    // too, so QML has one place to look.
    const QVariantMap refused = bridge->call("dialog.message", {{"message", "hi"}});
    EXPECT_TRUE(refused.contains("error"));
    EXPECT_FALSE(refused.contains("ok"));
    const QVariantMap version = bridge->call("app.version");
    EXPECT_EQ(version.value("ok").toString(), "0.1.5");
    // This service is permitted, so the error comes from the file system itself: the file does not
    // exist.
    const QVariantMap read = bridge->call("read_file", {{"path", ui.tempPath("none.json")}});
    EXPECT_EQ(read.value("error").toString(), "No such file or directory (os error 2)");
    const QVariantMap opened = bridge->call("opener.open_url", {{"url", "file:///etc/passwd"}});
    EXPECT_TRUE(opened.contains("error"));
    // The refusal comes before the host services are reached, so no address was recorded as
    // opened.
    EXPECT_TRUE(ui.services().openedAddresses().isEmpty());
}

TEST(HostWindow, CloseRequestCanBeRefused)
{
    UiHarness ui;
    int asked = 0;
    // Returning false vetoes the close. The counter shows that the handler is asked once for one
    // request.
    ui.host().setCloseRequestHandler([&] { ++asked; return false; });
    ui.window()->close();
    UiHarness::settle();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(ui.window()->isVisible());
}

TEST(Icons, EveryIconNameHasACompiledImage)
{
    UiHarness ui;
    auto* bridge = ui.host().scope()->get<HostBridge>();
    const char* names[] = {"arrow-down-z-a", "arrow-rotate-left", "arrow-up-a-z", "chevron-down", "chevron-left",
        "chevron-right", "circle-half-stroke", "circle-pause", "file-arrow-down", "file-import", "filter-slash",
        "floppy-disk", "folder-open", "gear", "globe", "house", "layer-group", "list-tree", "magnifying-glass",
        "moon", "octagon-xmark", "pen", "person-running", "plus", "shield", "sparkles", "sun", "trash",
        "triangle-exclamation", "venus-mars", "weight-scale", "wand-magic-sparkles", "file-pdf"};
    for (const char* name : names) {
        const QUrl url = bridge->icon(QString::fromLatin1(name));
        ASSERT_TRUE(url.isValid()) << name;
        // A URL such as qrc:/x/y.svg has the path /x/y.svg; with a colon in front it becomes the
        // resource name :/x/y.svg that QFile can open.
        QFile f(QStringLiteral(":") + url.path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        EXPECT_TRUE(f.readAll().contains("<svg")) << name;
    }
    // An unknown name gives an invalid URL, not a URL that leads nowhere.
    EXPECT_FALSE(bridge->icon("no-such-icon").isValid());
    for (int size : {32, 128, 256})
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/appicon/icon-%1.png").arg(size))) << size;
}
