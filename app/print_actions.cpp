/*
 * Takes a printout from the menu's kind string to a PDF opened in the viewer. exportPrintout runs
 * the steps in order: map the kind, ask for a file, write it, open it; each step that does not
 * succeed ends the run with its own outcome. The last two steps also leave a message, held as
 * title and body, which stays until closeMessage clears it.
 */
#include "app/print_actions.h"

#include "host/host_services.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/message_format.h"
#include "model/prefs/preferences.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"
#include "print/printout.h"

#include <QDir>
#include <QFileInfo>
#include <QCursor>
#include <QGuiApplication>

namespace kivora {

PrintActions::PrintActions(ContentScope& scope, WorkingCopy& copy, PoolAnalysis& analysis, L10nInstance& texts)
    : QObject(&scope), m_host(scope.services()), m_copy(copy), m_analysis(analysis), m_texts(texts)
{
}

PrintActions* PrintActions::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<PrintActions>(engine);
}

QString PrintActions::withPdfExtension(const QString& path)
{
    // An empty path stays empty, and a name with any other extension, such as "liste.txt", is kept
    // as typed.
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    // "liste." has an empty suffix too; it becomes "liste.pdf", not "liste..pdf".
    return path.endsWith(u'.') ? path + QStringLiteral("pdf") : path + QStringLiteral(".pdf");
}

void PrintActions::exportPdf(const QString& kind)
{
    // The outcome is dropped here; QML learns of failures through messageChanged.
    exportPrintout(kind);
}

PrintActions::Outcome PrintActions::exportPrintout(const QString& kind)
{
    using namespace print;
    PrintKind printKind;
    if (kind == u"weighIn")
        printKind = PrintKind::WeighInList;
    else if (kind == u"poolSheets")
        printKind = PrintKind::PoolSheets;
    else if (kind == u"matPlan")
        printKind = PrintKind::MatPlan;
    else
        return Outcome::Cancelled;

    const PrintLanguage language = PrintLanguage::current(m_texts);
    // Read once, so the proposed file name and the printed date agree even if the dialog stays
    // open past midnight.
    const QDate today = m_host.now().toLocalTime().date();
    const std::optional<QString> chosen = m_host.savePdfDialog(defaultPrintFileName(printKind, language, today));
    // No value and an empty path both count as cancelling, before anything is written.
    if (!chosen || chosen->isEmpty())
        return Outcome::Cancelled;
    const QString path = withPdfExtension(*chosen);

    PrintOptions options;
    options.printDate = today;
    if (const auto* scope = qobject_cast<const ContentScope*>(parent()))
        if (const Preferences* prefs = scope->get<Preferences>())
            options.dayPlan = prefs->dayPlan();
    // Thousands of athletes take a second or two.
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    // Override cursors form a stack, so the restore must follow on every path; a return placed
    // between the two calls would leave the wait cursor on.
    const Result<int> pages = writePrintout(printKind, printSource(m_copy, m_analysis), language, path, options);
    QGuiApplication::restoreOverrideCursor();
    if (!pages) {
        showMessage(QStringLiteral("COMMON.exportPdf.failedTitle"), QStringLiteral("COMMON.exportPdf.failedBody"), path,
                    pages.error());
        return Outcome::Failed;
    }
    // The file is already written at this point, so a failure to open it gets its own outcome and
    // text.
    const Status opened = m_host.openWrittenFile(path);
    if (!opened) {
        showMessage(QStringLiteral("COMMON.exportPdf.notOpenedTitle"), QStringLiteral("COMMON.exportPdf.notOpenedBody"),
                    path, opened.error());
        return Outcome::WrittenNotOpened;
    }
    return Outcome::Written;
}

void PrintActions::showMessage(const QString& titleKey, const QString& bodyKey, const QString& path,
                               const QString& reason)
{
    Json data = Json::object();
    data["path"] = QDir::toNativeSeparators(path).toStdString();
    data["reason"] = reason.toStdString();
    // messageOpen is derived from this title, so a message shows only if the title text is not
    // empty.
    m_messageTitle = m_texts.text(titleKey);
    m_messageBody = m_texts.text(bodyKey, FormatData(data));
    emit messageChanged();
}

void PrintActions::closeMessage()
{
    // With no message open there is nothing to clear, and no change is signalled.
    if (m_messageTitle.isEmpty())
        return;
    m_messageTitle.clear();
    m_messageBody.clear();
    emit messageChanged();
}

} // namespace kivora
