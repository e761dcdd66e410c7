#pragma once
#include "host/host_services.h"

class QFileDialog;
class QWindow;

namespace kivora {

// Host services on the real desktop: native dialogs, the system's default handler
// for addresses, the wall clock.
class QtHostServices final : public HostServices {
public:
    Result<QString> readFile(const QString& path) override;
    Result<QByteArray> readFileUtf8(const QString& path) override;
    Result<ImportText> readImportFile(const QString& path) override;
    WriteStatus writeFile(const QString& path, const QString& content) override;
    std::optional<QString> openSessionDialog() override;
    std::optional<QString> saveSessionDialog(const QString& proposedPath) override;
    std::optional<QString> pickCsvFile() override;
    std::optional<QString> savePdfDialog(const QString& proposedPath) override;
    Status openAddress(const QString& address) override;
    Status openWrittenFile(const QString& path) override;
    Result<QString> appVersion() override;
    QDateTime now() override { return QDateTime::currentDateTime(); }
    // "recovery" in the application-data folder.
    QString recoveryFolder() override;

    // Qt's own dialogs even where the platform offers native ones (tests).
    void setNonNativeDialogs(bool on) { m_nonNativeDialogs = on; }

private:
    // `kind` names the remembered start folder; none for a printout.
    std::optional<QString> runDialog(QFileDialog& dialog, std::optional<FileKind> kind, bool setStartFolder = true);

    bool m_nonNativeDialogs = false;
};

} // namespace kivora
