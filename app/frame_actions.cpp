#include "app/frame_actions.h"
#include "host/window_host.h"
#include "host/ui/content_scope.h"
#include "model/save_controller.h"
#include "model/session_recovery.h"
#include "model/working_copy.h"


namespace kivora {

FrameActions::FrameActions(ContentScope& scope, WorkingCopy& copy, SaveController& saver, WindowHost& window)
    : QObject(&scope), m_copy(copy), m_saver(saver), m_window(window)
{
    connect(&saver, &SaveController::autoSavePausedChanged, this, &FrameActions::autoSavePausedChanged);
    connect(&saver, &SaveController::pendingSaveConfirmationChanged, this, &FrameActions::confirmationChanged);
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
    return m_saver.pendingConfirmation() && m_saver.pendingConfirmation()->hard;
}

bool FrameActions::confirmationVirtual() const
{
    return m_saver.pendingConfirmation() && m_saver.pendingConfirmation()->virtualClasses;
}

void FrameActions::requestSave(bool shift)
{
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

void FrameActions::openResetDialog()
{
    if (m_resetOpen)
        return;
    m_resetOpen = true;
    emit resetDialogOpenChanged();
}

void FrameActions::confirmReset()
{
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
    if (m_copy.fighters().sessionActive() && m_copy.hasUnsavedChanges()) {
        setCloseOpen(true);
        return false;
    }
    return true;
}

void FrameActions::cancelClose()
{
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
    setCloseBusy(true);
    // No confirmation about pool violations here; the remembered file or a dialog.
    const bool written = m_saver.saveSession(false);
    setCloseBusy(false);
    // A failed write or a cancelled dialog keeps the window and the dialog, so the
    // changes are never lost without the user choosing to close without saving.
    if (!written)
        return;
    setCloseOpen(false);
    m_window.destroyWindow();
}

void FrameActions::setCloseOpen(bool open)
{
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
