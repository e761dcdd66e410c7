#pragma once
// The frame's actions on the working copy as a whole: the header's end cluster
// (reset of the classes, auto-save pause, save), the save confirmation, the
// reset dialog, and the close guard with its unsaved-changes dialog.
#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;
class FrameController;
class SaveController;
class WindowHost;
class WorkingCopy;

class FrameActions final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Actions)
    QML_SINGLETON

    Q_PROPERTY(bool autoSavePaused READ autoSavePaused NOTIFY autoSavePausedChanged)
    Q_PROPERTY(bool confirmationOpen READ confirmationOpen NOTIFY confirmationChanged)
    Q_PROPERTY(bool confirmationHard READ confirmationHard NOTIFY confirmationChanged)
    Q_PROPERTY(bool confirmationVirtual READ confirmationVirtual NOTIFY confirmationChanged)
    Q_PROPERTY(bool resetDialogOpen READ resetDialogOpen NOTIFY resetDialogOpenChanged)
    Q_PROPERTY(bool closeDialogOpen READ closeDialogOpen NOTIFY closeDialogOpenChanged)
    Q_PROPERTY(bool closeBusy READ closeBusy NOTIFY closeBusyChanged)

public:
    FrameActions(ContentScope& scope, WorkingCopy& copy, SaveController& saver, WindowHost& window);
    ~FrameActions() override;
    static FrameActions* create(QQmlEngine* engine, QJSEngine*);

    bool autoSavePaused() const;
    bool confirmationOpen() const;
    bool confirmationHard() const;
    bool confirmationVirtual() const;
    bool resetDialogOpen() const { return m_resetOpen; }
    bool closeDialogOpen() const { return m_closeOpen; }
    bool closeBusy() const { return m_closeBusy; }

    // The save button; Shift chooses a new file.
    Q_INVOKABLE void requestSave(bool shift);
    Q_INVOKABLE void confirmSave();
    Q_INVOKABLE void cancelSaveConfirmation();

    Q_INVOKABLE void openResetDialog();
    Q_INVOKABLE void confirmReset();
    Q_INVOKABLE void closeResetDialog();

    // The host's close request: true lets the window close.
    bool onCloseRequested();
    Q_INVOKABLE void cancelClose();
    Q_INVOKABLE void closeWithoutSaving();
    Q_INVOKABLE void saveAndClose();

signals:
    void autoSavePausedChanged();
    void confirmationChanged();
    void resetDialogOpenChanged();
    void closeDialogOpenChanged();
    void closeBusyChanged();

private:
    void setCloseOpen(bool open);
    void setCloseBusy(bool busy);

    WorkingCopy& m_copy;
    SaveController& m_saver;
    WindowHost& m_window;
    bool m_resetOpen = false;
    bool m_closeOpen = false;
    bool m_closeBusy = false;
};

} // namespace kivora
