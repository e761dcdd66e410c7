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

    // Called by the mirror steps of the collections.
    void markUnsaved();
    // Clears the mark at once. Callers that changed the working copy in the same
    // operation use WorkingCopy::markSaved(), which writes pending mirrors first.
    void markSaved();

signals:
    void hasUnsavedChangesChanged(bool hasUnsavedChanges);

private:
    void set(bool unsaved);

    TextStorage& m_session;
    bool m_unsaved = false;
};

} // namespace kivora
