#include "main/app_content.h"
#include "main/command_line.h"
#include "host/message_filter.h"
#include "host/preference_storage.h"
#include "host/process_memory.h"
#include "host/ui/content_scope.h"
#include "host/ui/first_frame_probe.h"
#include "host/ui/host.h"
#include "host/ui/qt_host_services.h"
#include "views/home/start_file.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>

Q_IMPORT_QML_PLUGIN(KivoraPlugin)

namespace {

constexpr int kExitUsage = 64;   // sysexits.h EX_USAGE
constexpr int kExitNoInput = 66; // sysexits.h EX_NOINPUT

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char* argv[])
{
    kivora::shareOneMallocArena();
    // Read before the application object: --help, --version and a mistake need no display.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QFile::decodeName(argv[i]);
    const kivora::CommandLine line = kivora::parseCommandLine(args);
    switch (line.action) {
    case kivora::CommandLine::Action::Help:
        print(stdout, kivora::usageText());
        return 0;
    case kivora::CommandLine::Action::Version:
        print(stdout, kivora::versionText());
        return 0;
    case kivora::CommandLine::Action::Mistake:
        print(stderr, QStringLiteral("kivora-planner: %1\n\n").arg(line.error) + kivora::usageText());
        return kExitUsage;
    case kivora::CommandLine::Action::Run:
        break;
    }
    // A file that cannot be opened at all is told here, where the user typed it;
    // one that opens but is no athlete list or session is told on the home view.
    QString startFile;
    if (!line.file.isEmpty()) {
        QString error;
        startFile = kivora::openableFile(line.file, error);
        if (startFile.isEmpty()) {
            print(stderr, QStringLiteral("kivora-planner: %1\n").arg(error));
            return kExitNoInput;
        }
    }
    // The program's own diagnostic log stays; Qt's chatter only with --verbose.
    kivora::installMessageFilter(line.verbose, "kivora.");

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivora Planner"));
    QApplication::setOrganizationName(QStringLiteral("Kivora"));
    QApplication::setApplicationVersion(QStringLiteral(KIVORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(KIVORA_APP_ID));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    kivora::QtHostServices services;
    kivora::PreferenceStorage preferences;
    // The home view of the first load opens the file; a reload does not open it again.
    kivora::Host host(services, preferences, [&startFile](kivora::ContentScope& scope) {
        kivora::populateAppContent(scope);
        kivora::StartFile::offer(scope, startFile);
    });
    const QString error = host.start();
    if (!error.isEmpty())
        qFatal("An error occurred while running the application: %s", qPrintable(error));
    kivora::installFirstFrameProbe(host.window());
    // Decoding the icon images loads the image plugins: not on the way to the first frame.
    host.afterFirstFrame(&app, [] {
        QIcon icon;
        for (int size : {32, 128, 256})
            icon.addFile(QStringLiteral(":/appicon/icon-%1.png").arg(size), QSize(size, size));
        QApplication::setWindowIcon(icon);
    });
    return QApplication::exec();
}
