/*
 * Drives the pools view through mouse, keys and focus, then checks what came of it in two places:
 * the stored pools and the items on screen. The fixture opens a small tournament before each test
 * through the PoolsDriver; tests that need other athletes call d.open again and look their cards
 * up afterwards. Results are read as the text from poolsText(), with pools parted by spaces and
 * members by commas, as the visibility of items found by object name, and as
 * copy().hasUnsavedChanges(). A drag started with hold keeps the mouse button down, so the test
 * can look at the feedback before it calls release itself. Waits after input give menus, pickers
 * and tooltips time to open or close before the next check.
 */
#include "pools_support.h"

#include <QImage>
#include <QQuickWindow>
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>

using namespace kivora;
using kivora::test::PoolsDriver;
using kivora::test::ViewsUi;

namespace {

// U12 boys b1 29 kg, b2 30 kg in p1; b3 33 kg in p2; a U14 boy c1 40 kg in p3;
// unassigned: u1, a U12 boy of 31 kg.
class PoolsViewUi : public ::testing::Test, public ViewsUi {
protected:
    void SetUp() override
    {
        // Gives the starting text "p1=b1,b2 p2=b3 p3=c1" that many tests compare against. Changing
        // an id, an age or a weight here shifts lanes and picker contents far below.
        d.open(Json::array({athlete("b1", "Adler", "Ben", "male", 11, 29, "JC Nord"),
                          athlete("b2", "Berg", "Tom", "male", 11, 30, "JC Nord"),
                          athlete("b3", "Conte", "Leo", "male", 11, 33, "Budokan"),
                          athlete("c1", "Ernst", "Max", "male", 12, 40, "Budokan"),
                          athlete("u1", "Fuchs", "Jan", "male", 11, 31, "JC Süd")}),
             Json::array({pool("p1", {"b1", "b2"}), pool("p2", {"b3"}), pool("p3", {"c1"})}));
    }
    QPoint centreOf(const char* name) { return d.centreOf(name); }
    QQuickItem* card(const char* athlete, const char* list) { return d.card(athlete, list); }
    // Removed rows may linger as hidden delegates kept for reuse.
    bool cardShown(const char* athlete, const char* list)
    {
        // A missing card and a hidden one both count as not shown. Tests assert this before they
        // use the pointer from card(), which would otherwise crash the run instead of failing one
        // test.
        QQuickItem* c = card(athlete, list);
        return c && c->isVisible();
    }
    QString poolsText() { return d.poolsText(); }
    QString focusedName()
    {
        // No item may hold the focus; the placeholder name then makes a comparison fail with a
        // readable message instead of dereferencing null.
        QQuickItem* focused = ui.window()->activeFocusItem();
        return focused ? focused->objectName() : QStringLiteral("<none>");
    }
    // With hold set the drag stays in progress after the call, and the test must end it with
    // release(). Without it the drop is already done on return, so results can be checked at once.
    void dragTo(QQuickItem* from, QPoint to, bool shift, bool hold = false) { d.dragTo(from, to, shift, hold); }
    // The modifiers belong to the release event itself: a drag meant as a copy has to pass
    // Qt::ShiftModifier here too, while a drag whose Shift was let go passes none.
    void release(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier) { d.release(at, mods); }
    Json athlete(const char* id, const char* last, const char* first, const char* sex, int age, double weight,
                 const char* team)
    {
        return d.athlete(id, last, first, sex, age, weight, team);
    }
    static Json pool(const char* id, std::initializer_list<const char*> members) { return PoolsDriver::pool(id, members); }

    // Built from the fixture itself. Base classes are constructed before members, so the ViewsUi
    // part already exists when the driver receives the reference, and the driver is ready before
    // SetUp runs.
    PoolsDriver d{*this};
};

} // namespace

TEST_F(PoolsViewUi, PlainDragOntoTheNewPoolTargetCreatesAPool)
{
    ASSERT_TRUE(shown("new-pool-target"));
    dragTo(card("u1", "unassigned"), centreOf("new-pool-target"), false);
    // The new pool gets an id the test cannot know in advance. The first three fields are
    // therefore compared exactly, and of the fourth just the ending, as in "p1=b1,b2 p2=b3 p3=c1
    // <id>=u1".
    EXPECT_EQ(poolsText().section(u' ', 0, 2), "p1=b1,b2 p2=b3 p3=c1");
    EXPECT_TRUE(poolsText().section(u' ', 3).endsWith("=u1"));
    EXPECT_FALSE(cardShown("u1", "unassigned"));
    EXPECT_TRUE(copy().hasUnsavedChanges());
    EXPECT_FALSE(shown("floating-card"));
}

