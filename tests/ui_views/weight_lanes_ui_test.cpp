// The weight lanes on the real window: the switch and its memory, dragging
// dots between bars with the mouse, keys on bars and their accessible names.
#include "model/change_history.h"
#include "model/prefs/preferences.h"
#include "pools_support.h"
#include "views/pools/weight_lane_item.h"
#include "views/pools/weight_lanes_model.h"

#include <QAccessible>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::PoolsDriver;
using kivora::test::ViewsUi;

namespace {

// U12 boys: b1 29 kg, b2 30 kg in p1, b3 33 kg in p2; a U14 boy c1 40 kg in
// p3; unassigned: u1, a U12 boy of 31 kg.
class WeightLanesUi : public ::testing::Test, public ViewsUi {
protected:
    void SetUp() override
    {
        d.open(Json::array({d.athlete("b1", "Adler", "Ben", "male", 11, 29, "JC Nord"),
                            d.athlete("b2", "Berg", "Tom", "male", 11, 30, "JC Nord"),
                            d.athlete("b3", "Conte", "Leo", "male", 11, 33, "Budokan"),
                            d.athlete("c1", "Ernst", "Max", "male", 12, 40, "Budokan"),
                            d.athlete("u1", "Fuchs", "Jan", "male", 11, 31, "JC Süd")}),
               Json::array({PoolsDriver::pool("p1", {"b1", "b2"}), PoolsDriver::pool("p2", {"b3"}),
                            PoolsDriver::pool("p3", {"c1"})}));
    }

    void showLanes()
    {
        click("pools-layout-lanes-btn");
        settle(100);
        ASSERT_TRUE(shown("lanes-view"));
    }
    // The lane shown with this label ("U12 · m").
    WeightLaneItem* lane(const QString& label) { return laneIn(ui.window()->contentItem(), label); }
    static WeightLaneItem* laneIn(QQuickItem* item, const QString& label)
    {
        auto* l = qobject_cast<WeightLaneItem*>(item);
        if (l && l->isVisible() && l->lanes() && l->row() >= 0 && l->row() < l->lanes()->rowCount() &&
            l->lanes()->index(l->row(), 0).data(WeightLanesModel::LabelRole).toString() == label)
            return l;
        for (QQuickItem* child : item->childItems())
            if (WeightLaneItem* found = laneIn(child, label))
                return found;
        return nullptr;
    }
    WeightLaneItem* u12() { return lane(QStringLiteral("U12 \u00b7 m")); }
    // A point of a lane in window coordinates.
    QPoint at(WeightLaneItem* l, QPointF local) { return l->mapToScene(local).toPoint(); }
    QPoint dot(WeightLaneItem* l, const char* athlete) { return at(l, l->dotCentre(QString::fromLatin1(athlete))); }
    QPoint bar(WeightLaneItem* l, const char* pool)
    {
        for (int b = 0; b < l->barCount(); ++b)
            if (l->barPool(b) == QLatin1String(pool)) {
                const QRectF r = l->barRect(b);
                // The bar itself, right of its first dot.
                return at(l, QPointF(r.left() + 0.75 * r.width(), r.bottom() - 4));
            }
        ADD_FAILURE() << "no bar of " << pool;
        return {};
    }

    // Press, moves past the threshold in steps, release; as the window system delivers them.
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mousePress(ui.window(), Qt::LeftButton, mods, from);
        settle();
        for (int i = 1; i <= 6; ++i) {
            d.moveMouse(from + (to - from) * i / 6 + QPoint(i == 1 ? 4 : 0, 0), mods);
            settle(10);
        }
        d.moveMouse(to, mods);
        settle(30);
        d.release(to, mods);
    }

    Preferences& prefs() { return *scope().get<Preferences>(); }
    PoolsDriver d{*this};
};

} // namespace

TEST_F(WeightLanesUi, TheSwitchShowsTheLanesAndIsRemembered)
{
    ASSERT_TRUE(shown("pools-list"));
    EXPECT_FALSE(shown("lanes-view"));
    showLanes();
    EXPECT_FALSE(shown("pools-list"));
    EXPECT_EQ(prefs().poolsLayout(), "lanes");
    ASSERT_NE(u12(), nullptr);
    EXPECT_EQ(u12()->barCount(), 2);

    // Another view and back: the lanes again.
    navigate("/athletes");
    navigate("/pools");
    settle(100);
    EXPECT_TRUE(shown("lanes-view"));
    EXPECT_FALSE(shown("pools-list"));

    click("pools-layout-cards-btn");
    EXPECT_TRUE(shown("pools-list"));
    EXPECT_FALSE(shown("lanes-view"));
    EXPECT_EQ(prefs().poolsLayout(), "cards");
}

