/*
 * Carries out one tool command and gives back an exit code with the text for standard output and
 * standard error. run() sends print to its own code and has parse() check the whole command line
 * first, so a refused one neither loads nor writes a session. A command then fills a Session,
 * works on its copy and, except for check, saves through writeSession(), which analyses the copy
 * as it stands at that moment. Helpers that can fail return an Outcome, which the command passes
 * on unchanged, so the first failure ends the run. The JSON helpers shape the reports.
 */
#include "tool/tool_commands.h"
#include "tool/tool_print.h"
#include "host/file_io.h"
#include "host/preference_storage.h"
#include "host/session_storage.h"
#include "model/json/json_access.h"
#include "model/prefs/preferences.h"
#include "model/record_list.h"
#include "model/session_actions.h"
#include "model/session_file.h"
#include "model/working_copy.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/pool_suggestion.h"
#include "pools/readiness_check.h"

#include <QDate>
#include <memory>
#include <optional>

namespace kivora::tool {
namespace {

// The optionals stay empty until their switch is seen, so later code can tell "not given" from a
// given value and fall back to the stored setting, the current year or the default pool size.
struct Options {
    QString command;
    QString input;
    QString out;
    QString into;
    std::optional<bool> official;
    std::optional<int> year;
    std::optional<int> minSize;
    std::optional<int> maxSize;
};

// One of three states: help requested, an error to report, or options ready for use. run() tests
// them in that order and reads the options only when the first two do not apply.
struct Parsed {
    Options options;
    QString error; // "" when the command line is usable
    bool help = false;
};

// Works from left to right and stops at the first problem, so one message is reported at a time.
// Switches and the input file may stand in any order after the command. A repeated switch with a
// value replaces the earlier one: --min 3 --min 4 leaves 4.
Parsed parse(const QStringList& args)
{
    Parsed p;
    Options& o = p.options;
    if (args.isEmpty()) {
        p.error = QStringLiteral("no command given");
        return p;
    }
    o.command = args.first();
    if (o.command == u"help" || o.command == u"--help" || o.command == u"-h") {
        p.help = true;
        return p;
    }
    // These flags decide which switches the loop accepts. A switch the command does not take
    // matches no branch and ends as an unknown option, so "check --out x.json" is refused instead
    // of ignored.
    const bool takesOut = o.command == u"import-csv" || o.command == u"resave" || o.command == u"suggest-pools";
    const bool takesInto = o.command == u"import-csv";
    const bool takesSizes = o.command == u"suggest-pools";
    // Three commands are known through takesOut and check by name. A new command that writes no
    // file must be added to this test, and any new one needs its own branch in run(), where the
    // last return would otherwise treat it as resave.
    if (!takesOut && o.command != u"check") {
        p.error = QStringLiteral("unknown command \"%1\"").arg(o.command);
        return p;
    }

    QStringList positional;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString arg = args[i];
        std::optional<QString> inlineValue;
        if (arg.startsWith(u"--")) {
            // Splits at the first equals sign only, so a value may contain more of them:
            // "--out=a=b.json" has eq 5 and becomes "--out" with the value "a=b.json".
            const qsizetype eq = arg.indexOf(u'=');
            if (eq > 0) {
                inlineValue = arg.mid(eq + 1);
                arg.truncate(eq);
            }
        }
        // Fetches the value of the current switch. An inline value leaves i alone; otherwise i
        // moves on, so that the loop does not read the value again as an argument. The next
        // argument is taken as it stands, even with a leading dash: "--year -5" gets as far as the
        // range check and is reported there.
        auto value = [&](QString& into) {
            if (inlineValue) {
                into = *inlineValue;
            } else if (i + 1 < args.size()) {
                into = args[++i];
            } else {
                p.error = QStringLiteral("%1 needs a value").arg(arg);
                return false;
            }
            // Catches a value that is present but empty, as in "--out=". Later code reads an empty
            // out or into as "not given", so an empty value must not get through.
            if (into.isEmpty())
                p.error = QStringLiteral("%1 needs a value").arg(arg);
            return !into.isEmpty();
        };
        // Help wins over what follows and over a missing input file, but not over an earlier
        // argument that has already ended the loop with an error.
        if (arg == u"--help" || arg == u"-h") {
            p.help = true;
            return p;
        } else if (arg == u"--out" && takesOut) {
            if (!value(o.out))
                return p;
        } else if (arg == u"--into" && takesInto) {
            if (!value(o.into))
                return p;
        } else if (arg == u"--year") {
            QString text;
            if (!value(text))
                return p;
            // toInt accepts the text only as a whole: "20x" clears ok instead of yielding 20.
            bool ok = false;
            const int year = text.toInt(&ok);
            if (!ok || year < 1 || year > 9999) {
                p.error = QStringLiteral("--year needs a calendar year, not \"%1\"").arg(text);
                return p;
            }
            o.year = year;
        } else if ((arg == u"--min" || arg == u"--max") && takesSizes) {
            QString text;
            if (!value(text))
                return p;
            bool ok = false;
            const int size = text.toInt(&ok);
            if (!ok || size < PoolSizeRange::kLowest || size > PoolSizeRange::kHighest) {
                // The typed text is filled in last because each further arg() call would also
                // replace a marker such as %1 inside text inserted earlier. With the limits 2 and
                // 8, "--min 1" gives: --min needs a pool size from 2 to 8, not "1".
                p.error = QStringLiteral("%1 needs a pool size from %2 to %3, not \"%4\"")
                              .arg(arg)
                              .arg(PoolSizeRange::kLowest)
                              .arg(PoolSizeRange::kHighest)
                              .arg(text);
                return p;
            }
            (arg == u"--min" ? o.minSize : o.maxSize) = size;
        } else if ((arg == u"--official" || arg == u"--unofficial") && !inlineValue) {
            // Repeating the same switch is harmless; only the opposite one is refused. With an
            // inline value, as in "--official=yes", this branch is skipped and the argument is
            // reported as unknown.
            const bool on = arg == u"--official";
            if (o.official && *o.official != on) {
                p.error = QStringLiteral("--official and --unofficial exclude each other");
                return p;
            }
            o.official = on;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            // Takes args[i] and not arg, which may have lost its inline value, so the message
            // shows what was typed. A lone "-" does not come here; it counts as an input file
            // name.
            p.error = QStringLiteral("unknown option %1 for %2").arg(args[i], o.command);
            return p;
        } else {
            positional << arg;
        }
    }
    if (positional.size() != 1) {
        p.error = positional.isEmpty() ? QStringLiteral("%1 needs an input file").arg(o.command)
                                       : QStringLiteral("%1 takes one input file").arg(o.command);
        return p;
    }
    o.input = positional.first();
    if (takesOut && o.out.isEmpty())
        p.error = QStringLiteral("%1 needs --out FILE").arg(o.command);
    // Checked after the loop because either limit may come first or be missing. A missing one
    // takes its default: "--min 6" alone is compared with the default maximum of 5 and refused.
    const PoolSizeRange sizes = PoolSizeRange{o.minSize.value_or(PoolSizeRange{}.min), o.maxSize.value_or(PoolSizeRange{}.max)};
    // Keeps an error that is already set, so a missing --out is reported before a bad size range.
    if (p.error.isEmpty() && !sizes.valid())
        p.error = QStringLiteral("--min %1 is greater than --max %2").arg(sizes.min).arg(sizes.max);
    return p;
}

// Ends the JSON with a line break so that a script can read the output by lines. The compact form
// is the default; check asks for the indented one.
std::string line(const Json& value, bool pretty = false)
{
    return (pretty ? writeJson(value) : writeJsonCompact(value)) + "\n";
}

std::string diagnostic(const QString& text)
{
    return "kivora-tool: " + text.toStdString() + "\n";
}

// The message goes to standard error with the tool's prefix. Machine-readable detail, where there
// is any, goes separately to standard output, so a script can parse that stream even after a
// failure.
Outcome failure(int code, const QString& message, std::string out = {})
{
    return Outcome{code, std::move(out), diagnostic(message)};
}

// The working copy of one command: session storage in memory, nothing mirrored
// anywhere else.
struct Session {
    // Must stay above copy: members are built in the order of declaration and destroyed in
    // reverse, and copy is constructed from storage.
    SessionStorage storage;
    WorkingCopy copy{storage};
};

// Reads a session file as the program does (strict UTF-8, the text unchanged)
// and loads it. Returns an outcome to stop with, or nullopt when loaded.
std::optional<Outcome> loadInto(Session& session, const QString& path)
{
    const Result<QString> text = readTextFile(path);
    if (!text)
        return failure(kExitInputRejected, QStringLiteral("cannot read %1: %2").arg(path, text.error()));
    // A file that was read but does not load also puts the loader's own result on standard output
    // as JSON. One that could not be read leaves standard output empty, although the exit code is
    // the same.
    const SessionLoadResult result = loadSession(session.copy, text.value());
    if (!result.ok())
        return failure(kExitInputRejected, QStringLiteral("%1 is not a session file it can load").arg(path),
                       line(result.toJson()));
    return std::nullopt;
}

bool officialMode(const Options& o)
{
    if (o.official)
        return *o.official;
    // Reached only when neither switch was given, so a script that passes one gets the same mode
    // whatever the planner has stored.
    PreferenceStorage storage;
    return Preferences(storage, nullptr).officialMode();
}

int referenceYear(const Options& o)
{
    return o.year ? *o.year : QDate::currentDate().year();
}

// Writes the working copy as the program's save does.
std::optional<Outcome> writeSession(Session& session, const Options& o)
{
    // Built here and not handed in, so that it covers the changes the command has just made to the
    // copy. Callers must finish their edits before they call this.
    std::unique_ptr<PoolAnalysis> analysis(
        makeWorkingCopyAnalysis(session.copy, officialMode(o), referenceYear(o)));
    const AnalysisExportSource source(*analysis);
    // The export source refers to the analysis above, which therefore has to live until the text
    // is complete. The file is opened for writing only after that.
    const std::string text = sessionFileText(QDateTime::currentDateTimeUtc(), session.copy.fighters().fighters(),
                                             session.copy.teams().teams(), source.buildExport());
    const WriteStatus written = writeTextFile(o.out, QString::fromStdString(text));
    if (!written)
        return failure(kExitWriteFailed, QStringLiteral("cannot write %1: %2").arg(o.out, written.error().text));
    return std::nullopt;
}

Outcome importCsv(const Options& o)
{
    // Read as the planner reads a CSV file: UTF-8 when it is valid UTF-8 (a
    // byte-order mark dropped), Windows-1252 otherwise.
    const Result<ImportText> text = readImportTextFile(o.input);
    if (!text)
        return failure(kExitInputRejected, QStringLiteral("cannot read %1: %2").arg(o.input, text.error()));

    // With --into the existing session is loaded first and the CSV rows are imported on top of it;
    // without it the import starts from an empty copy. The --into file is only read: the result
    // goes to --out, unless both name the same file.
    Session session;
    if (!o.into.isEmpty()) {
        if (auto stop = loadInto(session, o.into))
            return *stop;
    }
    // A refused import returns before writeSession(), so the output file is left as it was.
    const CsvImportResult result = importCsvSession(session.copy, text.value(), nullptr);
    if (!result.ok()) {
        Json error = Json::object();
        error["error"] = result.error.toStdString();
        return failure(kExitInputRejected, QStringLiteral("%1 was not imported").arg(o.input), line(error));
    }
    if (auto stop = writeSession(session, o))
        return *stop;

    // Reported only after the file has been written. Entries under "failed" do not change the exit
    // code: a run with some failed rows still ends with 0, so a script has to look at the list.
    Json counts = Json::object();
    counts["created"] = result.created;
    counts["updated"] = result.updated;
    counts["failed"] = Json::array();
    for (const QString& failed : result.failed)
        counts["failed"].push_back(failed.toStdString());
    // Characters that could not be read: how many, and on which rows.
    counts["replacedCharacters"] = result.unreadable.characters;
    counts["replacedLines"] = Json::array();
    for (const UnreadableLine& at : result.unreadable.lines)
        counts["replacedLines"].push_back(Json{{"line", at.line},
                                               {"firstName", at.firstName.toStdString()},
                                               {"lastName", at.lastName.toStdString()}});
    counts["encoding"] = result.encoding == TextEncoding::Windows1252 ? "windows-1252" : "utf-8";
    return Outcome{kExitOk, line(counts), {}};
}

// A template because the optionals hold different string types; each is copied into a std::string
// for the JSON. An empty optional becomes null, so the key stays in the report.
template <class Text>
Json optionalText(const std::optional<Text>& text)
{
    return text ? Json(std::string(*text)) : Json(nullptr);
}

// Accepts a null record as well as a missing key, and gives JSON null for both. A value that
// exists is passed on with its own type, not turned into text.
Json memberOrNull(const Json* record, std::string_view key)
{
    const Json* value = record ? member(*record, key) : nullptr;
    return value ? *value : Json(nullptr);
}

// An age or weight class as {uuid, label}, or null.
Json classRef(const Json* record)
{
    // nullptr converts to JSON null here, so a pool without a class differs from one whose class
    // record merely lacks a uuid or label; that one still gives an object with null in it.
    if (!record)
        return nullptr;
    Json out = Json::object();
    out["uuid"] = memberOrNull(record, "uuid");
    out["label"] = memberOrNull(record, "label");
    return out;
}

Json idList(const IdSet& ids)
{
    Json out = Json::array();
    for (const auto& id : ids)
        out.push_back(std::string(id));
    return out;
}

// Turns each violation into its code and keeps the list's order.
Json codeList(const ViolationList& list)
{
    Json out = Json::array();
    for (Violation v : list)
        out.push_back(std::string(violationCode(v)));
    return out;
}

// Writes the same keys for every pool, with null where there is nothing to tell, so readers of the
// report need not test whether a key exists. The stored, computed and effective age classes are
// listed separately because they can differ.
Json associationJson(const PoolAssociation& a)
{
    Json out = Json::object();
    out["uuid"] = std::string(a.uuid);
    out["storedAgeClassUuid"] = optionalText(a.storedAgeClassUuid);
    out["athletes"] = Json::array();
    // An athlete without a uuid still adds a null, so the length of the array remains the number
    // of athletes in the pool.
    for (const Json* athlete : a.athletes)
        out["athletes"].push_back(memberOrNull(athlete, "uuid"));
    out["sex"] = optionalText(a.sex);
    out["minWeight"] = a.minWeight;
    out["maxWeight"] = a.maxWeight;
    out["computedAgeClass"] = classRef(a.computedAgeClass);
    out["effectiveAgeClassUuid"] = optionalText(a.effectiveAgeClassUuid);
    out["effectiveAgeClass"] = classRef(a.effectiveAgeClass);
    out["laneKey"] = std::string(a.laneKey);
    out["hasMixedSex"] = a.hasMixedSex;
    out["hasMixedAgeClass"] = a.hasMixedAgeClass;
    out["weightViolators"] = idList(a.weightViolators);
    out["olderThanAssigned"] = idList(a.olderThanAssigned);
    out["definedClass"] = classRef(a.definedClass);
    if (a.virtualClass) {
        Json v = Json::object();
        v["label"] = a.virtualClass->label;
        v["sex"] = optionalText(a.virtualClass->sex);
        v["max"] = a.virtualClass->max;
        v["ageClassUuid"] = optionalText(a.virtualClass->ageClassUuid);
        out["virtualClass"] = std::move(v);
    } else {
        out["virtualClass"] = nullptr;
    }
    out["unresolvableOverlap"] = a.unresolvableOverlap;
    out["hardViolations"] = codeList(a.hardViolations);
    out["softViolations"] = codeList(a.softViolations);
    return out;
}

// What is not ready yet: one entry per code with records, as the planner's check lists them.
// A record without a text uuid stands as null; a duplicate group's athletes are
// listed in "uuids" one after the other and, group by group, in "groups".
Json readinessJson(const ReadinessReport& report, const Json& athletes)
{
    // Group members are positions in the athletes array, so the caller must pass the very list the
    // report was made from; another order would name the wrong people.
    const auto uuidOrNull = [](const std::string& uuid) { return uuid.empty() ? Json(nullptr) : Json(uuid); };
    Json out = Json::array();
    for (const ReadinessItem& item : report.items) {
        Json entry = Json::object();
        entry["code"] = std::string(readinessCodeName(item.code));
        entry["severity"] = std::string(readinessSeverityName(item.severity));
        entry["count"] = item.count();
        Json uuids = Json::array();
        Json groups = Json::array();
        for (const ReadinessRecord& r : item.records) {
            if (r.kind != ReadinessRecordKind::DuplicateGroup) {
                uuids.push_back(uuidOrNull(r.uuid));
                continue;
            }
            // Two groups with members A, B and C, D give "uuids" [A, B, C, D] and "groups" [[A,
            // B], [C, D]].
            Json group = Json::array();
            for (int m : r.members) {
                const std::string* id = uuidOf(athletes[static_cast<std::size_t>(m)]);
                group.push_back(id ? Json(*id) : Json(nullptr));
                // Copies the entry just added, which has to happen before the group is moved into
                // groups below.
                uuids.push_back(group.back());
            }
            groups.push_back(std::move(group));
        }
        entry["uuids"] = std::move(uuids);
        // The key appears only for this code, even when the array is empty; other entries have no
        // "groups" at all.
        if (item.code == ReadinessCode::DuplicateAthletes)
            entry["groups"] = std::move(groups);
        out.push_back(std::move(entry));
    }
    return out;
}

Outcome check(const Options& o)
{
    Session session;
    if (auto stop = loadInto(session, o.input))
        return *stop;
    // One analysis serves the flags, the pools and the readiness list, so all parts of the report
    // rest on the same mode and year.
    std::unique_ptr<PoolAnalysis> analysis(
        makeWorkingCopyAnalysis(session.copy, officialMode(o), referenceYear(o)));

    Json report = Json::object();
    report["hasHardViolations"] = analysis->hasHardViolations();
    report["hasSoftViolations"] = analysis->hasSoftViolations();
    report["hasVirtualClasses"] = analysis->hasVirtualClasses();
    report["officialOnlyHard"] = analysis->officialOnlyHard();
    report["pools"] = Json::array();
    for (const PoolAssociation& a : analysis->associations())
        report["pools"].push_back(associationJson(a));
    report["readiness"] = readinessJson(checkReadiness(analysis->result(), &session.copy.teams().teams()),
                                        session.copy.fighters().fighters());
    // Only hard violations change the exit code. Soft violations, virtual classes and readiness
    // items are in the report but still end with 0, and standard error stays empty in either case.
    return Outcome{analysis->hasHardViolations() ? kExitHardViolations : kExitOk, line(report, true), {}};
}

// Loads and saves without an edit in between; what is new in the output is the time stamp and the
// analysis, made afresh for the chosen mode and year.
Outcome resave(const Options& o)
{
    Session session;
    if (auto stop = loadInto(session, o.input))
        return *stop;
    if (auto stop = writeSession(session, o))
        return *stop;
    Json loaded = Json::object();
    loaded["loaded"] = session.copy.fighters().fighters().size();
    return Outcome{kExitOk, line(loaded), {}};
}

// Proposes pools for the unassigned athletes and writes the session with them.
Outcome suggest(const Options& o)
{
    Session session;
    if (auto stop = loadInto(session, o.input))
        return *stop;
    // Must be derived exactly as in parse(), which has checked this range; different defaults here
    // would let an unchecked range through.
    const PoolSizeRange sizes{o.minSize.value_or(PoolSizeRange{}.min), o.maxSize.value_or(PoolSizeRange{}.max)};
    const ClassesStore& classes = session.copy.classes();
    // The inputs point into the working copy instead of copying it, so the copy must not change
    // until suggestPools() has returned.
    const PoolInputs inputs{&session.copy.fighters().fighters(), &classes.ageClasses(), &classes.weightClasses(),
                            &session.copy.pools().pools(), officialMode(o), referenceYear(o)};
    PoolSuggestion suggestion = suggestPools(inputs, sizes);
    // Has to come before writeSession(), so that the saved pools and the saved analysis include
    // the proposal. Only the pools are moved out; the counts and lists of the suggestion are still
    // read below.
    session.copy.pools().setPools(std::move(suggestion.pools));
    if (auto stop = writeSession(session, o))
        return *stop;

    Json report = Json::object();
    report["pools"] = suggestion.newPools;
    report["placed"] = suggestion.placed;
    report["unplaced"] = Json::array();
    // athleteIndex is a position in the athlete list given to suggestPools(). The list must keep
    // its order until here, or a reason would be shown beside the wrong uuid.
    const Json& athletes = session.copy.fighters().fighters();
    for (const UnplacedAthlete& u : suggestion.unplaced) {
        Json entry = Json::object();
        // The record's own value, also when it is no text.
        const Json* uuid = athletes[u.athleteIndex].is_object() ? member(athletes[u.athleteIndex], "uuid") : nullptr;
        entry["uuid"] = uuid ? *uuid : Json(nullptr);
        entry["reason"] = std::string(unplacedReasonCode(u.reason));
        report["unplaced"].push_back(std::move(entry));
    }
    // Athletes with a pool of their own: nobody was left within 5 kg of them.
    report["alone"] = Json::array();
    for (const AloneAthlete& a : suggestion.alone)
        report["alone"].push_back(a.uuid);
    return Outcome{kExitOk, line(report), {}};
}

} // namespace

