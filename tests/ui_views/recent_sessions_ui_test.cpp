/*
 * Runs the home view's list of recent session files in a live UI, first through the view model and
 * later through clicks and key presses. Small session files are written to temporary folders,
 * enter the list by being noted, opened or saved, and are then activated or removed. The effects
 * are read from the route, the loaded athletes, the saver's current path and the list itself. The
 * newest entry has row 0, so loading a file moves it to the top and changes what a row number
 * means in later steps. Calls to settle let the UI catch up before a check reads it.
 */
#include "model/recent_sessions.h"
#include "views/home/home_view_model.h"
#include "views_support.h"

#include <QAccessible>
#include <QDir>
#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

class RecentSessionsUi : public ::testing::Test, public ViewsUi {
protected:
    // Looked up on each call instead of being kept in a member, so a test can go on using it after
    // ui.restart(). The cast gives null if the object found is of another type.
    HomeViewModel* vm() { return qobject_cast<HomeViewModel*>(object("home-view-model")); }
    RecentSessions& recent() { return *scope().get<RecentSessions>(); }
    QString route() { return frame().currentPath(); }
    int athleteCount() { return static_cast<int>(copy().fighters().fighters().size()); }

    // mkpath creates missing parents too, so "Dokumente/Judo" needs one call, and it also succeeds
    // when the folder exists already.
    QString folder(const char* name)
    {
        const QString path = ui.tempPath(QString::fromUtf8(name));
        QDir().mkpath(path);
        return path;
    }
    // The last name is the mark by which a test recognises which file was loaded. It goes into the
    // JSON unescaped, so it must not contain quotes or backslashes.
    QString sessionText(const char* lastName)
    {
        return QStringLiteral(R"({"version": 1, "athletes": [{"uuid": "a1", "lastName": "%1"}]})")
            .arg(QString::fromUtf8(lastName));
    }
    // The folder must exist; a file of the same name is overwritten. QFile closes when the
    // function returns, so the content is written out before the caller uses the path. The check
    // is an EXPECT because an ASSERT cannot be used in a function that returns a value.
    QString sessionIn(const QString& folderPath, const char* name, const char* lastName)
    {
        const QString path = folderPath + QLatin1Char('/') + QString::fromUtf8(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(sessionText(lastName).toUtf8());
        return path;
    }
    // A missing item or interface gives a text such as "<no home-recent-entry-0>", so a failed
    // comparison names the item instead of dereferencing null.
    QString accessibleName(const char* name)
    {
        QQuickItem* target = item(name);
        QAccessibleInterface* a = target ? QAccessible::queryAccessibleInterface(target) : nullptr;
        return a ? a->text(QAccessible::Name) : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    QQuickItem* focused() { return ui.window()->activeFocusItem(); }
    // The home view shows the list as it is when the view is entered.
    void showHomeAgain()
    {
        // Going elsewhere first makes the second call a real entry into the home view, even if it
        // was already showing.
        navigate("/settings");
        navigate("/");
    }
    // Starts fresh and saves through the dialog into path.
    void saveFreshSessionAs(const QString& path)
    {
        vm()->startFresh();
        settle(50);
        // The answer has to be queued before saveSession, because the dialog takes it from the
        // queue while the save runs.
        host().queueSaveAnswer(path);
        // A failure here leaves only this helper; the calling test carries on.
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
    // kreis.json is opened first and turnier.json saved after it, which should give the rows 0 =
    // turnier.json and 1 = kreis.json.
    host().queueOpenAnswer(older);
    vm()->activateSession();
    settle(50);
    navigate("/");
    saveFreshSessionAs(judo + "/turnier.json");

    ui.restart();
    // The model is fetched after the restart, so these checks read what was stored and loaded
    // back, not the list of the earlier run.
    QAbstractItemModel* list = vm()->recentSessions();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->rowCount(), 2);
    // PathRole has native separators, while path() is compared with the form using '/' in other
    // tests.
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
    // Noted last, andere.json takes row 0 and pushes plan.json to row 1.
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
    // Loading plan.json put it on top, so row 1 now means andere.json.
    vm()->activateRecent(1);
    settle(50);
    EXPECT_TRUE(vm()->confirmationOpen());
    vm()->cancelReplace();
    settle(50);
    // Cancelling leaves the session in place, with plan.json still the current file.
    EXPECT_EQ(saver().currentFilePath(), plan);
    vm()->activateRecent(1);
    // There is no settle before this call: the test relies on the question being open when
    // activateRecent returns.
    vm()->continueReplace();
    settle(50);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Andere");

    // A broken file gives the same callout as through the dialog, and stays listed.
    navigate("/");
    // Loading andere.json moved plan.json back to row 1, so overwriting it here breaks the entry
    // that is activated next. The file is closed before that so the new bytes are on disk.
    QFile broken(plan);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write(R"({"version": 2, "athletes": []})");
    broken.close();
    vm()->activateRecent(1);
    vm()->continueReplace();
    settle(50);
    EXPECT_EQ(route(), "/");
    // The error is a code plus a separate suffix; the "v2" in the suffix comes from the version
    // number in the broken file.
    EXPECT_EQ(vm()->sessionError(), "unsupported_version");
    EXPECT_EQ(vm()->sessionErrorSuffix(), " v2 (supported: v1)");
    // The replacement was confirmed, yet the old session survives because the load failed.
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Andere");
    EXPECT_EQ(recent().count(), 2);
}

TEST_F(RecentSessionsUi, AMissingFileIsShownAsSuchLoadsNothingAndCanBeRemoved)
{
    const QString judo = folder("Judo");
    const QString gone = sessionIn(judo, "weg.json", "Weg");
    recent().noteOpened(gone);
    recent().noteOpened(sessionIn(judo, "da.json", "Da"));
    // The file is deleted after it was noted, so its entry stays at row 1 with nothing behind it.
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
    // A missing file is reported by the entry's state, not as a session error.
    EXPECT_EQ(vm()->sessionError(), "");

    vm()->removeRecent(1);
    EXPECT_EQ(recent().count(), 1);
    // The restart shows that the removal itself was stored, not just applied to the list in
    // memory.
    ui.restart();
    EXPECT_EQ(recent().count(), 1);
    EXPECT_EQ(recent().path(0), judo + "/da.json");
}

TEST_F(RecentSessionsUi, TheDialogsStartInTheFolderOfTheLastSessionFile)
{
    const QString documents = DialogFolders::platformDocumentsFolder();
    // No answer is queued, so the dialog yields no file, but its start folder is recorded all the
    // same.
    vm()->activateSession(); // cancelled
    settle();
    EXPECT_EQ(host().dialogStartFolders(), QStringList({documents}));

    const QString judo = folder("Dokumente/Judo");
    saveFreshSessionAs(judo + "/turnier.json");
    // The save dialog proposed the default name in the documents folder.
    EXPECT_EQ(host().dialogStartFolders().last(), documents);

    ui.restart();
    // The folder of the saved file is remembered across the restart and used for opening as well
    // as saving.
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
    // The file just noted is row 0. It is the load that is being tested here, so the entry is
    // activated and not merely listed.
    vm()->activateRecent(0);
    settle(50);
    navigate("/");
    vm()->activateSession();
    // A session is loaded by now, so the open dialog appears only after the replacement is
    // confirmed.
    vm()->continueReplace();
    settle();
    EXPECT_EQ(host().dialogStartFolders().last(), kreis);
}

TEST_F(RecentSessionsUi, TheSectionShowsEachFileWhereAndWhenAndIsHiddenWhileEmpty)
{
    EXPECT_FALSE(shown("home-recent"));

    // With the temporary root as home folder, a file in its subfolder "Dokumente/Judo" shows just
    // that relative part.
    recent().setHomeFolder(ui.tempPath(QString()));
    const QString judo = folder("Dokumente/Judo");
    // The clock is set before each step, since an entry takes its time when it is noted. Opened on
    // 11 June at 09:30, saved on 12 June at 14:05 and viewed on 12 June at 16:20, the two read as
    // "yesterday 09:30" and "today 14:05".
    host().setNow(QDateTime(QDate(2025, 6, 11), QTime(9, 30)));
    recent().noteOpened(sessionIn(judo, "kreis.json", "Kreis"));
    host().setNow(QDateTime(QDate(2025, 6, 12), QTime(14, 5)));
    recent().noteSaved(sessionIn(judo, "turnier.json", "Turnier"));
    host().setNow(QDateTime(QDate(2025, 6, 12), QTime(16, 20)));
    showHomeAgain();
    ASSERT_TRUE(shown("home-recent"));
    EXPECT_EQ(text("home-recent-title"), "Letzte Sitzungen");

    // The same two rows are checked in both languages; the accessible name joins file name, folder
    // and time with commas.
    const struct {
        const char* locale;
        int row;
        const char* name;
        const char* when;
        const char* accessible;
    } cases[] = {
        {"de", 0, "turnier.json", "gespeichert heute 14:05", "turnier.json, Dokumente/Judo, gespeichert heute 14:05"},
        {"de", 1, "kreis.json", "geöffnet gestern 09:30", "kreis.json, Dokumente/Judo, geöffnet gestern 09:30"},
        {"en", 0, "turnier.json", "saved today 14:05", "turnier.json, Dokumente/Judo, saved today 14:05"},
        {"en", 1, "kreis.json", "opened yesterday 09:30", "kreis.json, Dokumente/Judo, opened yesterday 09:30"},
    };
    for (const auto& c : cases) {
        setLocale(c.locale);
        const QByteArray row = QByteArray::number(c.row);
        const std::string where = std::string(c.locale) + " row " + row.toStdString();
        // The joined name is a temporary that lives until the end of the statement, so the pointer
        // from constData stays valid during the call.
        EXPECT_EQ(text(("home-recent-name-" + row).constData()), QString::fromUtf8(c.name)) << where;
        EXPECT_EQ(text(("home-recent-folder-" + row).constData()), QDir::toNativeSeparators("Dokumente/Judo")) << where;
        EXPECT_EQ(text(("home-recent-when-" + row).constData()), QString::fromUtf8(c.when)) << where;
        EXPECT_FALSE(shown(("home-recent-state-" + row).constData())) << where;
        EXPECT_EQ(accessibleName(("home-recent-entry-" + row).constData()), QString::fromUtf8(c.accessible)) << where;
    }
    QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(item("home-recent-entry-0"));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->role(), QAccessible::Button);
    // The interface is still in English from the last case of the loop.
    EXPECT_EQ(accessibleName("home-recent-remove-0"), "Remove from list");

    // Removing the last entry hides the section again.
    click("home-recent-remove-1");
    click("home-recent-remove-0");
    EXPECT_EQ(recent().count(), 0);
    EXPECT_FALSE(shown("home-recent"));
}

TEST_F(RecentSessionsUi, AClickOrEnterOnAnEntryLoadsItAsLoadSessionWould)
{
    const QString judo = folder("Judo");
    const QString plan = sessionIn(judo, "plan.json", "Geladen");
    recent().noteOpened(plan);
    recent().noteOpened(sessionIn(judo, "andere.json", "Andere"));
    showHomeAgain();

    // No session yet: a click loads at once and lands on the athletes.
    click("home-recent-entry-1");
    EXPECT_EQ(route(), "/athletes");
    ASSERT_EQ(athleteCount(), 1);
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Geladen");
    EXPECT_EQ(host().openDialogCalls(), 0);

    // The entries come after the cards in the focus order, each with its own
    // remove button; Enter asks before it replaces the session.
    navigate("/");
    EXPECT_EQ(text("home-recent-name-0"), "plan.json");
    // The session card is the last stop before the list, so one Tab from it reaches the first
    // entry.
    item("home-card-session")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), item("home-recent-entry-0"));
    key(Qt::Key_Tab);
    EXPECT_EQ(focused(), item("home-recent-remove-0"));
    key(Qt::Key_Tab);
    // Row 1 is andere.json, as loading plan.json moved that to the top.
    EXPECT_EQ(focused(), item("home-recent-entry-1"));
    key(Qt::Key_Return);
    EXPECT_TRUE(dialogOpen("home-confirm-dialog"));
    EXPECT_EQ(route(), "/");
    click("home-confirm-continue");
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Andere");
    EXPECT_EQ(recent().path(0), judo + "/andere.json");

    // A file that no longer loads shows the session card's callout; nothing is replaced.
    navigate("/");
    QFile broken(plan);
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not json");
    broken.close();
    // andere.json was loaded last, so the broken plan.json is at row 1 again.
    click("home-recent-entry-1");
    click("home-confirm-continue");
    EXPECT_EQ(route(), "/");
    EXPECT_TRUE(shown("home-session-error"));
    EXPECT_EQ(text("home-session-error-text"), "Ungültige Datei — kein gültiges Kivora-Sitzungsformat.");
    EXPECT_EQ(copy().fighters().fighters().front().value("lastName", ""), "Andere");
}

