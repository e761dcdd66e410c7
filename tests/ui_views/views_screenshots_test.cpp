/*
 * Puts the views into chosen states, with made-up tournaments, files and dates, and saves pictures
 * of the window in both themes and languages and in several sizes. SetUp() prepares the folder,
 * notes the renderer and sets the light theme; a test then loads its data into the session copy,
 * opens a route and calls shoot(), which waits, grabs the window and writes a PNG. The pictures
 * are not compared with anything: a test fails when a dialog, an item or a text it expects is not
 * there, or when a grab or save goes wrong. Theme, language and window size carry over from one
 * picture to the next within a test, so they are set back before pictures that need others.
 */
#include "model/json/json_access.h"
#include "model/prefs/preferences.h"
#include "model/recent_sessions.h"
#include "views/home/home_view_model.h"
#include "app/frame_logic.h"
#include "athletes_fixture.h"
#include "compact_support.h"
#include "pools/pool_analysis.h"
#include "pools_support.h"
#include "views_support.h"

#include <QDir>
#include <QImage>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

// Names and clubs of the realistic tournaments below.
constexpr const char* kLastNames[] = {"Adler", "Bauer", "Conrad", "Dietz", "Ebert", "Fischer", "Graf", "Hahn", "Imhof",
                                      "Jäger", "Kraus", "Lorenz", "Maier", "Neumann", "Otto", "Peters", "Özdemir", "Roth",
                                      "Schulz", "Thiel", "Ulrich", "Vogel", "Weber", "Yilmaz", "Zimmer"};
// The first names, like the arrays around them, are picked by index modulo a number written out in
// the tests (10 here, 25 last names, 6 teams). Shortening an array without changing those numbers
// would read past its end.
constexpr const char* kBoys[] = {"Ben", "Finn", "Jonas", "Leon", "Luca", "Noah", "Paul", "Tim", "Emil", "Felix"};
constexpr const char* kGirls[] = {"Emma", "Hanna", "Lea", "Lina", "Mia", "Sofia", "Clara", "Ida", "Marie", "Nele"};
constexpr const char* kTeams[] = {"JC Nord", "Budokan Süd", "TSV Kirchheim", "Judo-Team Rhein", "SV Bergen", "PSV Essen"};

class ViewsScreenshots : public ::testing::Test, public ViewsUi {
protected:
    void SetUp() override
    {
        // The folder lies beside the one that holds the test program: for a program in build/tests
        // it is build/screenshots. mkpath() also succeeds when the folder is already there.
        m_folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        // The software renderer draws no elevation effects; its pictures are
        // marked so the OpenGL run's stay the ones to show.
        m_software = ui.window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
        // Gives the tests a known start, so pictures with no theme in their name are light ones
        // unless the test switches.
        theme("light");
    }

    // Preferences are changed here by toggling alone, so the wanted mode is reached step by step;
    // if it is set already, nothing is toggled. The limit of three keeps a mode that toggling does
    // not reach from looping forever.
    void theme(const char* mode)
    {
        Preferences& prefs = *scope().get<Preferences>();
        for (int i = 0; i < 3 && prefs.mode() != QLatin1String(mode); ++i)
            prefs.toggleTheme();
        settle(100);
    }

    // Saves the window as it looks after a wait long enough for running transitions to end. With
    // the software renderer "home-de" becomes home-de-software.png, otherwise home-de.png; a
    // picture of the same name from an earlier run is replaced.
    void shoot(const QString& name)
    {
        settle(400);
        const QImage image = ui.window()->grabWindow();
        ASSERT_FALSE(image.isNull());
        // Both values go into one arg() call, which fills the places in a single pass, so a
        // percent sign inside a name would not be taken for a place of its own.
        const QString path = m_folder + QStringLiteral("/%1%2.png").arg(name, QLatin1String(m_software ? "-software" : ""));
        EXPECT_TRUE(image.save(path)) << path.toStdString();
    }

    QString m_folder;
    bool m_software = false;
};

} // namespace

TEST_F(ViewsScreenshots, HomeAndSettingsInBothLanguages)
{
    // Three files for three outcomes: headings the import refuses, a session with a version it
    // refuses, and a heading row that can be dragged in without an error.
    const QString badCsv = file("liste.csv", "Name;Vorname\nBerg;Anna\n");
    const QString v2 = file("alt.json", R"({"version": 2, "athletes": []})");
    const QString goodCsv = file("gut.csv", "surname;first name;sex;year of birth;weight;team\n");
    for (const char* locale : {"de", "en"}) {
        const QString suffix = QString::fromLatin1(locale);
        setLocale(locale);
        // Going by way of the settings makes the home view open anew for each language instead of
        // staying on the same page.
        navigate("/settings");
        navigate("/");
        shoot(QStringLiteral("home-") + suffix);

        // The answer has to be queued before the click, since the click is what asks for a file.
        host().queueCsvAnswer(badCsv);
        click("home-card-csv");
        host().queueOpenAnswer(v2);
        click("home-card-session");
        // Both messages must be up together, as the picture is meant to show one on each card.
        ASSERT_TRUE(shown("home-csv-error"));
        ASSERT_TRUE(shown("home-session-error"));
        shoot(QStringLiteral("home-errors-") + suffix);

        // A card with the keyboard focus shows its ring.
        item("home-card-csv")->forceActiveFocus(Qt::TabFocusReason);
        shoot(QStringLiteral("home-focus-") + suffix);

        // The drag's data is held in this variable until dragLeave(), so it is still there while
        // the picture is taken.
        auto drag = files({goodCsv});
        ASSERT_TRUE(dragEnter(*drag));
        shoot(QStringLiteral("home-drop-") + suffix);
        dragLeave();

        navigate("/settings");
        shoot(QStringLiteral("settings-") + suffix);
    }

    // The language is still English from the last round, as the names of the next pictures say.
    // The session now has content, which is what makes the fresh start ask first.
    activeCleanSession();
    navigate("/");
    clickAt("home-card-fresh", QPointF(60, 10), 300);
    ASSERT_TRUE(dialogOpen("home-confirm-dialog"));
    shoot(QStringLiteral("home-confirm-en"));
    // Cancelled, so that the session is still there for the merge question that follows.
    click("home-confirm-cancel", 300);

    // A CSV file into the session that holds a team: merge or start fresh.
    auto merge = files({goodCsv});
    ASSERT_TRUE(dropOn(*merge));
    ASSERT_TRUE(dialogOpen("home-merge-dialog"));
    shoot(QStringLiteral("home-merge-en"));
    // The dialog stays open while language and theme change, so these pictures also show that its
    // texts and colours follow.
    setLocale("de");
    shoot(QStringLiteral("home-merge-de"));
    theme("dark");
    shoot(QStringLiteral("home-merge-de-dark"));
    theme("light");
    setLocale("en");
    click("home-merge-cancel", 300);

    theme("dark");
    shoot(QStringLiteral("home-en-dark"));
    navigate("/settings");
    shoot(QStringLiteral("settings-en-dark"));
}

