#pragma once
// Helpers for the pools view on the real window: a session with athletes and
// pools, the cards found by athlete and list, and drags with the mouse as the
// window system delivers them (press, moves that report the Shift state, release).
#include "pools/pool_analysis.h"
#include "views_support.h"

#include <QMouseEvent>
#include <QQuickItem>
#include <QTest>

namespace kivora::test {

// Drives the pools view of a ViewsUi's window.
class PoolsDriver {
public:
    explicit PoolsDriver(ViewsUi& views) : v(views) {}
    ViewsUi& v;

    // An athlete of the given age against the analysis's reference year.
    Json athlete(const char* id, const char* last, const char* first, const char* sex, int age, double weight,
                 const char* team)
    {
        const int year = v.scope().get<PoolAnalysis>()->referenceYear() - age;
        return {{"lastName", last}, {"firstName", first}, {"sex", sex}, {"yearOfBirth", year}, {"weight", weight},
                {"team", team}, {"uuid", id}};
    }

    static Json pool(const char* id, std::initializer_list<const char*> members)
    {
        Json ids = Json::array();
        for (const char* m : members)
            ids.push_back(m);
        return {{"uuid", id}, {"athleteUuids", ids}, {"ageClassUuid", nullptr}};
    }

    // Starts a clean session with these athletes and pools and shows the view.
    void open(Json athletes, Json pools)
    {
        v.activeCleanSession();
        v.copy().classes().resetToDefaults();
        v.copy().fighters().replaceAll(std::move(athletes));
        v.copy().pools().setPools(std::move(pools));
        v.copy().markSaved();
        v.settle();
        v.navigate("/pools");
        v.settle(100);
    }

    QPoint centreOf(const char* name) { return v.centre(v.item(name)); }

    QQuickItem* card(const char* athlete, const char* list)
    {
        return v.item((std::string("athlete-card-") + athlete + "-" + list).c_str());
    }

    QString poolsText()
    {
        QStringList out;
        for (const Json& p : v.copy().pools().pools()) {
            QStringList ids;
            for (const Json& id : p["athleteUuids"])
                ids << QString::fromStdString(id.get<std::string>());
            out << QString::fromStdString(p["uuid"].get<std::string>()).left(8) + u'=' + ids.join(u',');
        }
        return out.join(u' ');
    }

    void moveMouse(QPoint to, Qt::KeyboardModifiers modifiers)
    {
        QMouseEvent move(QEvent::MouseMove, QPointF(to), v.ui.window()->mapToGlobal(QPointF(to)), Qt::NoButton,
                         Qt::LeftButton, modifiers);
        QCoreApplication::sendEvent(v.ui.window(), &move);
    }

    // Presses on `from`, moves past the start threshold and on to `to` in steps,
    // and, unless `hold`, releases there. Shift held throughout when `shift`.
    void dragTo(QQuickItem* from, QPoint to, bool shift, bool hold = false)
    {
        ASSERT_NE(from, nullptr);
        const Qt::KeyboardModifiers mods = shift ? Qt::ShiftModifier : Qt::NoModifier;
        const QPoint start = v.centre(from);
        QTest::mousePress(v.ui.window(), Qt::LeftButton, mods, start);
        v.settle();
        for (int i = 1; i <= 8; ++i) {
            moveMouse(start + (to - start) * i / 8 + QPoint(i == 1 ? 4 : 0, 0), mods);
            v.settle(10);
        }
        moveMouse(to, mods);
        // The lists passed on the way shrink back (150 ms), which may move the
        // target away from a pointer that stands still; a hand is never quite still.
        v.settle(200);
        moveMouse(to + QPoint(1, 0), mods);
        v.settle(20);
        moveMouse(to, mods);
        v.settle(50);
        if (!hold)
            release(to, mods);
    }
    void release(QPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::mouseRelease(v.ui.window(), Qt::LeftButton, mods, at);
        v.settle(250);
    }
};

} // namespace kivora::test