TEST_F(RecentSessionsUi, AMissingFileShowsItsStateAndItsOwnButtonRemovesIt)
{
    const QString judo = folder("Judo");
    const QString gone = sessionIn(judo, "weg.json", "Weg");
    recent().noteOpened(gone);
    recent().noteOpened(sessionIn(judo, "da.json", "Da"));
    QFile::remove(gone);
    showHomeAgain();

    EXPECT_FALSE(shown("home-recent-state-0"));
    ASSERT_TRUE(shown("home-recent-state-1"));
    EXPECT_EQ(text("home-recent-state-1"), "Datei nicht gefunden");
    // The state is part of the accessible name too, so it does not depend on the separate label
    // being read.
    EXPECT_TRUE(accessibleName("home-recent-entry-1").endsWith(", Datei nicht gefunden"))
        << accessibleName("home-recent-entry-1").toStdString();

    click("home-recent-entry-1");
    EXPECT_EQ(route(), "/");
    EXPECT_FALSE(copy().fighters().sessionActive());
    EXPECT_FALSE(shown("home-session-error"));

    // The file is gone before the list is looked at again: a click finds out.
    const QString lost = judo + "/da.json";
    QFile::remove(lost);
    // The view has not been entered again, so the entry still looks available until the click
    // checks the file.
    click("home-recent-entry-0");
    EXPECT_EQ(route(), "/");
    EXPECT_TRUE(shown("home-recent-state-0"));

    click("home-recent-remove-1");
    EXPECT_EQ(recent().count(), 1);
    // da.json is missing as well but stays listed: an entry goes when it is removed, not when its
    // file disappears.
    EXPECT_EQ(text("home-recent-name-0"), "da.json");
    ui.restart();
    EXPECT_EQ(recent().count(), 1);
    EXPECT_EQ(recent().path(0), lost);
}

