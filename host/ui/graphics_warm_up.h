#pragma once
// Creating the first window on X11 makes Qt check OpenGL (a throwaway context,
// made current once, decides whether the scene graph may render on a thread of
// its own), and that check loads the OpenGL driver: the largest single cost of a
// start. GraphicsWarmUp runs that same check on a thread of its own while the
// GUI thread builds the window content; Qt keeps its answer, so creating the
// window afterwards costs next to nothing. Where this does not apply (not xcb,
// no GLX, a renderer other than OpenGL) it does nothing.

namespace kivora {

class GraphicsWarmUp {
public:
    GraphicsWarmUp() = default;
    ~GraphicsWarmUp();
    GraphicsWarmUp(const GraphicsWarmUp&) = delete;
    GraphicsWarmUp& operator=(const GraphicsWarmUp&) = delete;

    // Starts the check; call on the GUI thread after the application object
    // exists. False when it does not apply or has already been started.
    bool start();
    // Waits for it. Call before the first window is created: Qt's check is not
    // made to run twice at once.
    void finish();

private:
    struct State;
    State* m_state = nullptr;
};

} // namespace kivora
