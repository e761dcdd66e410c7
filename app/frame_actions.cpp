/*
 * Connects the save, reset and close dialogs to the working copy, the save controller and the
 * window. Save state is read from the controller on demand and its change signals are passed on,
 * while the reset and close dialogs keep their flags here. A close request is refused while a
 * session has unsaved changes; the dialog then leads to cancelling, discarding or saving, and the
 * last two destroy the window themselves. A failed save during closing is remembered, so that a
 * later successful save under another name can finish the close.
 */
#include "app/frame_actions.h"
#include "host/file_io.h"
#include "host/window_host.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "model/save_controller.h"
#include "model/session_recovery.h"
#include "model/working_copy.h"
#include "pools/readiness_monitor.h"

#include <QDir>
#include <utility>

namespace kivora {

QString writeFailureReason(const WriteError& error, const L10nInstance& texts)
{
    switch (error.kind) {
    case WriteFailure::NoPermission:
        return texts.text(QStringLiteral("COMMON.saveFailed.reason.permission"));
    case WriteFailure::FolderMissing:
        return texts.text(QStringLiteral("COMMON.saveFailed.reason.folderMissing"));
    case WriteFailure::DiskFull:
        return texts.text(QStringLiteral("COMMON.saveFailed.reason.diskFull"));
    // Leaves the switch for the general text below, which carries the system's own message as its
    // "error" value.
    case WriteFailure::Other:
        break;
    }
    Json data = Json::object();
    data["error"] = error.text.toStdString();
    return texts.text(QStringLiteral("COMMON.saveFailed.reason.other"), FormatData(data));
}

FrameActions::FrameActions(ContentScope& scope, WorkingCopy& copy, SaveController& saver, WindowHost& window,
                           L10nInstance& texts)
    : QObject(&scope), m_copy(copy), m_saver(saver), m_window(window), m_texts(texts)
{
    connect(&saver, &SaveController::autoSavePausedChanged, this, &FrameActions::autoSavePausedChanged);
    connect(&saver, &SaveController::pendingSaveConfirmationChanged, this, &FrameActions::confirmationChanged);
    connect(&saver, &SaveController::saveFailureChanged, this, &FrameActions::saveFailureChanged);
    connect(&saver, &SaveController::autoSaveFailureChanged, this, &FrameActions::autoSaveFailureChanged);
    // The texts are made from the failure when read, so they follow the language.
    for (auto signal : {&L10nInstance::localeChanged, &L10nInstance::catalogChanged}) {
        connect(&texts, signal, this, &FrameActions::saveFailureChanged);
        connect(&texts, signal, this, &FrameActions::autoSaveFailureChanged);
    }
    // The handler captures this object, so the destructor has to take it back before the window
    // could call it again.
    window.setCloseRequestHandler([this] { return onCloseRequested(); });
}

FrameActions::~FrameActions()
{
    m_window.setCloseRequestHandler(nullptr);
}

FrameActions* FrameActions::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<FrameActions>(engine);
}

bool FrameActions::autoSavePaused() const
{
    return m_saver.autoSavePaused();
}

bool FrameActions::confirmationOpen() const
{
    return m_saver.pendingConfirmation().has_value();
}

bool FrameActions::confirmationHard() const
{
    // Without a pending confirmation the answer is false; the optional is tested before its field
    // is read.
    return m_saver.pendingConfirmation() && m_saver.pendingConfirmation()->hard;
}

bool FrameActions::confirmationVirtual() const
{
    return m_saver.pendingConfirmation() && m_saver.pendingConfirmation()->virtualClasses;
}

bool FrameActions::saveFailureOpen() const
{
    return m_saver.saveFailure().has_value();
}

QString FrameActions::saveFailureBody() const
{
    const std::optional<SaveFailure>& failure = m_saver.saveFailure();
    if (!failure)
        return {};
    Json data = Json::object();
    // The path is shown with the platform's separators, for example backslashes on Windows.
    data["path"] = QDir::toNativeSeparators(failure->path).toStdString();
    data["reason"] = writeFailureReason(failure->error, m_texts).toStdString();
    return m_texts.text(QStringLiteral("COMMON.saveFailed.body"), FormatData(data));
}

bool FrameActions::autoSaveFailed() const
{
    return m_saver.autoSaveFailure().has_value();
}

QString FrameActions::autoSaveFailureText() const
{
    const std::optional<WriteError>& failure = m_saver.autoSaveFailure();
    if (!failure)
        return {};
    Json data = Json::object();
    data["reason"] = writeFailureReason(*failure, m_texts).toStdString();
    return m_texts.text(QStringLiteral("COMMON.autoSaveFailed"), FormatData(data));
}

void FrameActions::requestSave(bool shift)
{
    // The confirmation counts what is open now, not before the last keystroke.
    if (m_readiness)
        m_readiness->flush();
    m_saver.requestSave(shift);
}

