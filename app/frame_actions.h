#pragma once
// The frame's actions on the working copy as a whole: the header's end cluster
// (reset of the classes, auto-save pause and failure, save), the save
// confirmation, the dialog of a failed save, the reset dialog, and the close
// guard with its unsaved-changes dialog.
#include <QObject>
#include <QString>
#include <QPointer>
#include <functional>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;
class FrameController;
class L10nInstance;
class ReadinessMonitor;
class SaveController;
struct WriteError;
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
    // A save the user asked for failed: the dialog names the file and the reason.
    Q_PROPERTY(bool saveFailureOpen READ saveFailureOpen NOTIFY saveFailureChanged)
    Q_PROPERTY(QString saveFailureBody READ saveFailureBody NOTIFY saveFailureChanged)
    // The last auto-save failed: the header's warning, with its reason.
    Q_PROPERTY(bool autoSaveFailed READ autoSaveFailed NOTIFY autoSaveFailureChanged)
    Q_PROPERTY(QString autoSaveFailureText READ autoSaveFailureText NOTIFY autoSaveFailureChanged)
    // Blockers and warnings of the readiness check, for the save confirmation's link.
    Q_PROPERTY(int openItems READ openItems NOTIFY openItemsChanged)

public:
    FrameActions(ContentScope& scope, WorkingCopy& copy, SaveController& saver, WindowHost& window,
                 L10nInstance& texts);
    ~FrameActions() override;
    static FrameActions* create(QQmlEngine* engine, QJSEngine*);

    bool autoSavePaused() const;
    bool confirmationOpen() const;
    bool confirmationHard() const;
    bool confirmationVirtual() const;
    bool resetDialogOpen() const { return m_resetOpen; }
    bool closeDialogOpen() const { return m_closeOpen; }
    bool closeBusy() const { return m_closeBusy; }
    bool saveFailureOpen() const;
    QString saveFailureBody() const;
    bool autoSaveFailed() const;
    QString autoSaveFailureText() const;
    int openItems() const;

    // The readiness check the confirmation points to, and how to show it.
    void setReadiness(ReadinessMonitor* monitor, std::function<void()> showCheck);

    // The save button; Shift chooses a new file.
    Q_INVOKABLE void requestSave(bool shift);
    Q_INVOKABLE void confirmSave();
    Q_INVOKABLE void cancelSaveConfirmation();
    // The confirmation's link: closes it without saving and shows the check.
    Q_INVOKABLE void openCheck();

    Q_INVOKABLE void openResetDialog();
    Q_INVOKABLE void confirmReset();
    Q_INVOKABLE void closeResetDialog();

    // The host's close request: true lets the window close.
    bool onCloseRequested();
    Q_INVOKABLE void cancelClose();
    Q_INVOKABLE void closeWithoutSaving();
    Q_INVOKABLE void saveAndClose();

    // The failure dialog's buttons. Save as after a failed Save & Close closes the
    // window once the file is written; the unsaved-changes dialog stays otherwise.
    Q_INVOKABLE void saveAsAfterFailure();
    Q_INVOKABLE void closeSaveFailure();

signals:
    void autoSavePausedChanged();
    void confirmationChanged();
    void resetDialogOpenChanged();
    void closeDialogOpenChanged();
    void closeBusyChanged();
    void saveFailureChanged();
    void autoSaveFailureChanged();
    void openItemsChanged();

private:
    void setCloseOpen(bool open);
    void setCloseBusy(bool busy);

    WorkingCopy& m_copy;
    SaveController& m_saver;
    WindowHost& m_window;
    L10nInstance& m_texts;
    bool m_resetOpen = false;
    // The open failure dialog belongs to a Save & Close.
    bool m_failedWhileClosing = false;
    bool m_closeOpen = false;
    bool m_closeBusy = false;
    QPointer<ReadinessMonitor> m_readiness;
    std::function<void()> m_showCheck;
};

// The reason of a failed write in the user's words: the kind's text, or the
// system's own text when the kind says nothing more.
QString writeFailureReason(const WriteError& error, const L10nInstance& texts);

} // namespace kivora
