/*
 * Implements the host services with Qt: file access goes to the file_io functions, file choices to
 * QFileDialog, and addresses to the desktop. Each dialog method sets up its own dialog and hands
 * it to runDialog(), which shows it and turns a cancel into an empty optional. Addresses have to
 * pass isOpenableAddress() before the desktop sees them. Failures come back as values with a text.
 */
#include "host/ui/qt_host_services.h"
#include "host/file_io.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

namespace kivora {
namespace {

QString sessionFilter()
{
    return QString::fromLatin1(kSessionFilterName) + QStringLiteral(" (*.json)");
}

} // namespace

QString QtHostServices::recoveryFolder()
{
    // Depends on the application's name, which must be set before this is called. An empty
    // location is passed on as an empty string, since joining "recovery" to it would give a folder
    // relative to the working directory. The folder is not created here.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("recovery"));
}

std::optional<QString> QtHostServices::runDialog(QFileDialog& dialog, std::optional<FileKind> kind,
                                                 bool setStartFolder)
{
    // Without a kind no start folder is looked up, and nothing is remembered after the choice
    // either. An empty folder leaves the dialog's own default.
    if (setStartFolder && kind) {
        const QString folder = dialogStartFolder(*kind);
        if (!folder.isEmpty())
            dialog.setDirectory(folder);
    }
    dialog.setWindowModality(Qt::ApplicationModal);
    if (m_nonNativeDialogs)
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    // exec() runs a nested event loop, so timers and queued calls still fire while the dialog is
    // open. Acceptance without a file counts as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    std::optional<QString> chosen = dialog.selectedFiles().constFirst();
    if (kind)
        rememberChoice(*kind, chosen);
    return chosen;
}

Result<QString> QtHostServices::readFile(const QString& path)
{
    return readTextFile(path);
}

Result<QByteArray> QtHostServices::readFileUtf8(const QString& path)
{
    return readUtf8TextFile(path);
}

Result<ImportText> QtHostServices::readImportFile(const QString& path)
{
    return readImportTextFile(path);
}

WriteStatus QtHostServices::writeFile(const QString& path, const QString& content)
{
    return writeTextFile(path, content);
}

std::optional<QString> QtHostServices::openSessionDialog()
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(sessionFilter());
    return runDialog(dialog, FileKind::Session);
}

std::optional<QString> QtHostServices::saveSessionDialog(const QString& proposedPath)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(sessionFilter());
    // A name typed without an extension gets ".json".
    dialog.setDefaultSuffix(QStringLiteral("json"));
    const QString shown = shownSavePath(proposedPath);
    // Only an absolute path names a folder to start in: "/data/plans/a.json" opens "/data/plans".
    // A relative one would be resolved against the working directory, so it just proposes the
    // name.
    if (QDir::isAbsolutePath(shown))
        dialog.setDirectory(QFileInfo(shown).absolutePath());
    dialog.selectFile(shown);
    // No folder remembered here: the save logic remembers it once the file is written.
    return runDialog(dialog, std::nullopt, false);
}

std::optional<QString> QtHostServices::savePdfDialog(const QString& proposedPath)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    const QString shown = shownSavePath(proposedPath);
    if (QDir::isAbsolutePath(shown))
        dialog.setDirectory(QFileInfo(shown).absolutePath());
    dialog.selectFile(shown);
    // As with the session save, no kind is passed, so this method neither looks up nor remembers a
    // folder.
    return runDialog(dialog, std::nullopt, false);
}

std::optional<QString> QtHostServices::pickCsvFile()
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
    return runDialog(dialog, FileKind::Csv);
}

Status QtHostServices::openAddress(const QString& address)
{
    // The text is tested before a QUrl is made from it, and a refused address never reaches the
    // desktop.
    if (!isOpenableAddress(address))
        return Status::fail(QStringLiteral("address not allowed: ") + address);
    // True means the request was handed over, not that the other program managed to show the
    // address.
    if (!QDesktopServices::openUrl(QUrl(address)))
        return Status::fail(QStringLiteral("no handler for ") + address);
    return okStatus();
}

Status QtHostServices::openWrittenFile(const QString& path)
{
    // Made absolute first, because a relative path would have no fixed meaning in a file address.
    const QString address = fileAddress(QFileInfo(path).absoluteFilePath());
    // openAddress() makes this check without the second argument, so merging the two methods would
    // change what is checked.
    if (!isOpenableAddress(address, true))
        return Status::fail(QStringLiteral("address not allowed: ") + address);
    if (!QDesktopServices::openUrl(QUrl(address)))
        return Status::fail(QStringLiteral("no handler for ") + address);
    return okStatus();
}

Result<QString> QtHostServices::appVersion()
{
    // KIVORA_VERSION must expand to a quoted string literal, since QStringLiteral builds the
    // string at compile time.
    return Result<QString>::ok(QStringLiteral(KIVORA_VERSION));
}

} // namespace kivora
