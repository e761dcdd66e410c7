#include "model/save_controller.h"
#include "host/host_services.h"
#include "model/session_export_source.h"
#include "model/working_copy.h"

#include <QMetaObject>
#include <QTimer>

namespace kivora {
namespace {

class QtRepeatingTimer final : public RepeatingTimer {
public:
    QtRepeatingTimer()
    {
        // A coarse timer may fire a few seconds late; a change must be written
        // within one period.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (onTick)
                onTick();
        });
    }
    void start(std::chrono::milliseconds period) override { m_timer.start(period); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<RepeatingTimer> makeQtRepeatingTimer()
{
    return std::make_unique<QtRepeatingTimer>();
}

QVariantMap SaveConfirmation::toVariantMap() const
{
    return {
        {QStringLiteral("hard"), hard},
        {QStringLiteral("soft"), soft},
        {QStringLiteral("virtual"), virtualClasses},
        {QStringLiteral("shiftKey"), shiftKey},
    };
}

SaveController::SaveController(WorkingCopy& copy, HostServices& host, SessionExportSource& analysis,
                               QObject* parent)
    : QObject(parent)
    , m_copy(copy)
    , m_host(host)
    , m_analysis(analysis)
{
    setAutoSaveTimer(makeQtRepeatingTimer());
    connect(&m_analysis, &SessionExportSource::changed, this, &SaveController::schedulePausedCheck);
}

SaveController::~SaveController()
{
    if (m_timer)
        m_timer->stop();
}

void SaveController::setCurrentFilePath(const QString& path)
{
    if (m_currentFilePath == path)
        return;
    m_currentFilePath = path;
    // A warning about auto-saving another file says nothing about this one.
    setAutoSaveFailure(std::nullopt);
    emit currentFilePathChanged();
    updateTimer();
}

void SaveController::noteLoaded(const QString& path)
{
    setCurrentFilePath(path);
    emit loaded(path);
}

void SaveController::forgetCurrentFilePath()
{
    setCurrentFilePath(QString());
}

QVariant SaveController::pendingSaveConfirmation() const
{
    if (!m_pending)
        return QVariant::fromValue(nullptr);
    return m_pending->toVariantMap();
}

void SaveController::setPending(std::optional<SaveConfirmation> pending)
{
    if (m_pending == pending)
        return;
    m_pending = pending;
    emit pendingSaveConfirmationChanged();
}

void SaveController::setAutoSave(bool on)
{
    if (m_autoSave == on)
        return;
    m_autoSave = on;
    emit autoSaveChanged();
    updateTimer();
    checkPaused();
}

bool SaveController::autoSavePaused() const
{
    return m_autoSave && m_analysis.hasHardViolations();
}

bool SaveController::autoSaveRunning() const
{
    return m_timer && m_timer->isActive();
}

void SaveController::setAutoSaveTimer(std::unique_ptr<RepeatingTimer> timer)
{
    const bool wasRunning = autoSaveRunning();
    if (m_timer)
        m_timer->stop();
    m_timer = std::move(timer);
    if (m_timer)
        m_timer->onTick = [this] { autoSaveTick(); };
    if (wasRunning)
        emit autoSaveRunningChanged();
    updateTimer();
}

void SaveController::setAutoSavePeriod(std::chrono::milliseconds period)
{
    m_period = period;
    if (autoSaveRunning()) {
        m_timer->stop();
        m_timer->start(m_period);
    }
}

void SaveController::updateTimer()
{
    if (!m_timer)
        return;
    const bool wanted = m_autoSave && hasCurrentFilePath();
    if (wanted == m_timer->isActive())
        return; // a running timer is not restarted by a new path
    if (wanted)
        m_timer->start(m_period);
    else
        m_timer->stop();
    emit autoSaveRunningChanged();
}

void SaveController::schedulePausedCheck()
{
    // With auto-save off the flag is false whatever the analysis says; with it on,
    // one check per event-loop turn, so a burst of changes recomputes once.
    if (!m_autoSave && !m_lastPaused)
        return;
    if (m_pausedCheckQueued)
        return;
    m_pausedCheckQueued = true;
    QMetaObject::invokeMethod(this, &SaveController::checkPaused, Qt::QueuedConnection);
}

void SaveController::checkPaused()
{
    m_pausedCheckQueued = false;
    const bool paused = autoSavePaused();
    if (paused == m_lastPaused)
        return;
    m_lastPaused = paused;
    emit autoSavePausedChanged();
}

void SaveController::autoSaveTick()
{
    if (m_saving || !hasCurrentFilePath() || !m_copy.hasUnsavedChanges())
        return;
    if (m_analysis.hasHardViolations())
        return; // soft violations do not hold auto-save back
    save(false, Origin::AutoSave);
}

bool SaveController::saveSession(bool forceDialog)
{
    return save(forceDialog, Origin::User);
}

bool SaveController::save(bool forceDialog, Origin origin)
{
    // The dialog runs a nested event loop; an auto-save tick must not start a
    // second save meanwhile.
    if (m_saving)
        return false;
    m_saving = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{m_saving};
    if (origin == Origin::User)
        setFailure(std::nullopt);

    // The text is built before the dialog opens, so savedAt is when the save began.
    const SessionExport exported = m_analysis.buildExport();
    const QDateTime now = m_host.now();
    const QString text = QString::fromStdString(
        sessionFileText(now, m_copy.fighters().fighters(), m_copy.teams().teams(), exported));

    QString target = m_currentFilePath;
    if (forceDialog || target.isEmpty()) {
        const QString proposed = target.isEmpty() ? defaultSessionFileName(now) : target;
        const std::optional<QString> chosen = m_host.saveSessionDialog(proposed);
        if (!chosen || chosen->isEmpty())
            return false;
        target = *chosen;
    }

    // A failed write changes neither the path nor the mark, so auto-save retries;
    // the user is told why, by a dialog or, for auto-save, a warning.
    const WriteStatus written = m_host.writeFile(target, text);
    if (!written) {
        if (origin == Origin::User)
            setFailure(SaveFailure{target, written.error()});
        else
            setAutoSaveFailure(written.error());
        return false;
    }

    setCurrentFilePath(target);
    m_copy.markSaved();
    setAutoSaveFailure(std::nullopt);
    // Only a folder that took the file is where the next dialog starts.
    m_host.noteSessionWritten(target);
    emit saved(target);
    return true;
}

void SaveController::setFailure(std::optional<SaveFailure> failure)
{
    if (m_failure == failure)
        return;
    m_failure = std::move(failure);
    emit saveFailureChanged();
}

void SaveController::setAutoSaveFailure(std::optional<WriteError> failure)
{
    if (m_autoSaveFailure == failure)
        return;
    m_autoSaveFailure = std::move(failure);
    emit autoSaveFailureChanged();
}

void SaveController::dismissSaveFailure()
{
    setFailure(std::nullopt);
}

bool SaveController::saveAsAfterFailure()
{
    if (!m_failure)
        return false;
    // The dialog proposes the remembered file, or the default name when the
    // failed save was the first one.
    return saveSession(true);
}

void SaveController::requestSave(bool shiftKey)
{
    const bool hard = m_analysis.hasHardViolations();
    const bool soft = m_analysis.hasSoftViolations();
    if (hard || soft) {
        setPending(SaveConfirmation{hard, soft, m_analysis.hasVirtualClasses(), shiftKey});
        return;
    }
    saveSession(shiftKey);
}

void SaveController::confirmSave()
{
    const std::optional<SaveConfirmation> pending = m_pending;
    setPending(std::nullopt);
    if (pending)
        saveSession(pending->shiftKey);
}

void SaveController::cancelSaveConfirmation()
{
    setPending(std::nullopt);
}

} // namespace kivora
