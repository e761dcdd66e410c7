/*
 * Keeps one folder per file kind in the preferences and derives dialog paths from it. remember
 * stores the folder and startFolder reads it back under the same key, checking the disk on each
 * call, so a stale entry stays stored and counts again if its folder returns.
 */
#include "host/dialog_folders.h"
#include "host/text_storage.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace kivora {

// An empty function is replaced here, so startFolder can call m_documents unchecked.
DialogFolders::DialogFolders(TextStorage& preferences, std::function<QString()> documents)
    : m_preferences(preferences), m_documents(documents ? std::move(documents) : platformDocumentsFolder)
{
}

QString DialogFolders::storageKeyOf(FileKind kind)
{
    return storageKey(kind == FileKind::Csv ? "last-csv-folder" : "last-session-folder");
}

QString DialogFolders::platformDocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

QString DialogFolders::startFolder(FileKind kind) const
{
    const std::optional<QString> stored = m_preferences.get(storageKeyOf(kind));
    // A folder that was removed or renamed since, or a value that is no path, falls back.
    if (stored && QDir::isAbsolutePath(*stored) && QFileInfo(*stored).isDir())
        return *stored;
    return m_documents();
}

void DialogFolders::remember(FileKind kind, const QString& filePath)
{
    if (filePath.isEmpty() || !QDir::isAbsolutePath(filePath))
        return;
    // Dots are resolved in the text alone: /a/b/../c.csv is remembered as /a.
    const QString folder = QFileInfo(QDir::cleanPath(filePath)).absolutePath();
    // A missing entry differs from every folder, so the first one is stored; an unchanged folder
    // is not rewritten.
    if (m_preferences.get(storageKeyOf(kind)) != folder)
        m_preferences.set(storageKeyOf(kind), folder);
}

QString DialogFolders::proposedSavePath(const QString& proposed) const
{
    if (QDir::isAbsolutePath(proposed))
        return proposed;
    return QDir(startFolder(FileKind::Session)).filePath(proposed);
}

} // namespace kivora
