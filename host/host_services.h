#pragma once
// What the user interface may ask of the host: the two file commands, the native
// open and save dialogs, opening an address, the application version and the clock.
// The Qt implementation lives in host/ui; tests use ScriptedHostServices.
#include "host/dialog_folders.h"
#include "host/file_io.h"
#include "host/result.h"

#include <QDateTime>
#include <optional>

namespace kivora {

class HostServices {
public:
    virtual ~HostServices() = default;

    virtual Result<QString> readFile(const QString& path) = 0;
    // The same file as UTF-8 bytes, with readFile's checks and errors, for readers
    // that take UTF-8 (the session file): no UTF-16 copy of a large file.
    virtual Result<QByteArray> readFileUtf8(const QString& path);
    // An imported file (the athlete CSV): UTF-8 when it is valid UTF-8, else
    // Windows-1252 (decodeImportText), with the encoding it was read in; only an
    // unreadable file fails.
    virtual Result<ImportText> readImportFile(const QString& path) = 0;
    // A failure says why (its kind) beside the system's text.
    virtual WriteStatus writeFile(const QString& path, const QString& content) = 0;

    // Native dialogs with the single filter "Kivora Session" (*.json).
    // nullopt when cancelled. The save dialog remembers no folder: a choice it
    // cannot write into must not become the next dialog's start (noteSessionWritten).
    virtual std::optional<QString> openSessionDialog() = 0;
    virtual std::optional<QString> saveSessionDialog(const QString& proposedPath) = 0;
    // The CSV file picker of the home view (one file, *.csv).
    virtual std::optional<QString> pickCsvFile() = 0;

    // The save dialog of a printout: the single filter "PDF" (*.pdf).
    virtual std::optional<QString> savePdfDialog(const QString& proposedPath) = 0;

    // Only mailto, tel, http and https are passed on; anything else is refused.
    virtual Status openAddress(const QString& address) = 0;
    // A file the program has just written, shown by the system's viewer: the
    // address opener with a file: address. Only this call may open that scheme.
    virtual Status openWrittenFile(const QString& path) = 0;

    virtual Result<QString> appVersion() = 0;

    // Wall clock; local and UTC forms come from the QDateTime.
    virtual QDateTime now() = 0;

    // Where the recovery files of unsaved work go; "" keeps none.
    virtual QString recoveryFolder() { return {}; }

    // Where the dialogs start, remembered per kind of file. Without it (null) the
    // dialogs start where the platform puts them and remember nothing.
    void setDialogFolders(DialogFolders* folders) { m_folders = folders; }
    DialogFolders* dialogFolders() const { return m_folders; }
    // A session file was written there: its folder is where the session dialogs start.
    void noteSessionWritten(const QString& path);

protected:
    // "" without dialog folders.
    QString dialogStartFolder(FileKind kind) const;
    // The proposed save path with the session start folder in front of a bare name.
    QString shownSavePath(const QString& proposedPath) const;
    // A chosen file's folder becomes the kind's start folder.
    void rememberChoice(FileKind kind, const std::optional<QString>& chosen);

private:
    DialogFolders* m_folders = nullptr;
};

// The scheme check shared by every implementation of openAddress; `allowFile`
// adds the file scheme (openWrittenFile only).
bool isOpenableAddress(const QString& address, bool allowFile = false);
// The file: address of a local path.
QString fileAddress(const QString& path);

// The name filter of both session dialogs.
inline const char* kSessionFilterName = "Kivora Session";

} // namespace kivora
