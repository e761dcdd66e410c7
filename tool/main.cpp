#include "tool/tool_commands.h"
#include "host/message_filter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char* argv[])
{
    // --verbose may stand anywhere; the commands never see it.
    bool verbose = false;
    const char* command = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--verbose") == 0)
            verbose = true;
        else if (!command)
            command = argv[i];
    }
    // Before the application object: the platform's notes come while it is made.
    kivora::installMessageFilter(verbose);

    // Printing needs fonts, hence a GUI application, but never a display: the
    // offscreen platform serves wherever the tool runs.
    std::unique_ptr<QCoreApplication> app;
    if (command && std::strcmp(command, "print") == 0) {
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform != "offscreen" && platform != "minimal")
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    args.removeAll(QStringLiteral("--verbose"));
    const kivora::tool::Outcome outcome = kivora::tool::run(args);
    std::fwrite(outcome.out.data(), 1, outcome.out.size(), stdout);
    std::fwrite(outcome.err.data(), 1, outcome.err.size(), stderr);
    std::fflush(stdout);
    return outcome.exitCode;
}
