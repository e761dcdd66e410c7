#pragma once
#include "model/json/json_writer.h"
#include "model/uuid_source.h"

#include <QObject>

namespace kivora {

class RecordList;
class TextStorage;
class UnsavedMark;

// Base of every collection of the working copy. A change marks the working copy
// unsaved and emits changed() at once (derived state recomputes from it), and
// schedules the mirror step with a queued call: at the next turn of the event
// loop the whole collection is written to its session-storage key. Several
// changes in one event thus give one write; nothing waits for that write.
class MirroredCollection : public QObject {
    Q_OBJECT
public:
    const QString& storageKey() const { return m_key; }

    bool mirrorPending() const { return m_mirrorPending; }
    // Runs the pending mirror step now (no-op when none is pending).
    void flushMirror();

    void setUuidSource(UuidSource source) { m_uuids = std::move(source); }

signals:
    // Emitted synchronously after every change of the collection.
    void changed();

protected:
    MirroredCollection(QString key, TextStorage& session, UnsavedMark& mark, QObject* parent);

    // Call after every change: marks, schedules the mirror step, emits changed().
    void notifyChanged();
    // Every change of `list` counts as a change of this collection.
    void watch(RecordList& list);
    // The collection's whole stored text.
    virtual QString mirrorText() const = 0;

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
    bool m_mirrorPending = false;
};

} // namespace kivora
