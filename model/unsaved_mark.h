#pragma once
#include <QObject>

namespace kivora {

class TextStorage;

// Whether the working copy holds changes not yet written to a session file.
// The mark is kept in session storage under keys::unsaved() ("1" while set,
// absent otherwise) and read back on construction, so it survives a reload.
class UnsavedMark final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool hasUnsavedChanges READ hasUnsavedChanges NOTIFY hasUnsavedChangesChanged)
public:
    explicit UnsavedMark(TextStorage& session, QObject* parent = nullptr);

    bool hasUnsavedChanges() const { return m_unsaved; }

    // Called by the collections with every change, before their changed().
    void markUnsaved();
    // Clears the mark; a mirror step still pending does not set it again.
    void markSaved();

signals:
    void hasUnsavedChangesChanged(bool hasUnsavedChanges);

private:
    void set(bool unsaved);

    TextStorage& m_session;
    bool m_unsaved = false;
};

} // namespace kivora
