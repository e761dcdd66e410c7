// Peak memory of the planner with a tournament-sized session on screen, next to
// the same start left idle. Started by scripts/bench-start.sh, which reads the
// peak from the ended process:
//   kivora-session-probe write <file>   writes the 10,000-athlete / 2,000-pool session
//   kivora-session-probe idle           starts, shows the home view, settles, ends
//   kivora-session-probe loaded <file>  starts, loads <file> through the home view,
//                                       shows the athletes and then the pools route
//   kivora-session-probe pools-frame <file>  the same, and prints the time from the
//                                       navigation to "/pools" to its first frame
// The window content is the program's own (host, content, QML module); only the
// open dialog answers from a prepared path.
#include "main/app_content.h"
#include "app/frame_controller.h"
#include "bench/tournament_fixture.h"
#include "host/preference_storage.h"
#include "host/process_memory.h"
#include "host/scripted_host_services.h"
#include "host/session_storage.h"
#include "host/ui/content_scope.h"
#include "host/ui/host.h"
#include "model/session_file.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QQuickStyle>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>
#include <cstdio>
#include <functional>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(KivoraPlugin)

using namespace kivora;

namespace {

int writeSession(const QString& path)
{
    SessionStorage storage;
    WorkingCopy copy(storage);
    fillTournament(copy);
    std::unique_ptr<PoolAnalysis> analysis{makeWorkingCopyAnalysis(copy, true, QDate::currentDate().year())};
    AnalysisExportSource source{*analysis};
    const std::string text = sessionFileText(QDateTime::currentDateTimeUtc(), copy.fighters().fighters(),
                                             copy.teams().teams(), source.buildExport());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), qint64(text.size())) != qint64(text.size())) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}

// Runs `next` after the window has put its next frame on screen and the event
// loop has settled a little; after two seconds without a frame it goes on anyway.
void afterNextFrame(QQuickWindow* window, std::function<void()> next)
{
    auto done = std::make_shared<bool>(false);
    auto step = [done, next] {
        if (*done)
            return;
        *done = true;
        QTimer::singleShot(300, next);
    };
    auto conn = std::make_shared<QMetaObject::Connection>();
    *conn = QObject::connect(window, &QQuickWindow::frameSwapped, window, [conn, step] {
        QObject::disconnect(*conn);
        step();
    }, Qt::QueuedConnection);
    QTimer::singleShot(2000, step);
    window->update();
}

[[noreturn]] void finish(const char* what)
{
    std::printf("%s\n", what);
    std::fflush(stdout);
    _exit(0);
}

} // namespace

int main(int argc, char* argv[])
{
    // As the planner's own main does.
    shareOneMallocArena();
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString file = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == u"write" && !file.isEmpty()) {
        QCoreApplication core(argc, argv);
        return writeSession(file);
    }
    const bool timed = mode == u"pools-frame";
    if (mode != u"idle" && !((mode == u"loaded" || timed) && !file.isEmpty())) {
        std::fprintf(stderr, "usage: kivora-session-probe write|loaded|pools-frame <file> | idle\n");
        return 64;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivora Planner"));
    QApplication::setOrganizationName(QStringLiteral("Kivora"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    ScriptedHostServices services;
    services.setNow(QDateTime::currentDateTime());
    PreferenceStorage preferences;
    Host host(services, preferences, populateAppContent);
    const QString error = host.start();
    if (!error.isEmpty())
        qFatal("An error occurred while running the application: %s", qPrintable(error));
    QQuickWindow* window = host.window();

    afterNextFrame(window, [&] {
        if (mode == u"idle")
            finish("idle");
        QObject* home = host.rootItem()->findChild<QObject*>(QStringLiteral("home-view-model"));
        FrameController* frame = host.scope()->get<FrameController>();
        if (!home || !frame)
            qFatal("home view or frame not found");
        services.queueOpenAnswer(file);
        QMetaObject::invokeMethod(home, "activateSession");
        if (frame->currentPath() != u"/athletes")
            qFatal("the session did not load: still on %s", qPrintable(frame->currentPath()));
        afterNextFrame(window, [&, frame] {
            if (timed) {
                // From the navigation to the first frame the window shows afterwards.
                auto clock = std::make_shared<QElapsedTimer>();
                QObject::connect(window, &QQuickWindow::frameSwapped, window, [clock] {
                    std::printf("pools-frame %.1f ms\n", double(clock->nsecsElapsed()) / 1e6);
                    finish("loaded");
                });
                clock->start();
                frame->navigate(QStringLiteral("/pools"));
                window->update();
                return;
            }
            frame->navigate(QStringLiteral("/pools"));
            afterNextFrame(window, [] { finish("loaded"); });
        });
    });
    return QApplication::exec();
}
