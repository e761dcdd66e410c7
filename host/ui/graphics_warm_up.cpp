#include "host/ui/graphics_warm_up.h"

#include <QGuiApplication>
#include <QOpenGLContext>
#include <QQuickWindow>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qguiapplication_platform.h>
#include <cstring>
#include <qpa/qplatformintegration.h>
#include <thread>

// Xlib's headers define macros (Bool, None, Status, ...) that clash with Qt's:
// they come after every Qt header, and only this file includes them.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace kivora {

struct GraphicsWarmUp::State {
    std::thread thread;
};

GraphicsWarmUp::~GraphicsWarmUp()
{
    finish();
}

bool GraphicsWarmUp::start()
{
    if (m_state || QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return false;
    // Qt sets up its OpenGL integration (GLX) on first use and without a lock:
    // here, on the GUI thread, before the thread below can ask for it.
    QPlatformIntegration* platform = QGuiApplicationPrivate::platformIntegration();
    if (!platform || !platform->hasCapability(QPlatformIntegration::OpenGL))
        return false;
    if (QQuickWindow::graphicsApi() != QSGRendererInterface::OpenGL)
        return false;
    Display* display = x11->display();
    m_state = new State;
    m_state->thread = std::thread([display] {
        // Qt made Xlib thread-safe (XInitThreads), as its render thread needs.
        // Qt's check makes its throwaway context current on a pbuffer, except for
        // two vendors where it falls back to a window, which only the GUI thread
        // may create: for those, only the driver is loaded (asking GLX anything
        // about a screen loads it).
        const char* vendor = glXGetClientString(display, GLX_VENDOR);
        if (vendor && (std::strcmp(vendor, "ATI") == 0 || std::strcmp(vendor, "Chromium") == 0)) {
            glXQueryExtensionsString(display, DefaultScreen(display));
            return;
        }
        QOpenGLContext::supportsThreadedOpenGL();
    });
    return true;
}

void GraphicsWarmUp::finish()
{
    if (!m_state)
        return;
    if (m_state->thread.joinable())
        m_state->thread.join();
    delete m_state;
    m_state = nullptr;
}

} // namespace kivora
