/*
 * Carries list changes to the unsaved mark and the session storage, with one pending flag joining
 * notifyChanged(), which sets it, to runMirror(), which clears it and hands the storage a callback
 * instead of text.
 */
#include "model/mirrored_collection.h"
#include "model/record_list.h"
#include "model/unsaved_mark.h"
#include "host/text_storage.h"

#include <QMetaObject>

namespace kivora {

MirroredCollection::MirroredCollection(QString key, TextStorage& session, UnsavedMark& mark,
                                       QObject* parent)
    : QObject(parent)
    , m_key(std::move(key))
    , m_session(session)
    , m_mark(mark)
{
}

void MirroredCollection::watch(RecordList& list)
{
    connect(&list, &RecordList::changed, this, &MirroredCollection::notifyChanged);
    // Passing on the current history here and to known lists in setHistory() lets the two be
    // called in either order. The list is kept as a plain pointer, so it must still exist whenever
    // setHistory() runs.
    list.setHistory(m_history);
    m_lists.push_back(&list);
}

void MirroredCollection::setHistory(ChangeHistory* history)
{
    m_history = history;
    for (RecordList* list : m_lists)
        list->setHistory(history);
}

void MirroredCollection::notifyChanged()
{
    m_mark.markUnsaved();
    if (!m_mirrorPending) {
        m_mirrorPending = true;
        // Posted to this object, so it is dropped if the collection goes first.
        QMetaObject::invokeMethod(this, &MirroredCollection::runMirror, Qt::QueuedConnection);
    }
    emit changed();
}

void MirroredCollection::flushMirror()
{
    runMirror();
}

void MirroredCollection::runMirror()
{
    if (!m_mirrorPending)
        return; // already flushed by hand
    // A flush leaves its queued call behind: after change, flush, change, two calls are queued;
    // the first registers and clears the flag, the second returns above.
    m_mirrorPending = false;
    // The callback captures this and calls a pure virtual, so it must not run once the derived
    // part is destroyed.
    m_session.setUtf8Lazy(m_key, this, [this] { return mirrorText(); });
}

void MirroredCollection::releaseMirror()
{
    m_session.release(m_key, this);
}

QString MirroredCollection::createUuid() const
{
    return m_uuids ? m_uuids() : newUuid();
}

std::string MirroredCollection::createUuidUtf8() const
{
    return m_uuids ? m_uuids().toStdString() : newUuidUtf8();
}

std::optional<Json> MirroredCollection::storedValue() const
{
    const std::optional<QByteArray> text = m_session.getUtf8(m_key);
    if (!text)
        return std::nullopt;
    return parseJson(std::string_view(text->constData(), static_cast<size_t>(text->size())));
}

} // namespace kivora