// The defaults, limits and exit codes are written out as plain text, so a change to the constants
// has to be repeated here. The print lines are inserted from their own function.
std::string usageText()
{
    return R"(Usage:
  kivora-tool import-csv ATHLETES.csv --out SESSION.json [--into SESSION.json]
                         [--official|--unofficial] [--year YYYY]
  kivora-tool check SESSION.json [--official|--unofficial] [--year YYYY]
  kivora-tool resave SESSION.json --out OUT.json [--official|--unofficial] [--year YYYY]
  kivora-tool suggest-pools SESSION.json --out OUT.json [--min N] [--max N]
                            [--official|--unofficial] [--year YYYY]
)" + printUsageText() + R"(
Official mode defaults to the planner's stored setting, the year to the current year;
pool sizes default to 2 to 5 (each from 2 to 8); printouts are in German unless --lang says otherwise.
--verbose, with any command, lets Qt's own warnings through to standard error;
kivora-tool --version prints the version.
Exit codes: 0 done; 1 check found hard violations; 2 an input could not be read,
loaded or imported; 3 the output could not be written; 64 bad command line.
)";
}

// print comes first because parse() does not know that command and would refuse it.
Outcome run(const QStringList& args)
{
    if (!args.isEmpty() && args.first() == u"print")
        return runPrint(args.mid(1));
    // Accepted only as the sole argument; with anything after it, parse() reports it as an unknown
    // command. KIVORA_VERSION must be a string literal, since it is joined to its neighbours at
    // compile time.
    if (args.size() == 1 && args.first() == u"--version")
        return Outcome{kExitOk, "kivora-tool " KIVORA_VERSION "\n", {}};
    const Parsed parsed = parse(args);
    if (parsed.help)
        return Outcome{kExitOk, usageText(), {}};
    // Diagnostic and usage go to standard error here, while requested help goes to standard output
    // with exit code 0.
    if (!parsed.error.isEmpty())
        return Outcome{kExitUsage, {}, diagnostic(parsed.error) + usageText()};
    const Options& o = parsed.options;
    if (o.command == u"import-csv")
        return importCsv(o);
    if (o.command == u"check")
        return check(o);
    if (o.command == u"suggest-pools")
        return suggest(o);
    // parse() has let only four commands through, so what remains is resave.
    return resave(o);
}

} // namespace kivora::tool