TEST_F(PoolsViewUi, ShiftDragCopiesWithTheBadgeShown)
{
    // Held over p3, because the floating card, the badge and the placeholder exist only while the
    // drag is under way.
    dragTo(card("b1", "p1"), centreOf("pool-body-p3"), true, true);
    EXPECT_TRUE(shown("floating-card"));
    EXPECT_TRUE(shown("copy-badge"));
    EXPECT_TRUE(shown("pool-placeholder-p3"));
    release(centreOf("pool-body-p3"), Qt::ShiftModifier);
    // A copy leaves b1 in p1 and appends him behind c1 in p3, so one athlete now has two cards.
    // That is why cards are looked up by athlete and list together.
    EXPECT_EQ(poolsText(), "p1=b1,b2 p2=b3 p3=c1,b1");
    EXPECT_TRUE(cardShown("b1", "p3"));
    EXPECT_TRUE(cardShown("b1", "p1"));
}

TEST_F(PoolsViewUi, ShiftReleasedDuringTheDragMakesItAMove)
{
    dragTo(card("b1", "p1"), centreOf("pool-body-p3"), true, true);
    ASSERT_TRUE(shown("copy-badge"));
    // The key goes up while the mouse button is still down. The badge must follow without a
    // further mouse move, and the drop counts as a move because Shift is no longer held at the
    // release.
    QTest::keyRelease(ui.window(), Qt::Key_Shift);
    settle(20);
    EXPECT_FALSE(shown("copy-badge"));
    release(centreOf("pool-body-p3"));
    EXPECT_EQ(poolsText(), "p1=b2 p2=b3 p3=c1,b1");
}

TEST_F(PoolsViewUi, DragBackToTheUnassignedList)
{
    dragTo(card("b3", "p2"), centreOf("unassigned-list"), false);
    // b3 was the sole member of p2, so after the move p2 is gone from the text altogether rather
    // than listed as empty.
    EXPECT_EQ(poolsText(), "p1=b1,b2 p3=c1");
    EXPECT_TRUE(cardShown("b3", "unassigned"));
}

TEST_F(PoolsViewUi, DropsThatChangeNothing)
{
    struct Case {
        const char* name;
        const char* athlete;
        const char* list;
        const char* onto;  // an item, or "" for a point outside every list
        bool shift;
    };
    const Case cases[] = {
        {"refused copy into a pool of his lane", "b1", "p1", "pool-body-p2", true},
        {"onto its own list", "b1", "p1", "pool-body-p1", false},
        {"outside every list", "u1", "unassigned", "", false},
    };
    // All cases share one window and one set of data. That works because none of them may change
    // anything; a case that did would also upset those after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty string has '\0' as its first character, so the third case falls through to the
        // heading, which lies outside the lists.
        const QPoint to = *c.onto ? centreOf(c.onto) : centreOf("pools-heading");
        dragTo(card(c.athlete, c.list), to, c.shift);
        EXPECT_EQ(poolsText(), "p1=b1,b2 p2=b3 p3=c1");
        // Stricter than the text check: a drop that wrote the same pools back would leave the text
        // alike but could still mark the tournament as changed.
        EXPECT_FALSE(copy().hasUnsavedChanges());
        EXPECT_FALSE(shown("floating-card"));
    }
}

TEST_F(PoolsViewUi, PressAndReleaseWithinThreeePixelsIsNoDrag)
{
    QQuickItem* b1 = card("b1", "p1");
    const QPoint at = centre(b1);
    QTest::mousePress(ui.window(), Qt::LeftButton, {}, at);
    // Distance counts from the press point: at 2 pixels nothing floats yet, at 3 the drag begins.
    d.moveMouse(at + QPoint(2, 0), {});
    settle(20);
    EXPECT_FALSE(shown("floating-card"));
    d.moveMouse(at + QPoint(3, 0), {});
    settle(20);
    EXPECT_TRUE(shown("floating-card"));
    // Goes back to the press point, on b1's own card in p1. The drag that did start therefore ends
    // on its own list and changes nothing.
    release(at);
    EXPECT_EQ(poolsText(), "p1=b1,b2 p2=b3 p3=c1");
}

