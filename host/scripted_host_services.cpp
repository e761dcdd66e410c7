/*
 * Plays the host from a script: file commands reach the real disk, dialogs take their answers from
 * queues, and opened addresses are only recorded. Each dialog logs its call before it takes an
 * answer, so cancelled calls are logged too. Answers must be queued before the code that opens the
 * dialog runs.
 */
#include "host/scripted_host_services.h"
#include "host/file_io.h"

#include <QFileInfo>

namespace kivora {
namespace {

// A queued nullopt is used up like any other answer, so a cancel can come before a choice: nullopt
// then "a.json" cancels the first call and answers the second with "a.json".
std::optional<QString> takeNext(std::deque<std::optional<QString>>& queue)
{
    if (queue.empty())
        return std::nullopt;
    std::optional<QString> answer = queue.front();
    queue.pop_front();
    return answer;
}

} // namespace

// The clock starts at a fixed UTC noon and moves only through setNow and advance, which keeps
// time-dependent results repeatable.
ScriptedHostServices::ScriptedHostServices()
    : m_now(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC))
{
}

Result<QString> ScriptedHostServices::readFile(const QString& path)
{
    return readTextFile(path);
}

Result<QByteArray> ScriptedHostServices::readFileUtf8(const QString& path)
{
    return readUtf8TextFile(path);
}

Result<ImportText> ScriptedHostServices::readImportFile(const QString& path)
{
    return readImportTextFile(path);
}

WriteStatus ScriptedHostServices::writeFile(const QString& path, const QString& content)
{
    // A scripted failure returns before the disk is touched, so an existing file stays as it was
    // and the path is not listed as written.
    if (m_writeFailure)
        return WriteStatus::fail(*m_writeFailure);
    auto status = writeTextFile(path, content);
    if (status)
        m_writtenPaths << path;
    return status;
}

std::optional<QString> ScriptedHostServices::openSessionDialog()
{
    ++m_openDialogCalls;
    // Logged before rememberChoice, which may change the folder this returns.
    m_startFolders << dialogStartFolder(FileKind::Session);
    std::optional<QString> chosen = takeNext(m_openAnswers);
    rememberChoice(FileKind::Session, chosen);
    return chosen;
}

std::optional<QString> ScriptedHostServices::saveSessionDialog(const QString& proposedPath)
{
    m_proposedSavePaths << proposedPath;
    const QString shown = shownSavePath(proposedPath);
    // Without dialog folders a bare name stays bare, and absolutePath would report the working
    // directory; an empty string is logged instead.
    m_startFolders << (dialogFolders() ? QFileInfo(shown).absolutePath() : QString());
    // Remembered by the save logic once the file is written, not here.
    return takeNext(m_saveAnswers);
}

std::optional<QString> ScriptedHostServices::pickCsvFile()
{
    m_startFolders << dialogStartFolder(FileKind::Csv);
    std::optional<QString> chosen = takeNext(m_csvAnswers);
    rememberChoice(FileKind::Csv, chosen);
    return chosen;
}

std::optional<QString> ScriptedHostServices::savePdfDialog(const QString& proposedPath)
{
    m_proposedPdfPaths << proposedPath;
    return takeNext(m_pdfAnswers);
}

Status ScriptedHostServices::openWrittenFile(const QString& path)
{
    // Made absolute first, so that a relative path is resolved against the working directory
    // before it becomes an address.
    const QString address = fileAddress(QFileInfo(path).absoluteFilePath());
    if (!isOpenableAddress(address, true))
        return Status::fail(QStringLiteral("address not allowed: ") + address);
    m_openedAddresses << address;
    return okStatus();
}

Status ScriptedHostServices::openAddress(const QString& address)
{
    if (!isOpenableAddress(address))
        return Status::fail(QStringLiteral("address not allowed: ") + address);
    m_openedAddresses << address;
    return okStatus();
}

Result<QString> ScriptedHostServices::appVersion()
{
    if (m_versionFails)
        return Result<QString>::fail(QStringLiteral("version unavailable"));
    return Result<QString>::ok(QStringLiteral(KIVORA_VERSION));
}

} // namespace kivora
