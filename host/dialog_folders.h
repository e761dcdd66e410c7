#pragma once
// Where the open and save dialogs start: the folder of the file last opened or
// saved, remembered per kind of file in the preferences, else the user's
// documents folder.
#include <QString>
#include <functional>

namespace kivora {

class TextStorage;

enum class FileKind { Csv, Session };

class DialogFolders {
public:
    // documents: the fallback folder; the platform's documents folder by default.
    explicit DialogFolders(TextStorage& preferences, std::function<QString()> documents = {});

    // The remembered folder while it still exists, else the documents folder.
    QString startFolder(FileKind kind) const;
    // Remembers the folder of an absolute file path; anything else is ignored.
    void remember(FileKind kind, const QString& filePath);
    // A bare file name is placed in the session start folder; a path stays as it is.
    QString proposedSavePath(const QString& proposed) const;

    static QString storageKeyOf(FileKind kind);
    // QStandardPaths::DocumentsLocation, or the home folder when that is missing.
    static QString platformDocumentsFolder();

private:
    TextStorage& m_preferences;
    std::function<QString()> m_documents;
};

} // namespace kivora