TEST_F(ViewsScreenshots, HomeWithRecentSessions)
{
    // A made-up home folder below the test's own temporary one, so no real folder of the machine
    // gets into the list or the pictures.
    const QString home = ui.tempPath(QStringLiteral("home"));
    // A fixed day together with host().setNow() makes the times in the list the same on every run.
    const QDate today(2025, 6, 12);
    struct Entry {
        const char* path;
        QDateTime at;
        bool saved;
        bool missing;
    };
    // Listed from the oldest to the newest, so they are noted in the order in which they would
    // have happened. The set has one file that is gone, one path too long for its line, and both
    // saved and merely opened files.
    const Entry entries[] = {
        {"USB-Stick/pokal-2024.json", QDateTime(today.addDays(-40), QTime(18, 2)), true, true},
        {"Dokumente/Archiv/Turniere 2025/Vereinsmeisterschaften der Saison Frühjahr und Sommer/"
         "Nachmeldungen, Ergänzungen und Korrekturen nach der Waage/Endstand/vereinsmeisterschaft.json",
         QDateTime(today.addDays(-5), QTime(20, 45)), true, false},
        {"Vereine/JC Nord/bezirksturnier-u15.json", QDateTime(today.addDays(-3), QTime(9, 12)), false, false},
        {"Dokumente/Judo/kreismeisterschaft.json", QDateTime(today.addDays(-1), QTime(17, 30)), false, false},
        {"Dokumente/Judo/turnier.json", QDateTime(today, QTime(14, 5)), true, false},
    };
    RecentSessions& recent = *scope().get<RecentSessions>();
    recent.setHomeFolder(home);
    for (const Entry& e : entries) {
        const QString path = home + QLatin1Char('/') + QString::fromUtf8(e.path);
        QDir().mkpath(QFileInfo(path).absolutePath());
        file(QStringLiteral("x"), "{}");
        // QFile::copy() creates no folders, so the mkpath() above has to come first.
        QFile::copy(ui.tempPath(QStringLiteral("x")), path);
        // The clock is set before the entry is noted, because the call below is given the path
        // alone and no time.
        host().setNow(e.at);
        e.saved ? recent.noteSaved(path) : recent.noteOpened(path);
        // The file is deleted after it was noted: the list then holds an entry whose file is
        // missing, which is the state to be pictured.
        if (e.missing)
            QFile::remove(path);
    }
    // Later than the newest entry, which is of 14:05 the same day, so that no entry lies in the
    // future.
    host().setNow(QDateTime(today, QTime(16, 20)));
    navigate("/settings");
    navigate("/");
    ASSERT_TRUE(shown("home-recent"));

    for (const char* mode : {"light", "dark"}) {
        theme(mode);
        for (const char* locale : {"de", "en"}) {
            setLocale(locale);
            shoot(QStringLiteral("home-recent-%1-%2").arg(QLatin1String(locale), QLatin1String(mode)));
        }
    }
}

TEST_F(ViewsScreenshots, AthletesTable)
{
    kivora::test::loadAthletes(copy(), 40);
    for (const char* theme : {"light", "dark"}) {
        // The loop variable hides the method of the same name, hence the explicit this.
        this->theme(theme);
        for (const char* locale : {"de", "en"}) {
            setLocale(locale);
            for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
                // Resized before the view is opened, and reached by way of the home view, so that
                // the table is laid out from the start at this size.
                ui.window()->resize(size);
                navigate("/");
                navigate("/athletes");
                shoot(QStringLiteral("athletes-%1-%2-%3x%4").arg(QLatin1String(locale), QLatin1String(theme))
                          .arg(size.width()).arg(size.height()));
            }
        }
    }
    ui.window()->resize(1280, 800);
    this->theme("light");
    setLocale("de");
    navigate("/");
    // Cleared while the home view is open; the athletes view then opens on the empty table instead
    // of being emptied under the pointer.
    copy().fighters().clear();
    navigate("/athletes");
    shoot(QStringLiteral("athletes-empty-de"));
}

// Fifteen teams from three countries with their regions, most with athletes.
TEST_F(ViewsScreenshots, TeamsTable)
{
    // Name, country and region. The set has umlauts, one name far longer than the rest and one
    // team with a name alone, to show how the columns cope with each.
    const char* const teams[][3] = {
        {"JC Rüsselsheim", "Deutschland", "Hessen"},
        {"Budokan München", "Deutschland", "Bayern"},
        {"TSV Großhadern", "Deutschland", "Bayern"},
        {"Judo-Club Köln", "Deutschland", "Nordrhein-Westfalen"},
        {"SC Berlin-Süd", "Deutschland", "Berlin"},
        {"JSV Speyer", "Deutschland", "Rheinland-Pfalz"},
        {"Judoteam Holzwickede", "Deutschland", "Nordrhein-Westfalen"},
        {"Polizei-SV Dresden", "Deutschland", "Sachsen"},
        {"UJZ Mühlviertel", "Österreich", "Oberösterreich"},
        {"Judo Union Wien", "Österreich", "Wien"},
        {"JC Sanjindo Bern", "Schweiz", "Bern"},
        {"Judo Kwai Zürich", "Schweiz", "Zürich"},
        {"Budokan Lauterach", "Österreich", "Vorarlberg"},
        {"Judo-Gemeinschaft Freiburg-Breisgau-Hochschwarzwald", "Deutschland", "Baden-Württemberg"},
        {"Dojo am See", "", ""},
    };
    kivora::test::loadAthletes(copy(), 40);
    // Drops the fixture's teams but not its athletes, who keep the old names as text. Teams added
    // below under the same names therefore have athletes from the start.
    copy().teams().loadSession(Json::array());
    for (const auto& team : teams)
        copy().teams().addTeam(QString::fromUtf8(team[0]), QString::fromUtf8(team[1]), QString::fromUtf8(team[2]));
    // A single athlete for one more team; the fixture's own five hold the rest.
    copy().fighters().list().setFieldOf("athlete-0", "team", Json("Judo Union Wien"));
    // The additions above count as unsaved changes; marked as saved, they do not show as such in
    // the pictures.
    copy().markSaved();
    setLocale("de");
    for (const char* mode : {"light", "dark"}) {
        theme(mode);
        for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            ui.window()->resize(size);
            navigate("/");
            navigate("/teams");
            shoot(QStringLiteral("teams-de-%1-%2x%3").arg(QLatin1String(mode)).arg(size.width()).arg(size.height()));
        }
    }
    ui.window()->resize(1280, 800);
    theme("light");
    setLocale("en");
    navigate("/");
    navigate("/teams");
    shoot(QStringLiteral("teams-en-light-1280x800"));
    setLocale("de");
    navigate("/");
    navigate("/teams");
    // The pointer over a team's remove button: the row lit, the button in the danger colour.
    QQuickItem* remove = ui.item(QStringLiteral("team-%1-remove").arg(textOf(copy().teams().teams()[2], "uuid")));
    ASSERT_NE(remove, nullptr);
    QTest::mouseMove(ui.window(), centre(remove));
    shoot(QStringLiteral("teams-de-hover"));
    // Its athletes still name it: asked first.
    click(remove->objectName().toUtf8().constData(), 300);
    ASSERT_TRUE(dialogOpen("teams-remove-dialog"));
    shoot(QStringLiteral("teams-remove-question-de"));
    theme("dark");
    setLocale("en");
    shoot(QStringLiteral("teams-remove-question-en-dark"));
    // The team is kept, and the theme and language go back to light and German for the last
    // picture.
    click("teams-remove-cancel", 300);
    theme("light");
    setLocale("de");
    navigate("/");
    // An empty collection, not a filter without matches: that is the case in which the view shows
    // its hint.
    copy().teams().loadSession(Json::array());
    navigate("/teams");
    shoot(QStringLiteral("teams-empty-de"));
}

