/*
 * Keeps the flag and its session-storage entry in step: after construction, set() alone changes
 * either.
 */
#include "model/unsaved_mark.h"
#include "model/storage_keys.h"

namespace kivora {

UnsavedMark::UnsavedMark(TextStorage& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
    , m_unsaved(session.get(keys::unsaved()) == QStringLiteral("1"))
{
}

void UnsavedMark::markUnsaved() { set(true); }
void UnsavedMark::markSaved() { set(false); }

void UnsavedMark::set(bool unsaved)
{
    // Repeated marks neither touch storage nor signal.
    if (m_unsaved == unsaved)
        return;
    m_unsaved = unsaved;
    if (unsaved)
        m_session.set(keys::unsaved(), QStringLiteral("1"));
    else
        m_session.remove(keys::unsaved());
    // Emitted last, when flag and storage are already updated.
    emit hasUnsavedChangesChanged(unsaved);
}

} // namespace kivora