TEST_F(RecentSessionsUi, RemovingAnEntryByKeyboardKeepsTheFocusInTheList)
{
    const QString judo = folder("Judo");
    // The last one noted is on top, so noting c, b, a gives the rows a, b, c.
    for (const char* name : {"c.json", "b.json", "a.json"})
        recent().noteOpened(sessionIn(judo, name, "X"));
    showHomeAgain();
    ASSERT_EQ(text("home-recent-name-1"), "b.json");

    // The middle entry: focus moves to the one that takes its place.
    item("home-recent-entry-1")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), item("home-recent-remove-1"));
    key(Qt::Key_Space);
    EXPECT_EQ(recent().count(), 2);
    // Focus goes to the entry itself and not to its remove button, so another Tab is needed before
    // Space can remove the next one.
    EXPECT_EQ(focused(), item("home-recent-entry-1"));
    EXPECT_EQ(text("home-recent-name-1"), "c.json");

    // The last entry: to the one before it.
    key(Qt::Key_Tab);
    ASSERT_EQ(focused(), item("home-recent-remove-1"));
    key(Qt::Key_Space);
    EXPECT_EQ(recent().count(), 1);
    EXPECT_EQ(focused(), item("home-recent-entry-0"));
    EXPECT_EQ(text("home-recent-name-0"), "a.json");
    // Still an entry: Enter loads it.
    key(Qt::Key_Return);
    EXPECT_EQ(route(), "/athletes");
    EXPECT_EQ(saver().currentFilePath(), judo + "/a.json");
}

