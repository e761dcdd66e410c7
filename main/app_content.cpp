/*
 * Builds the objects behind one load of the window content and wires them together.
 * populateAppContent works from the bottom up: preferences and localisation, the working copy with
 * its analysis, saving and recovery, then the frame, and finally the actions and commands that use
 * them. Later constructors take references to earlier objects, so the order of creation matters.
 * Most state is handed on in the same two steps: the current value is set once, then a connection
 * carries the later changes.
 */
#include "main/app_content.h"
#include "app/command_table.h"
#include "app/frame_actions.h"
#include "app/frame_controller.h"
#include "app/history_actions.h"
#include "app/print_actions.h"
#include "host/host_services.h"
#include "host/session_storage.h"
#include "host/window_host.h"
#include "host/ui/content_scope.h"
#include "host/ui/theme.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "l10n/message_format.h"
#include "l10n/ui/i18n_bridge.h"
#include "model/change_history.h"
#include "model/json/json_access.h"
#include "model/recent_sessions.h"
#include "model/prefs/preferences.h"
#include "model/save_controller.h"
#include "model/session_recovery.h"
#include "model/view_filters.h"
#include "model/ui/prefs_bridge.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/readiness_monitor.h"
#include "views/athletes/import_report.h"
#include "views/record_focus.h"

#include <QCoreApplication>
#include <QUuid>

