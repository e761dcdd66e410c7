#pragma once
// The table parts' C++ types as QML sees them.
#include "model/lists/entry_draft.h"

#include <QtQml/qqmlregistration.h>

namespace kivora {

// An add row's values, reached through a view model's `entry`.
struct EntryDraftForeign {
    Q_GADGET
    QML_FOREIGN(kivora::EntryDraft)
    QML_ANONYMOUS
};

} // namespace kivora
