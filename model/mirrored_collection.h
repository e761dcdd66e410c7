#pragma once
#include "model/json/json_writer.h"
#include "model/uuid_source.h"

#include <QObject>
#include <vector>

namespace kivora {

class ChangeHistory;
class RecordList;
class TextStorage;
class UnsavedMark;

// Base of every collection of the working copy. A change marks the working copy
// unsaved and emits changed() at once (derived state recomputes from it), and
// schedules the mirror step with a queued call: at the next turn of the event
// loop the collection's session-storage key is set to its whole text. Several
// changes in one event thus give one write; nothing waits for that write. The
// text itself is produced only when the key is read (a reload of the window
// content reads it), or when the collection goes: an edit costs no serialising.
class MirroredCollection : public QObject {
    Q_OBJECT
public:
    const QString& storageKey() const { return m_key; }

    bool mirrorPending() const { return m_mirrorPending; }
    // Runs the pending mirror step now (no-op when none is pending).
    void flushMirror();
    // The collection goes: its text is produced now if the storage still waits
    // for it. Every collection calls it from its destructor, while it is whole.
    void releaseMirror();

    void setUuidSource(UuidSource source) { m_uuids = std::move(source); }
    // Where the changes of the collection's lists are recorded; null for none.
    void setHistory(ChangeHistory* history);

signals:
    // Emitted synchronously after every change of the collection.
    void changed();

protected:
    MirroredCollection(QString key, TextStorage& session, UnsavedMark& mark, QObject* parent);

    // Call after every change: marks, schedules the mirror step, emits changed().
    void notifyChanged();
    // Every change of `list` counts as a change of this collection, and is
    // recorded in the history.
    void watch(RecordList& list);
    ChangeHistory* history() const { return m_history; }
    // The collection's whole stored text, as UTF-8.
    virtual std::string mirrorText() const = 0;

    QString createUuid() const;
    std::string createUuidUtf8() const;
    TextStorage& session() const { return m_session; }
    // The parsed value stored under the key; nullopt when absent or unreadable.
    std::optional<Json> storedValue() const;

private:
    void runMirror();

    QString m_key;
    TextStorage& m_session;
    UnsavedMark& m_mark;
    UuidSource m_uuids;
    ChangeHistory* m_history = nullptr;
    std::vector<RecordList*> m_lists;
    bool m_mirrorPending = false;
};

} // namespace kivora
