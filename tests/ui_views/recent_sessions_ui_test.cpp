#include "model/recent_sessions.h"
#include "views/home_view_model.h"
#include "views_support.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

class RecentSessionsUi : public ::testing::Test, public ViewsUi {
protected:
    HomeViewModel* vm() { return qobject_cast<HomeViewModel*>(object("home-view-model")); }
    RecentSessions& recent() { return *scope().get<RecentSessions>(); }
    QString route() { return frame().currentPath(); }
    int athleteCount() { return static_cast<int>(copy().fighters().fighters().size()); }

    QString folder(const char* name)
    {
        const QString path = ui.tempPath(QString::fromUtf8(name));
        QDir().mkpath(path);
        return path;
    }
    QString sessionText(const char* lastName)
    {
        return QStringLiteral(R"({"version": 1, "athletes": [{"uuid": "a1", "lastName": "%1"}]})")
            .arg(QString::fromUtf8(lastName));
    }
    QString sessionIn(const QString& folderPath, const char* name, const char* lastName)
    {
        const QString path = folderPath + QLatin1Char('/') + QString::fromUtf8(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sessionText(lastName).toUtf8());
        return path;
    }
    // Starts fresh and saves through the dialog into path.
    void saveFreshSessionAs(const QString& path)
    {
        vm()->startFresh();
        settle(50);
        host().queueSaveAnswer(path);
        ASSERT_TRUE(saver().saveSession(true));
        settle();
        navigate("/");
    }
};

} // namespace

TEST_F(RecentSessionsUi, ASavedSessionIsFirstInTheListAfterARestart)
{
    EXPECT_EQ(vm()->recentSessions()->rowCount(), 0);
    const QString judo = folder("Judo");
    const QString older = sessionIn(judo, "kreis.json", "Alt");
    host().queueOpenAnswer(older);
    vm()->activateSession();
    settle(50);
    navigate("/");
    saveFreshSessionAs(judo + "/turnier.json");

    ui.restart();
    QAbstractItemModel* list = vm()->recentSessions();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 2);
    EXPECT_EQ(list->data(list->index(0, 0), RecentSessions::PathRole), QDir::toNativeSeparators(judo + "/turnier.json"));
    EXPECT_EQ(list->data(list->index(0, 0), RecentSessions::KindRole), "saved");
    EXPECT_EQ(list->data(list->index(1, 0), RecentSessions::FileNameRole), "kreis.json");
    EXPECT_EQ(list->data(list->index(1, 0), RecentSessions::KindRole), "opened");
}

TEST_F(RecentSessionsUi, AnEntryLoadsLikeLoadSessionAndLandsOnTheAthletes)
{
    const QString judo = folder("Judo");
    const QString plan = sessionIn(judo, "plan.json", "Geladen");
    recent().noteOpened(plan);
    recent().noteOpened(sessionIn(judo, "andere.json", "Andere"));

    // Without a session: at once, no dialog.
    vm()->activateRecent(1);
    settle(50);
    EXPECT_EQ(route(), "/athletes");
    ASSERT_EQ(athleteCount(), 1);
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Geladen");
    EXPECT_EQ(saver().currentFilePath(), plan);
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(host().openDialogCalls(), 0);
    EXPECT_EQ(recent().path(0), plan); // re-opened: on top again

    // With a session: only after the replace confirmation.
    navigate("/");
    vm()->activateRecent(1);
    settle(50);
    EXPECT_TRUE(vm()->confirmationOpen());
    vm()->cancelReplace();
    settle(50);
    EXPECT_EQ(saver().currentFilePath(), plan);
    vm()->activateRecent(1);
    vm()->continueReplace();
    settle(50);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Andere");

    // A broken file gives the same callout as through the dialog, and stays listed.
    navigate("/");
    QFile broken(plan);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(R"({"version": 2, "athletes": []})");
    broken.close();
    vm()->activateRecent(1);
    vm()->continueReplace();
    settle(50);
    EXPECT_EQ(route(), "/");
    EXPECT_EQ(vm()->sessionError(), "unsupported_version");
    EXPECT_EQ(vm()->sessionErrorSuffix(), " v2 (supported: v1)");
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Andere");
    EXPECT_EQ(recent().count(), 2);
}

TEST_F(RecentSessionsUi, AMissingFileIsShownAsSuchLoadsNothingAndCanBeRemoved)
{
    const QString judo = folder("Judo");
    const QString gone = sessionIn(judo, "weg.json", "Weg");
    recent().noteOpened(gone);
    recent().noteOpened(sessionIn(judo, "da.json", "Da"));
    QFile::remove(gone);
    // Shown again: the list looks at its files.
    navigate("/settings");
    navigate("/");
    EXPECT_EQ(recent().state(1), RecentSessions::FileState::Missing);

    vm()->activateRecent(1);
    settle(50);
    EXPECT_FALSE(vm()->confirmationOpen());
    EXPECT_EQ(route(), "/");
    EXPECT_FALSE(copy().fighters().sessionActive());
    EXPECT_EQ(vm()->sessionError(), "");

    vm()->removeRecent(1);
    EXPECT_EQ(recent().count(), 1);
    ui.restart();
    EXPECT_EQ(recent().count(), 1);
    EXPECT_EQ(recent().path(0), judo + "/da.json");
}

TEST_F(RecentSessionsUi, TheDialogsStartInTheFolderOfTheLastSessionFile)
{
    const QString documents = DialogFolders::platformDocumentsFolder();
    vm()->activateSession(); // cancelled
    settle();
    EXPECT_EQ(host().dialogStartFolders(), QStringList({documents}));

    const QString judo = folder("Dokumente/Judo");
    saveFreshSessionAs(judo + "/turnier.json");
    // The save dialog proposed the default name in the documents folder.
    EXPECT_EQ(host().dialogStartFolders().last(), documents);

    ui.restart();
    vm()->activateSession();
    settle();
    EXPECT_EQ(host().dialogStartFolders().last(), judo);
    // CSV files keep a folder of their own.
    vm()->activateCsv();
    settle();
    EXPECT_EQ(host().dialogStartFolders().last(), documents);

    // A session loaded from the list moves the folder too.
    const QString kreis = folder("Kreis");
    recent().noteOpened(sessionIn(kreis, "kreis.json", "Kreis"));
    vm()->activateRecent(0);
    settle(50);
    navigate("/");
    vm()->activateSession();
    vm()->continueReplace();
    settle();
    EXPECT_EQ(host().dialogStartFolders().last(), kreis);
}
