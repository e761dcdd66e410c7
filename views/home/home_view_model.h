#pragma once
// The start page's logic: the three ways of beginning a planning session (start
// fresh, import an athlete CSV file by the picker or by dropping it, load a
// session file), the confirmation before an active session is replaced, and the
// drag state behind the drop overlay. One instance per showing of the view.
#include "model/session_file.h"

#include <QAbstractItemModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>

namespace kivora {

class L10nInstance;

class HostServices;
class Navigator;
class RecentSessions;
class RecoveryLeftovers;
class SessionRecovery;
class ImportReport;
class SaveController;
class WorkingCopy;

class HomeViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // A file that qualifies for import is being dragged over the window.
    Q_PROPERTY(bool dragActive READ dragActive NOTIFY dragActiveChanged)
    Q_PROPERTY(bool csvBusy READ csvBusy NOTIFY csvChanged)
    // "" or the import's error code ("empty", "invalid_format").
    Q_PROPERTY(QString csvError READ csvError NOTIFY csvChanged)
    // The message key of the CSV error; "" while none.
    Q_PROPERTY(QString csvErrorKey READ csvErrorKey NOTIFY csvChanged)
    Q_PROPERTY(bool sessionBusy READ sessionBusy NOTIFY sessionChanged)
    // "" or the load's error code ("invalid_format", "unsupported_version").
    Q_PROPERTY(QString sessionError READ sessionError NOTIFY sessionChanged)
    Q_PROPERTY(QString sessionErrorKey READ sessionErrorKey NOTIFY sessionChanged)
    // " v2 (supported: v1)" after an unsupported version; the same in every language.
    Q_PROPERTY(QString sessionErrorSuffix READ sessionErrorSuffix NOTIFY sessionChanged)
    Q_PROPERTY(bool confirmationOpen READ confirmationOpen NOTIFY confirmationOpenChanged)
    // The question before a CSV file goes into an active session that holds data.
    Q_PROPERTY(bool mergeQuestionOpen READ mergeQuestionOpen NOTIFY mergeQuestionOpenChanged)
    Q_PROPERTY(QString registrationUrl READ registrationUrl CONSTANT)
    // The registration website's host name, the link's text.
    Q_PROPERTY(QString registrationHost READ registrationHost CONSTANT)
    // The session files last loaded or saved, newest first.
    Q_PROPERTY(QAbstractItemModel* recentSessions READ recentSessions NOTIFY recentSessionsChanged)
    // Unsaved work of an earlier run: "" (none), "found" or "broken" (cannot be loaded).
    Q_PROPERTY(QString recoveryState READ recoveryState NOTIFY recoveryChanged)
    // When the offered work was last written, local time as HH:mm.
    Q_PROPERTY(QString recoveryTime READ recoveryTime NOTIFY recoveryChanged)

public:
    explicit HomeViewModel(QObject* parent = nullptr);

    // Looks the per-load objects up in the engine's content scope.
    void classBegin() override {}
    void componentComplete() override;
    // For use outside QML; any of them may be null (that part then does nothing).
    void attach(WorkingCopy* copy, SaveController* saver, Navigator* navigator, HostServices* host,
                RecentSessions* recent = nullptr, RecoveryLeftovers* leftovers = nullptr,
                SessionRecovery* recovery = nullptr);

    bool dragActive() const { return m_dragActive; }
    bool csvBusy() const { return m_csvBusy; }
    QString csvError() const { return m_csvError; }
    QString csvErrorKey() const;
    bool sessionBusy() const { return m_sessionBusy; }
    QString sessionError() const { return m_sessionError; }
    QString sessionErrorKey() const;
    // " v2 (supported: v1)"; a version written as a text in the language's quotes.
    QString sessionErrorSuffix() const;
    bool confirmationOpen() const { return static_cast<bool>(m_pending); }
    bool mergeQuestionOpen() const { return m_mergeQuestion.has_value(); }
    static QString registrationUrl();
    static QString registrationHost();
    QAbstractItemModel* recentSessions() const;
    QString recoveryState() const;
    QString recoveryTime() const;
    // The day of the offered work in the given language and date format.
    Q_INVOKABLE QString recoveryDate(const QString& locale, const QString& format) const;
    // Where a successful CSV import reports what it did; may be null.
    void setImportReport(ImportReport* report) { m_report = report; }

