#pragma once
// Per-window session-storage keys of the working copy.
#include "host/text_storage.h"

namespace kivora::keys {

inline QString fighters() { return storageKey("fighters"); }
inline QString teams() { return storageKey("teams"); }
inline QString classes() { return storageKey("classes"); }
inline QString pools() { return storageKey("pools"); }
inline QString sessionActive() { return storageKey("session-active"); }
// The unsaved mark is kept here too, so a reload of the window content does not
// hide unsaved work from the close guard.
inline QString unsaved() { return storageKey("unsaved"); }

} // namespace kivora::keys