// The header's undo and redo buttons with a step to undo, the undo button's
// tooltip naming it, in both languages and themes.
TEST_F(ViewsScreenshots, HeaderUndoButtonWithItsStep)
{
    kivora::test::loadAthletes(copy(), 12);
    navigate("/athletes");
    // Loading the fixture may leave steps behind; with the history cleared, the removal below is
    // the one step the tooltip can name.
    copy().history().clear();
    copy().fighters().remove(QStringLiteral("athlete-4"));
    for (const char* theme : {"light", "dark"}) {
        this->theme(theme);
        for (const char* locale : {"de", "en"}) {
            setLocale(locale);
            QQuickItem* undo = item("header-undo-btn");
            ASSERT_NE(undo, nullptr);
            // The pointer first goes to a corner, so that it enters the button anew in each round
            // and the tooltip opens again with the current language and theme.
            QTest::mouseMove(ui.window(), QPoint(5, 5));
            settle(50);
            QTest::mouseMove(ui.window(), centre(undo));
            settle(700); // the tooltip's delay
            shoot(QStringLiteral("header-undo-%1-%2").arg(QLatin1String(locale), QLatin1String(theme)));
        }
    }
}

// The PDF export menu open in the header of the route with the most controls,
// in a wide window and in a narrower one where the export button shows its icon alone.
TEST_F(ViewsScreenshots, HeaderExportMenu)
{
    kivora::test::loadAthletes(copy(), 12);
    setLocale("de");
    navigate("/classes");
    for (QSize size : {QSize(1280, 800), QSize(1100, 800)}) {
        ui.window()->resize(size);
        settle(100);
        // The same button is clicked in both widths, so the menu has to be closed at the end of
        // each round.
        click("export-pdf-btn", 300);
        ASSERT_TRUE(shown("export-weigh-in"));
        shoot(QStringLiteral("header-export-menu-de-%1x%2").arg(size.width()).arg(size.height()));
        key(Qt::Key_Escape, 300);
        // Makes sure that Escape has closed the menu before the window changes its size and the
        // button is clicked again.
        ASSERT_FALSE(shown("export-weigh-in"));
    }
    ui.window()->resize(1280, 800);
}

