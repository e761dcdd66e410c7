#pragma once
// The working copy of one planning session: athletes, teams, class catalog and
// pools, each mirrored to per-window session storage, plus the unsaved mark.
#include "model/change_history.h"
#include "model/classes_store.h"
#include "model/fighters_store.h"
#include "model/pools_list.h"
#include "model/teams_store.h"
#include "model/unsaved_mark.h"

#include <QObject>

namespace kivora {

class TextStorage;

// Owns the four collections, the unsaved mark and the undo history of their
// changes; one per load of the window content (a child of the content scope), so
// the history starts empty with every load. On construction everything is
// restored from `session` without marking anything; `session` must outlive this object.
class WorkingCopy final : public QObject {
    Q_OBJECT
public:
    explicit WorkingCopy(TextStorage& session, QObject* parent = nullptr);
    // Writes mirrors still pending, so no change is lost with the content.
    ~WorkingCopy() override;

    FightersStore& fighters() { return *m_fighters; }
    TeamsStore& teams() { return *m_teams; }
    ClassesStore& classes() { return *m_classes; }
    PoolsList& pools() { return *m_pools; }
    UnsavedMark& unsavedMark() { return *m_unsaved; }
    ChangeHistory& history() { return *m_history; }
    const ChangeHistory& history() const { return *m_history; }
    const FightersStore& fighters() const { return *m_fighters; }
    const TeamsStore& teams() const { return *m_teams; }
    const ClassesStore& classes() const { return *m_classes; }
    const PoolsList& pools() const { return *m_pools; }
    const UnsavedMark& unsavedMark() const { return *m_unsaved; }

    bool hasUnsavedChanges() const { return m_unsaved->hasUnsavedChanges(); }

    // Runs every pending mirror step now (the content goes, a benchmark measures).
    void flushMirrors();
    // Clears the unsaved mark. The mark is set with each change, so changes made
    // earlier in the same operation (start fresh, session load, save) count as saved.
    void markSaved();

    // Where new identifiers come from (all four collections); tests inject one.
    void setUuidSource(const UuidSource& source);

signals:
    // Any collection changed (forwarded from each collection's changed()).
    void changed();

private:
    ChangeHistory* m_history;
    UnsavedMark* m_unsaved;
    TeamsStore* m_teams;
    FightersStore* m_fighters;
    ClassesStore* m_classes;
    PoolsList* m_pools;
};

} // namespace kivora
