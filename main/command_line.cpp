/*
 * Turns the program's arguments into a CommandLine and turns the file named there into an absolute
 * path that could be opened. The parser only sorts and reports: it prints nothing, ends nothing
 * and does not look at the disk, so the caller acts on the result. The file name passes through as
 * typed and goes to openableFile in a second step. Failures in both steps come back as text for
 * the user, not as exceptions.
 */
#include "main/command_line.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace kivora {
namespace {

// The options QGuiApplication and QApplication take out of the arguments
// themselves; the first group takes a value.
const char* const kQtValueOptions[] = {"platform", "platformpluginpath", "platformtheme", "plugin",
                                       "qwindowgeometry", "qwindowicon", "qwindowtitle", "session",
                                       "display", "geometry", "name", "title", "visual", "style",
                                       "stylesheet", "qmljsdebugger"};
// These stand alone. Listed among the value options, "-reverse a.csv" would take a.csv as the
// value and leave no file.
const char* const kQtFlagOptions[] = {"reverse", "sync", "nograb", "dograb", "widgetcount", "testability"};

} // namespace

// The checks run in a fixed order, and the first that applies decides: parse error, help, version,
// then the files. So "--help a b" gives Help, but "--help" beside an unknown option gives Mistake.
CommandLine parseCommandLine(const QStringList& args)
{
    QCommandLineParser parser;
    // Qt's own options are written with one dash ("-platform xcb").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With single-dash words read as long options, "-hv" is one unknown option named hv, not -h
    // and -v together.
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption verbose(QStringLiteral("verbose"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(verbose);
    for (const char* name : kQtValueOptions) {
        // The value name makes the option consume the next argument: in "-platform xcb a.csv" only
        // a.csv remains as a file.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : kQtFlagOptions) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    CommandLine line;
    // The parser skips the first argument, the program's name.
    if (!parser.parse(QStringList{QStringLiteral("kivora-planner")} + args)) {
        line.action = CommandLine::Action::Mistake;
        line.error = parser.errorText();
        return line;
    }
    line.verbose = parser.isSet(verbose);
    if (parser.isSet(help)) {
        line.action = CommandLine::Action::Help;
        return line;
    }
    if (parser.isSet(version)) {
        line.action = CommandLine::Action::Version;
        return line;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        line.action = CommandLine::Action::Mistake;
        line.error = QStringLiteral("one file at a time, not %1").arg(files.size());
        return line;
    }
    // An empty argument must be caught here, because an empty line.file means that no file was
    // given.
    if (!files.isEmpty() && files.first().isEmpty()) {
        line.action = CommandLine::Action::Mistake;
        line.error = QStringLiteral("the file name is empty");
        return line;
    }
    // value(0) yields an empty string when the list is empty, where first() would not be allowed.
    line.file = files.value(0);
    return line;
}

QString usageText()
{
    return QStringLiteral(
        "Usage: kivora-planner [OPTION...] [FILE]\n"
        "Plans the participant data of a judo tournament: athletes, teams, classes and pools.\n"
        "\n"
        "FILE, when given, is opened as the home view would open it: an athlete list\n"
        "ending in .csv is imported, any other file is loaded as a session file.\n"
        "\n"
        "Options:\n"
        "  -h, --help     print this help and exit\n"
        "  -v, --version  print the version and exit\n"
        "  --verbose      let Qt's own messages through to standard error\n"
        "\n"
        "Exit codes: 0 closed normally; 64 a mistake on the command line;\n"
        "66 FILE cannot be opened.\n");
}

QString versionText()
{
    // The pieces are joined at compile time, so KIVORA_VERSION must be a string literal.
    return QStringLiteral("Kivora Planner " KIVORA_VERSION "\n");
}

// Failure is an empty result with `error` filled; success clears `error`.
QString openableFile(const QString& given, QString& error)
{
    QString path = given;
    // An address, as a file manager may hand over for %u; %f gives a plain path.
    if (given.startsWith(QLatin1String("file:")) || given.contains(QLatin1String("://"))) {
        const QUrl url(given);
        if (!url.isLocalFile()) {
            error = QStringLiteral("%1 is not a local file").arg(given);
            return {};
        }
        path = url.toLocalFile();
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        error = QStringLiteral("%1 is a folder, not a file").arg(given);
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot open %1: %2").arg(given, file.errorString());
        return {};
    }
    error.clear();
    return info.absoluteFilePath();
}

} // namespace kivora