// A tournament of 60 athletes from U12 to U18 in 15 pools: clean pools, and
// pools with each kind of violation (mixed sex, weight spread, mixed age
// classes, a single athlete, two overlapping pools with virtual classes).
TEST_F(ViewsScreenshots, PoolsOfATournament)
{
    kivora::test::PoolsDriver pools(*this);
    // Years of birth are counted back from this year, so an age of 11 stays 11 and the athletes
    // keep their age classes whenever the test runs.
    const int year = scope().get<PoolAnalysis>()->referenceYear();
    const char* lastNames[] = {"Adler", "Bauer", "Conrad", "Dietz", "Ebert", "Fischer", "Graf", "Hahn", "Imhof",
                               "Jäger", "Kraus", "Lorenz", "Maier", "Neumann", "Otto", "Peters", "Quast", "Roth",
                               "Schulz", "Thiel"};
    const char* boys[] = {"Ben", "Finn", "Jonas", "Leon", "Luca", "Noah", "Paul", "Tim"};
    const char* girls[] = {"Emma", "Hanna", "Lea", "Lina", "Mia", "Sofia", "Clara", "Ida"};
    const char* teams[] = {"JC Nord", "Budokan Süd", "TSV Kirchheim", "Judo-Team Rhein", "SV Bergen"};
    Json athletes = Json::array();
    // Adds one athlete and returns the id. n is the size before the addition, so the ids run t1,
    // t2 and so on in the order of the calls. The steps 7 and 3 share no factor with 20 and 5, so
    // the last names and teams go round completely before one comes again: n = 1 takes index 7,
    // Hahn.
    const auto add = [&](const char* sex, int age, double weight) {
        const int n = static_cast<int>(athletes.size());
        const bool male = std::string(sex) == "male";
        const std::string id = "t" + std::to_string(n + 1);
        athletes.push_back({{"lastName", lastNames[(n * 7) % 20]}, {"firstName", male ? boys[n % 8] : girls[n % 8]},
                            {"sex", sex}, {"yearOfBirth", year - age}, {"weight", weight},
                            {"team", teams[(n * 3) % 5]}, {"uuid", id}});
        return id;
    };
    struct Member {
        const char* sex;
        int age;
        double weight;
    };
    // The order matters: the ids count through these lists, and the drags below rely on them. The
    // first pool holds t1 to t3 and the second t4 to t6, and the 15 pools together take t1 to t35.
    const std::vector<std::vector<Member>> poolMembers = {
        {{"male", 11, 27}, {"male", 10, 27.5}, {"male", 11, 28}},
        {{"male", 11, 30}, {"male", 11, 31}, {"male", 10, 31.5}},
        {{"female", 11, 24}, {"female", 10, 25}},
        {{"female", 11, 26.5}, {"female", 11, 27}},
        {{"male", 13, 38}, {"male", 12, 39}, {"male", 13, 39.5}},
        {{"male", 13, 41}, {"male", 12, 42.5}, {"male", 13, 43}},
        {{"female", 13, 42}, {"female", 12, 44}},
        {{"male", 15, 50}, {"male", 14, 51}, {"male", 15, 52}},
        {{"male", 15, 52}, {"male", 14, 54}},        // touches the pool before: overlap, virtual classes
        {{"female", 15, 47}, {"female", 14, 48}},
        {{"male", 17, 60}, {"male", 16, 61.5}, {"male", 17, 62}},
        {{"male", 13, 46}, {"female", 13, 47}},      // mixed sex
        {{"male", 17, 66}, {"male", 16, 73}},        // weight spread
        {{"female", 15, 50}, {"female", 16, 51}},    // mixed age classes
        {{"female", 17, 58}},                        // a single athlete
    };
    Json poolList = Json::array();
    for (std::size_t p = 0; p < poolMembers.size(); ++p) {
        Json ids = Json::array();
        for (const Member& m : poolMembers[p])
            ids.push_back(add(m.sex, m.age, m.weight));
        // The pools refer to athletes by uuid, in the order in which they were added.
        poolList.push_back({{"uuid", "pool-" + std::to_string(p + 1)}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}});
    }
    // Fills up to 60 with athletes who are in no pool, t36 to t60. The drags below use t44, for
    // whom i is 8: a boy, since 8 % 3 is 2, aged 10 + 40 % 8 = 10, with 26 + 56 % 40 = 42 kg.
    for (int i = 0; athletes.size() < 60; ++i)
        add(i % 3 == 0 ? "female" : "male", 10 + (i * 5) % 8, 26 + (i * 7) % 40 + (i % 2) * 0.5);
    athletes.back()["weight"] = nullptr; // not weighed yet: "—" on its card

    activeCleanSession();
    copy().classes().resetToDefaults();
    // The lists are moved into the session, so neither may be read after this. The athletes go in
    // before the pools that name them.
    copy().fighters().replaceAll(std::move(athletes));
    copy().pools().setPools(std::move(poolList));
    copy().markSaved();
    setLocale("de");
    navigate("/pools");

    for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        ui.window()->resize(size);
        for (const char* mode : {"light", "dark"}) {
            theme(mode);
            shoot(QStringLiteral("pools-de-%1x%2-%3").arg(size.width()).arg(size.height()).arg(QLatin1String(mode)));
        }
    }
    ui.window()->resize(1280, 800);
    theme("light");
    setLocale("en");
    shoot(QStringLiteral("pools-en-1280x800-light"));
    setLocale("de");

    for (const char* language : {"de", "en"}) {
        setLocale(language);
        // Mid-drag with Shift held: a U12 boy with the badge, the placeholder in pool 2.
        pools.dragTo(pools.card("t44", "unassigned"), pools.centreOf("pool-body-pool-2"), true, true);
        ASSERT_TRUE(shown("copy-badge"));
        shoot(QStringLiteral("pools-%1-drag").arg(QLatin1String(language)));
        // Let go over the heading and not over a pool, so t44 stays unassigned and can be picked
        // up there again in the second language.
        pools.release(pools.centreOf("pools-heading"), Qt::ShiftModifier);
        settle(300);
        // A copy the rules refuse: a U12 boy of pool 1 onto pool 2 of his lane.
        pools.dragTo(pools.card("t1", "pool-1"), pools.centreOf("pool-body-pool-2"), true, true);
        settle(300);
        // The refusal shows as a tip while the button is still held; the copy badge must be gone
        // at the same time.
        ASSERT_TRUE(dialogOpen("drop-refusal-tip"));
        EXPECT_FALSE(shown("copy-badge"));
        shoot(QStringLiteral("pools-%1-drag-refused").arg(QLatin1String(language)));
        pools.release(pools.centreOf("pools-heading"), Qt::ShiftModifier);
        settle(300);
    }
    setLocale("de");

    // The pools with violations sit at the end of the list.
    QQuickItem* list = item("pools-list");
    ASSERT_NE(list, nullptr);
    // The method belongs to the QML list and is called by name, as Qt offers no public C++ class
    // for it.
    QMetaObject::invokeMethod(list, "positionViewAtEnd");
    shoot(QStringLiteral("pools-de-violations"));
    setLocale("en");
    shoot(QStringLiteral("pools-en-violations"));
    setLocale("de");

    // From the keyboard: the athletes' last card and a card far down the pools, in view.
    pools.card("t44", "unassigned")->forceActiveFocus(Qt::TabFocusReason);
    // End goes to the last of the athletes' cards and Right crosses over to the pools.
    key(Qt::Key_End);
    key(Qt::Key_Right);
    // Sent without a wait between the keys; the single settle() after the loop lets the list catch
    // up before the picture.
    for (int i = 0; i < 30; ++i)
        QTest::keyClick(ui.window(), Qt::Key_Down);
    settle(100);
    shoot(QStringLiteral("pools-de-keyboard"));
}

