#pragma once
// Standard error is for what the user must read: a command's diagnostics, a
// usage mistake, a fatal error. Qt's own chatter (a missing XDG_RUNTIME_DIR, a
// platform plugin's notes, QML warnings) stays out of it unless asked for.
namespace kivora {

// Installs the filter unless `verbose`. Critical and fatal messages always pass;
// so do the messages of the logging categories beginning with `keptPrefix`
// (e.g. "kivora.", the program's own diagnostic log); nullptr keeps none. The
// last messages held back are printed before a fatal one, as its likely cause.
void installMessageFilter(bool verbose, const char* keptPrefix = nullptr);

} // namespace kivora
