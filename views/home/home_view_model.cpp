/*
 * Drives the start page: a fresh session, CSV import, session files, recent sessions and the
 * recovery of leftover work, each leading to the athletes page once it succeeds. Session loads, a
 * fresh start and recovery go through confirmIfActive, which parks the action in m_pending until
 * continueReplace or cancelReplace. CSV files go through askBeforeCsv, which parks the path in
 * m_mergeQuestion until the user merges, starts fresh or cancels. Opening one question closes the
 * other. setCsv and setSession hold busy state and error and signal their changes.
 */
#include "views/home/home_view_model.h"
#include "views/home/start_file.h"
#include "views/athletes/import_report.h"
#include "host/host_services.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/json/json_access.h"
#include "views/navigation.h"
#include "model/recent_sessions.h"
#include "model/save_controller.h"
#include "model/session_actions.h"
#include "model/session_file.h"
#include "model/session_recovery.h"
#include "model/working_copy.h"

#include <QLocale>
#include <QMimeDatabase>
#include <QQmlEngine>

namespace kivora {
namespace {

const QString kAthletesPath = QStringLiteral("/athletes");

} // namespace

HomeViewModel::HomeViewModel(QObject* parent) : QObject(parent) {}

void HomeViewModel::componentComplete()
{
    ContentScope* scope = ContentScope::of(qmlEngine(this));
    if (!scope)
        return;
    attach(scope->get<WorkingCopy>(), scope->get<SaveController>(), scope->implementation<Navigator>(),
           &scope->services(), scope->get<RecentSessions>(), scope->get<RecoveryLeftovers>(),
           scope->get<SessionRecovery>());
    setImportReport(scope->get<ImportReport>());
    if (L10nModule* l10n = scope->get<L10nModule>()) {
        m_texts = &l10n->useL10n();
        // The version's quotes follow the language.
        connect(m_texts, &L10nInstance::localeChanged, this, [this] {
            if (m_sessionError == u"unsupported_version")
                emit sessionChanged();
        });
    }
    // The file given at the start, once the view is built (the first showing only).
    if (StartFile* start = scope->get<StartFile>()) {
        const QString path = start->take();
        if (!path.isEmpty())
            QMetaObject::invokeMethod(this, [this, path] { openFile(path); }, Qt::QueuedConnection);
    }
}

// Can be called again: the old leftovers are disconnected before new ones are taken, so a change
// is not reported for a list no longer shown.
void HomeViewModel::attach(WorkingCopy* copy, SaveController* saver, Navigator* navigator,
                           HostServices* host, RecentSessions* recent, RecoveryLeftovers* leftovers,
                           SessionRecovery* recovery)
{
    m_copy = copy;
    m_saver = saver;
    m_navigator = navigator;
    m_host = host;
    // Files may have gone or come back since the list was last shown.
    if (recent)
        recent->refresh();
    if (recent != m_recent) {
        m_recent = recent;
        emit recentSessionsChanged();
    }
    m_recovery = recovery;
    if (leftovers != m_leftovers) {
        if (m_leftovers)
            disconnect(m_leftovers, nullptr, this, nullptr);
        m_leftovers = leftovers;
        if (m_leftovers)
            connect(m_leftovers, &RecoveryLeftovers::changed, this, &HomeViewModel::recoveryChanged);
        emit recoveryChanged();
    }
}

QString HomeViewModel::recoveryState() const
{
    if (!m_leftovers || m_leftovers->isEmpty())
        return {};
    return m_leftovers->current().readable ? QStringLiteral("found") : QStringLiteral("broken");
}

QString HomeViewModel::recoveryTime() const
{
    if (!m_leftovers || m_leftovers->isEmpty())
        return {};
    return m_leftovers->current().modified.toLocalTime().time().toString(QStringLiteral("HH:mm"));
}

QString HomeViewModel::recoveryDate(const QString& locale, const QString& format) const
{
    if (!m_leftovers || m_leftovers->isEmpty())
        return {};
    return QLocale(locale).toString(m_leftovers->current().modified.toLocalTime().date(), format);
}

void HomeViewModel::restoreRecovery()
{
    if (recoveryState() != u"found")
        return;
    confirmIfActive([this] { restoreRecoveryNow(); });
}

// Checks the pointers again, since the user may answer the confirmation much later. The order
// protects the work: the leftover is loaded first, then the copy loses its file path and is marked
// unsaved, then this window's recovery file is written. If that write fails or there is no
// recovery service, the leftover is released instead of removed.
void HomeViewModel::restoreRecoveryNow()
{
    if (!m_copy || !m_host || !m_leftovers || m_leftovers->isEmpty())
        return;
    const Result<QByteArray> bytes = m_host->readFileUtf8(m_leftovers->current().path);
    // Gone bad since the start: shown as such, nothing replaced.
    if (!bytes || !loadSessionUtf8(*m_copy, utf8View(bytes.value())).ok()) {
        m_leftovers->markUnreadable();
        return;
    }
    // The work belongs to no session file; a save asks where it goes.
    if (m_saver)
        m_saver->forgetCurrentFilePath();
    m_copy->unsavedMark().markUnsaved();
    // The old file goes only once this window's own file holds the work.
    if (m_recovery && m_recovery->writeNow())
        m_leftovers->removeCurrent();
    else
        m_leftovers->releaseCurrent();
    if (m_navigator)
        m_navigator->navigate(kAthletesPath);
}

void HomeViewModel::discardRecovery()
{
    if (m_leftovers)
        m_leftovers->removeCurrent();
}

QAbstractItemModel* HomeViewModel::recentSessions() const
{
    return m_recent;
}

QString HomeViewModel::csvErrorKey() const
{
    return m_csvError.isEmpty() ? QString() : QStringLiteral("ATHLETES.import.error.") + m_csvError;
}

// Any code but unsupported_version falls under invalid_format, which also covers a file that could
// not be read at all.
QString HomeViewModel::sessionErrorKey() const
{
    if (m_sessionError.isEmpty())
        return {};
    if (m_sessionError == u"unsupported_version")
        return QStringLiteral("HOME.session.error.unsupported_version");
    return QStringLiteral("HOME.session.error.invalid_format");
}

QString HomeViewModel::registrationUrl()
{
    return QStringLiteral(KIVORA_REGISTRATION_URL);
}

// QUrl finds no host in an address without a scheme; the whole address is returned then.
QString HomeViewModel::registrationHost()
{
    const QUrl url(registrationUrl());
    const QString host = url.host();
    return host.isEmpty() ? registrationUrl() : host;
}

// Without an active session the action runs at once; otherwise it waits in m_pending, replacing
// one already waiting. An action may thus run long after this call, so it must carry what it needs
// by value.
void HomeViewModel::confirmIfActive(std::function<void()> action)
{
    if (!m_copy || !m_copy->fighters().sessionActive()) {
        action();
        return;
    }
    if (m_mergeQuestion) {
        m_mergeQuestion.reset();
        emit mergeQuestionOpenChanged();
    }
    const bool wasOpen = confirmationOpen();
    m_pending = std::move(action);
    if (!wasOpen)
        emit confirmationOpenChanged();
}

// m_copy must not be null here; askBeforeCsv tests it before calling. Unsaved changes count as
// data even when fighters, teams and pools are all empty.
bool HomeViewModel::sessionHoldsData() const
{
    return !m_copy->fighters().fighters().empty() || !m_copy->teams().teams().empty()
        || !m_copy->pools().pools().empty() || m_copy->hasUnsavedChanges();
}

// An empty path means that no file is chosen yet and the picker opens later. Unlike in
// confirmIfActive, an active session that holds no data raises no question and the import runs at
// once. Otherwise the path waits in m_mergeQuestion, where an unset optional means no question and
// an empty string means an open one without a file.
void HomeViewModel::askBeforeCsv(const QString& path)
{
    if (!m_copy || !m_copy->fighters().sessionActive() || !sessionHoldsData()) {
        if (path.isEmpty())
            pickAndImportCsv();
        else
            importFile(path);
        return;
    }
    cancelReplace();
    const bool wasOpen = mergeQuestionOpen();
    m_mergeQuestion = path;
    if (!wasOpen)
        emit mergeQuestionOpenChanged();
}

void HomeViewModel::closeQuestions()
{
    cancelReplace();
    if (!m_mergeQuestion)
        return;
    m_mergeQuestion.reset();
    emit mergeQuestionOpenChanged();
}

void HomeViewModel::mergeCsv()
{
    if (!m_mergeQuestion)
        return;
    // The dialog closes before the picker may open.
    const QString path = *m_mergeQuestion;
    // Resets m_mergeQuestion, which is why the path was copied out before.
    closeQuestions();
    if (path.isEmpty())
        pickAndImportCsv();
    else
        importFile(path);
}

// Picks the file before the session is touched. pickAndImportCsv would not do here, as it imports
// into the running session.
void HomeViewModel::freshAndImportCsv()
{
    if (!m_mergeQuestion)
        return;
    QString path = *m_mergeQuestion;
    closeQuestions();
    if (path.isEmpty()) {
        // A cancelled picker leaves the session as it was.
        if (!m_host)
            return;
        const std::optional<QString> picked = m_host->pickCsvFile();
        if (!picked)
            return;
        path = *picked;
    }
    importFileFresh(path);
}

void HomeViewModel::cancelCsv()
{
    closeQuestions();
}

void HomeViewModel::activateFresh()
{
    confirmIfActive([this] { startFresh(); });
}

void HomeViewModel::activateCsv()
{
    askBeforeCsv(QString());
}

void HomeViewModel::activateSession()
{
    confirmIfActive([this] { loadSessionFile(); });
}

void HomeViewModel::activateRecent(int row)
{
    if (!m_recent || row < 0 || row >= m_recent->count())
        return;
    // A missing or unreadable file shows its state in the list; nothing is replaced.
    if (!m_recent->recheck(row))
        return;
    const QString path = m_recent->path(row);
    // The path is captured instead of the row: the list may have changed by the time the user
    // answers, and the row could name another file.
    confirmIfActive([this, path] { loadSessionFrom(path); });
}

void HomeViewModel::removeRecent(int row)
{
    if (m_recent)
        m_recent->remove(row);
}

void HomeViewModel::continueReplace()
{
    if (!m_pending)
        return;
    // The dialog closes before the action runs; the action may open a file dialog.
    std::function<void()> action = std::move(m_pending);
    // A moved-from std::function is left in an unspecified state, so it is emptied by hand;
    // otherwise the check above could take it for a waiting action.
    m_pending = nullptr;
    emit confirmationOpenChanged();
    action();
}

void HomeViewModel::cancelReplace()
{
    if (!m_pending)
        return;
    m_pending = nullptr;
    emit confirmationOpenChanged();
}

void HomeViewModel::openRegistration()
{
    if (m_host)
        m_host->openAddress(registrationUrl());
}

// Takes exactly one local file and judges it by its name, without reading it; two files dropped
// together are refused even if both are CSV.
bool HomeViewModel::qualifiesForImport(const QList<QUrl>& urls)
{
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return false;
    static const QMimeDatabase mimes;
    const QString type =
        mimes.mimeTypeForFile(urls.constFirst().toLocalFile(), QMimeDatabase::MatchExtension).name();
    return type == u"text/csv" || type == u"application/vnd.ms-excel";
}

bool HomeViewModel::dragOver(const QList<QUrl>& urls)
{
    const bool accepted = qualifiesForImport(urls);
    setDragActive(accepted);
    return accepted;
}

void HomeViewModel::dragLeave()
{
    setDragActive(false);
}

// True means that the file was taken, not that it is imported: askBeforeCsv may have opened a
// question first. The drag mark goes off for a refused drop as well.
bool HomeViewModel::drop(const QList<QUrl>& urls)
{
    setDragActive(false);
    if (!qualifiesForImport(urls))
        return false;
    askBeforeCsv(urls.constFirst().toLocalFile());
    return true;
}

void HomeViewModel::startFresh()
{
    if (!m_copy)
        return;
    startFreshSession(*m_copy, m_saver);
    if (m_navigator)
        m_navigator->navigate(kAthletesPath);
}

void HomeViewModel::pickAndImportCsv()
{
    if (!m_host)
        return;
    if (const std::optional<QString> path = m_host->pickCsvFile())
        importFile(*path);
}

void HomeViewModel::importFile(const QString& path)
{
    importFile(path, false);
}

void HomeViewModel::importFileFresh(const QString& path)
{
    importFile(path, true);
}

// Each way out after busy was set switches it off again. The file is read before the session is
// touched, so a fresh import of an unreadable file leaves the session alone. A failed import sets
// an error; success shows the report and leaves the page.
void HomeViewModel::importFile(const QString& path, bool fresh)
{
    if (!m_copy || !m_host)
        return;
    setCsv(true, QString());
    const Result<ImportText> file = m_host->readImportFile(path);
    if (!file) {
        setCsv(false, QString()); // an unreadable file changes nothing
        return;
    }
    const CsvImportResult result = fresh ? importCsvFreshSession(*m_copy, file.value(), m_saver)
                                         : importCsvSession(*m_copy, file.value(), m_saver);
    if (!result.ok()) {
        setCsv(false, result.error);
        return;
    }
    setCsv(false, QString());
    if (m_report)
        m_report->show(result);
    if (m_navigator)
        m_navigator->navigate(kAthletesPath);
}

void HomeViewModel::loadSessionFile()
{
    if (!m_copy || !m_host)
        return;
    // Busy covers the time the dialog is open. The empty error clears an earlier one, and it stays
    // cleared when the dialog is cancelled.
    setSession(true, QString());
    const std::optional<QString> path = m_host->openSessionDialog();
    if (!path) {
        setSession(false, QString());
        return;
    }
    loadSessionFrom(*path);
}

void HomeViewModel::loadSessionFrom(const QString& path)
{
    if (!m_copy || !m_host)
        return;
    setSession(true, QString());
    const Result<QByteArray> bytes = m_host->readFileUtf8(path);
    if (!bytes) {
        // The file may have gone since the list was last checked, so the recent entries are looked
        // at again.
        if (m_recent)
            m_recent->refresh();
        setSession(false, QStringLiteral("invalid_format"));
        return;
    }
    const SessionLoadResult result = loadSessionUtf8(*m_copy, utf8View(bytes.value()));
    if (!result.ok()) {
        // The whole result goes along, since sessionErrorSuffix needs the version that was found.
        setSession(false, result.error, result);
        return;
    }
    if (m_saver)
        m_saver->noteLoaded(path);
    // The work now matches the file just noted, so it counts as saved; restoreRecoveryNow does the
    // reverse, forgetting the path and marking the copy unsaved.
    m_copy->markSaved();
    setSession(false, QString());
    if (m_navigator)
        m_navigator->navigate(kAthletesPath);
}

// A file that is no CSV by its name is tried as a session file; loading it tells whether it is
// one.
void HomeViewModel::openFile(const QString& path)
{
    if (qualifiesForImport({QUrl::fromLocalFile(path)}))
        askBeforeCsv(path);
    else
        confirmIfActive([this, path] { loadSessionFrom(path); });
}

void HomeViewModel::setDragActive(bool active)
{
    if (active == m_dragActive)
        return;
    m_dragActive = active;
    emit dragActiveChanged();
}

void HomeViewModel::setCsv(bool busy, const QString& error)
{
    if (busy == m_csvBusy && error == m_csvError)
        return;
    m_csvBusy = busy;
    m_csvError = error;
    emit csvChanged();
}

// Begins with a space, ready to follow the translated message: with supported = 3 it ends in
// "(supported: v3)". Errors other than unsupported_version get no suffix, and without texts fixed
// quotes are used.
QString HomeViewModel::sessionErrorSuffix() const
{
    if (m_sessionError != u"unsupported_version")
        return {};
    const QString open = m_texts ? m_texts->text(QStringLiteral("COMMON.quoteOpen")) : QStringLiteral("“");
    const QString close = m_texts ? m_texts->text(QStringLiteral("COMMON.quoteClose")) : QStringLiteral("”");
    return QStringLiteral(" ") + foundVersionText(m_refused, open, close) + QStringLiteral(" (supported: v")
           + QString::number(m_refused.supported) + QLatin1Char(')');
}

// Compares the refused version too, as the suffix shows it: the same error with another version
// found must still signal. The fields are set before the signal, since its receivers read them
// together.
void HomeViewModel::setSession(bool busy, const QString& error, const SessionLoadResult& refused)
{
    const bool sameVersion = refused.found == m_refused.found && refused.noVersion == m_refused.noVersion;
    if (busy == m_sessionBusy && error == m_sessionError && sameVersion)
        return;
    m_sessionBusy = busy;
    m_sessionError = error;
    m_refused = refused;
    emit sessionChanged();
}

} // namespace kivora
