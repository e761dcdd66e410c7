/*
 * Turns a session file into a PDF and reports the number of pages as JSON. runPrint() parses the
 * arguments, gets the language, loads the session into a working copy, fills open choices from the
 * stored settings and analyses the copy before it hands everything to the printout writer. Each
 * stage returns its own Outcome on failure, so the PDF is not begun until all inputs have been
 * accepted.
 */
#include "tool/tool_print.h"
#include "host/file_io.h"
#include "host/preference_storage.h"
#include "host/session_storage.h"
#include "model/prefs/preferences.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "print/printout.h"

#include <QFileInfo>
#include <memory>
#include <optional>

namespace kivora::tool {
namespace {

// An empty optional means that the planner's stored setting or the current year applies. A fixed
// default here would hide that setting from runPrint().
struct PrintArgs {
    print::PrintKind kind = print::PrintKind::WeighInList;
    QString input;
    QString out;
    QString lang = QStringLiteral("de");
    std::optional<bool> official;
    std::optional<int> year;
    bool pagePerPool = false;
    std::optional<int> mats;
    std::optional<int> startMinute;
};

// Local to this file, like its namesake beside the other commands; the prefix has to match there
// so that all messages look alike.
std::string diagnostic(const QString& text)
{
    return "kivora-tool: " + text.toStdString() + "\n";
}

// For mistakes in the arguments: the message comes first, then the usage of the whole tool, both
// on standard error.
Outcome usageError(const QString& message)
{
    return Outcome{kExitUsage, {}, diagnostic(message) + usageText()};
}

// The error text, or "" when the arguments are usable.
QString parse(const QStringList& args, PrintArgs& a)
{
    // The kind is settled before the loop because some switches belong to one kind only. "print
    // pools x.json --mats 3" therefore ends as an unknown option.
    if (args.isEmpty())
        return QStringLiteral("print needs what to print: weigh-in, pools or mats");
    if (args.first() == u"weigh-in")
        a.kind = print::PrintKind::WeighInList;
    else if (args.first() == u"pools")
        a.kind = print::PrintKind::PoolSheets;
    else if (args.first() == u"mats")
        a.kind = print::PrintKind::MatPlan;
    else
        return QStringLiteral("print weigh-in, print pools or print mats, not \"%1\"").arg(args.first());

    QStringList positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString arg = args[i];
        std::optional<QString> inlineValue;
        if (arg.startsWith(u"--")) {
            // Only the first equals sign separates: "--out=a=b.pdf" gives "--out" and "a=b.pdf".
            const qsizetype eq = arg.indexOf(u'=');
            if (eq > 0) {
                inlineValue = arg.mid(eq + 1);
                arg.truncate(eq);
            }
        }
        QString error;
        // An inline value is used before the next argument is considered, so i stays put and that
        // argument is parsed in its own right.
        auto value = [&](QString& into) {
            if (inlineValue)
                into = *inlineValue;
            else if (i + 1 < args.size())
                into = args[++i];
            if (into.isEmpty())
                error = QStringLiteral("%1 needs a value").arg(arg);
            return error.isEmpty();
        };
        if (arg == u"--out") {
            if (!value(a.out))
                return error;
        } else if (arg == u"--lang") {
            QString lang;
            if (!value(lang))
                return error;
            if (lang != u"de" && lang != u"en")
                return QStringLiteral("--lang is de or en, not \"%1\"").arg(lang);
            a.lang = lang;
        } else if (arg == u"--year") {
            QString text;
            if (!value(text))
                return error;
            bool ok = false;
            const int year = text.toInt(&ok);
            if (!ok || year < 1 || year > 9999)
                return QStringLiteral("--year needs a calendar year, not \"%1\"").arg(text);
            a.year = year;
        } else if ((arg == u"--official" || arg == u"--unofficial") && !inlineValue) {
            const bool on = arg == u"--official";
            if (a.official && *a.official != on)
                return QStringLiteral("--official and --unofficial exclude each other");
            a.official = on;
        } else if (arg == u"--mats" && a.kind == print::PrintKind::MatPlan) {
            QString text;
            if (!value(text))
                return error;
            bool ok = false;
            const int mats = text.toInt(&ok);
            // The limits themselves are allowed. The typed text is inserted last in the message,
            // so a percent marker in it is not replaced by a later arg() call.
            if (!ok || mats < DayPlanSettings::kMinMats || mats > DayPlanSettings::kMaxMats)
                return QStringLiteral("--mats needs a number from %1 to %2, not \"%3\"")
                    .arg(DayPlanSettings::kMinMats)
                    .arg(DayPlanSettings::kMaxMats)
                    .arg(text);
            a.mats = mats;
        } else if (arg == u"--start" && a.kind == print::PrintKind::MatPlan) {
            QString text;
            if (!value(text))
                return error;
            // A negative result marks text that is not a time of day. Zero passes, so the test
            // must not become "not positive".
            const int minutes = parseClockMinutes(text.toStdString());
            if (minutes < 0)
                return QStringLiteral("--start needs a time of day as HH:MM, not \"%1\"").arg(text);
            a.startMinute = minutes;
        } else if (arg == u"--page-per-pool" && !inlineValue && a.kind == print::PrintKind::PoolSheets) {
            a.pagePerPool = true;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            return QStringLiteral("unknown option %1 for print %2").arg(args[i], args.first());
        } else {
            positional << arg;
        }
    }
    // Checked after the loop, since the session file may stand before, between or after the
    // switches.
    if (positional.size() != 1)
        return positional.isEmpty() ? QStringLiteral("print needs a session file")
                                    : QStringLiteral("print takes one session file");
    a.input = positional.first();
    if (a.out.isEmpty())
        return QStringLiteral("print needs --out FILE.pdf");
    // A PDF written over the session file would lose the session.
    const QFileInfo in(a.input), out(a.out);
    // Canonical paths resolve links and relative parts, so "./day.json" and "day.json" count as
    // the same file. They are empty for a file that does not exist, hence the two exists() tests.
    // A missing session file passes here and is reported when it is read.
    if (in.exists() && out.exists() && in.canonicalFilePath() == out.canonicalFilePath())
        return QStringLiteral("--out names the session file itself; choose another file for the PDF");
    return {};
}

} // namespace