    // The three cards. Each asks first while a session is active.
    Q_INVOKABLE void activateFresh();
    Q_INVOKABLE void activateCsv();
    Q_INVOKABLE void activateSession();
    // An entry of the recent sessions: loads its file like "Load Session" does,
    // without the dialog. A file that cannot be read is only shown as such.
    Q_INVOKABLE void activateRecent(int row);
    Q_INVOKABLE void removeRecent(int row);
    // The replace confirmation: Continue runs the pending action, anything else drops it.
    Q_INVOKABLE void continueReplace();
    Q_INVOKABLE void cancelReplace();
    // The CSV question: merge as the import always does, start fresh and import,
    // or drop the file. For the card the picker opens after the choice.
    Q_INVOKABLE void mergeCsv();
    Q_INVOKABLE void freshAndImportCsv();
    Q_INVOKABLE void cancelCsv();
    // The recovery callout. Restore loads the work as an unsaved copy with no
    // session file (asking first while a session is active); Discard removes it.
    Q_INVOKABLE void restoreRecovery();
    Q_INVOKABLE void discardRecovery();
    // The registration link: only hands the address to the host.
    Q_INVOKABLE void openRegistration();

    // Drag and drop over the window. dragOver answers whether the drag is accepted;
    // drop whether it was consumed (a qualifying file, imported once confirmed).
    Q_INVOKABLE bool dragOver(const QList<QUrl>& urls);
    Q_INVOKABLE void dragLeave();
    Q_INVOKABLE bool drop(const QList<QUrl>& urls);

    // Exactly one local file whose content type, judged by its name, is
    // "text/csv" or "application/vnd.ms-excel".
    static bool qualifiesForImport(const QList<QUrl>& urls);

    // The actions themselves, without the confirmation.
    void startFresh();
    void pickAndImportCsv();
    void importFile(const QString& path);
    // Start fresh and import, once the file was read and its header accepted.
    void importFileFresh(const QString& path);
    void loadSessionFile();
    void loadSessionFrom(const QString& path);
    // A file handed to the program at its start (command line, "Open with"): an
    // athlete list (judged by its name, as for a drop) is imported, anything
    // else loaded as a session file, each as its card does, with its errors.
    void openFile(const QString& path);
    void restoreRecoveryNow();

signals:
    void dragActiveChanged();
    void csvChanged();
    void sessionChanged();
    void confirmationOpenChanged();
    void mergeQuestionOpenChanged();
    // Once, when the view model finds the list of its window content.
    void recentSessionsChanged();
    void recoveryChanged();

private:
    void confirmIfActive(std::function<void()> action);
    // A CSV file (a path, or "" for the picker) into the working copy: at once
    // while there is nothing to merge with, else after the merge question.
    void askBeforeCsv(const QString& path);
    // Nothing the user could lose: no athletes, teams or pools, nothing unsaved.
    bool sessionHoldsData() const;
    void closeQuestions();
    void importFile(const QString& path, bool fresh);
    void setDragActive(bool active);
    void setCsv(bool busy, const QString& error);
    void setSession(bool busy, const QString& error, const SessionLoadResult& refused = {});

    WorkingCopy* m_copy = nullptr;
    SaveController* m_saver = nullptr;
    Navigator* m_navigator = nullptr;
    HostServices* m_host = nullptr;
    RecentSessions* m_recent = nullptr;
    RecoveryLeftovers* m_leftovers = nullptr;
    SessionRecovery* m_recovery = nullptr;
    ImportReport* m_report = nullptr;

    bool m_dragActive = false;
    bool m_csvBusy = false;
    QString m_csvError;
    bool m_sessionBusy = false;
    QString m_sessionError;
    SessionLoadResult m_refused; // the load that was refused for its version
    L10nInstance* m_texts = nullptr;
    std::function<void()> m_pending; // set while the confirmation is open
    std::optional<QString> m_mergeQuestion; // the file asked about ("" = picker) while open
};

} // namespace kivora
