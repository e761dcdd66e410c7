#include "host/ui/graphics_warm_up.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <string>
#include <thread>

// Xlib's headers define macros (Bool, None, Status, ...) that clash with Qt's:
// they come after every Qt header, and only this file includes them.
#include <GL/glx.h>
#include <X11/Xlib.h>

namespace kivora {

struct GraphicsWarmUp::State {
    std::thread thread;
    Display* display = nullptr;
};

GraphicsWarmUp::~GraphicsWarmUp()
{
    finish();
}

void GraphicsWarmUp::start()
{
    if (m_state || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return;
    // The display Qt uses, which need not be $DISPLAY (-display).
    const std::string name = DisplayString(x11->display());
    m_state = new State;
    State* state = m_state;
    state->thread = std::thread([state, name] {
        // Its own connection: Xlib calls on Qt's display from a second thread
        // would need Qt's locking.
        Display* display = XOpenDisplay(name.c_str());
        if (!display)
            return;
        state->display = display;
        // Asking GLX anything about a screen makes the vendor library load the
        // screen's driver.
        glXQueryExtensionsString(display, DefaultScreen(display));
    });
}

void GraphicsWarmUp::finish()
{
    if (!m_state)
        return;
    if (m_state->thread.joinable())
        m_state->thread.join();
    if (m_state->display)
        XCloseDisplay(m_state->display);
    delete m_state;
    m_state = nullptr;
}

} // namespace kivora