// The suggestion's preview on a freshly imported tournament of 63 athletes
// (U8 to U18, no pools yet; one athlete without weight, one without year).
TEST_F(ViewsScreenshots, SuggestPoolsPreview)
{
    const int year = scope().get<PoolAnalysis>()->referenceYear();
    Json athletes = Json::array();
    for (int n = 0; n < 60; ++n) {
        // Three boys to two girls: 36 and 24 of the 60.
        const bool male = n % 5 < 3;
        // 7 and 9 share no factor, so nine athletes in a row have nine different ages.
        const int age = 9 + (n * 7) % 9;  // 9..17
        // Weights grow with age, spread within an age class.
        const double weight = 22 + (age - 9) * 5.5 + ((n * 13) % 17) * (male ? 1.5 : 1.2) + (n % 2) * 0.5;
        Json a{{"lastName", kLastNames[(n * 11) % 25]}, {"firstName", male ? kBoys[n % 10] : kGirls[n % 10]},
               {"sex", male ? "male" : "female"}, {"yearOfBirth", year - age}, {"weight", weight},
               {"team", kTeams[(n * 5) % 6]}, {"uuid", "a" + std::to_string(n + 1)}};
        // The key is taken out altogether instead of being set to null. With ids counting from 1,
        // these are a18 without weight and a45 without year.
        if (n == 17)
            a.erase("weight");
        if (n == 44)
            a.erase("yearOfBirth");
        athletes.push_back(std::move(a));
    }
    // Two U8 children (no weight classes: virtual pools, said why) and a U12 boy
    // far heavier than anyone else of his age class: left alone.
    athletes.push_back({{"lastName", "Kessler"}, {"firstName", "Ole"}, {"sex", "male"}, {"yearOfBirth", year - 7},
                        {"weight", 23.5}, {"team", "JC Nord"}, {"uuid", "k1"}});
    athletes.push_back({{"lastName", "Brandt"}, {"firstName", "Mats"}, {"sex", "male"}, {"yearOfBirth", year - 7},
                        {"weight", 25}, {"team", "SV Bergen"}, {"uuid", "k2"}});
    athletes.push_back({{"lastName", "Wolff"}, {"firstName", "Anton"}, {"sex", "male"}, {"yearOfBirth", year - 11},
                        {"weight", 63}, {"team", "PSV Essen"}, {"uuid", "k3"}});
    activeCleanSession();
    copy().classes().resetToDefaults();
    copy().fighters().replaceAll(std::move(athletes));
    // The preview is to start from a tournament without pools, so any the session came with are
    // removed.
    copy().pools().clearPools();
    copy().markSaved();
    setLocale("de");
    navigate("/pools");
    ui.window()->resize(1280, 800);
    settle(100);

    click("suggest-pools-btn", 300);
    // The dialog stays open from here until it is applied, through changes of language, size and
    // mode.
    ASSERT_TRUE(dialogOpen("suggest-pools-dialog"));
    shoot(QStringLiteral("suggest-pools-de-1280x800"));
    setLocale("en");
    shoot(QStringLiteral("suggest-pools-en-1280x800"));
    setLocale("de");
    ui.window()->resize(800, 600);
    shoot(QStringLiteral("suggest-pools-de-800x600"));
    ui.window()->resize(1280, 800);
    // Switched with the preview open, so the picture shows the suggestion under the other mode
    // without the button being clicked again.
    scope().get<Preferences>()->setOfficialMode(false);
    settle(100);
    shoot(QStringLiteral("suggest-pools-de-unofficial"));
    setLocale("en");
    shoot(QStringLiteral("suggest-pools-en-unofficial"));
    setLocale("de");
    // Applying closes the series: the last picture is of the pools view with the suggestion taken
    // over.
    click("suggest-pools-apply", 300);
    shoot(QStringLiteral("suggest-pools-de-applied"));
}

// The official class set, every section expanded, in both languages, themes and
// sizes; and a weight class whose label is being customised.
TEST_F(ViewsScreenshots, ClassesTable)
{
    activeCleanSession();
    // Starts from the default classes, so that the class looked up further down is there whatever
    // the session held.
    copy().classes().resetToDefaults();
    copy().markSaved();
    for (const char* theme : {"light", "dark"}) {
        this->theme(theme);
        for (const char* locale : {"de", "en"}) {
            setLocale(locale);
            for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
                ui.window()->resize(size);
                navigate("/");
                navigate("/classes");
                shoot(QStringLiteral("classes-%1-%2-%3x%4").arg(QLatin1String(locale), QLatin1String(theme))
                          .arg(size.width()).arg(size.height()));
            }
        }
    }
    ui.window()->resize(1280, 800);
    this->theme("light");
    setLocale("de");
    navigate("/");
    navigate("/classes");
    settle(300);
    QString pen;
    // The uuid is not known beforehand, so the class is found by label and sex. The first match is
    // enough, as the pictures need any one such row.
    for (const Json& w : copy().classes().weightClasses()) {
        if (textOf(w, "label") == QLatin1String("-40kg") && textOf(w, "sex") == QLatin1String("male")) {
            pen = QStringLiteral("weight-class-%1-edit-btn").arg(textOf(w, "uuid"));
            break;
        }
    }
    // The pointer over the weight class: the row lit, its pen button shown.
    QQuickItem* penButton = item(pen.toUtf8().constData());
    ASSERT_NE(penButton, nullptr);
    // 120 to the right of the button's centre: still on the row but beside the pen, so it is the
    // row under the pointer that brings the button out.
    QTest::mouseMove(ui.window(), centre(penButton) + QPoint(120, 0));
    settle(100);
    EXPECT_EQ(penButton->opacity(), 1);
    shoot(QStringLiteral("classes-pointer-de"));
    click(pen.toUtf8().constData());
    // replace() changes pen itself, turning the button's name into that of the input:
    // "weight-class-<uuid>-edit-btn" becomes "weight-class-<uuid>-label-input". Afterwards pen no
    // longer names the button.
    ASSERT_TRUE(shown(pen.replace(QLatin1String("edit-btn"), QLatin1String("label-input")).toUtf8().constData()));
    shoot(QStringLiteral("classes-label-edit-de"));
}

TEST_F(ViewsScreenshots, HomeOffersUnsavedWorkOfAnEarlierRun)
{
    const QString folder = ui.tempPath(QStringLiteral("recovery"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Writes one leftover file and gives it a set time of change, which decides the order in which
    // they are offered. Qt can set a file's time only while the file is open, hence the opening
    // after the text was written.
    const auto leftover = [&](const char* name, const QByteArray& text, QTime at) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        file(QStringLiteral("recovery/") + QLatin1String(name), text);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime(QDate(2026, 3, 12), at), QFileDevice::FileModificationTime);
    };
    leftover("recovery-good.json", R"({"version": 1, "athletes": [{"lastName": "Berg"}]})", QTime(21, 47));
    // Cut off in the middle of a key, as after a write that was interrupted, so it cannot be
    // parsed. It is the older of the two and is offered second.
    leftover("recovery-bad.json", "{\"version\": 1, \"athl", QTime(19, 5));
    host().setRecoveryFolder(folder);
    // The folder is set before the restart, as leftovers of an earlier run are looked for when the
    // program starts.
    ui.restart();
    // Set again, since the restart puts a new run in place of the one SetUp() prepared.
    theme("light");
    for (const char* locale : {"de", "en"}) {
        setLocale(locale);
        ASSERT_TRUE(shown("home-recovery"));
        shoot(QStringLiteral("home-recovery-") + QLatin1String(locale));
    }
    theme("dark");
    shoot(QStringLiteral("home-recovery-en-dark"));
    // The newer one discarded, the damaged older one comes next.
    click("home-recovery-discard", 100);
    theme("light");
    // The view must go on to the second file by itself, without a navigation in between.
    ASSERT_TRUE(shown("home-recovery"));
    shoot(QStringLiteral("home-recovery-broken-en"));
    setLocale("de");
    shoot(QStringLiteral("home-recovery-broken-de"));
}