TEST_F(PoolsViewUi, TheKeyboardMovesAthletesThroughTheCardMenu)
{
    // Menu key on the focused card: to a new pool.
    card("u1", "unassigned")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Menu, 200);
    ASSERT_TRUE(dialogOpen("athlete-card-menu"));
    // u1 is in no pool, so there is none to remove him from and the entry stays hidden.
    EXPECT_FALSE(shown("menu-remove-from-pool"));
    key(Qt::Key_Return, 200);  // the first entry is current
    EXPECT_TRUE(poolsText().endsWith("=u1"));

    // Shift+F10 on a pooled card: move to a pool chosen in the list (own lane first).
    ASSERT_TRUE(cardShown("b1", "p1"));
    card("b1", "p1")->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(ui.window(), Qt::Key_F10, Qt::ShiftModifier);
    settle(200);
    ASSERT_TRUE(dialogOpen("athlete-card-menu"));
    // One step down from the first entry, "new pool", reaches "move to a pool". For a pooled card
    // the order is new pool, move, copy, remove, so the number of Down presses picks the action; a
    // new menu entry would shift these counts.
    key(Qt::Key_Down);
    key(Qt::Key_Return, 300);
    ASSERT_TRUE(dialogOpen("pool-target-picker"));
    key(Qt::Key_Return, 200);  // the first entry: p2, in his lane
    // Cut to the first three pools, since the fourth is the one made for u1 above and has an
    // unpredictable id.
    EXPECT_EQ(poolsText().section(u' ', 0, 2), "p1=b2 p2=b3,b1 p3=c1");

    // A right click: copy, where only allowed targets are offered; then remove.
    settle(400);  // the picker's closing transition
    ASSERT_TRUE(cardShown("b1", "p2"));
    QTest::mouseClick(ui.window(), Qt::RightButton, {}, centre(card("b1", "p2")));
    settle(200);
    ASSERT_TRUE(dialogOpen("athlete-card-menu"));
    // Two steps down: the third entry, copy.
    for (int i = 0; i < 2; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return, 300);
    ASSERT_TRUE(dialogOpen("pool-target-picker"));
    // Reads the picker's model instead of its rows. Each target is a map whose "target" holds the
    // pool id.
    const QVariantList targets = object("pool-target-picker")->property("targets").toList();
    // b1 now sits in p2, and p1, p2 and the new pool of u1 all hold U12 boys, so a copy may go to
    // none of them. That leaves p3.
    ASSERT_EQ(targets.size(), 1);  // only the U14 pool
    EXPECT_EQ(targets[0].toMap()["target"].toString(), "p3");
    key(Qt::Key_Return, 200);
    EXPECT_EQ(poolsText().section(u' ', 0, 2), "p1=b2 p2=b3,b1 p3=c1,b1");

    ASSERT_TRUE(cardShown("b1", "p3"));
    card("b1", "p3")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Menu, 200);
    ASSERT_TRUE(dialogOpen("athlete-card-menu"));
    // Three steps down: the fourth entry, remove. b1 has cards in p2 and p3 at this point, and the
    // removal may touch just the pool whose card opened the menu.
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return, 200);
    EXPECT_EQ(poolsText().section(u' ', 0, 2), "p1=b2 p2=b3,b1 p3=c1");
}

TEST_F(PoolsViewUi, ArrowKeysMoveTheFocusBetweenCards)
{
    card("b1", "p1")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Down);
    EXPECT_TRUE(card("b2", "p1")->hasActiveFocus());
    // b2 is the last card of p1, so the next step crosses into the following pool; Up then crosses
    // back to the last card of p1, not its first.
    key(Qt::Key_Down);
    EXPECT_TRUE(card("b3", "p2")->hasActiveFocus());
    key(Qt::Key_Up);
    EXPECT_TRUE(card("b2", "p1")->hasActiveFocus());
}

TEST_F(PoolsViewUi, HeaderButtonsSortAndLeadToTheSettings)
{
    // A U14 boy with a U12 boy: hard in official mode only, so the hint shows.
    copy().pools().setPools(Json::array({pool("p3", {"c1"}), pool("p1", {"b1", "b2"}), pool("mix", {"b3", "c1"})}));
    settle(50);
    ASSERT_TRUE(shown("official-hint-btn"));
    click("sort-pools-btn");
    // Set up as p3, p1, mix. Sorting brings the U12 pool to the front and leaves the mixed one
    // last.
    EXPECT_EQ(poolsText(), "p1=b1,b2 p3=c1 mix=b3,c1");
    click("official-hint-btn", 200);
    EXPECT_EQ(frame().currentPath(), "/settings");
}

// A header button that cannot act shows its icon faded: still there, and
// clearly weaker than while it can act.
TEST_F(PoolsViewUi, ADisabledHeaderButtonShowsItsIconFaded)
{
    // How far the button's most strongly drawn pixel stands out from the
    // ground at its corner.
    auto iconStrength = [this] {
        QQuickItem* button = item("suggest-pools-btn");
        const QImage shot = ui.window()->grabWindow();
        // The grabbed image is in device pixels while item geometry is in logical ones. At a ratio
        // of 2, a 30 by 30 button at (100, 10) covers 60 by 60 image pixels from (200, 20).
        const qreal dpr = shot.devicePixelRatio();
        // Clipped to the image so that the loops below never ask for a pixel outside it.
        const QRect area = QRectF(button->mapToScene(QPointF(0, 0)) * dpr, button->size() * dpr).toRect() & shot.rect();
        // One pixel in from the corner, taken as the plain background that the others are measured
        // against.
        const QColor ground = shot.pixelColor(area.topLeft() + QPoint(1, 1));
        int strongest = 0;
        // The bounds are inclusive because QRect::bottom() and right() name the last row and
        // column inside the rectangle.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // The sum of the three channel differences, from 0 for a pixel like the ground up
                // to 765 for black against white.
                strongest = std::max(strongest, std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                                                    + std::abs(c.blue() - ground.blue()));
            }
        }
        return strongest;
    };
    ASSERT_TRUE(item("suggest-pools-btn")->isEnabled());
    const int enabled = iconStrength();
    // u1 is the last unassigned athlete; once he is in p1 there is nothing to suggest and the
    // button turns itself off.
    dragTo(card("u1", "unassigned"), centreOf("pool-body-p1"), false);
    settle(50);
    ASSERT_FALSE(item("suggest-pools-btn")->isEnabled());
    const int disabled = iconStrength();
    // A floor for the enabled icon, so that the two ratios below compare a clearly drawn icon and
    // not noise. With 300 enabled, the disabled value must lie from 61 to 199: above 300 / 5 = 60
    // and below 300 * 2 / 3 = 200.
    EXPECT_GT(enabled, 150);
    EXPECT_GT(disabled, enabled / 5);
    EXPECT_LT(disabled, enabled * 2 / 3);
}

