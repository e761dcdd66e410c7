/*
 * Runs localisation and preferences in a real window: a sample screen in QML binds to I18n, Prefs
 * and Host, and the tests change language, theme or settings and read back texts, stored values
 * and pixels. SampleScreen fills the content scope with a colour scheme the test can set, lets the
 * harness start the window and lays the sample over the program's content. Its restart() builds
 * the content and the sample anew, while stored preferences carry over. Bindings and repaints
 * follow in the event loop, so a change is followed by settle() before its effect on the screen is
 * read.
 */
#include "main/app_content.h"
#include "host/host_document.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_module.h"
#include "l10n/ui/i18n_bridge.h"
#include "model/prefs/color_scheme_source.h"
#include "model/prefs/preferences.h"
#include "model/ui/prefs_bridge.h"
#include "model/ui/system_color_scheme.h"
#include "support/window_harness.h"

#include <QDir>
#include <QImage>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable failure messages for Qt texts.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
// GoogleTest finds these overloads through the argument's namespace. Qt's types are in the global
// one, so the overloads stand here and not in the anonymous namespace below.
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << list.join(", ").toStdString(); }

using namespace kivora;
using kivora::test::UiHarness;

namespace {

// A small screen in the program's style: navigation texts, a settings card with
// switches, buttons and a marked-up paragraph.
const char* kSampleScreen = R"QML(
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Kivora

// Opaque, so that nothing of the frame beneath shows through.
Pane {
    id: screen
    anchors.fill: parent
    padding: 0

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Pane {
            Layout.fillHeight: true
            Layout.preferredWidth: 260
            Material.elevation: 2
            ColumnLayout {
                anchors.fill: parent
                spacing: 4
                Repeater {
                    model: ["NAV.home", "NAV.athletes", "NAV.teams", "NAV.classes", "NAV.pools", "NAV.settings"]
                    ItemDelegate {
                        Layout.fillWidth: true
                        highlighted: index === 5
                        contentItem: L10n { i18n: modelData; color: parent.highlighted ? Material.accent : Material.foreground }
                    }
                }
                Item { Layout.fillHeight: true }
                Button {
                    objectName: "sample-theme-btn"
                    flat: true
                    icon.source: Host.icon(Prefs.mode === "light" ? "sun" : (Prefs.mode === "dark" ? "moon" : "circle-half-stroke"))
                    text: qsTrId("NAV.theme." + Prefs.mode)
                    onClicked: Prefs.toggleTheme()
                }
                Button {
                    objectName: "sample-locale-btn"
                    flat: true
                    icon.source: Host.icon("globe")
                    text: qsTrId("NAV.switchToLocale." + (I18n.locale === "de" ? "en" : "de"))
                    onClicked: I18n.setLocale(I18n.locale === "de" ? "en" : "de")
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 32
            spacing: 16

            L10n { objectName: "sample-title"; i18n: "SETTINGS.title"; font.pixelSize: 28; font.weight: Font.Medium }
            L10n { objectName: "sample-intro"; i18n: ["HOME.missing", "HOME.intro"] }

            Pane {
                Layout.fillWidth: true
                Material.elevation: 1
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        Switch { objectName: "sample-autosave"; checked: Prefs.autoSave; onToggled: Prefs.autoSave = checked }
                        L10n { i18n: "SETTINGS.autoSave.label"; font.weight: Font.Medium }
                    }
                    L10n { i18n: "SETTINGS.autoSave.hint"; opacity: 0.7; Layout.fillWidth: true; wrapMode: Text.Wrap }
                    RowLayout {
                        Switch { checked: Prefs.officialMode; onToggled: Prefs.officialMode = checked }
                        L10n { i18n: "SETTINGS.officialMode.label"; font.weight: Font.Medium }
                    }
                    L10n { i18n: "SETTINGS.officialMode.hint"; opacity: 0.7; Layout.fillWidth: true; wrapMode: Text.Wrap }
                }
            }

            L10n {
                objectName: "sample-rich"
                Layout.fillWidth: true
                markdown: true
                i18n: "SAMPLE.none"
                fallback: "**{name}** — *{count}* [kivora.app](https://kivora.app/?a=1&b=2) & <tags>"
                data: ({ name: "Kivora Planner", count: 3 })
            }
            L10n { objectName: "sample-missing"; i18n: "ATHLETES.import.error.unknown_code" }
            L10n { objectName: "sample-fallback"; i18n: "NOPE.nothing"; fallback: "Fallback {who}"; data: () => ({ who: "text" }) }
            L10n { objectName: "sample-english"; i18n: "NAV.home"; locale: "en" }

            RowLayout {
                spacing: 12
                Button {
                    objectName: "sample-save-btn"
                    highlighted: true
                    icon.source: Host.icon("floppy-disk")
                    text: qsTrId("COMMON.save")
                }
                Button {
                    objectName: "sample-cancel-btn"
                    flat: true
                    text: I18n.format(qsTrId("UNDO.undoStep"), {step: "Anna"})
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}
)QML";

// One window whose content is the localisation, the preferences with a system
// colour scheme set by the test, and the sample screen.
class SampleScreen {
public:
    // The harness calls populate() while it is being constructed, so this object is used before
    // its own constructor body runs. The lambda keeps the this pointer; a SampleScreen must
    // therefore stay where it was built.
    explicit SampleScreen(bool systemDark = false)
        : m_systemDark(systemDark),
          m_ui(std::make_unique<UiHarness>([this](ContentScope& scope) { populate(scope); }))
    {
        show();
    }

    // The sample belongs to the content that a restart replaces, so it has to be created and
    // placed again afterwards.
    void restart()
    {
        m_ui->restart();
        show();
    }

    UiHarness& ui() { return *m_ui; }
    ManualColorScheme& system() { return *m_system; }
    // This and the accessors below look their object up in the current scope at each call. After
    // restart() call them again instead of keeping a reference from before.
    L10nInstance& l10n() { return m_ui->host().scope()->get<L10nModule>()->useL10n(); }
    Preferences& prefs() { return *m_ui->host().scope()->get<Preferences>(); }
    I18nBridge& i18n() { return *m_ui->host().scope()->get<I18nBridge>(); }
    // Reads the property by name, so it works for L10n items and buttons alike. An object with
    // that name has to exist on the screen.
    QString text(const char* objectName) { return m_ui->find(objectName)->property("text").toString(); }

    // The colour of the window background next to the bottom-right corner.
    QColor background()
    {
        // Renders the window and reads one pixel, (1276, 796) in a picture of 1280 × 800. The
        // sample's right column has a margin of 32, so no text or control reaches this spot.
        const QImage image = m_ui->window()->grabWindow();
        return image.pixelColor(image.width() - 4, image.height() - 4);
    }

private:
    // The program's own content, with the system colour scheme replaced first.
    void populate(ContentScope& scope)
    {
        // The order matters: the preferences must be in the scope with the test's scheme before
        // the program's content is added, or the tests would depend on the desktop they run on.
        // The QPointer only watches the scheme and does not own it.
        m_system = new ManualColorScheme(m_systemDark);
        installPreferences(scope, m_system);
        installLocalisation(scope);
        populateAppContent(scope);
    }

    // A void function of its own because the ASSERT macros return from the function they stand in,
    // which a constructor does not allow.
    void show()
    {
        // Uses the engine of the running content, so the sample's I18n, Prefs and Host are the
        // ones the tests reach through the scope.
        QQmlComponent component(m_ui->host().engine());
        // Placed beside the module's own files, as a view would be.
        component.setData(kSampleScreen, QUrl(QStringLiteral("qrc:/qt/qml/Kivora/SampleScreen.qml")));
        // The text is already in memory, so the component is expected to be ready at once; a
        // mistake in the QML shows here with its message.
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        QObject* object = component.create();
        ASSERT_NE(object, nullptr) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(object);
        // Two different parents: the parent item puts the sample into the visible tree, while the
        // object parent makes the root item its owner. An object from create() belongs to the
        // caller, so without the second call nothing would delete it with the content.
        item->setParentItem(m_ui->item(QStringLiteral("app")));
        item->setParent(m_ui->host().rootItem());
        // Lets bindings, layout and drawing catch up before a test clicks or takes a picture.
        UiHarness::settle(50);
    }

    // The order of the members matters: m_ui comes last because its initialiser runs populate(),
    // which reads m_systemDark and sets m_system. Were m_system declared after it, its own
    // initialisation would come after that assignment.
    bool m_systemDark;
    QPointer<ManualColorScheme> m_system;
    std::unique_ptr<UiHarness> m_ui;
};

// Lightness runs from 0 for black to 255 for white, so the middle parts the two themes'
// backgrounds.
bool isDark(const QColor& color)
{
    return color.lightness() < 128;
}

} // namespace

TEST(LocalisationUi, FreshStartIsGermanAndTheStoredChoiceComesBack)
{
    SampleScreen screen;
    EXPECT_EQ(screen.i18n().locale(), "de");
    EXPECT_EQ(screen.text("sample-title"), "Einstellungen");
    EXPECT_EQ(screen.ui().host().scope()->document().lang(), "de");

    // What the frame's language button does: set the locale, store the choice.
    screen.l10n().setLocale(QStringLiteral("en"));
    // Setting the locale changes the texts now; only the stored choice survives the restart below.
    // Both calls are needed.
    screen.prefs().setStoredLocale(QStringLiteral("en"));
    UiHarness::settle();
    EXPECT_EQ(screen.text("sample-title"), "Settings");
    EXPECT_EQ(screen.ui().host().scope()->document().lang(), "en");

    screen.restart();
    EXPECT_EQ(screen.i18n().locale(), "en");
    EXPECT_EQ(screen.text("sample-title"), "Settings");

    // A locale without a catalog shows the German texts, loaded as the default's fallback.
    screen.i18n().setLocale(QStringLiteral("fr"));
    UiHarness::settle();
    // The locale keeps the name it was given even though the texts come from the German catalog.
    EXPECT_EQ(screen.i18n().locale(), "fr");
    EXPECT_EQ(screen.text("sample-title"), "Einstellungen");

    // A stored text other than "de" or "en" is ignored.
    screen.ui().preferences().set(QStringLiteral("kivora-planner:locale"), QStringLiteral("fr"));
    // The value went straight into the storage, past setStoredLocale(), so this checks the reading
    // side. The restart falls back to the default, not to the "en" stored earlier.
    screen.restart();
    EXPECT_EQ(screen.i18n().locale(), "de");
}

TEST(LocalisationUi, TextsFollowTheLanguageAtOnce)
{
    SampleScreen screen;
    EXPECT_EQ(screen.text("sample-intro"), "Turnierdaten für den Import in Kivora vorbereiten.");
    EXPECT_EQ(screen.text("sample-save-btn"), "Speichern");
    EXPECT_EQ(screen.text("sample-locale-btn"), "Auf Englisch wechseln");
    EXPECT_EQ(screen.text("sample-cancel-btn"), "Rückgängig: Anna");

    // Mouse events need window coordinates, so a point just inside the button is mapped to the
    // scene. The click runs the button's own handler in QML, not a call from the test.
    QTest::mouseClick(screen.ui().window(), Qt::LeftButton, {},
                      screen.ui().item("sample-locale-btn")->mapToScene(QPointF(10, 10)).toPoint());
    UiHarness::settle();
    EXPECT_EQ(screen.i18n().locale(), "en");
    EXPECT_EQ(screen.text("sample-intro"), "Prepare your tournament participant data for import into Kivora.");
    EXPECT_EQ(screen.text("sample-save-btn"), "Save");
    EXPECT_EQ(screen.text("sample-locale-btn"), "Switch to German");
    // This text passes through I18n.format() after the lookup, so the whole binding has to run
    // again for the new language: "Rückgängig: Anna" becomes "Undo: Anna".
    EXPECT_EQ(screen.text("sample-cancel-btn"), "Undo: Anna") << "placeholders filled after the switch too";
}

TEST(LocalisationUi, TextComponentTriesKeysThenFallbackThenShowsTheKey)
{
    SampleScreen screen;
    // No text under the key and no fallback: the key itself is shown, so a gap stays visible.
    EXPECT_EQ(screen.text("sample-missing"), "ATHLETES.import.error.unknown_code");
    // Here data is a function; its result fills {who} in the fallback with "text".
    EXPECT_EQ(screen.text("sample-fallback"), "Fallback text");
    EXPECT_EQ(screen.text("sample-english"), "Home") << "looked up in the English catalog while German is shown";
    // Spaces around the dots of a key are ignored, so this finds NAV.home.
    EXPECT_EQ(screen.i18n().t("NAV . home"), "Start");
    // The key names a section with further keys below it, not a text, so t() gives the key back.
    EXPECT_EQ(screen.i18n().t("NAV.theme"), "NAV.theme");
    // Unlike t(), translate() hands a section over as a map. Its keys are the target languages,
    // which is why "en" holds a German sentence while German is shown.
    const QVariantMap section = screen.i18n().translate(QJSValue(QStringLiteral("NAV.switchToLocale"))).toMap();
    EXPECT_EQ(section.keys(), QStringList({"de", "en"}));
    EXPECT_EQ(section.value("en").toString(), "Auf Englisch wechseln");

    // A container tag makes rich text; plain texts are escaped inside it.
    I18nBridge& i18n = screen.i18n();
    EXPECT_EQ(i18n.resolve(QJSValue("NAV.home"), QJSValue(), QJSValue(), false, {}, "h2", {}), "<h2>Start</h2>");
    // The unknown key leads to the fallback, whose < is escaped because the container makes the
    // result markup.
    EXPECT_EQ(i18n.resolve(QJSValue("NOPE"), QJSValue("a<b"), QJSValue(), false, {}, "p", {}), "<p>a&lt;b</p>");
    // Only a bare tag name is taken as a container. With anything after it no tag is written, and
    // the text stays plain.
    EXPECT_EQ(i18n.resolve(QJSValue("NAV.home"), QJSValue(), QJSValue(), false, {}, "h2 onclick", {}), "Start");
}

TEST(LocalisationUi, MarkedUpTextIsRichAndItsLinksOpenThroughTheHost)
{
    SampleScreen screen;
    QQuickItem* rich = screen.ui().item("sample-rich");
    ASSERT_NE(rich, nullptr);
    // The fallback goes through both steps: {name} and {count} are filled from data, and the marks
    // become strong, em and a link. Characters with a meaning in HTML are escaped, in the address
    // too, and a div is put around it all although no container was asked for.
    EXPECT_EQ(rich->property("shown").toString(),
              "<div><strong>Kivora Planner</strong> — <em>3</em> "
              "<a href=\"https://kivora.app/?a=1&amp;b=2\">kivora.app</a> &amp; &lt;tags&gt;</div>");
    // Compares only the end, so the component may put something in front of the markup it shows.
    EXPECT_TRUE(screen.text("sample-rich").endsWith(rich->property("shown").toString()));
    EXPECT_EQ(rich->property("textFormat").toInt(), 1 /* Text.RichText */);
    EXPECT_EQ(screen.ui().item("sample-title")->property("textFormat").toInt(), 0 /* Text.PlainText */);

    // Sends the signal directly, as the place of the link on screen depends on the font. The
    // address is the plain one, with & and not the escaped form from the markup.
    QMetaObject::invokeMethod(rich, "linkActivated", Q_ARG(QString, QStringLiteral("https://kivora.app/?a=1&b=2")));
    // The harness's services record the address, which shows that the link went through the host.
    EXPECT_EQ(screen.ui().services().openedAddresses(), QStringList({"https://kivora.app/?a=1&b=2"}));
}

TEST(PreferencesUi, AutoFollowsTheSystemSchemeAndLightIgnoresIt)
{
    SampleScreen screen(false);
    auto* prefs = screen.ui().host().scope()->get<PrefsBridge>();
    EXPECT_EQ(prefs->mode(), "auto");
    EXPECT_FALSE(isDark(screen.background()));

    // Changes only the system's scheme. The mode stays "auto", so the window has to follow by
    // itself.
    screen.system().setDark(true);
    UiHarness::settle();
    EXPECT_TRUE(prefs->dark());
    EXPECT_TRUE(isDark(screen.background())) << "the window follows the system without a restart";

    // One click leads from "auto" to "light", which is stored and holds against a dark system.
    QTest::mouseClick(screen.ui().window(), Qt::LeftButton, {},
                      screen.ui().item("sample-theme-btn")->mapToScene(QPointF(10, 10)).toPoint());
    UiHarness::settle();
    EXPECT_EQ(prefs->mode(), "light");
    EXPECT_EQ(screen.text("sample-theme-btn"), "Helles Design aktiv");
    EXPECT_FALSE(isDark(screen.background()));
    // The scheme is already dark, so it goes to light and back: that makes real changes for the
    // fixed mode to ignore.
    screen.system().setDark(false);
    screen.system().setDark(true);
    UiHarness::settle();
    EXPECT_FALSE(isDark(screen.background()));
    EXPECT_EQ(screen.ui().preferences().get(QStringLiteral("kivora-planner:theme")), QString("light"));
}

TEST(PreferencesUi, SwitchesWriteTheSettingsAndNothingElse)
{
    SampleScreen screen;
    // Nothing is written by the start alone, so an absent entry means the user has changed no
    // setting yet.
    EXPECT_EQ(screen.ui().preferences().get(QStringLiteral("kivora-planner:settings")), std::nullopt);
    QQuickItem* autosave = screen.ui().item("sample-autosave");
    // Aims at the middle of the switch, whose size depends on the style.
    QTest::mouseClick(screen.ui().window(), Qt::LeftButton, {},
                      autosave->mapToScene(QPointF(autosave->width() / 2, autosave->height() / 2)).toPoint());
    UiHarness::settle();
    EXPECT_TRUE(screen.prefs().autoSave());
    // The settings are stored as one object: changing autoSave writes officialMode too, with the
    // value it has at that time.
    EXPECT_EQ(screen.ui().preferences().get(QStringLiteral("kivora-planner:settings")),
              QString(R"({"autoSave":true,"officialMode":true})"));
    EXPECT_EQ(screen.ui().preferences().get(QStringLiteral("kivora-planner:theme")), std::nullopt);
}

TEST(LocalisationUi, SampleScreenshotsInBothLanguagesAndThemes)
{
    // The folder lies beside the one with the test binary: /build/bin leads to /build/screenshots.
    // cleanPath() takes the ".." out.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    SampleScreen screen;
    // The software renderer draws no elevation effects (raised buttons, switch
    // handles); its pictures are marked so the OpenGL run's stay the ones to show.
    const bool software = screen.ui().window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    // One screen goes through all four combinations, so each picture also depends on the switch
    // from the one before.
    for (const char* locale : {"de", "en"}) {
        for (const bool dark : {false, true}) {
            screen.l10n().setLocale(QString::fromLatin1(locale));
            screen.system().setDark(dark);
            // Waits longer than the other tests do, so that the picture shows the new language and
            // theme after they have settled.
            UiHarness::settle(100);
            const QImage image = screen.ui().window()->grabWindow();
            ASSERT_FALSE(image.isNull());
            // Looks at the corner background() uses, but in the picture that is about to be saved,
            // so the check is on the very image the file name describes.
            EXPECT_EQ(isDark(image.pixelColor(image.width() - 4, image.height() - 4)), dark);
            // A dark German picture from the software renderer is named
            // l10n-sample-de-dark-software.png; with OpenGL the last part is empty.
            const QString path = folder + QStringLiteral("/l10n-sample-%1-%2%3.png")
                .arg(QLatin1String(locale), QLatin1String(dark ? "dark" : "light"),
                     QLatin1String(software ? "-software" : ""));
            EXPECT_TRUE(image.save(path)) << path.toStdString();
        }
    }
}

// The portal sends an unsigned number: 1 asks for dark, 2 for light, 0 states no preference. An
// unknown number, another type or an empty variant also gives nullopt, which is not the same as
// false: the system has not said, so the caller has to decide.
TEST(PreferencesUi, PortalColorSchemeValues)
{
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(1u)), true);
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(2u)), false);
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(0u)), std::nullopt);
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(7u)), std::nullopt);
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant(QStringLiteral("dark"))), std::nullopt);
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(QVariant()), std::nullopt);
    // Older portals answer Read with the value wrapped in a second variant.
    const QVariant wrapped = QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(QVariant(1u)))));
    // The 1 lies under two layers here, and both have to come off before the number is read.
    EXPECT_EQ(SystemColorScheme::darkFromPortalValue(wrapped), true);
}