TEST_F(ViewsScreenshots, ImportReportOfAWindows1252FileWithRejectedRows)
{
    // Bytes of Windows-1252, in which \xFC is ü and \xF6 is ö; alone they are not valid UTF-8. The
    // literal is split after S\xFC because a hex escape takes in each hex digit that follows, and
    // "d" is one. Kaya has the sex x and Ott has none; those are the rows to be rejected.
    const QString csv = file("meldeliste.csv", "surname;first name;sex;year of birth;weight;team\n"
                                               "Berg;Anna;w;2012;41,5;JC Nord\n"
                                               "Kaya;Emre;x;2011;38;JC Nord\n"
                                               "M\xFCller;J\xF6rg;m;2010;50;Budokan S\xFC" "d\n"
                                               "Ott;Max;;2010;50;JC Nord\n"
                                               "Brandt;Lea;f;2013;31;Budokan S\xFC" "d\n");
    for (const char* locale : {"de", "en"}) {
        setLocale(locale);
        navigate("/");
        host().queueCsvAnswer(csv);
        clickAt("home-card-csv", QPointF(60, 10), 300);
        // Whether the question comes depends on what the session holds: by the second round it has
        // the athletes of the first. Merging keeps them.
        if (dialogOpen("home-merge-dialog"))
            click("home-merge-merge", 300);
        ASSERT_TRUE(shown("import-report"));
        settle(300);
        // The rejected rows are listed in the details, which have to be opened for the picture.
        click("import-report-details-btn", 100);
        shoot(QStringLiteral("import-report-") + QString::fromLatin1(locale));
    }
    theme("dark");
    shoot(QStringLiteral("import-report-en-dark"));
}

// Two files as spreadsheet programs write them, through the home view: every
// athlete in the table with the names and weights right, and the report's line.
TEST_F(ViewsScreenshots, SpreadsheetFilesImportEveryRow)
{
    // Fixture file, name of the picture, number of athletes expected, and the report's line word
    // for word. The first line must mention the encoding, the second must not.
    const struct {
        const char* fixture;
        const char* shot;
        int athletes;
        const char* line;
    } cases[] = {
        {"athletes_windows1252.csv", "import-windows1252-de", 5,
         "Neu: 5 · Aktualisiert: 0 · Die Datei war nicht als UTF-8 gespeichert und wurde als Windows-1252 gelesen."},
        {"athletes_comma_quoted.csv", "import-comma-quoted-de", 4, "Neu: 4 · Aktualisiert: 0"},
    };
    setLocale("de");
    for (const auto& c : cases) {
        // Puts the file's name into the message of a failure, as both cases run through the same
        // lines.
        SCOPED_TRACE(c.fixture);
        copy().fighters().clear(); // an import adds to what is there
        navigate("/");
        host().queueCsvAnswer(QStringLiteral(KIVORA_TEST_DATA "/") + QLatin1String(c.fixture));
        clickAt("home-card-csv", QPointF(60, 10), 300);
        if (dialogOpen("home-merge-dialog"))
            click("home-merge-merge", 300);
        ASSERT_TRUE(shown("import-report"));
        EXPECT_EQ(text("import-report-summary"), QString::fromUtf8(c.line));
        // The report's own count is not enough: the session must really hold as many athletes.
        EXPECT_EQ(copy().fighters().fighters().size(), size_t(c.athletes));
        settle(300);
        shoot(QString::fromLatin1(c.shot));
    }
    // The athletes of the second file alone, because the list is cleared at the start of each
    // round.
    const Json& athletes = copy().fighters().fighters();
    ASSERT_EQ(athletes.size(), 4u);
    EXPECT_EQ(athletes[0]["lastName"], "Wolff");
    EXPECT_EQ(athletes[0]["weight"], 58.3);
    // The comma is part of the quoted field. Split there, the team would end at "Hoffmann" and the
    // rest would run into another column.
    EXPECT_EQ(athletes[0]["team"], "Judo-Club Hoffmann, Berlin");
}

// A tournament of 150 athletes on a small laptop: every route at 800 × 600 in
// German, unfiltered and with every filter set, a few in English, all at
// 1920 × 1080; the suggestion and a confirmation at 800 × 600.
TEST_F(ViewsScreenshots, EveryRouteCompact)
{
    kivora::test::loadTournamentAthletes(*this);
    setLocale("de");
    ui.window()->resize(800, 600);
    settle(200);
    navigate("/pools");
    click("suggest-pools-btn", 300);
    ASSERT_TRUE(dialogOpen("suggest-pools-dialog"));
    shoot(QStringLiteral("compact-suggest-pools-de-800x600"));
    // Taken over and not just pictured, so that the pools route and its sub-route have pools to
    // show in the rounds below.
    click("suggest-pools-apply", 300);
    copy().markSaved();

    // Turns a route into a part of a file name: "/" becomes "home" and "/pools/day-plan" becomes
    // "pools-day-plan". A slash left in the name would point into a folder that does not exist.
    const auto name = [](const QString& path) {
        return path == u"/" ? QStringLiteral("home") : path.mid(1).replace(QLatin1Char('/'), QLatin1Char('-'));
    };
    // Collected from the program's own lists of routes, so a route added there is pictured without
    // a change here.
    QStringList paths;
    for (const NavItem& route : navItems())
        paths << route.path;
    for (const SubRoute& route : subRoutes())
        paths << route.path;
    for (const QString& path : paths) {
        navigate(path.toLatin1().constData());
        shoot(QStringLiteral("compact-%1-de-800x600").arg(name(path)));
        // The filters belong to the search in the header, so a route without it gets one picture
        // instead of two.
        if (frame().showSearch()) {
            kivora::test::setEveryFilter(*this);
            shoot(QStringLiteral("compact-%1-de-800x600-filtered").arg(name(path)));
        }
    }
    navigate("/classes");
    click("reset-classes-btn", 300);
    ASSERT_TRUE(dialogOpen("reset-classes-dialog"));
    shoot(QStringLiteral("compact-reset-classes-de-800x600"));
    // Cancelled: the question was wanted for its picture, and the classes stay as they are for
    // those that follow.
    click("reset-classes-cancel", 300);

    setLocale("en");
    for (const char* path : {"/athletes", "/classes", "/pools"}) {
        navigate(path);
        kivora::test::setEveryFilter(*this);
        shoot(QStringLiteral("compact-%1-en-800x600-filtered").arg(name(QString::fromLatin1(path))));
    }
    navigate("/athletes");
    click("header-search-btn");
    shoot(QStringLiteral("compact-athletes-en-800x600-search-open"));

    // An import with rejected rows: the report's details below the title, the
    // table keeping rows of its own.
    setLocale("de");
    QByteArray csv = "surname;first name;sex;year of birth;weight;team\n";
    // Fourteen rows, of which those with i = 0, 3, 6, 9 and 12 get the sex x. That makes five
    // rejected rows for the details and leaves nine for the table.
    for (int i = 0; i < 14; ++i)
        csv += QStringLiteral("Jäger-Müller;Zoë %1;%2;2012;41;Sportfreunde Lößnitz\n")
                   .arg(i).arg(i % 3 == 0 ? QStringLiteral("x") : QStringLiteral("w")).toUtf8();
    navigate("/");
    host().queueCsvAnswer(file(QStringLiteral("nachmeldung.csv"), csv));
    clickAt("home-card-csv", QPointF(60, 10), 300);
    // The session still holds the tournament, so the question has to come here, unlike in the
    // tests above that merely allow for it.
    ASSERT_TRUE(dialogOpen("home-merge-dialog"));
    shoot(QStringLiteral("compact-home-merge-de-800x600"));
    click("home-merge-fresh", 300);
    ASSERT_EQ(frame().currentPath(), QStringLiteral("/athletes"));
    click("import-report-details-btn", 300);
    shoot(QStringLiteral("compact-import-report-de-800x600"));

    ui.window()->resize(1920, 1080);
    settle(200);
    for (const QString& path : paths) {
        navigate(path.toLatin1().constData());
        if (frame().showSearch())
            kivora::test::setEveryFilter(*this);
        shoot(QStringLiteral("compact-%1-de-1920x1080").arg(name(path)));
    }
    ui.window()->resize(1280, 800);
}