namespace kivora {
namespace {

// Builds the full list anew on every call; the frame gets it once at the start and again whenever
// the classes change, so there is no partial update to keep consistent.
QVariantList ageClassOptions(const WorkingCopy& copy)
{
    QVariantList options;
    for (const Json& ageClass : copy.classes().ageClasses())
        options.append(QVariantMap{{QStringLiteral("uuid"), textOf(ageClass, "uuid")},
                                   {QStringLiteral("label"), textOf(ageClass, "label")}});
    return options;
}

// The recent sessions and the session dialogs' start folder follow every
// session file loaded or saved; the list's texts follow the language.
void installRecentSessions(ContentScope& scope, SaveController& saver, L10nInstance& texts)
{
    HostServices& services = scope.services();
    // The clock is passed as an operation, so the time can be read at the moment of use and is not
    // fixed at construction.
    auto* recent = new RecentSessions(scope.preferences(), [&services] { return services.now(); }, &scope);
    // The list gets its texts and the locale through two operations that ask the instance when
    // called, so a retranslation after a language switch reads the new state and no copy has to be
    // refreshed.
    recent->setTranslate(
        [&texts](const QString& key, const QVariantMap& data) {
            return texts.text(key, FormatData(jsonFromVariant(QVariant(data))), false);
        },
        [&texts] { return texts.locale(); });
    // Both signals are needed. A catalog follows its load on a later event-loop turn, so texts
    // read at the locale change can still be the old ones; the second signal catches the arrival.
    QObject::connect(&texts, &L10nInstance::localeChanged, recent, &RecentSessions::retranslate);
    QObject::connect(&texts, &L10nInstance::catalogChanged, recent, &RecentSessions::retranslate);

    // The folders are fetched at each call, and where the services have none the path is simply
    // not remembered.
    const auto remember = [&services](const QString& path) {
        if (DialogFolders* folders = services.dialogFolders())
            folders->remember(FileKind::Session, path);
    };
    // The save logic moves the start folder itself, once a file is written.
    QObject::connect(&saver, &SaveController::saved, recent, [recent](const QString& path) { recent->noteSaved(path); });
    // The list is the context object of the connection, so the connection ends with it and the
    // captured pointer is not used after its deletion.
    QObject::connect(&saver, &SaveController::loaded, recent, [recent, remember](const QString& path) {
        recent->noteOpened(path);
        remember(path);
    });
}

// One recovery file per running window, the same across reloads of its content.
QString recoveryId()
{
    // The static is set on the first call and kept until the process ends; the random part gives
    // two running programs different names.
    static const QString id = QStringLiteral("recovery-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    return id;
}

// The recovery period can be shortened for the end-to-end test of a killed program.
std::chrono::milliseconds recoveryPeriod()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KIVORA_RECOVERY_PERIOD_MS", &ok);
    // A value counts only when it is a number above zero: "500" gives 500 ms, while "0", "-5",
    // "abc" or an unset variable leave the normal period.
    return ok && ms > 0 ? std::chrono::milliseconds(ms) : SessionRecovery::kPeriod;
}

void installRecovery(ContentScope& scope, WorkingCopy& copy, SessionExportSource& exportSource)
{
    const QString folder = scope.services().recoveryFolder();
    // An empty folder switches recovery off: neither of the two objects below is created.
    if (folder.isEmpty())
        return;
    auto* recovery = new SessionRecovery(copy, scope.services(), exportSource, folder, recoveryId(), &scope);
    recovery->setPeriod(recoveryPeriod());
    // A clean exit leaves nothing to recover.
    if (QCoreApplication* app = QCoreApplication::instance())
        QObject::connect(app, &QCoreApplication::aboutToQuit, recovery, &SessionRecovery::discard);
    new RecoveryLeftovers(scope.services(), folder, recoveryId(), &scope);
}

// The report of the last CSV import speaks the current language.
void installImportReport(ContentScope& scope, L10nInstance& texts)
{
    auto* report = new ImportReport(&scope);
    // The reference leads to an instance owned by the localisation module, so the stored operation
    // stays usable after this function has returned.
    report->setTranslate([&texts](const QString& key, const QVariantMap& data) {
        return texts.text(key, FormatData(jsonFromVariant(QVariant(data))), false);
    });
    QObject::connect(&texts, &L10nInstance::localeChanged, report, &ImportReport::retranslate);
    QObject::connect(&texts, &L10nInstance::catalogChanged, report, &ImportReport::retranslate);
}

// Every user command once, wired to what it does; buttons, menus and keys
// take them from the table.
void installCommands(ContentScope& scope, FrameController& frame, FrameActions& actions, PrintActions& printouts,
                     ChangeHistory& history)
{
    auto* commands = new CommandTable(scope);
    frame.setCommands(commands);
    // The flag of the command is handed on here, while the next command fixes it to true, so
    // saving with the flag set does the same as saving under a new name.
    commands->save()->setAction([&actions](bool shift) { actions.requestSave(shift); });
    commands->saveAs()->setAction([&actions](bool) { actions.requestSave(true); });

    // The table is captured by value because the pointer is a local variable; the history is a
    // reference to an object that lives on after this call.
    const auto followHistory = [commands, &history] {
        commands->undo()->setEnabled(history.canUndo());
        commands->redo()->setEnabled(history.canRedo());
    };
    // The signal reports only later changes, so one direct call gives both commands their first
    // state.
    followHistory();
    QObject::connect(&history, &ChangeHistory::changed, commands, followHistory);
    // The keys take a step back even where the buttons show nothing to do, as they always did.
    commands->undo()->setAction([&history](bool) { history.undo(); });
    commands->redo()->setAction([&history](bool) { history.redo(); });

    // The three exports share one method and differ only in the name of the printout they pass.
    commands->exportWeighIn()->setAction([&printouts](bool) { printouts.exportPdf(QStringLiteral("weighIn")); });
    commands->exportPoolSheets()->setAction([&printouts](bool) { printouts.exportPdf(QStringLiteral("poolSheets")); });
    commands->exportMatPlan()->setAction([&printouts](bool) { printouts.exportPdf(QStringLiteral("matPlan")); });
    commands->resetClasses()->setAction([&actions](bool) { actions.openResetDialog(); });
    commands->focusSearch()->setAction([&frame](bool) { frame.focusSearch(); });
    commands->toggleSidebar()->setAction([&frame](bool) { frame.toggleSidebar(); });
    // Both directions share one method and the sign gives the step: +1 goes forward, -1 goes back.
    commands->command(QStringLiteral("nextRoute"))->setAction([&frame](bool) { frame.cycle(+1); });
    commands->command(QStringLiteral("previousRoute"))->setAction([&frame](bool) { frame.cycle(-1); });
    WindowHost& window = scope.window();
    commands->reload()->setAction([&window](bool) { window.reloadContent(); });

    // One command per navigation item, enabled as its item.
    int place = 0;
    for (const NavItem& item : navItems()) {
        // The counter is raised before it is used, so the names run "route1", "route2" and so on
        // in the order of the navigation items. The table must have a command for every item,
        // because the pointer is used without a test; an added item needs its command there as
        // well.
        Command* route = commands->command(QStringLiteral("route") + QString::number(++place));
        // The path is copied, as the stored action outlives the loop variable. The lambda further
        // down copies the whole item for the same reason.
        const QString path = item.path;
        route->setAction([&frame, path](bool) { frame.navigate(path); });
        const auto follow = [route, item, &frame] { route->setEnabled(isItemEnabled(item, frame.sessionActive())); };
        follow();
        // Whether an item is enabled depends on the session, so each route command evaluates its
        // own item again when the session starts or ends.
        QObject::connect(&frame, &FrameController::sessionActiveChanged, route, follow);
    }
}

} // namespace

void populateAppContent(ContentScope& scope)
{
    // The year every age is computed against, read once per start of the content.
    const int referenceYear = scope.services().now().toLocalTime().date().year();

    // This comes first because the theme, the analysis, the save logic and the frame all take
    // starting values from the preferences.
    Preferences& prefs = installPreferences(scope);
    L10nModule& l10n = installLocalisation(scope);
    if (Theme* theme = scope.get<Theme>()) {
        // The theme has no link to the preferences of its own here: it gets the effective value
        // now and each change through the connection. A scope without a theme skips both.
        theme->setDark(prefs.effectiveDark());
        QObject::connect(&prefs, &Preferences::effectiveDarkChanged, theme,
                         [theme, &prefs] { theme->setDark(prefs.effectiveDark()); });
    }

    auto* copy = new WorkingCopy(scope.sessionStorage(), &scope);
    // The analysis takes its first mode and the year at construction; only the mode is updated
    // later, the year stays fixed for this load.
    PoolAnalysis* analysis = makeWorkingCopyAnalysis(*copy, prefs.officialMode(), referenceYear, &scope);
    QObject::connect(&prefs, &Preferences::officialModeChanged, analysis,
                     [analysis, &prefs] { analysis->setOfficialMode(prefs.officialMode()); });

    auto* exportSource = new AnalysisExportSource(*analysis, &scope);
    // The save logic and the recovery share one export source, so it has to be created before
    // either of them.
    auto* saver = new SaveController(*copy, scope.services(), *exportSource, &scope);
    saver->setAutoSave(prefs.autoSave());
    QObject::connect(&prefs, &Preferences::autoSaveChanged, saver,
                     [saver, &prefs] { saver->setAutoSave(prefs.autoSave()); });

    // useL10n() without a name gives the same default instance at each call, so the recent
    // sessions, the import report and the frame all follow one language.
    installRecentSessions(scope, *saver, l10n.useL10n());
    installRecovery(scope, *copy, *exportSource);
    installImportReport(scope, l10n.useL10n());

    auto* filters = new ViewFilters(&scope);
    auto* frame = new FrameController(scope, prefs, scope.window(), *filters);
    FightersStore& fighters = copy->fighters();
    // The frame is fed from outside with the session state, the team labels and the age classes.
    // Anything new it should show from the stores needs the same pair of a first value and a
    // connection.
    frame->setSessionActive(fighters.sessionActive());
    QObject::connect(&fighters, &FightersStore::sessionActiveChanged, frame,
                     [frame, &fighters] { frame->setSessionActive(fighters.sessionActive()); });
    TeamsStore& teams = copy->teams();
    frame->setTeamLabels(teams.sortedLabels());
    QObject::connect(&teams, &TeamsStore::changed, frame, [frame, &teams] { frame->setTeamLabels(teams.sortedLabels()); });
    frame->setAgeClassOptions(ageClassOptions(*copy));
    QObject::connect(&copy->classes(), &ClassesStore::changed, frame,
                     [frame, copy] { frame->setAgeClassOptions(ageClassOptions(*copy)); });

    L10nInstance& texts = l10n.useL10n();
    frame->setLocale(texts.locale());
    QObject::connect(&texts, &L10nInstance::localeChanged, frame, [frame, &texts] { frame->setLocale(texts.locale()); });
    // This is the way back: the frame asks for a language here, and the instance answers through
    // the connection above. The frame is thus told the locale in effect, which need not be the one
    // requested.
    frame->applyLocale = [&texts](const QString& locale) { texts.setLocale(locale); };

    // What is not ready yet: checked once changes settle; the sidebar's badge and
    // the save confirmation show its count, the check view its list.
    auto* readiness = new ReadinessMonitor(*copy, *analysis, &scope);
    new RecordFocus(&scope);
    // The count is read from the monitor when the lambda runs, and the badge is found by the path
    // of its navigation item, which has to match the path used for the check view below.
    const auto showBadge = [frame, readiness] {
        frame->navItemsModel()->setBadge(QStringLiteral("/check"), readiness->openCount());
    };
    QObject::connect(readiness, &ReadinessMonitor::changed, frame, showBadge);

    auto* actions = new FrameActions(scope, *copy, *saver, scope.window(), texts);
    // The actions get an operation that opens the check view, so they need no reference to the
    // frame.
    actions->setReadiness(readiness, [frame] { frame->navigate(QStringLiteral("/check")); });
    new HistoryActions(scope, copy->history(), texts);
    auto* printouts = new PrintActions(scope, *copy, *analysis, texts);
    // The commands come last, since their actions refer to the frame, the frame actions, the
    // printouts and the history, which must all exist by now.
    installCommands(scope, *frame, *actions, *printouts, copy->history());
}

} // namespace kivora
