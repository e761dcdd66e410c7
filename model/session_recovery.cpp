#include "model/session_recovery.h"
#include "host/host_services.h"
#include "model/save_controller.h"
#include "model/session_export_source.h"
#include "model/session_file.h"
#include "model/working_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <algorithm>

namespace kivora {
namespace {

const QString kSuffix = QStringLiteral(".json");

// A lock that only a dead owner gives up: a live window keeps its file however
// long ago it took the lock.
std::unique_ptr<QLockFile> tryLock(const QString& recoveryPath)
{
    auto lock = std::make_unique<QLockFile>(recoveryLockPath(recoveryPath));
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

QString recoveryLockPath(const QString& recoveryPath)
{
    QString lock = recoveryPath;
    if (lock.endsWith(kSuffix))
        lock.chop(kSuffix.size());
    return lock + QStringLiteral(".lock");
}

SessionRecovery::SessionRecovery(WorkingCopy& copy, HostServices& host, SessionExportSource& analysis,
                                 const QString& folder, const QString& id, QObject* parent)
    : QObject(parent)
    , m_copy(copy)
    , m_host(host)
    , m_analysis(analysis)
    , m_path(QDir(folder).filePath(id + kSuffix))
{
    // Without its lock the file could be another window's: nothing is written.
    if (!folder.isEmpty() && QDir().mkpath(folder))
        m_lock = tryLock(m_path);

    connect(&copy, &WorkingCopy::changed, this, &SessionRecovery::onChanged);
    connect(&copy.unsavedMark(), &UnsavedMark::hasUnsavedChangesChanged, this, &SessionRecovery::update);
    connect(&copy.fighters(), &FightersStore::sessionActiveChanged, this, &SessionRecovery::update);
    // After a reload of the window content the unsaved changes are still there.
    m_dirty = wanted();
    setTimer(makeQtRepeatingTimer());
}

SessionRecovery::~SessionRecovery()
{
    if (m_timer)
        m_timer->stop();
}

bool SessionRecovery::wanted() const
{
    return m_lock && m_copy.fighters().sessionActive() && m_copy.hasUnsavedChanges();
}

void SessionRecovery::setTimer(std::unique_ptr<RepeatingTimer> timer)
{
    if (m_timer)
        m_timer->stop();
    m_timer = std::move(timer);
    if (m_timer)
        m_timer->onTick = [this] { tick(); };
    update();
}

void SessionRecovery::setPeriod(std::chrono::milliseconds period)
{
    m_period = period;
    if (m_timer && m_timer->isActive()) {
        m_timer->stop();
        m_timer->start(m_period);
    }
}

void SessionRecovery::onChanged()
{
    if (wanted())
        m_dirty = true;
    update();
}

void SessionRecovery::update()
{
    if (!wanted()) {
        // Saved, started afresh or loaded: nothing is left to recover.
        m_dirty = false;
        if (m_timer)
            m_timer->stop();
        if (m_lock)
            QFile::remove(m_path);
        return;
    }
    m_dirty = true;
    // A running timer is not restarted, so a stream of edits still gets written.
    if (m_timer && !m_timer->isActive())
        m_timer->start(m_period);
}

void SessionRecovery::tick()
{
    if (m_dirty && wanted() && write())
        m_dirty = false;
}

bool SessionRecovery::write()
{
    const SessionExport exported = m_analysis.buildExport();
    const std::string text =
        sessionFileText(m_host.now(), m_copy.fighters().fighters(), m_copy.teams().teams(), exported);
    // A failed write keeps the file as it was and is tried again on the next tick.
    return static_cast<bool>(m_host.writeFile(m_path, QString::fromStdString(text)));
}

bool SessionRecovery::writeNow()
{
    if (!wanted() || !write())
        return false;
    m_dirty = false;
    return true;
}

void SessionRecovery::discard()
{
    m_dirty = false;
    if (m_timer)
        m_timer->stop();
    if (m_lock)
        QFile::remove(m_path);
}

RecoveryLeftovers::RecoveryLeftovers(HostServices& host, const QString& folder, const QString& ownId,
                                     QObject* parent)
    : QObject(parent)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QFileInfoList files =
        dir.entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files | QDir::Readable | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        if (file.completeBaseName() == ownId)
            continue;
        // Held by a running window: not a leftover.
        std::unique_ptr<QLockFile> lock = tryLock(file.absoluteFilePath());
        if (!lock)
            continue;
        Entry entry{{file.absoluteFilePath(), file.lastModified(), false}, std::move(lock)};
        if (const Result<QByteArray> bytes = host.readFileUtf8(entry.info.path)) {
            SessionFileContent content;
            entry.info.readable = readSessionFileUtf8(utf8View(bytes.value()), content).ok();
        }
        m_found.push_back(std::move(entry));
    }
    std::stable_sort(m_found.begin(), m_found.end(),
                     [](const Entry& a, const Entry& b) { return a.info.modified > b.info.modified; });
}

RecoveryLeftovers::~RecoveryLeftovers() = default;

void RecoveryLeftovers::markUnreadable()
{
    if (m_found.empty() || !m_found.front().info.readable)
        return;
    m_found.front().info.readable = false;
    emit changed();
}

void RecoveryLeftovers::removeCurrent()
{
    dropCurrent(true);
}

void RecoveryLeftovers::releaseCurrent()
{
    dropCurrent(false);
}

void RecoveryLeftovers::dropCurrent(bool removeFile)
{
    if (m_found.empty())
        return;
    if (removeFile)
        QFile::remove(m_found.front().info.path);
    // The lock goes with the entry; its file is removed by the unlock.
    m_found.erase(m_found.begin());
    emit changed();
}

} // namespace kivora
