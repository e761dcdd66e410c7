// Qt's own file dialog, as the program opens it for a save, speaks the language
// the program speaks. Under Xvfb (ctest ui_qt_file_dialog_xvfb) it is a real X
// window; the dialog's picture is written beside the other screenshots.
#include "main/app_content.h"
#include "app/frame_controller.h"
#include "host/preference_storage.h"
#include "host/ui/content_scope.h"
#include "host/ui/host.h"
#include "host/ui/qt_host_services.h"
#include "model/save_controller.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

struct DialogTexts {
    QString title;
    QStringList buttons;
    QStringList labels;
};

QString withoutMnemonic(QString text)
{
    return text.remove(QLatin1Char('&'));
}

// Runs a save with the dialog forced, reads what the dialog shows once it is up,
// keeps a picture of it and cancels it.
DialogTexts saveDialogTexts(SaveController& saver, const QString& picture)
{
    DialogTexts seen;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* dialog = qobject_cast<QFileDialog*>(widget);
            if (!dialog || !dialog->isVisible())
                continue;
            poll.stop();
            seen.title = dialog->windowTitle();
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->isVisible())
                    seen.buttons << withoutMnemonic(button->text());
            for (QLabel* label : dialog->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    seen.labels << withoutMnemonic(label->text());
            QDir().mkpath(QFileInfo(picture).absolutePath());
            dialog->grab().save(picture);
            dialog->reject();
            return;
        }
    });
    poll.start();
    // Gives up after a while so a dialog that never shows cannot hang the test.
    QTimer::singleShot(10000, [&] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QFileDialog*>(widget))
                dialog->reject();
    });
    EXPECT_FALSE(saver.saveSession(true)); // cancelled
    return seen;
}

} // namespace

TEST(QtFileDialog, ShowsQtsOwnTextsInTheLanguageOfTheProgram)
{
    QTemporaryDir dir;
    PreferenceStorage prefs(dir.filePath("prefs.ini"));
    QtHostServices services;
    // Qt's own dialog, also where the desktop would offer one of its own.
    services.setNonNativeDialogs(true);
    Host host(services, prefs, populateAppContent);
    ASSERT_EQ(host.start(true), QString());
    DialogFolders folders(prefs, [&dir] { return dir.path(); });
    services.setDialogFolders(&folders);
    SaveController& saver = *host.scope()->get<SaveController>();
    const QString shots = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../screenshots/");
    const QString platform = QGuiApplication::platformName();

    // German is the program's default.
    const DialogTexts de = saveDialogTexts(saver, shots + "/qt-save-dialog-de-" + platform + ".png");
    EXPECT_EQ(de.title, "Speichern unter");
    EXPECT_TRUE(de.buttons.contains("Speichern")) << de.buttons.join(" | ").toStdString();
    EXPECT_TRUE(de.buttons.contains("Abbrechen")) << de.buttons.join(" | ").toStdString();
    EXPECT_TRUE(de.labels.contains("Suchen in:")) << de.labels.join(" | ").toStdString();
    EXPECT_TRUE(de.labels.contains("Dateiname:")) << de.labels.join(" | ").toStdString();

    // The language button switches Qt's texts with the program's.
    host.scope()->get<FrameController>()->switchLocale();
    QCoreApplication::processEvents();
    const DialogTexts en = saveDialogTexts(saver, shots + "/qt-save-dialog-en-" + platform + ".png");
    EXPECT_EQ(en.title, "Save As");
    EXPECT_TRUE(en.buttons.contains("Save")) << en.buttons.join(" | ").toStdString();
    EXPECT_TRUE(en.buttons.contains("Cancel")) << en.buttons.join(" | ").toStdString();
    EXPECT_TRUE(en.labels.contains("Look in:")) << en.labels.join(" | ").toStdString();
    EXPECT_FALSE(en.buttons.contains("Abbrechen"));

    services.setDialogFolders(nullptr);
}