void FrameActions::confirmSave()
{
    m_saver.confirmSave();
}

void FrameActions::cancelSaveConfirmation()
{
    m_saver.cancelSaveConfirmation();
}

int FrameActions::openItems() const
{
    // The monitor is held by a QPointer, so the count falls back to 0 once the monitor is
    // destroyed.
    return m_readiness ? m_readiness->openCount() : 0;
}

void FrameActions::setReadiness(ReadinessMonitor* monitor, std::function<void()> showCheck)
{
    m_readiness = monitor;
    m_showCheck = std::move(showCheck);
    if (monitor)
        connect(monitor, &ReadinessMonitor::changed, this, &FrameActions::openItemsChanged);
    // The count can differ as soon as the monitor is exchanged, before the new one reports any
    // change of its own.
    emit openItemsChanged();
}

void FrameActions::openCheck()
{
    // The pending save is dropped first, so the confirmation does not stay open over the check.
    m_saver.cancelSaveConfirmation();
    if (m_showCheck)
        m_showCheck();
}

void FrameActions::openResetDialog()
{
    if (m_resetOpen)
        return;
    m_resetOpen = true;
    emit resetDialogOpenChanged();
}

void FrameActions::confirmReset()
{
    // Only an open dialog can confirm. A second activation finds the flag cleared and does not
    // reset the classes again.
    if (!m_resetOpen)
        return;
    m_copy.classes().resetToDefaults();
    closeResetDialog();
}

void FrameActions::closeResetDialog()
{
    if (!m_resetOpen)
        return;
    m_resetOpen = false;
    emit resetDialogOpenChanged();
}

bool FrameActions::onCloseRequested()
{
    // Returning false keeps the window open and leaves the decision to the dialog. Without an
    // active session, or with everything saved, the window closes at once.
    if (m_copy.fighters().sessionActive() && m_copy.hasUnsavedChanges()) {
        setCloseOpen(true);
        return false;
    }
    return true;
}

void FrameActions::cancelClose()
{
    // While a save for closing is running, the dialog can be neither cancelled nor answered a
    // second time.
    if (m_closeBusy)
        return;
    setCloseOpen(false);
}

void FrameActions::closeWithoutSaving()
{
    if (m_closeBusy)
        return;
    setCloseOpen(false);
    // The user chose to drop the changes: they are not offered at the next start.
    if (auto* scope = qobject_cast<ContentScope*>(parent()))
        if (SessionRecovery* recovery = scope->get<SessionRecovery>())
            recovery->discard();
    m_window.destroyWindow();
}

void FrameActions::saveAndClose()
{
    if (m_closeBusy)
        return;
    // Set before the save, because a file dialog may keep events running meanwhile; the other
    // close actions return early until it is cleared.
    setCloseBusy(true);
    // No confirmation about pool violations here; the remembered file or a dialog.
    const bool written = m_saver.saveSession(false);
    setCloseBusy(false);
    // A failed write or a cancelled dialog keeps the window and the dialog, so the
    // changes are never lost without the user choosing to close without saving;
    // a failed write shows its dialog above this one.
    if (!written) {
        // Tells a failed write from a cancelled file dialog: only a failure leaves an entry in the
        // controller, and only then may a later save under another name close the window.
        m_failedWhileClosing = m_saver.saveFailure().has_value();
        return;
    }
    setCloseOpen(false);
    m_window.destroyWindow();
}

void FrameActions::saveAsAfterFailure()
{
    // The flag is taken and cleared in one step. It counts only while the close dialog is still
    // open: if the user cancelled the close after the failure, saving under another name just
    // writes the file and the window stays.
    const bool closing = std::exchange(m_failedWhileClosing, false) && m_closeOpen;
    if (closing)
        setCloseBusy(true);
    const bool written = m_saver.saveAsAfterFailure();
    if (closing) {
        setCloseBusy(false);
        // Failed again: its dialog belongs to the close still.
        m_failedWhileClosing = !written && m_saver.saveFailure().has_value();
    }
    if (written && closing) {
        setCloseOpen(false);
        m_window.destroyWindow();
    }
}

void FrameActions::closeSaveFailure()
{
    // Dismissing the failure ends its link to the close, so a later save as does not destroy the
    // window. The unsaved-changes dialog itself stays open.
    m_failedWhileClosing = false;
    m_saver.dismissSaveFailure();
}

void FrameActions::setCloseOpen(bool open)
{
    // The signal is sent only on a real change, so callers may set the same state repeatedly.
    if (open == m_closeOpen)
        return;
    m_closeOpen = open;
    emit closeDialogOpenChanged();
}

void FrameActions::setCloseBusy(bool busy)
{
    if (busy == m_closeBusy)
        return;
    m_closeBusy = busy;
    emit closeBusyChanged();
}

} // namespace kivora