TEST_F(WeightLanesUi, DraggingADotOntoAnotherBarMovesTheAthleteInOneUndoStep)
{
    showLanes();
    const std::size_t steps = copy().history().undoCount();
    drag(dot(u12(), "b2"), bar(u12(), "p2"));
    EXPECT_EQ(d.poolsText(), "p1=b1 p2=b3,b2 p3=c1");
    EXPECT_EQ(copy().history().undoCount(), steps + 1);
    EXPECT_FALSE(shown("floating-card"));
    // The lane follows: p2's bar now reaches from 30 to 33 kg.
    ASSERT_EQ(u12()->barCount(), 2);
    EXPECT_TRUE(u12()->barName(1).startsWith("-33kg: 30\u201333 kg, 2 Athleten")) << u12()->barName(1).toStdString();

    ASSERT_TRUE(copy().history().undo());
    settle(50);
    EXPECT_EQ(d.poolsText(), "p1=b1,b2 p2=b3 p3=c1");

    // Shift copies, under the same rules as the cards: into the U12 lane's
    // other pool is refused, into the U14 boy's pool allowed.
    drag(dot(u12(), "b2"), bar(u12(), "p2"), Qt::ShiftModifier);
    EXPECT_EQ(d.poolsText(), "p1=b1,b2 p2=b3 p3=c1");
    drag(dot(u12(), "b2"), bar(lane(QStringLiteral("U14 \u00b7 m")), "p3"), Qt::ShiftModifier);
    EXPECT_EQ(d.poolsText(), "p1=b1,b2 p2=b3 p3=c1,b2");
}

TEST_F(WeightLanesUi, DropsOnFreeAxisSpaceAndUnderTheAxis)
{
    showLanes();
    WeightLaneItem* l = u12();
    ASSERT_NE(l, nullptr);
    // u1's hollow dot onto the axis right of every bar: a new pool.
    const LaneLayout& g = l->layout();
    drag(dot(l, "u1"), at(l, QPointF(g.right - 2, g.axisY - 4)));
    const QString pools = d.poolsText();
    EXPECT_TRUE(pools.startsWith("p1=b1,b2 p2=b3 p3=c1 ")) << pools.toStdString();
    EXPECT_TRUE(pools.endsWith("=u1")) << pools.toStdString();

    // b3 dragged under the axis leaves his pool (which goes with him).
    drag(dot(l, "b3"), at(l, QPointF(g.left + 4, l->layout().unassignedTop + 6)));
    EXPECT_TRUE(d.poolsText().startsWith("p1=b1,b2 p3=c1 ")) << d.poolsText().toStdString();
}

TEST_F(WeightLanesUi, KeysMoveBetweenBarsAndEnterShowsThePoolsCard)
{
    showLanes();
    QQuickItem* first = item("lane-bar-p1");
    ASSERT_NE(first, nullptr);
    first->forceActiveFocus(Qt::TabFocusReason);
    settle();
    EXPECT_EQ(u12()->currentBar(), 0);

    key(Qt::Key_Right);
    ASSERT_TRUE(item("lane-bar-p2")->hasActiveFocus());
    key(Qt::Key_Down);
    EXPECT_TRUE(item("lane-bar-p3")->hasActiveFocus());
    // Each lane has its own axis: the bar nearest on screen, U12's 29–30 kg.
    key(Qt::Key_Up);
    EXPECT_TRUE(item("lane-bar-p1")->hasActiveFocus());
    key(Qt::Key_Right);

    key(Qt::Key_Return, 150);
    EXPECT_FALSE(shown("lanes-view"));
    EXPECT_TRUE(shown("pools-list"));
    QQuickItem* card = item("pool-card-p2");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->hasActiveFocus());
    EXPECT_EQ(prefs().poolsLayout(), "cards");
}

TEST_F(WeightLanesUi, AClickOnABarShowsItsCard)
{
    showLanes();
    clickAt("lane-bar-p3", QPointF(2, item("lane-bar-p3")->height() - 4), 150);
    EXPECT_TRUE(shown("pools-list"));
    QQuickItem* card = item("pool-card-p3");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->hasActiveFocus());
}

TEST_F(WeightLanesUi, LanesAndBarsAreNamedForAScreenReader)
{
    showLanes();
    ASSERT_NE(u12(), nullptr);
    QAccessibleInterface* lane = QAccessible::queryAccessibleInterface(u12()->parentItem());
    ASSERT_NE(lane, nullptr);
    EXPECT_EQ(lane->role(), QAccessible::List);
    EXPECT_EQ(lane->text(QAccessible::Name), "U12 \u00b7 m");
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(item("lane-bar-p1"));
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->role(), QAccessible::ListItem);
    EXPECT_EQ(bar->text(QAccessible::Name), "-32kg: 29\u201330 kg, 2 Athleten");

    setLocale("en");
    settle(50);
    EXPECT_EQ(bar->text(QAccessible::Name), "-32kg: 29\u201330 kg, 2 athletes");
}

TEST_F(WeightLanesUi, HoveringABarShowsItsClassRangeAndNames)
{
    showLanes();
    WeightLaneItem* l = u12();
    ASSERT_NE(l, nullptr);
    QObject* tip = l->findChild<QObject*>("lane-bar-tip");
    ASSERT_NE(tip, nullptr);
    EXPECT_FALSE(tip->property("visible").toBool());
    QTest::mouseMove(ui.window(), bar(l, "p1"));
    settle(500);  // the tooltip's delay
    EXPECT_TRUE(tip->property("visible").toBool());
    EXPECT_EQ(tip->property("text").toString(), "-32kg: 29\u201330 kg\nAdler, Ben (29 kg)\nBerg, Tom (30 kg)");
    QTest::mouseMove(ui.window(), at(l, QPointF(4, 4)));
    settle(50);
    EXPECT_FALSE(tip->property("opened").toBool()) << "closing (it fades out)";
}
