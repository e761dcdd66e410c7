#include "main/app_content.h"
#include "host/preference_storage.h"
#include "host/ui/first_frame_probe.h"
#include "host/ui/host.h"
#include "host/ui/qt_host_services.h"

#include <QApplication>
#include <QIcon>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KivoraPlugin)

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Kivora Planner"));
    QApplication::setOrganizationName(QStringLiteral("Kivora"));
    QApplication::setApplicationVersion(QStringLiteral(KIVORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(KIVORA_APP_ID));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    kivora::QtHostServices services;
    kivora::PreferenceStorage preferences;
    kivora::Host host(services, preferences, kivora::populateAppContent);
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
