/*
 * Checks that the texts Qt draws itself follow the locale of an L10nInstance. One test lets a
 * QtTranslations follow the instance, switches the locale back and forth and then destroys the
 * follower; the other points it at an empty folder and reads the log.
 */
#include "l10n/l10n_module.h"
#include "l10n/qt_translations.h"
#include "l10n_test_support.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::LogCapture;

namespace {

// Texts Qt draws itself: the save dialog's title and field, the buttons of every
// dialog, an entry of a text field's context menu.
struct QtText {
    const char* context;
    const char* source;
    const char* german;
};
// Context and source together are the key Qt looks up, so they have to match Qt's own spelling,
// down to the "&" of a shortcut.
const QtText kQtTexts[] = {
    {"QFileDialog", "Save As", "Speichern unter"},
    {"QFileDialog", "Look in:", "Suchen in:"},
    {"QPlatformTheme", "Cancel", "Abbrechen"},
    {"QPlatformTheme", "Save", "Speichern"},
    {"QLineEdit", "&Paste", "Einf&ügen"},
};

QString shown(const QtText& text)
{
    // Asks the installed translators and returns the source text if none knows it, which is why
    // the English checks compare with source.
    return QCoreApplication::translate(text.context, text.source);
}

} // namespace

TEST(QtTranslations, QtsOwnTextsFollowTheLanguageOfTheProgram)
{
    ASSERT_FALSE(QtTranslations::defaultFolder().isEmpty());
    HostDocument document;
    L10nModule module(&document, QStringLiteral("en"));
    L10nInstance& texts = module.useL10n();
    texts.setLocale(QStringLiteral("de"));
    {
        // The inner block ends the life of qt while texts lives on, so the check after it sees
        // what the destructor leaves behind.
        QtTranslations qt;
        qt.follow(texts);
        ASSERT_EQ(qt.installedLocale(), "de") << "qtbase_de.qm missing in " << QtTranslations::defaultFolder();
        for (const QtText& t : kQtTexts)
            EXPECT_EQ(shown(t), QString::fromUtf8(t.german)) << t.source;

        // Only the instance is told; qt has to react to the change by itself.
        texts.setLocale(QStringLiteral("en"));
        for (const QtText& t : kQtTexts)
            EXPECT_EQ(shown(t), QString::fromUtf8(t.source)) << t.source;

        texts.setLocale(QStringLiteral("de"));
        EXPECT_EQ(shown(kQtTexts[0]), QString::fromUtf8(kQtTexts[0].german));
    }
    // Gone with its owner: Qt speaks English again.
    EXPECT_EQ(shown(kQtTexts[0]), QString::fromUtf8(kQtTexts[0].source));
}

TEST(QtTranslations, WithoutQtsCatalogTheTextsStayEnglishAndTheGapIsLogged)
{
    // A fresh folder holds no catalog, so apply() fails whatever Qt installation the machine has.
    QTemporaryDir empty;
    LogCapture log;
    QtTranslations qt(nullptr, empty.path());
    EXPECT_FALSE(qt.apply(QStringLiteral("de")));
    EXPECT_EQ(qt.installedLocale(), "");
    EXPECT_EQ(shown(kQtTexts[0]), QString::fromUtf8(kQtTexts[0].source));
    ASSERT_EQ(log.messages().size(), 1);
    EXPECT_TRUE(log.messages().constFirst().contains("qtbase_de")) << log.messages().constFirst();

    // English needs no catalog of Qt's: nothing to report.
    qt.apply(QStringLiteral("en"));
    EXPECT_EQ(log.messages().size(), 1);
}
