#pragma once
// The window side of the host as the frame sees it: the close request (which the
// frame may refuse), destroying the window, the route kept across reloads, and
// the reload of the window content itself.
#include <QString>
#include <functional>

class QObject;

namespace kivora {

class WindowHost {
public:
    virtual ~WindowHost() = default;
    // The handler returns true to let the window close. It is forgotten on reload.
    virtual void setCloseRequestHandler(std::function<bool()> handler) = 0;
    // Ends the window at once, without a further close request, and with it the process.
    virtual void destroyWindow() = 0;
    virtual QString route() const = 0;
    virtual void setRoute(const QString& route) = 0;
    // Destroys and re-creates the window content; session storage and route stay.
    virtual void reloadContent() = 0;
    // Lets go of what the QML engine keeps of components no longer in use (the
    // compiled types of a view that was left); they are made again when next needed.
    virtual void releaseUnusedComponents() = 0;
    // Runs `work` on the GUI thread once the window has put the current content's
    // first frame on screen (soon, when it already has), unless `context` is gone
    // by then: for start-up work that must not delay that frame.
    virtual void afterFirstFrame(QObject* context, std::function<void()> work) = 0;
};

} // namespace kivora