TEST_F(PoolsViewUi, AllAssignedShowsTheHint)
{
    // Checked first, so that the hint seen later is known to come from the drop.
    ASSERT_FALSE(shown("pools-all-assigned"));
    dragTo(card("u1", "unassigned"), centreOf("pool-body-p1"), false);
    EXPECT_TRUE(shown("pools-all-assigned"));
    EXPECT_EQ(text("pools-all-assigned"), "Alle Athleten sind Pools zugeordnet.");
}

TEST_F(PoolsViewUi, SuggestPoolsPreviewsAndAppliesInOneStep)
{
    Json athletes = Json::array({athlete("b1", "Adler", "Ben", "male", 11, 29, "JC Nord"),
                                 athlete("b2", "Berg", "Tom", "male", 11, 30, "JC Nord"),
                                 athlete("u1", "Fuchs", "Jan", "male", 11, 31, "JC Süd"),
                                 athlete("u2", "Graf", "Lea", "female", 13, 44.5, "Budokan"),
                                 athlete("u3", "Hahn", "Mia", "female", 13, 46, "Budokan"),
                                 athlete("u4", "Imhof", "Max", "male", 15, 58, "JC Nord")});
    Json noWeight = athlete("x1", "Jung", "Ida", "female", 13, 0, "JC Süd");
    // Removes the field entirely: the athlete has no weight at all, which is not the same as a
    // stored 0.
    noWeight.erase("weight");
    athletes.push_back(noWeight);
    d.open(std::move(athletes), Json::array({pool("p1", {"b1", "b2"})}));
    ASSERT_TRUE(item("suggest-pools-btn")->isEnabled());

    click("suggest-pools-btn", 200);
    ASSERT_TRUE(dialogOpen("suggest-pools-dialog"));
    // x1, who has no weight. The other four unassigned athletes, u1 to u4, make up the 4 placed
    // ones below; u4 counts as placed even though he ends up alone.
    EXPECT_EQ(item("suggest-unplaced")->property("count").toInt(), 1);
    EXPECT_GE(item("suggest-groups")->property("count").toInt(), 2);
    EXPECT_EQ(item("suggest-placed")->property("value").toInt(), 4);
    // u4, the only U16 boy, has nobody within 5 kg: the section names him.
    ASSERT_TRUE(shown("suggest-alone-section"));
    EXPECT_EQ(item("suggest-alone")->property("count").toInt(), 1);
    // The preview must not touch the pools; the change comes with the apply button alone.
    EXPECT_FALSE(copy().hasUnsavedChanges());

    click("suggest-pools-apply", 300);
    EXPECT_FALSE(dialogOpen("suggest-pools-dialog"));
    EXPECT_TRUE(copy().hasUnsavedChanges());
    // Only the start is compared, because u1 may be added behind b2 and the new pools have unknown
    // ids.
    EXPECT_TRUE(poolsText().startsWith("p1=b1,b2"));
    // Only the athlete without weight is left.
    for (const char* placed : {"u1", "u2", "u3", "u4"})
        EXPECT_FALSE(cardShown(placed, "unassigned")) << placed;
    EXPECT_TRUE(cardShown("x1", "unassigned"));
    // x1 is still unassigned, and that alone keeps the button on, even though a suggestion cannot
    // place an athlete without weight.
    EXPECT_TRUE(item("suggest-pools-btn")->isEnabled());

    // With every athlete in a pool there is nothing to suggest.
    dragTo(card("x1", "unassigned"), centreOf("new-pool-target"), false);
    EXPECT_FALSE(item("suggest-pools-btn")->isEnabled());
}

TEST_F(PoolsViewUi, SuggestPoolsCancelChangesNothing)
{
    click("suggest-pools-btn", 200);
    ASSERT_TRUE(dialogOpen("suggest-pools-dialog"));
    // u1 joins p1: nobody is left alone, so the section is not shown.
    EXPECT_FALSE(shown("suggest-alone-section"));
    click("suggest-pools-cancel", 300);
    EXPECT_FALSE(dialogOpen("suggest-pools-dialog"));
    click("suggest-pools-btn", 200);
    // The second way out of the dialog. It also shows that the dialog opens again after a cancel.
    key(Qt::Key_Escape, 300);
    EXPECT_FALSE(dialogOpen("suggest-pools-dialog"));
    EXPECT_EQ(poolsText(), "p1=b1,b2 p2=b3 p3=c1");
    EXPECT_FALSE(copy().hasUnsavedChanges());
}

