#pragma once
// The save logic of one window: save and save-as with the remembered file path,
// the confirmation asked before saving pools that break rules, auto-save, and
// what is kept of a save that could not be written.
#include "host/file_io.h"
#include "model/session_file.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kivora {

class HostServices;
class SessionExportSource;
class WorkingCopy;

// The repeating timer auto-save runs on. The default one is a QTimer; tests
// drive a manual one.
class RepeatingTimer {
public:
    virtual ~RepeatingTimer() = default;
    virtual void start(std::chrono::milliseconds period) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Called on every tick; set by the owner.
    std::function<void()> onTick;
};

std::unique_ptr<RepeatingTimer> makeQtRepeatingTimer();

// What the save-confirm dialog shows; set by requestSave while pools break rules.
struct SaveConfirmation {
    bool hard = false;     // some pool has a hard violation
    bool soft = false;     // some pool has a soft violation
    bool virtualClasses = false; // some pool needs a virtual class ("virtual")
    bool shiftKey = false; // Shift was held when the save was requested

    // {hard, soft, virtual, shiftKey}
    QVariantMap toVariantMap() const;
    friend bool operator==(const SaveConfirmation&, const SaveConfirmation&) = default;
};

// A save the user asked for that could not be written: the file and why.
struct SaveFailure {
    QString path;
    WriteError error;
    friend bool operator==(const SaveFailure&, const SaveFailure&) = default;
};

class SaveController final : public QObject {
    Q_OBJECT
    // The session file last written or loaded in this window; "" when none.
    Q_PROPERTY(QString currentFilePath READ currentFilePath NOTIFY currentFilePathChanged)
    // null, or {hard, soft, virtual, shiftKey} while the confirmation is open.
    Q_PROPERTY(QVariant pendingSaveConfirmation READ pendingSaveConfirmation
                   NOTIFY pendingSaveConfirmationChanged)
    // The autoSave setting, fed in by whoever owns the preferences.
    Q_PROPERTY(bool autoSave READ autoSave WRITE setAutoSave NOTIFY autoSaveChanged)
    // autoSave is on and some pool has a hard violation.
    Q_PROPERTY(bool autoSavePaused READ autoSavePaused NOTIFY autoSavePausedChanged)
    // The auto-save timer runs (autoSave on and a file path remembered).
    Q_PROPERTY(bool autoSaveRunning READ autoSaveRunning NOTIFY autoSaveRunningChanged)

public:
    static constexpr std::chrono::milliseconds kAutoSavePeriod{60'000};

    // All three must outlive this object. Auto-save is off until setAutoSave(true).
    SaveController(WorkingCopy& copy, HostServices& host, SessionExportSource& analysis,
                   QObject* parent = nullptr);
    ~SaveController() override;

    QString currentFilePath() const { return m_currentFilePath; }
    bool hasCurrentFilePath() const { return !m_currentFilePath.isEmpty(); }
    void setCurrentFilePath(const QString& path);
    // A session was loaded from this file: it becomes the remembered file.
    void noteLoaded(const QString& path);
    // Start fresh and CSV import call this, so a replaced working copy is never
    // written over the file of an earlier session without asking.
    Q_INVOKABLE void forgetCurrentFilePath();

    QVariant pendingSaveConfirmation() const;
    const std::optional<SaveConfirmation>& pendingConfirmation() const { return m_pending; }

    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool on);
    bool autoSavePaused() const;
    bool autoSaveRunning() const;

    // Replaces the timer (tests) and the period it runs with; the timer's state
    // follows the current condition at once.
    void setAutoSaveTimer(std::unique_ptr<RepeatingTimer> timer);
    void setAutoSavePeriod(std::chrono::milliseconds period);

    // Builds the file text (the moment of this call is savedAt), chooses the target
    // (the remembered path unless forced or none, else the save dialog proposing
    // the remembered path or the default name), writes it, then remembers the path
    // and clears the unsaved mark. True when the file was written; a cancelled
    // dialog or a failed write changes nothing else and gives false. A failed
    // write is kept as saveFailure until dismissed: the user asked for this save.
    Q_INVOKABLE bool saveSession(bool forceDialog = false);
    // The save button and the shortcut: opens the confirmation while pools have
    // hard or soft violations, else saves (Shift forces the dialog).
    Q_INVOKABLE void requestSave(bool shiftKey);
    // The confirmation's save button: closes it and saves as requested.
    Q_INVOKABLE void confirmSave();
    // The confirmation was cancelled or closed: nothing is saved.
    Q_INVOKABLE void cancelSaveConfirmation();

    // The last save the user asked for that failed, until dismissed or another
    // save by the user begins.
    const std::optional<SaveFailure>& saveFailure() const { return m_failure; }
    Q_INVOKABLE void dismissSaveFailure();
    // The failure's "Save as": the dialog proposes the file that failed.
    Q_INVOKABLE bool saveAsAfterFailure();

    // Why the last auto-save failed; kept until a save succeeds or another file is
    // remembered. Auto-save opens no dialog: the frame shows a warning instead.
    const std::optional<WriteError>& autoSaveFailure() const { return m_autoSaveFailure; }

signals:
    void currentFilePathChanged();
    void pendingSaveConfirmationChanged();
    void autoSaveChanged();
    void autoSavePausedChanged();
    void autoSaveRunningChanged();
    // A session file was written to `path`.
    void saved(const QString& path);
    // A session file was loaded from `path`.
    void loaded(const QString& path);
    void saveFailureChanged();
    void autoSaveFailureChanged();

private:
    enum class Origin { User, AutoSave };
    bool save(bool forceDialog, Origin origin);
    void setFailure(std::optional<SaveFailure> failure);
    void setAutoSaveFailure(std::optional<WriteError> failure);
    void autoSaveTick();
    void updateTimer();
    void schedulePausedCheck();
    void checkPaused();
    void setPending(std::optional<SaveConfirmation> pending);

    WorkingCopy& m_copy;
    HostServices& m_host;
    SessionExportSource& m_analysis;
    std::unique_ptr<RepeatingTimer> m_timer;
    std::chrono::milliseconds m_period = kAutoSavePeriod;
    QString m_currentFilePath;
    std::optional<SaveConfirmation> m_pending;
    std::optional<SaveFailure> m_failure;
    std::optional<WriteError> m_autoSaveFailure;
    bool m_autoSave = false;
    bool m_lastPaused = false;
    bool m_pausedCheckQueued = false;
    bool m_saving = false;
};

} // namespace kivora
