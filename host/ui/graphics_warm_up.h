#pragma once
// Loading the OpenGL driver is the largest single cost of a start on X11, and
// Qt does it on the GUI thread when the first window is created. GraphicsWarmUp
// loads it on a thread of its own over a separate X connection while the GUI
// thread builds the window content; the window's own GLX set-up then finds the
// driver's libraries already loaded. Where this does not apply (not xcb, no GLX)
// it does nothing.

namespace kivora {

class GraphicsWarmUp {
public:
    GraphicsWarmUp() = default;
    ~GraphicsWarmUp();
    GraphicsWarmUp(const GraphicsWarmUp&) = delete;
    GraphicsWarmUp& operator=(const GraphicsWarmUp&) = delete;

    // Starts loading; call on the GUI thread after the application object exists.
    void start();
    // Waits for the loading thread and closes its connection; the driver stays
    // loaded for as long as the window's own connection uses it.
    void finish();

private:
    struct State;
    State* m_state = nullptr;
};

} // namespace kivora