TEST_F(PoolsViewUi, FocusFollowsACardMovedFromItsMenu)
{
    // To a new pool: the card there takes the focus.
    card("u1", "unassigned")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Menu, 200);
    key(Qt::Key_Return, 400);
    // A new pool is appended at the end, so back() is the one just made. Its uuid completes the
    // card's object name, "athlete-card-<athlete>-<list>".
    const QString created = QString::fromStdString(copy().pools().pools().back()["uuid"].get<std::string>());
    QQuickItem* moved = item(("athlete-card-u1-" + created).toUtf8().constData());
    ASSERT_NE(moved, nullptr);
    EXPECT_TRUE(moved->hasActiveFocus());

    // Through the picker into another pool, then back to the unassigned list.
    card("b1", "p1")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Menu, 200);
    key(Qt::Key_Down);
    key(Qt::Key_Return, 300);
    ASSERT_TRUE(dialogOpen("pool-target-picker"));
    key(Qt::Key_Return, 500);
    ASSERT_TRUE(cardShown("b1", "p2"));
    EXPECT_TRUE(card("b1", "p2")->hasActiveFocus());
    // Sent without setting the focus again: the key reaches b1's menu only if the focus really
    // followed the card into p2.
    key(Qt::Key_Menu, 200);
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return, 400);
    ASSERT_TRUE(cardShown("b1", "unassigned"));
    EXPECT_TRUE(card("b1", "unassigned")->hasActiveFocus());
}

TEST_F(PoolsViewUi, DraggingNearAListEdgeScrollsIt)
{
    Json athletes = Json::array({athlete("u1", "Fuchs", "Jan", "male", 11, 31, "JC Süd")});
    Json pools = Json::array();
    // Thirty pools of one athlete each make the list much taller than its view, so there is room
    // to scroll.
    for (int i = 0; i < 30; ++i) {
        const std::string id = "a" + std::to_string(i);
        athletes.push_back(athlete(id.c_str(), "Adler", "Ben", "male", 10 + i % 8, 25 + i, "JC Nord"));
        pools.push_back(pool(("q" + std::to_string(i)).c_str(), {}));
        pools.back()["athleteUuids"].push_back(id);
    }
    d.open(std::move(athletes), std::move(pools));
    QQuickItem* list = item("pools-list");
    ASSERT_NE(list, nullptr);
    // Starting at the very top means any later offset comes from the drag.
    ASSERT_EQ(list->property("contentY").toReal(), 0);
    const QPointF nearBottom = list->mapToScene(QPointF(list->width() / 2, list->height() - 6));
    dragTo(card("u1", "unassigned"), nearBottom.toPoint(), false, true);
    // The pointer rests 6 pixels above the lower edge during this wait. The list must keep
    // scrolling by itself, without further mouse moves.
    settle(400);
    const qreal scrolled = list->property("contentY").toReal();
    EXPECT_GT(scrolled, 100);

    const QPointF middle = list->mapToScene(QPointF(list->width() / 2, list->height() / 2));
    d.moveMouse(middle.toPoint(), {});
    // Lets a scroll that is still running come to rest before the position is sampled; the later
    // comparison is exact.
    settle(100);
    // Away from the edges the list stays where it is.
    const qreal still = list->property("contentY").toReal();
    settle(200);
    EXPECT_EQ(list->property("contentY").toReal(), still);

    const QPointF nearTop = list->mapToScene(QPointF(list->width() / 2, 4));
    d.moveMouse(nearTop.toPoint(), {});
    settle(300);
    EXPECT_LT(list->property("contentY").toReal(), still);
    // Let go over the heading: nothing changes.
    release(centreOf("pools-heading"));
    EXPECT_FALSE(copy().hasUnsavedChanges());
}