// The day plan of a tournament of 160 athletes from U10 to U16 in pools of two
// to five within an age class and sex, on three mats; reached from the pools
// view's heading row.
TEST_F(ViewsScreenshots, DayPlanOfATournament)
{
    const int year = scope().get<PoolAnalysis>()->referenceYear();
    // What sorting and cutting into pools need of an athlete. It is kept apart from the JSON,
    // whose order stays that of the numbering.
    struct Entry {
        int group;  // age class and sex
        double weight;
        std::string id;
    };
    Json athletes = Json::array();
    std::vector<Entry> entries;
    for (int n = 0; n < 160; ++n) {
        const bool male = n % 5 < 3;
        const int age = 8 + (n * 7) % 8; // 8..15
        // For n = 1, a boy of 15: 22 + 35 + 13 * 1.5 + 0.5 = 77 kg.
        const double weight = 22 + (age - 8) * 5 + ((n * 13) % 17) * (male ? 1.5 : 1.2) + (n % 2) * 0.5;
        const std::string id = "a" + std::to_string(n + 1);
        athletes.push_back({{"lastName", kLastNames[(n * 11) % 25]}, {"firstName", male ? kBoys[n % 10] : kGirls[n % 10]},
                            {"sex", male ? "male" : "female"}, {"yearOfBirth", year - age}, {"weight", weight},
                            {"team", kTeams[(n * 5) % 6]}, {"uuid", id}});
        // The integer division puts two years of age into one group, and the last digit keeps boys
        // and girls apart: a girl of 13 gets 5 / 2 * 2 + 1 = 5. Ages 8 to 15 give the groups 0 to
        // 7.
        entries.push_back({(age - 8) / 2 * 2 + (male ? 0 : 1), weight, id});
    }
    // Sorted by group and then by weight, so neighbours can share a pool. The stable sort leaves
    // equal weights in the order of their numbers, which gives the same pools on each platform.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.group != b.group ? a.group < b.group : a.weight < b.weight;
    });
    const int sizes[] = {4, 5, 3, 4, 2, 5, 4};
    Json poolList = Json::array();
    // s counts the pools and picks the next size in turn, while i goes on in the inner loop alone.
    // That loop takes at least one athlete per pool, as no size is 0, so the outer one comes to an
    // end.
    for (std::size_t i = 0, s = 0; i < entries.size(); ++s) {
        Json ids = Json::array();
        const int group = entries[i].group;
        // Also ends at the last athlete and at the end of a group, so a pool does not mix age
        // classes or sexes; the last pool of a group may stay below its size.
        for (int k = 0; k < sizes[s % 7] && i < entries.size() && entries[i].group == group; ++k)
            ids.push_back(entries[i++].id);
        poolList.push_back({{"uuid", "pool-" + std::to_string(s + 1)}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}});
    }
    DayPlanSettings settings;
    settings.mats = 3;
    settings.pauseEveryMinutes = 120;
    settings.pauseMinutes = 20;
    // Stored before the day plan is opened, so that the view starts with these values.
    scope().get<Preferences>()->setDayPlan(settings);
    // Club pools by weight, as organisers build them without official weight classes.
    const bool official = scope().get<Preferences>()->officialMode();
    scope().get<Preferences>()->setOfficialMode(false);
    activeCleanSession();
    copy().classes().resetToDefaults();
    copy().fighters().replaceAll(std::move(athletes));
    copy().pools().setPools(std::move(poolList));
    copy().markSaved();
    setLocale("de");
    navigate("/pools");
    ui.window()->resize(1280, 800);
    settle(100);
    // Opened with the button instead of by navigate(), so the way from the pools view is tested
    // too; the path is checked right after.
    click("day-plan-btn", 300);
    ASSERT_TRUE(shown("day-plan-view"));
    EXPECT_EQ(frame().currentPath(), QStringLiteral("/pools/day-plan"));
    EXPECT_TRUE(text("day-plan-summary").contains(QStringLiteral("Kämpfe"))) << text("day-plan-summary").toStdString();
    shoot(QStringLiteral("day-plan-de-1280x800"));
    setLocale("en");
    // The plan is still open, so the summary has to be worded anew when the language changes.
    EXPECT_TRUE(text("day-plan-summary").contains(QStringLiteral("fights"))) << text("day-plan-summary").toStdString();
    shoot(QStringLiteral("day-plan-en-1280x800"));
    ui.window()->resize(800, 600);
    shoot(QStringLiteral("day-plan-en-800x600"));
    ui.window()->resize(1280, 800);
    setLocale("de");
    click("day-plan-back-btn", 300);
    EXPECT_EQ(frame().currentPath(), QStringLiteral("/pools"));
    scope().get<Preferences>()->setOfficialMode(official);
}

