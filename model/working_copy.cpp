/*
 * Builds the collections of one session, ties them to a shared unsaved mark and undo history, and
 * merges their change signals into one. The parts are QObject children of the working copy, which
 * deletes them after its own destructor body has run.
 */
#include "model/working_copy.h"

namespace kivora {

// Members are initialised in the order the header declares them, which must keep the mark ahead of
// the collections and the teams ahead of the fighters that refer to them.
WorkingCopy::WorkingCopy(TextStorage& session, QObject* parent)
    : QObject(parent)
    , m_history(new ChangeHistory(this))
    , m_unsaved(new UnsavedMark(session, this))
    , m_teams(new TeamsStore(session, *m_unsaved, this))
    , m_fighters(new FightersStore(session, *m_unsaved, *m_teams, this))
    , m_classes(new ClassesStore(session, *m_unsaved, this))
    , m_pools(new PoolsList(session, *m_unsaved, this))
{
    for (MirroredCollection* c : {static_cast<MirroredCollection*>(m_fighters),
                                  static_cast<MirroredCollection*>(m_teams),
                                  static_cast<MirroredCollection*>(m_classes),
                                  static_cast<MirroredCollection*>(m_pools)}) {
        connect(c, &MirroredCollection::changed, this, &WorkingCopy::changed);
        // Attached only after the collections have restored their records, so restoring adds no
        // undo steps.
        c->setHistory(m_history);
    }
}

WorkingCopy::~WorkingCopy()
{
    // Has to happen here, while the child collections still exist.
    flushMirrors();
}

void WorkingCopy::flushMirrors()
{
    m_fighters->flushMirror();
    m_teams->flushMirror();
    m_classes->flushMirror();
    m_pools->flushMirror();
}

void WorkingCopy::markSaved()
{
    m_unsaved->markSaved();
}

void WorkingCopy::setUuidSource(const UuidSource& source)
{
    m_fighters->setUuidSource(source);
    m_teams->setUuidSource(source);
    m_classes->setUuidSource(source);
    m_pools->setUuidSource(source);
}

} // namespace kivora
