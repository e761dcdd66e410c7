#include "host/ui/graphics_warm_up.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QTest>
#include <atomic>
#include <gtest/gtest.h>

using kivora::GraphicsWarmUp;

// Qt's OpenGL check, run on the warm-up's thread, leaves the same answer Qt
// would have found on the GUI thread (llvmpipe renders on a thread of its own),
// and a window created after it draws. Only X11 has the warm-up.
TEST(GraphicsWarmUp, AWindowCreatedAfterTheCheckDrawsItsFirstFrame)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "the warm-up runs on X11 only";
    GraphicsWarmUp warmUp;
    ASSERT_TRUE(warmUp.start());
    EXPECT_FALSE(warmUp.start());
    warmUp.finish();
    warmUp.finish();
    EXPECT_TRUE(QOpenGLContext::supportsThreadedOpenGL());

    QQuickWindow window;
    window.resize(64, 64);
    std::atomic<bool> swapped{false};
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&swapped] { swapped = true; },
                     Qt::DirectConnection);
    window.show();
    EXPECT_TRUE(QTest::qWaitFor([&swapped] { return swapped.load(); }, 20000));
    EXPECT_EQ(window.rendererInterface()->graphicsApi(), QSGRendererInterface::OpenGL);
}