// The pools of a club tournament as weight lanes: 90 athletes from U12 to U16,
// pools along the weight classes, some breaking rules (touching ranges, a spread,
// a pool of one, boys and girls together), a few athletes in no pool yet.
TEST_F(ViewsScreenshots, WeightLanesOfATournament)
{
    const int year = scope().get<PoolAnalysis>()->referenceYear();
    Json athletes = Json::array();
    // As n is the size before the addition, the ids run w1, w2 and so on. The id is returned so
    // that the caller can put the athlete into a pool, or ignore it to leave the athlete without
    // one.
    const auto add = [&](const char* sex, int age, double weight) {
        const int n = static_cast<int>(athletes.size());
        const bool male = std::string(sex) == "male";
        const std::string id = "w" + std::to_string(n + 1);
        athletes.push_back({{"lastName", kLastNames[(n * 7) % 25]}, {"firstName", male ? kBoys[n % 10] : kGirls[n % 10]},
                            {"sex", sex}, {"yearOfBirth", year - age}, {"weight", weight},
                            {"team", kTeams[(n * 5) % 6]}, {"uuid", id}});
        return id;
    };
    // The weights of one age class and sex: one inner list per pool, and those of the athletes who
    // stay in no pool.
    struct Lane {
        const char* sex;
        int age;
        std::vector<std::vector<double>> pools;
        std::vector<double> unassigned;
    };
    // The rule breaks are in the numbers: the first lane has a pool from 41 to 46.5 and two pools
    // that meet at 52, and the girls of 13 have a pool with 47 alone.
    const Lane lanes[] = {
        {"male", 11, {{26, 27, 27.5, 28}, {29, 30, 30, 31.5}, {32.5, 33, 34, 35.5}, {37, 38, 39.5}, {41, 42, 46.5},
                      {49, 50.5, 52}, {52, 55}}, {31, 44}},
        {"female", 11, {{23, 24, 25}, {26, 27.5, 28}, {30.5, 31, 32}, {35, 36}}, {29}},
        {"male", 13, {{34, 35, 36}, {38, 39, 40}, {42, 43.5, 44}, {46, 47}, {50, 51, 55.5}}, {48.5}},
        {"female", 13, {{36, 38, 40}, {42, 43}, {47}}, {45, 52}},
        {"male", 15, {{46, 48, 50}, {52, 53, 55}, {58, 60}, {64, 66, 73}}, {62, 81}},
    };
    Json poolList = Json::array();
    int made = 0;
    // Numbers the pools in the order of the calls, counting on across the lanes, so pool-1 to
    // pool-7 are those of the first lane.
    const auto addPool = [&](Json ids) {
        poolList.push_back({{"uuid", "pool-" + std::to_string(++made)}, {"athleteUuids", std::move(ids)},
                            {"ageClassUuid", nullptr}});
    };
    for (const Lane& lane : lanes) {
        for (const auto& pool : lane.pools) {
            Json ids = Json::array();
            // ids.size() is read before the new id goes in, so the members alternate between the
            // lane's age and a year less: 11, 10, 11 for a pool of three.
            for (double w : pool)
                ids.push_back(add(lane.sex, lane.age - (ids.size() % 2), w));
            addPool(std::move(ids));
        }
        for (double w : lane.unassigned)
            add(lane.sex, lane.age, w);
    }
    // Boys and girls of U14 together: a lane of their own.
    addPool(Json::array({add("male", 13, 33), add("female", 13, 34.5)}));
    ASSERT_GE(athletes.size(), 60u);

    activeCleanSession();
    copy().classes().resetToDefaults();
    copy().fighters().replaceAll(std::move(athletes));
    copy().pools().setPools(std::move(poolList));
    copy().markSaved();
    setLocale("de");
    navigate("/pools");
    ui.window()->resize(1280, 800);
    settle(100);
    // The pools view can show cards or lanes; the bars used below exist in this layout.
    click("pools-layout-lanes-btn", 200);
    ASSERT_TRUE(shown("lanes-view"));

    for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
        ui.window()->resize(size);
        for (const char* mode : {"light", "dark"}) {
            theme(mode);
            shoot(QStringLiteral("lanes-de-%1x%2-%3").arg(size.width()).arg(size.height()).arg(QLatin1String(mode)));
        }
    }
    ui.window()->resize(1280, 800);
    theme("light");
    setLocale("en");
    shoot(QStringLiteral("lanes-en-1280x800-light"));

    // A bar with a violation focused: its tooltip names the class, range and athletes.
    QQuickItem* bar = item("lane-bar-pool-5");
    ASSERT_NE(bar, nullptr);
    bar->forceActiveFocus(Qt::TabFocusReason);
    shoot(QStringLiteral("lanes-en-focus"));
    setLocale("de");
    shoot(QStringLiteral("lanes-de-focus"));

    // Mid-drag: the floating card below the pointer, the target bar outlined.
    kivora::test::PoolsDriver pools(*this);
    QQuickItem* from = item("lane-bar-pool-2");
    QQuickItem* to = item("lane-bar-pool-3");
    ASSERT_TRUE(from && to);
    // Near the lower right corner of the bar, in the coordinates of the window, which the mouse
    // events use.
    const QPoint start = from->mapToScene(QPointF(from->width() - 4, from->height() - 7)).toPoint();
    const QPoint end = to->mapToScene(QPointF(to->width() / 2, to->height() - 7)).toPoint();
    QTest::mousePress(ui.window(), Qt::LeftButton, {}, start);
    // Goes in six steps with a pause after each, as a hand would, instead of one jump; the first
    // is shifted by 4 more to the side. The last step, 6 / 6, lands exactly on end.
    for (int i = 1; i <= 6; ++i) {
        pools.moveMouse(start + (end - start) * i / 6 + QPoint(i == 1 ? 4 : 0, 0), {});
        settle(10);
    }
    shoot(QStringLiteral("lanes-de-drag"));
    // The button is let go over the heading and not over the target bar: the drag was for the
    // picture, not for moving anyone.
    pools.release(pools.centreOf("pools-heading"));
    // Puts the layout back to the cards it was switched from.
    click("pools-layout-cards-btn");
}
