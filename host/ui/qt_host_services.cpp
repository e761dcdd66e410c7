#include "host/ui/qt_host_services.h"
#include "host/file_io.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kivora {
namespace {

QString sessionFilter()
{
    return QString::fromLatin1(kSessionFilterName) + QStringLiteral(" (*.json)");
}

} // namespace

Result<QString> QtHostServices::readFile(const QString& path)
{
    return readTextFile(path);
}

Status QtHostServices::writeFile(const QString& path, const QString& content)
{
    return writeTextFile(path, content);
}

std::optional<QString> QtHostServices::openSessionDialog()
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(sessionFilter());
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtHostServices::saveSessionDialog(const QString& proposedPath)
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(sessionFilter());
    // A name typed without an extension gets ".json".
    dialog.setDefaultSuffix(QStringLiteral("json"));
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.selectFile(proposedPath);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

std::optional<QString> QtHostServices::pickCsvFile()
{
    QFileDialog dialog;
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("CSV (*.csv)"));
    dialog.setWindowModality(Qt::ApplicationModal);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

Status QtHostServices::openAddress(const QString& address)
{
    if (!isOpenableAddress(address))
        return Status::fail(QStringLiteral("address not allowed: ") + address);
    if (!QDesktopServices::openUrl(QUrl(address)))
        return Status::fail(QStringLiteral("no handler for ") + address);
    return okStatus();
}

Result<QString> QtHostServices::appVersion()
{
    return Result<QString>::ok(QStringLiteral(KIVORA_VERSION));
}

} // namespace kivora