TEST_F(RecentSessionsUi, AnEntryTakingTheFocusBelowTheVisiblePartIsScrolledIntoView)
{
    // Content that fits is drawn unclipped (a clip costs every kind of drawing a
    // second variant in software OpenGL); content that scrolls is clipped.
    ASSERT_NE(item("main-area"), nullptr);
    EXPECT_FALSE(item("main-area")->clip());
    const QString judo = folder("Judo");
    // The names differ so that each file gets an entry of its own and the list fills to its limit.
    for (int i = 0; i < RecentSessions::kLimit; ++i)
        recent().noteOpened(sessionIn(judo, QStringLiteral("t%1.json").arg(i).toUtf8().constData(), "X"));
    showHomeAgain();
    QQuickItem* area = item("main-area");
    ASSERT_NE(area, nullptr);
    // Scrolling moves the content, not the area, so this rectangle in scene coordinates stays
    // valid for the whole test.
    const QRectF visible = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
    // An item counts as in view only if it lies completely inside the area; the target must not be
    // null.
    const auto inView = [&](QQuickItem* target) {
        return visible.contains(target->mapRectToScene(QRectF(0, 0, target->width(), target->height())));
    };
    const QByteArray last = QByteArray::number(RecentSessions::kLimit - 1);
    ASSERT_FALSE(inView(item(("home-recent-entry-" + last).constData()))) << "the window shows every entry; the test needs fewer";
    EXPECT_TRUE(area->clip());

    // Forwards to the last entry's remove button, then back to the first card.
    item("home-card-session")->forceActiveFocus(Qt::TabFocusReason);
    // An entry has two Tab stops, itself and its remove button. Starting from the last card, three
    // entries would take six presses to reach the last remove button.
    for (int i = 0; i < 2 * RecentSessions::kLimit; ++i) {
        key(Qt::Key_Tab);
        ASSERT_TRUE(inView(focused())) << focused()->objectName().toStdString();
    }
    EXPECT_EQ(focused(), item(("home-recent-remove-" + last).constData()));

    // A click on the part of a card still in view presses it where it is.
    QQuickItem* card = item("home-card-session");
    const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
    ASSERT_LT(cardRect.top(), visible.top()) << "the card is expected partly scrolled out";
    const qreal scrolled = area->property("contentY").toReal();
    // The point halfway between the top of the visible part and the bottom of the card: with these
    // at 100 and 160 it would be y = 130. It is mapped back because clickAt takes the card's own
    // coordinates.
    const QPointF inside = card->mapFromScene(QPointF(cardRect.center().x(), (visible.top() + cardRect.bottom()) / 2));
    clickAt("home-card-session", inside);
    EXPECT_EQ(host().openDialogCalls(), 1);
    // An unchanged contentY shows that the press did not scroll the card under the pointer.
    EXPECT_EQ(area->property("contentY").toReal(), scrolled);

    // Back to the first card by keyboard: scrolled up again.
    item("home-card-csv")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Backtab);
    EXPECT_EQ(focused(), item("home-card-fresh"));
    EXPECT_TRUE(inView(item("home-card-fresh")));
}
