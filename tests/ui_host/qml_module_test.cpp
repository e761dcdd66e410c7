#include "support/window_harness.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QQmlEngine>
#include <gtest/gtest.h>

using kivora::test::UiHarness;

// Every QML file of the module compiles in the program's own engine, so a broken
// import or an unknown type fails here rather than in front of a user.
TEST(QmlModule, EveryFileCompiles)
{
    UiHarness ui;
    QQmlEngine* engine = ui.host().engine();
    ASSERT_NE(engine, nullptr);
    QStringList files;
    QDirIterator it(QStringLiteral(":/qt/qml/Kivora"), {QStringLiteral("*.qml")}, QDir::Files);
    while (it.hasNext())
        files << it.next();
    files.sort();
    for (const char* expected : {"Root.qml", "App.qml", "Sidebar.qml", "HeaderBar.qml", "HomeView.qml",
                                 "SettingsView.qml", "DropOverlay.qml", "L10n.qml"})
        EXPECT_TRUE(files.contains(QStringLiteral(":/qt/qml/Kivora/") + QLatin1String(expected))) << expected;
    for (const QString& file : files) {
        QQmlComponent component(engine, QUrl(QStringLiteral("qrc") + file));
        EXPECT_FALSE(component.isError()) << file.toStdString() << ": " << component.errorString().toStdString();
    }
}
