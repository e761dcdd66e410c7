#pragma once
// The planner's command line: kivora-planner [--verbose] [FILE]. Read before the
// application object exists, so that --help, --version and a mistake are
// answered without a display.
#include <QString>
#include <QStringList>

namespace kivora {

struct CommandLine {
    enum class Action { Run, Help, Version, Mistake };
    Action action = Action::Run;
    QString file;  // as given; "" when none
    QString error; // what was wrong (Mistake)
    bool verbose = false;
};

// `args` without the program's name. Qt's own window-system options
// (-platform NAME, -display HOST, -reverse, …) are let through for the application object.
CommandLine parseCommandLine(const QStringList& args);

QString usageText();
QString versionText();

// The absolute path of the file named on the command line (a local file: address
// is taken too), or the reason it cannot be opened in `error`.
QString openableFile(const QString& given, QString& error);

} // namespace kivora
