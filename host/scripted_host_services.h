#pragma once
// Host services for tests: real file commands, dialogs that answer from a
// prepared queue, a recorded list of opened addresses and a clock set by hand.
#include "host/host_services.h"

#include <QStringList>
#include <deque>

namespace kivora {

class ScriptedHostServices final : public HostServices {
public:
    ScriptedHostServices();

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
    QDateTime now() override { return m_now; }
    QString recoveryFolder() override { return m_recoveryFolder; }

    // Each dialog call takes the next prepared answer; none prepared = cancelled.
    void queueOpenAnswer(std::optional<QString> path) { m_openAnswers.push_back(std::move(path)); }
    void queueSaveAnswer(std::optional<QString> path) { m_saveAnswers.push_back(std::move(path)); }
    void queueCsvAnswer(std::optional<QString> path) { m_csvAnswers.push_back(std::move(path)); }
    void queuePdfAnswer(std::optional<QString> path) { m_pdfAnswers.push_back(std::move(path)); }

    void setNow(const QDateTime& now) { m_now = now; }
    // "" (the default) keeps no recovery files.
    void setRecoveryFolder(const QString& folder) { m_recoveryFolder = folder; }
    void advance(qint64 msecs) { m_now = m_now.addMSecs(msecs); }
    void setVersionFails(bool fails) { m_versionFails = fails; }
    // Makes every write fail with the given error (nullopt: writes work again).
    void setWriteFailure(std::optional<WriteError> error) { m_writeFailure = std::move(error); }
    // The same with a text alone, a failure of no known kind ("": writes work again).
    void setWriteFailure(const QString& text)
    {
        setWriteFailure(text.isEmpty() ? std::nullopt : std::optional(WriteError{WriteFailure::Other, text}));
    }
    void setWriteFailure(const char* text) { setWriteFailure(QString::fromUtf8(text)); }

    // What the save logic proposed (a bare name or the remembered file).
    const QStringList& proposedSavePaths() const { return m_proposedSavePaths; }
    // The folder every dialog started in, in call order ("" without dialog folders).
    const QStringList& dialogStartFolders() const { return m_startFolders; }
    const QStringList& openedAddresses() const { return m_openedAddresses; }
    // What the printout's save dialog proposed, in call order.
    const QStringList& proposedPdfPaths() const { return m_proposedPdfPaths; }
    const QStringList& writtenPaths() const { return m_writtenPaths; }
    int openDialogCalls() const { return m_openDialogCalls; }
    int saveDialogCalls() const { return m_proposedSavePaths.size(); }

private:
    std::deque<std::optional<QString>> m_openAnswers, m_saveAnswers, m_csvAnswers, m_pdfAnswers;
    QDateTime m_now;
    bool m_versionFails = false;
    std::optional<WriteError> m_writeFailure;
    QString m_recoveryFolder;
    QStringList m_proposedSavePaths, m_proposedPdfPaths, m_openedAddresses, m_writtenPaths, m_startFolders;
    int m_openDialogCalls = 0;
};

} // namespace kivora