TEST_F(PoolsViewUi, DragFeedbackShowsOnlyWhereTheDropIsTaken)
{
    // A U12 girl's pool beside the boys: a copy of a boy may not go there.
    d.open(Json::array({athlete("b1", "Adler", "Ben", "male", 11, 29, "JC Nord"),
                        athlete("b2", "Berg", "Tom", "male", 11, 30, "JC Nord"),
                        athlete("b3", "Conte", "Leo", "male", 11, 33, "Budokan"),
                        athlete("c1", "Ernst", "Max", "male", 12, 40, "Budokan"),
                        athlete("g1", "Gruber", "Lea", "female", 11, 30, "JC Süd"),
                        athlete("u1", "Fuchs", "Jan", "male", 11, 31, "JC Süd")}),
           Json::array({pool("p1", {"b1", "b2"}), pool("p2", {"b3"}), pool("p3", {"c1"}), pool("pg", {"g1"})}));
    setLocale("en");
    // Fully shown, not fading in or out.
    const auto tipOpen = [this] { return object("drop-refusal-tip")->property("opened").toBool(); };
    struct Case {
        const char* name;
        const char* athlete;
        const char* list;
        const char* over;         // the item the pointer rests on
        bool shift;
        // Left empty together with the refusal for a drag over its own list: that drop is neither
        // taken nor explained.
        const char* placeholder;  // shown exactly when the drop would be taken; "" when refused
        const char* refusal;      // the start of the tooltip; "" for none
    };
    // The pool named in the refusal is the one b1 is already in, p1, not the one under the
    // pointer; the text is the same over p2 and over the new-pool target. Moves are taken where
    // copies are refused, even into the girls' pool.
    const Case cases[] = {
        {"copy into a pool of his lane", "b1", "p1", "pool-body-p2", true, "",
         "Ben Adler is already in the pool U12 m -32kg;"},
        {"copy into a pool of the next age class", "b1", "p1", "pool-body-p3", true, "pool-placeholder-p3", ""},
        {"copy into a girls' pool", "b1", "p1", "pool-body-pg", true, "", "A copy never mixes the sexes"},
        {"move into a pool of his lane", "b1", "p1", "pool-body-p2", false, "pool-placeholder-p2", ""},
        {"move into the girls' pool", "b1", "p1", "pool-body-pg", false, "pool-placeholder-pg", ""},
        {"copy onto the new-pool target from his lane", "b1", "p1", "new-pool-target", true, "",
         "Ben Adler is already in the pool U12 m -32kg;"},
        {"copy onto the new-pool target from the unassigned list", "u1", "unassigned", "new-pool-target", true,
         "new-pool-placeholder", ""},
        {"copy to the unassigned list", "b1", "p1", "unassigned-list", true, "unassigned-placeholder", ""},
        {"over its own list", "b1", "p1", "pool-body-p1", true, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QQuickItem* target = item(c.over);
        ASSERT_NE(target, nullptr);
        dragTo(card(c.athlete, c.list), centre(target), c.shift, true);
        ASSERT_TRUE(shown("floating-card"));
        settle(300);  // the tooltip fades in
        const bool taken = *c.placeholder != '\0';
        if (taken)
            EXPECT_TRUE(shown(c.placeholder));
        // Any placeholder other than the expected one must stay hidden. For a refused drop the
        // expected name is empty, so it matches none and all five are checked. string_view
        // compares the characters; comparing two const char* would compare addresses.
        for (const char* other : {"pool-placeholder-p2", "pool-placeholder-p3", "pool-placeholder-pg",
                                  "new-pool-placeholder", "unassigned-placeholder"})
            if (std::string_view(other) != c.placeholder)
                EXPECT_FALSE(shown(other)) << other;
        // The badge needs both Shift and a drop that would be taken; a refused copy shows the
        // refusal badge instead.
        EXPECT_EQ(shown("copy-badge"), taken && c.shift);
        EXPECT_EQ(tipOpen(), *c.refusal != '\0');
        EXPECT_EQ(shown("refusal-badge"), *c.refusal != '\0');
        // Compared by its beginning, since the table holds just the first part of the message.
        if (*c.refusal)
            EXPECT_TRUE(text("drop-refusal-tip").startsWith(QString::fromUtf8(c.refusal))) << text("drop-refusal-tip").toStdString();
        // Dropped on the heading, where nothing takes it, so the next case starts from unchanged
        // pools.
        release(centreOf("pools-heading"), c.shift ? Qt::ShiftModifier : Qt::NoModifier);
        settle(300);  // and out
        EXPECT_FALSE(dialogOpen("drop-refusal-tip"));
    }
    EXPECT_FALSE(copy().hasUnsavedChanges());

    // The reason in German; released there, the refused copy changes nothing.
    setLocale("de");
    dragTo(card("b1", "p1"), centreOf("pool-body-p2"), true, true);
    settle(300);
    ASSERT_TRUE(tipOpen());
    EXPECT_TRUE(text("drop-refusal-tip").startsWith("Ben Adler ist bereits im Pool U12 m -32kg;"))
        << text("drop-refusal-tip").toStdString();
    // Unlike the cases above, this one lets go over the refusing pool itself, so the refusal is
    // tested on the drop and not just in the feedback.
    release(centreOf("pool-body-p2"), Qt::ShiftModifier);
    EXPECT_FALSE(copy().hasUnsavedChanges());
    EXPECT_EQ(poolsText(), "p1=b1,b2 p2=b3 p3=c1 pg=g1");
}

TEST_F(PoolsViewUi, CopyPickerListsOnlyPoolsTheCopyMayGoInto)
{
    d.open(Json::array({athlete("b1", "Adler", "Ben", "male", 11, 29, "JC Nord"),
                        athlete("b3", "Conte", "Leo", "male", 11, 33, "Budokan"),
                        athlete("c1", "Ernst", "Max", "male", 12, 40, "Budokan"),
                        athlete("g1", "Gruber", "Lea", "female", 11, 30, "JC Süd"),
                        athlete("g2", "Haas", "Mia", "female", 12, 41, "JC Süd")}),
           Json::array({pool("p1", {"b1"}), pool("p2", {"b3"}), pool("p3", {"c1"}), pool("pg", {"g1"}),
                        pool("pg14", {"g2"}), pool("mix", {"c1", "g2"})}));
    // Opens the copy picker from the keyboard and returns the pool ids it offers, in order. It
    // uses EXPECT because the ASSERT macros return without a value, which a lambda returning a
    // list does not allow.
    const auto pickerTargets = [this](const char* athlete, const char* list) {
        card(athlete, list)->forceActiveFocus(Qt::TabFocusReason);
        key(Qt::Key_Menu, 200);
        EXPECT_TRUE(dialogOpen("athlete-card-menu"));
        key(Qt::Key_Down);
        key(Qt::Key_Down);
        key(Qt::Key_Return, 300);  // "Copy to pool …"
        EXPECT_TRUE(dialogOpen("pool-target-picker"));
        QStringList out;
        for (const QVariant& t : object("pool-target-picker")->property("targets").toList())
            out << t.toMap()["target"].toString();
        // Closes the picker without choosing, so the next call finds the pools as they were.
        key(Qt::Key_Escape, 400);
        return out;
    };
    // The U12 boy: the U14 boys' pool and the mixed U14 pool; no girls' pool, not p2 of his lane.
    EXPECT_EQ(pickerTargets("b1", "p1"), QStringList({"p3", "mix"}));
    // The U12 girl: likewise only the other age class.
    EXPECT_EQ(pickerTargets("g1", "pg"), QStringList({"pg14", "mix"}));
    EXPECT_FALSE(copy().hasUnsavedChanges());
}

namespace {

// 150 U12 boys, a1 lightest to a149 heaviest: a0–a99 unassigned, a100–a149 in
// ten pools of five (q0 … q9).
void openLargeTournament(PoolsDriver& d)
{
    Json athletes = Json::array();
    Json pools = Json::array();
    for (int i = 0; i < 150; ++i) {
        const std::string id = "a" + std::to_string(i);
        athletes.push_back(d.athlete(id.c_str(), "Adler", ("Ben" + std::to_string(i)).c_str(), "male", 11,
                                     20 + i * 0.25, "JC Nord"));
        if (i >= 100) {
            // A new pool starts at every fifth athlete: a100 opens q0, a105 opens q1. As the very
            // first pooled athlete opens one, back() below always has a pool to add to. a137 thus
            // lands in q7, since 37 / 5 = 7.
            if ((i - 100) % 5 == 0)
                pools.push_back(PoolsDriver::pool(("q" + std::to_string((i - 100) / 5)).c_str(), {}));
            pools.back()["athleteUuids"].push_back(id);
        }
    }
    d.open(std::move(athletes), std::move(pools));
}

} // namespace

TEST_F(PoolsViewUi, EachListIsOneTabStop)
{
    openLargeTournament(d);
    QQuickItem* first = card("a0", "unassigned");
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus(Qt::TabFocusReason);
    settle();
    // Once round the window: every stop counted, the cards among them.
    int stops = 0, cards = 0;
    QStringList seen;
    // Tab is pressed before the test for the end, since the focus starts on the very card that
    // ends the round. The limit of 400 stops the loop if the focus never comes back.
    do {
        key(Qt::Key_Tab, 10);
        ++stops;
        QQuickItem* at = ui.window()->activeFocusItem();
        const QString name = at ? at->objectName() : QString();
        seen << name;
        if (name.startsWith("athlete-card-"))
            ++cards;
    } while (ui.window()->activeFocusItem() != first && stops < 400);
    EXPECT_EQ(ui.window()->activeFocusItem(), first) << seen.join(' ').toStdString();
    // With 150 athletes, a list that made each card a stop would go far beyond 40.
    EXPECT_LT(stops, 40) << seen.join(' ').toStdString();
    // One card per list: the unassigned list's and the first pool's.
    EXPECT_EQ(cards, 2) << seen.join(' ').toStdString();
    EXPECT_TRUE(seen.contains("athlete-card-a100-q0")) << seen.join(' ').toStdString();

    // Back into a list, the focus returns to the card it left.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    ASSERT_EQ(focusedName(), "athlete-card-a2-unassigned");
    // Tab leaves the list from a2 and Shift+Tab enters it again; landing on a0 would mean the list
    // had forgotten its place.
    key(Qt::Key_Tab);
    QTest::keyClick(ui.window(), Qt::Key_Tab, Qt::ShiftModifier);
    settle(50);
    EXPECT_EQ(focusedName(), "athlete-card-a2-unassigned");
}

TEST_F(PoolsViewUi, ArrowKeysKeepTheFocusedCardInView)
{
    openLargeTournament(d);
    // Returns the name of the focused card, or a text saying what is wrong, so that one comparison
    // checks both which card it is and that it is in view.
    const auto focusedInside = [this](const char* list) {
        QQuickItem* focused = ui.window()->activeFocusItem();
        QQuickItem* view = item(list);
        if (!focused || !view)
            return QString("no focus");
        const QRectF box = focused->mapRectToItem(view, QRectF(0, 0, focused->width(), focused->height()));
        // The card's box is in the view's own coordinates, so 0 to height is the visible part. A
        // card cut off at either edge counts as outside.
        if (box.top() < 0 || box.bottom() > view->height())
            return focused->objectName() + " outside";
        return focused->objectName();
    };
    card("a0", "unassigned")->forceActiveFocus(Qt::TabFocusReason);
    for (int i = 0; i < 60; ++i)
        QTest::keyClick(ui.window(), Qt::Key_Down);
    settle(50);
    EXPECT_EQ(focusedInside("unassigned-list"), "athlete-card-a60-unassigned");
    key(Qt::Key_End);
    EXPECT_EQ(focusedInside("unassigned-list"), "athlete-card-a99-unassigned");
    key(Qt::Key_PageUp);
    const QString paged = focusedInside("unassigned-list");
    // How far a page goes depends on the height of the view, so any unassigned card other than a99
    // will do, as long as it is in view.
    EXPECT_TRUE(paged.startsWith("athlete-card-a") && paged.endsWith("-unassigned") && paged != "athlete-card-a99-unassigned")
        << paged.toStdString();
    key(Qt::Key_Home);
    EXPECT_EQ(focusedInside("unassigned-list"), "athlete-card-a0-unassigned");

    // Across to the pools, down through them: pool by pool, card by card.
    key(Qt::Key_Right);
    EXPECT_EQ(focusedInside("pools-list"), "athlete-card-a100-q0");
    for (int i = 0; i < 37; ++i)
        QTest::keyClick(ui.window(), Qt::Key_Down);
    settle(50);
    // 37 steps on from a100, across seven pool borders: a137, the third card of q7.
    EXPECT_EQ(focusedInside("pools-list"), "athlete-card-a137-q7");
    // In the pools list a page is a pool: from the middle of q7 the focus goes to the first card
    // of q8.
    key(Qt::Key_PageDown);
    EXPECT_EQ(focusedInside("pools-list"), "athlete-card-a140-q8");
    key(Qt::Key_End);
    EXPECT_EQ(focusedInside("pools-list"), "athlete-card-a149-q9");
    key(Qt::Key_Home);
    EXPECT_EQ(focusedInside("pools-list"), "athlete-card-a100-q0");
    key(Qt::Key_Left);
    // a0 is where the focus last was in this list, after the Home key.
    EXPECT_EQ(focusedInside("unassigned-list"), "athlete-card-a0-unassigned");
}

TEST_F(PoolsViewUi, TheMenuKeyActsOnTheFocusedCardOnly)
{
    openLargeTournament(d);
    // Arrow keys to a card far down, then the menu key: its menu, its move.
    card("a0", "unassigned")->forceActiveFocus(Qt::TabFocusReason);
    for (int i = 0; i < 70; ++i)
        QTest::keyClick(ui.window(), Qt::Key_Down);
    settle(50);
    ASSERT_EQ(focusedName(), "athlete-card-a70-unassigned");
    key(Qt::Key_Menu, 200);
    ASSERT_TRUE(dialogOpen("athlete-card-menu"));
    key(Qt::Key_Return, 400);  // "Move to new pool"
    EXPECT_TRUE(poolsText().endsWith("=a70")) << poolsText().toStdString();

    // The focus went with the card into its new pool; Home leads to the first pool.
    EXPECT_TRUE(focusedName().startsWith("athlete-card-a70-") && !focusedName().endsWith("-unassigned"))
        << focusedName().toStdString();
    key(Qt::Key_Home);
    // The third card of q3.
    for (int i = 0; i < 17; ++i)
        QTest::keyClick(ui.window(), Qt::Key_Down);
    settle(50);
    // 17 steps from a100 give a117; 17 / 5 = 3 with 2 left over, hence the third card of q3.
    ASSERT_EQ(focusedName(), "athlete-card-a117-q3");
    QTest::keyClick(ui.window(), Qt::Key_F10, Qt::ShiftModifier);
    settle(200);
    ASSERT_TRUE(dialogOpen("athlete-card-menu"));
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Down);
    key(Qt::Key_Return, 400);  // "Remove from pool"
    // The space at the end is part of the check: it closes the entry of q3, so no further member
    // can follow a119.
    EXPECT_TRUE(poolsText().contains("q3=a115,a116,a118,a119 ")) << poolsText().toStdString();

    // With the focus on a button, the key opens no card's menu.
    item("sort-pools-btn")->forceActiveFocus(Qt::TabFocusReason);
    key(Qt::Key_Menu, 200);
    EXPECT_FALSE(dialogOpen("athlete-card-menu"));
}
