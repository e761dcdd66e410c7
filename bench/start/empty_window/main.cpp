// The floor the planner's start is measured against: an empty Material
// ApplicationWindow of the planner's size, with the same Qt modules linked and
// the same application object, and nothing else.
#include "host/ui/first_frame_probe.h"

#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/EmptyWindow/EmptyWindow.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    kivora::installFirstFrameProbe(qobject_cast<QQuickWindow*>(engine.rootObjects().constFirst()));
    return QApplication::exec();
}
