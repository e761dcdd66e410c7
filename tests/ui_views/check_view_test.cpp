// The readiness check in the window: its monitor coalescing changes, the list
// model's row updates, the view model's rows, and the real window — the badge,
// the list, every kind of "Show" landing on its record, the save confirmation's
// link, and screenshots.
#include "recording_navigator.h"
#include "app/frame_actions.h"
#include "host/session_storage.h"
#include "model/prefs/preferences.h"
#include "model/session_file.h"
#include "model/view_filters.h"
#include "pools/analysis_export_source.h"
#include "pools/pool_analysis.h"
#include "pools/readiness_monitor.h"
#include "views/check/check_view_model.h"
#include "views/navigation.h"
#include "views/record_focus.h"
#include "views_support.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

// Reads the session every check test starts from. An unopenable file gives an empty string and no
// failure here; the callers test the result of loadSession instead.
QString fixtureText()
{
    QFile f(QStringLiteral(KIVORA_TEST_DATA "/session_readiness.json"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The analysis of the fixture in 2025 is what the tests count with; the window
// analyses in the year of its clock, so the fixture's years are moved along.
QString fixtureForYear(int year)
{
    // The replacement is literal: it hits only a birth year of 2014 written with exactly one space
    // after the colon, and other years stay as they are. For 2027 it writes 2014 + 2027 - 2025 =
    // 2016, so those athletes are still 11 in the year of the analysis.
    QString text = fixtureText();
    return text.replace(QStringLiteral("\"yearOfBirth\": 2014"),
                        QStringLiteral("\"yearOfBirth\": %1").arg(2014 + year - 2025));
}

using Navigation = kivora::test::RecordingNavigator;

// Only key and text are set; the other fields keep their defaults. Two rows built with the same
// arguments therefore compare equal, which the steps below need to tell a changed row from an
// unchanged one.
CheckRow row(const char* key, const char* text = "")
{
    CheckRow r;
    r.key = QString::fromLatin1(key);
    r.text = QString::fromLatin1(text);
    return r;
}

QStringList keysOf(const CheckListModel& m)
{
    QStringList keys;
    for (const CheckRow& r : m.rows())
        keys << r.key;
    return keys;
}

// The steps run on one model and build on each other: each expected count is the difference to the
// rows of the step before, so steps can't be reordered or dropped alone.
TEST(CheckListModel, UpdatesOnlyTheRowsThatDiffer)
{
    CheckListModel model;
    // The tester checks the model's consistency as its signals arrive; in Fatal mode a mismatch
    // between announced and real rows ends the run instead of just being logged.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    struct Step {
        const char* what;
        std::vector<CheckRow> rows;
        // Numbers of signals, not of rows: neighbouring rows go in or out as one range. "first
        // rows" puts in three rows with one rowsInserted, and in "an item gone" b and b/2 leave
        // with one rowsRemoved while c, with its new text, gives one dataChanged.
        int inserted, removed, changed;
    };
    const std::vector<Step> steps{
        {"first rows", {row("a"), row("b"), row("c")}, 1, 0, 0},
        {"records opened in the middle", {row("a"), row("b"), row("b/1"), row("b/2"), row("c")}, 1, 0, 0},
        {"a text changes", {row("a", "x"), row("b"), row("b/1"), row("b/2"), row("c")}, 0, 0, 1},
        {"one record fixed", {row("a", "x"), row("b"), row("b/2"), row("c")}, 0, 1, 0},
        {"an item gone, its successor's count changed", {row("a", "x"), row("c", "2")}, 0, 1, 1},
        {"all set", {}, 0, 1, 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        // The three counters start at zero for each step. The reset spy is left running, because
        // it must stay at zero over all steps together.
        inserted.clear();
        removed.clear();
        changed.clear();
        model.setRows(s.rows);
        QStringList expected;
        for (const CheckRow& r : s.rows)
            expected << r.key;
        EXPECT_EQ(keysOf(model), expected);
        EXPECT_EQ(model.rows(), s.rows);
        EXPECT_EQ(inserted.count(), s.inserted);
        EXPECT_EQ(removed.count(), s.removed);
        EXPECT_EQ(changed.count(), s.changed);
    }
    // A reset would also end with the right rows, but views would then rebuild all their items and
    // could lose scroll position and focus.
    EXPECT_EQ(reset.count(), 0);
}

// The fixture with its own analysis and monitor, outside any window.
struct Checked {
    // The order of the members matters: copy is built on storage, and members are destroyed in
    // reverse. So vm goes first, while the monitor, the analysis, the navigator and the focus it
    // was attached to still exist.
    SessionStorage storage;
    WorkingCopy copy{storage};
    std::unique_ptr<PoolAnalysis> analysis;
    std::unique_ptr<ReadinessMonitor> monitor;
    RecordFocus focus;
    Navigation navigation;
    CheckViewModel vm;

    // The session is loaded before the analysis and the monitor are made from it. The year is
    // fixed at 2025 so that the expected counts don't depend on the clock. EXPECT is used because
    // ASSERT returns from its function, which a constructor doesn't allow.
    Checked()
    {
        EXPECT_TRUE(loadSession(copy, fixtureText()).ok());
        analysis.reset(makeWorkingCopyAnalysis(copy, true, 2025));
        monitor = std::make_unique<ReadinessMonitor>(copy, *analysis);
        vm.attach(copy, *analysis, *monitor, nullptr, &navigation, &focus);
    }
    // Gives -1 for a key that isn't listed. The row found holds only until the list changes:
    // opening an item above it shifts it down, so look it up again after a toggle.
    int rowOf(const QString& key) const
    {
        const auto& rows = vm.list().rows();
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].key == key)
                return static_cast<int>(i);
        return -1;
    }
};

TEST(ReadinessMonitor, ABurstOfChangesIsCheckedOnceAfterItSettles)
{
    Checked c;
    QSignalSpy checked(c.monitor.get(), &ReadinessMonitor::changed);
    EXPECT_EQ(c.monitor->openCount(), 9);  // the view flushed on opening

    // Three edits in a row: nothing is checked while they come.
    RecordList& athletes = c.copy.fighters().list();
    // The index is looked up once and used for all edits, which change a field and leave the order
    // of the athletes alone.
    const int imhof = static_cast<int>(indexOfUuid(athletes.records(), "a-imhof"));
    athletes.setField(imhof, "weight", 41);
    athletes.setField(imhof, "weight", 42);
    athletes.setField(imhof, "weight", 43);
    // Between an edit and the check the monitor is stale but still answers with the last result,
    // 9, although the weight is already there.
    EXPECT_TRUE(c.monitor->stale());
    EXPECT_EQ(checked.count(), 0);
    EXPECT_EQ(c.monitor->openCount(), 9);

    // The wait runs the event loop, which the delayed check needs, and returns as soon as the
    // signal comes; the 2000 ms are only the upper limit.
    ASSERT_TRUE(checked.wait(2000));
    EXPECT_EQ(checked.count(), 1);
    EXPECT_FALSE(c.monitor->stale());
    EXPECT_EQ(c.monitor->openCount(), 8);  // a weight at last
    EXPECT_EQ(c.vm.openCount(), 8);

    // flush() checks at once, and only when something changed.
    c.monitor->flush();
    // Nothing changed since the check, so flush() emits nothing and the count stays at 1.
    EXPECT_EQ(checked.count(), 1);
    // A null weight counts as missing again, so the open points go from 8 back to 9. This time
    // flush() gives the signal within the call, without the event loop.
    athletes.setField(imhof, "weight", Json());
    c.monitor->flush();
    EXPECT_EQ(checked.count(), 2);
    EXPECT_EQ(c.monitor->openCount(), 9);
}

TEST(CheckViewModel, ItemsOpenToTheirRecordsAndShowLeavesTheRecordForItsView)
{
    Checked c;
    QAbstractItemModelTester tester(c.vm.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Eleven items and three severity headings make 14 rows; a closed item adds no rows for its
    // records.
    ASSERT_EQ(c.vm.list().rows().size(), 14u);  // the items, closed, under their three severities
    EXPECT_FALSE(c.vm.allSet());

    struct Case {
        const char* code;
        const char* record;  // uuid of the record (the first of a group)
        const char* path;
        // The text the target view is to search for: the last name for athletes, empty for pools
        // and teams.
        const char* search;
    };
    const std::vector<Case> cases{
        {"hardViolations", "p-hard", "/pools", ""},
        {"unassignedAthletes", "a-huber", "/athletes", "Huber"},
        {"duplicateAthletes", "a-mueller-1", "/athletes", "Müller"},
        {"teamsWithoutAthletes", "t-west", "/teams", ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.code);
        const int item = c.rowOf(QString::fromUtf8(k.code));
        ASSERT_GE(item, 0);
        // Opening puts the records directly below their item, so the first one is at item + 1. The
        // reference to it is taken only now, since the toggle changes the rows.
        c.vm.toggle(item);
        const CheckRow& record = c.vm.list().rows()[static_cast<std::size_t>(item + 1)];
        ASSERT_EQ(record.kind, CheckRow::Record);
        EXPECT_EQ(record.recordId, QString::fromUtf8(k.record));

        // Showing does two things: it navigates to the record's route and leaves a request in the
        // focus object, which the view of that route takes.
        c.vm.show(item + 1);
        ASSERT_FALSE(c.navigation.paths.isEmpty());
        // Taking the path out empties the list again, so the check for an empty list in the next
        // case proves a new navigation.
        EXPECT_EQ(c.navigation.paths.takeLast(), QString::fromUtf8(k.path));
        const auto request = c.focus.take(QString::fromUtf8(k.path));
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(request->uuid, QString::fromUtf8(k.record));
        EXPECT_EQ(request->search, QString::fromUtf8(k.search));
        c.vm.toggle(item);  // closed again
    }
    // Each case closed its item again; a record row left behind would make this more than 14.
    EXPECT_EQ(c.vm.list().rows().size(), 14u);
    // A request for another route is not taken there.
    c.vm.toggle(c.rowOf(QStringLiteral("hardViolations")));
    c.vm.show(c.rowOf(QStringLiteral("hardViolations")) + 1);
    EXPECT_FALSE(c.focus.take(QStringLiteral("/athletes")).has_value());
}

TEST(CheckViewModel, ListsFiftyRecordsThenCountsTheRest)
{
    Checked c;
    QAbstractItemModelTester tester(c.vm.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // 61 more athletes in no pool: 62 with Huber.
    Json extra = c.copy.fighters().fighters();
    for (int i = 0; i < 61; ++i)
        extra.push_back({{"lastName", "Zusatz-" + std::to_string(i)}, {"firstName", "Z"}, {"sex", "male"},
                         {"yearOfBirth", 2014}, {"weight", 30 + i}, {"team", "JC Nord"},
                         {"uuid", "z" + std::to_string(i)}});
    // Only the athletes are replaced and the pools stay as they were, so none of the added ones
    // belongs to a pool.
    c.copy.fighters().replaceAll(std::move(extra));
    c.monitor->flush();
    const int item = c.rowOf(QStringLiteral("unassignedAthletes"));
    // The closed item already counts all 62 records; the limit applies only to the rows listed
    // when it is open.
    EXPECT_EQ(c.vm.list().rows()[static_cast<std::size_t>(item)].count, 62);
    c.vm.toggle(item);
    // The fifty records take item + 1 to item + 50, so the row for the remaining 12 is at item +
    // 51.
    EXPECT_EQ(c.rowOf(QStringLiteral("unassignedAthletes/more")) - item, CheckViewModel::kShownRecords + 1);
    EXPECT_EQ(c.vm.list().rows()[static_cast<std::size_t>(item + 1)].text, QStringLiteral("Huber, Ida · Budokan Süd"));
    // Texts stand as keys without a localisation; the count is the rest.
    const CheckRow& more = c.vm.list().rows()[static_cast<std::size_t>(c.rowOf(QStringLiteral("unassignedAthletes/more")))];
    EXPECT_EQ(more.kind, CheckRow::More);
}

// The real window with the fixture.
class CheckWindow : public ::testing::Test, public ViewsUi {
protected:
    // The window analyses with its own clock, so the year comes from its services and not from the
    // system. The final wait is longer than the monitor's settling time, so each test starts with
    // the fixture already checked.
    void SetUp() override
    {
        const int year = scope().services().now().toLocalTime().date().year();
        ASSERT_TRUE(loadSession(copy(), fixtureForYear(year)).ok());
        scope().get<Preferences>()->setOfficialMode(true);
        settle(ReadinessMonitor::kSettleMs + 100);
    }

    QString focused()
    {
        QQuickItem* item = ui.window()->activeFocusItem();
        return item ? item->objectName() : QString();
    }
    // The focus is on this item or inside it.
    bool focusWithin(const char* name)
    {
        // If no such item exists target is null, and the walk up from the focused item never meets
        // it, so the result is false.
        QQuickItem* target = item(name);
        for (QQuickItem* i = ui.window()->activeFocusItem(); i; i = i->parentItem())
            if (i == target)
                return true;
        return false;
    }
    QString search() { return scope().get<ViewFilters>()->searchText(); }
    void openItem(const char* code)
    {
        const QByteArray name = QByteArray("check-item-") + code;
        QObject* button = object(name.constData());
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its next
        // checks.
        ASSERT_NE(button, nullptr) << code;
        // The signal is invoked on the button itself rather than by a mouse click, so the button
        // doesn't have to be scrolled into sight.
        QMetaObject::invokeMethod(button, "clicked");
        settle(50);
    }
    // Goes the user's way: open the check, open the item, click the record's "Show". The button's
    // name joins both arguments, as in check-show-hardViolations-p-hard; for a group of duplicates
    // the uuid is that of its first athlete. The last wait gives the target view time to build its
    // rows and set the focus.
    void showRecord(const char* code, const char* uuid)
    {
        navigate("/check");
        openItem(code);
        const QByteArray name = QByteArray("check-show-") + code + "-" + uuid;
        click(name.constData(), 100);
        settle(100);
    }
};

TEST_F(CheckWindow, BadgeListAndEveryShowLandingOnItsRecord)
{
    // The badge counts blockers and warnings, in both languages.
    setLocale("de");
    QQuickItem* nav = item("nav-item-check");
    ASSERT_NE(nav, nullptr);
    const auto accessibleName = [nav] {
        // Accessible is an attached property, so its name resolves only with the item's QML
        // context. It is read anew on each call because language and count change during the test.
        return QQmlProperty::read(nav, QStringLiteral("Accessible.name"), qmlContext(nav)).toString();
    };
    EXPECT_TRUE(nav->isEnabled());
    EXPECT_EQ(accessibleName(), QStringLiteral("Prüfen, 9 offene Punkte"));
    EXPECT_TRUE(shown("nav-item-check-badge"));
    setLocale("en");
    EXPECT_EQ(accessibleName(), QStringLiteral("Check, 9 open items"));
    setLocale("de");

    // The list: eleven items, their counts as the views count.
    click("nav-item-check", 100);
    EXPECT_EQ(frame().currentPath(), QStringLiteral("/check"));
    EXPECT_EQ(text("check-open-count"), QStringLiteral("9 offene Punkte"));
    for (const char* code : {"hardViolations", "unassignedAthletes", "singleAthletePools", "softViolations",
                             "missingWeight", "missingYearOfBirth", "noAgeClass", "duplicateAthletes",
                             "invalidValues", "athletesWithoutTeam", "teamsWithoutAthletes"}) {
        const QByteArray name = QByteArray("check-count-") + code;
        // Eleven items with one record each, against 9 open points on the badge: the two left over
        // are notes, which the badge leaves out.
        EXPECT_EQ(text(name.constData()), QStringLiteral("1")) << code;
    }

    // An athlete: the athletes view searched by the name, the row focused.
    showRecord("unassignedAthletes", "a-huber");
    EXPECT_EQ(frame().currentPath(), QStringLiteral("/athletes"));
    EXPECT_EQ(search(), QStringLiteral("Huber"));
    EXPECT_TRUE(focusWithin("athlete-row-a-huber")) << focused().toStdString();

    // A duplicate group: searched by the name, both shown, the first focused.
    showRecord("duplicateAthletes", "a-mueller-1");
    EXPECT_EQ(search(), QStringLiteral("Müller"));
    // Both athletes of the group share the last name, so the search that finds the first leaves
    // the second visible too.
    EXPECT_TRUE(shown("athlete-row-a-mueller-2"));
    EXPECT_TRUE(focusWithin("athlete-row-a-mueller-1")) << focused().toStdString();

    // A pool: the pools view with the card focused.
    showRecord("hardViolations", "p-hard");
    EXPECT_EQ(frame().currentPath(), QStringLiteral("/pools"));
    // The card itself takes the focus, so its name is compared directly; in the athletes and teams
    // views the focus may sit on a control inside the row.
    EXPECT_EQ(focused(), QStringLiteral("pool-card-p-hard"));
    showRecord("singleAthletePools", "p-single");
    EXPECT_EQ(focused(), QStringLiteral("pool-card-p-single"));

    // A team: the teams view with its row focused.
    showRecord("teamsWithoutAthletes", "t-west");
    EXPECT_EQ(frame().currentPath(), QStringLiteral("/teams"));
    EXPECT_TRUE(focusWithin("team-row-t-west")) << focused().toStdString();

    // Fixing a record takes it off the list once the changes settle.
    RecordList& teams = copy().teams().list();
    // The team without athletes is only a note: its item goes, but the badge stays at 9.
    teams.removeUuid("t-west");
    settle(ReadinessMonitor::kSettleMs + 100);
    navigate("/check");
    EXPECT_EQ(object("check-item-teamsWithoutAthletes"), nullptr);
    EXPECT_EQ(accessibleName(), QStringLiteral("Prüfen, 9 offene Punkte"));  // notes not counted
}

TEST_F(CheckWindow, TheSaveConfirmationLeadsToTheCheckWithoutSaving)
{
    for (const auto& [locale, expected] : {std::pair{"de", "Noch 9 offene Punkte — Prüfen"},
                                           std::pair{"en", "9 open items — Check"}}) {
        setLocale(locale);
        // The first pass ends on the check view, so each pass starts from another route; otherwise
        // the path compared below would already be right before the link is used.
        navigate("/athletes");
        scope().get<FrameActions>()->requestSave(false);
        settle(100);
        ASSERT_TRUE(dialogOpen("save-confirm-dialog"));
        EXPECT_TRUE(shown("save-confirm-check-link"));
        EXPECT_EQ(text("save-confirm-check-link"), QString::fromUtf8(expected));
        QObject* link = object("save-confirm-check-link");
        QMetaObject::invokeMethod(link, "activated");
        settle(100);
        EXPECT_FALSE(scope().get<FrameActions>()->confirmationOpen());
        EXPECT_EQ(frame().currentPath(), QStringLiteral("/check"));
        // The written paths are not cleared between the passes, so this covers both languages:
        // neither asking to save nor following the link wrote a file.
        EXPECT_TRUE(host().writtenPaths().isEmpty());
    }
}

TEST_F(CheckWindow, AnEmptySessionIsAllSet)
{
    // All three stores are emptied, because pools or teams left without athletes would be listed
    // as points themselves.
    copy().fighters().clear();
    copy().teams().loadSession(Json::array());
    copy().pools().setPools(Json::array());
    settle(ReadinessMonitor::kSettleMs + 100);
    navigate("/check");
    EXPECT_TRUE(shown("check-all-set"));
    EXPECT_FALSE(shown("check-list"));
    EXPECT_FALSE(shown("nav-item-check-badge"));
    QQuickItem* nav = item("nav-item-check");
    // The name is the bare label: with nothing open, no count is added to it.
    EXPECT_EQ(QQmlProperty::read(nav, QStringLiteral("Accessible.name"), qmlContext(nav)).toString(),
              QStringLiteral("Prüfen"));
}

TEST_F(CheckWindow, Screenshots)
{
    // The folder lies beside the one that holds the test program, so the images land in the same
    // place whatever the working directory is.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* locale : {"de", "en"}) {
        setLocale(locale);
        for (QSize size : {QSize(1280, 800), QSize(800, 600)}) {
            ui.window()->resize(size);
            // Leaving for the start page first shows the check view anew for each language and
            // size, rather than staying on the one whose items were opened in the pass before.
            navigate("/");
            navigate("/check");
            for (const char* code : {"hardViolations", "duplicateAthletes", "invalidValues"})
                openItem(code);
            settle(400);
            const QImage image = ui.window()->grabWindow();
            ASSERT_FALSE(image.isNull());
            // Two languages and two sizes give four files, such as check-de-1280x800.png. A failed
            // save is recorded but doesn't stop the remaining images.
            EXPECT_TRUE(image.save(folder + QStringLiteral("/check-%1-%2x%3.png").arg(QLatin1String(locale))
                                                .arg(size.width()).arg(size.height())));
        }
    }
    ui.window()->resize(1280, 800);
}

} // namespace