// Ends with a line break, and the text that usageText() adds after it begins with one; together
// they make the blank line before the notes.
std::string printUsageText()
{
    return R"(  kivora-tool print weigh-in SESSION.json --out LIST.pdf [--lang de|en]
                         [--official|--unofficial] [--year YYYY]
  kivora-tool print pools SESSION.json --out POOLS.pdf [--lang de|en] [--page-per-pool]
                         [--official|--unofficial] [--year YYYY]
  kivora-tool print mats SESSION.json --out PLAN.pdf [--mats N] [--start HH:MM] [--lang de|en]
                         [--official|--unofficial] [--year YYYY]
)";
}

Outcome runPrint(const QStringList& args)
{
    PrintArgs a;
    if (const QString error = parse(args, a); !error.isEmpty())
        return usageError(error);

    // Done before the session is read. A failure has the exit code of a bad command line but
    // prints only its own message, without the usage text.
    const Result<print::PrintLanguage> language = print::PrintLanguage::embedded(a.lang);
    if (!language)
        return Outcome{kExitUsage, {}, diagnostic(language.error())};

    const Result<QString> text = readTextFile(a.input);
    if (!text)
        return Outcome{kExitInputRejected, {}, diagnostic(QStringLiteral("cannot read %1: %2").arg(a.input, text.error()))};
    // Declared before copy, which is constructed from it, and so destroyed after it.
    SessionStorage storage;
    WorkingCopy copy(storage);
    const SessionLoadResult loaded = loadSession(copy, text.value());
    if (!loaded.ok())
        return Outcome{kExitInputRejected, writeJsonCompact(loaded.toJson()) + "\n",
                       diagnostic(QStringLiteral("%1 is not a session file it can load").arg(a.input))};

    // What the command line leaves open comes from the planner's stored settings.
    PreferenceStorage prefStorage;
    const Preferences prefs(prefStorage, nullptr);
    const bool official = a.official ? *a.official : prefs.officialMode();
    // A local copy of the stored plan. --mats and --start change it for this printout alone, and
    // each replaces just its own value: with only --mats 3, the start time remains the stored one.
    DayPlanSettings dayPlan = prefs.dayPlan();
    if (a.mats)
        dayPlan.mats = *a.mats;
    if (a.startMinute)
        dayPlan.startMinute = *a.startMinute;
    const int year = a.year ? *a.year : QDate::currentDate().year();
    // Built from the resolved mode and year after loading, and kept until the printout is written,
    // because the print source is made from it and the same copy.
    std::unique_ptr<PoolAnalysis> analysis(makeWorkingCopyAnalysis(copy, official, year));

    // Both settings are filled in for every kind of printout; parse() has already refused switches
    // that do not belong to the chosen kind.
    print::PrintOptions options;
    options.poolSheets.pagePerPool = a.pagePerPool;
    options.dayPlan = dayPlan;
    const Result<int> written =
        print::writePrintout(a.kind, print::printSource(copy, *analysis), language.value(), a.out, options);
    if (!written)
        return Outcome{kExitWriteFailed, {},
                       diagnostic(QStringLiteral("cannot write %1: %2").arg(a.out, written.error()))};
    // Reached only after the PDF has been written, so a page count on standard output goes with
    // exit code 0.
    Json result = Json::object();
    result["pages"] = written.value();
    return Outcome{kExitOk, writeJsonCompact(result) + "\n", {}};
}

} // namespace kivora::tool
