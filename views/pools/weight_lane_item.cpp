/*
 * Paints one row of the lanes model as bars for its pools and dots for its athletes, and turns the
 * pointer over them into hover, clicks and drags. relayout() measures the row into m_layout;
 * painting, hit tests and the bar list for QML then read positions from that layout and contents
 * from the model, so the two have to describe the same lane. A press on a dot hands the athlete to
 * PoolsDrag, whose signals come back to followDrag(), which names the drop target under the
 * pointer with enter() and leave(). The drop itself is not carried out here.
 */
#include "views/pools/weight_lane_item.h"

#include "model/json/json_access.h"
#include "model/record_list.h"
#include "views/pools/pools_drag.h"
#include "views/pools/weight_lanes_model.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace kivora {
namespace {

// The card of a dot: an athlete of a pool, or (pool -1) an unassigned one.
const AthleteCard& dotCard(const WeightLane& lane, int pool, int member)
{
    // Neither index is checked, so callers take the lane from laidOutLane() first, which compares
    // it with the layout the indexes come from.
    const auto m = static_cast<std::size_t>(member);
    return pool < 0 ? lane.unassigned[m] : lane.pools[static_cast<std::size_t>(pool)].card.athletes[m];
}

} // namespace

WeightLaneItem::WeightLaneItem(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    // Other buttons are not taken, so their presses go on to the items below. Without the hover
    // flag no hover event would arrive, and neither highlight nor cursor would change.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
}

QAbstractItemModel* WeightLaneItem::lanesModel() const
{
    return m_lanes;
}

void WeightLaneItem::setLanes(QAbstractItemModel* model)
{
    // The property takes the general model type; a model of another class casts to null, and the
    // lane is then empty.
    WeightLanesModel* lanes = qobject_cast<WeightLanesModel*>(model);
    if (lanes == m_lanes)
        return;
    // Cuts every connection from the old model to this item; otherwise its changes would go on
    // triggering layouts here.
    if (m_lanes)
        disconnect(m_lanes, nullptr, this, nullptr);
    m_lanes = lanes;
    if (lanes) {
        // Both ends of the range count: a change of rows 2 to 4 reloads the item of row 3, but not
        // that of row 5.
        connect(lanes, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
            if (m_row >= a.row() && m_row <= b.row())
                reload();
        });
        connect(lanes, &QAbstractItemModel::modelReset, this, &WeightLaneItem::reload);
        // Rows before this one came or went: the row number follows, the layout with it.
        connect(lanes, &QAbstractItemModel::rowsInserted, this, &WeightLaneItem::reload);
        connect(lanes, &QAbstractItemModel::rowsRemoved, this, &WeightLaneItem::reload);
    }
    // Sent while the old layout still stands; laneChanged, from the reload below, is the signal
    // that the bars are new.
    emit lanesChanged();
    reload();
}

void WeightLaneItem::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    emit rowChanged();
    reload();
}

void WeightLaneItem::setDrag(PoolsDrag* drag)
{
    if (drag == m_drag)
        return;
    if (m_drag)
        disconnect(m_drag, nullptr, this, nullptr);
    m_drag = drag;
    if (drag) {
        // The target depends on the pointer and on whether a drag runs, so both signals go through
        // followDrag(). A verdict changes only the drop colour, so a repaint is enough.
        connect(drag, &PoolsDrag::pointerChanged, this, &WeightLaneItem::followDrag);
        connect(drag, &PoolsDrag::activeChanged, this, &WeightLaneItem::followDrag);
        connect(drag, &PoolsDrag::verdictChanged, this, [this] { update(); });
    }
    emit dragChanged();
}

void WeightLaneItem::setCurrentBar(int bar)
{
    if (bar == m_currentBar)
        return;
    // The value is stored unchecked: paint() compares it with each bar's index, so -1 outlines
    // nothing, and relayout() lowers it when bars disappear.
    m_currentBar = bar;
    emit currentBarChanged();
    update();
}

void WeightLaneItem::setFont(const QFont& font)
{
    if (font == m_font)
        return;
    m_font = font;
    emit styleChanged();
    // Text widths feed the layout, so a new font needs it redone, whereas a new colour in
    // setColor() only needs a repaint.
    relayout();
}

void WeightLaneItem::setColor(QColor& member, const QColor& c)
{
    if (member == c)
        return;
    member = c;
    emit styleChanged();
    update();
}

// Points at the model's own row, so it is fetched again for each use rather than kept across model
// changes. Null without a model or with a row outside it.
const WeightLane* WeightLaneItem::lane() const
{
    if (!m_lanes || m_row < 0 || m_row >= m_lanes->rowCount())
        return nullptr;
    return &m_lanes->rowAt(m_row);
}

const WeightLane* WeightLaneItem::laidOutLane() const
{
    // Between a change of the rows and this item's new row the layout may
    // describe another lane: then nothing is drawn or hit until it follows.
    const WeightLane* l = lane();
    // One bar per pool and one dot per athlete are expected: pools of 3 and 4 athletes plus 1
    // unassigned need 2 bars and 8 dots.
    if (!l || l->pools.size() != m_layout.bars.size())
        return nullptr;
    std::size_t dots = l->unassigned.size();
    for (const LanePool& p : l->pools)
        dots += p.card.athletes.size();
    return dots == m_layout.dots.size() ? l : nullptr;
}

void WeightLaneItem::reload()
{
    relayout();
}

void WeightLaneItem::relayout()
{
    const WeightLane* l = lane();
    if (!l) {
        m_layout = LaneLayout{};
    } else {
        // The lane's shape needs text widths but not the font itself, so the measuring is passed
        // in as a function. It must use the same font as paint(), or the labels would not fit the
        // places laid out for them.
        const QFontMetricsF metrics(m_font);
        m_layout = layoutLane(
            laneShapeOf(*l, *m_lanes, [&](const QString& text) { return metrics.horizontalAdvance(text); }),
            width(), m_metrics);
    }
    setImplicitHeight(m_layout.height);
    m_bars.clear();
    for (int b = 0; b < barCount(); ++b) {
        const QRectF box = barRect(b);
        m_bars.append(QVariantMap{{QStringLiteral("pool"), barPool(b)},
                                  {QStringLiteral("name"), barName(b)},
                                  {QStringLiteral("tip"), barTip(b)},
                                  {QStringLiteral("x"), box.x()},
                                  {QStringLiteral("y"), box.y()},
                                  {QStringLiteral("width"), box.width()},
                                  {QStringLiteral("height"), box.height()}});
    }
    // With bar 3 current and only 2 bars left, bar 1 becomes current; with none left it becomes
    // -1. The hovered bar is dropped instead, since the pointer may no longer be over a bar.
    if (m_currentBar >= barCount())
        setCurrentBar(barCount() - 1);
    if (m_hoveredBar >= barCount())
        setHovered(-1);
    // Raised before the signal, so its handlers already read the new number.
    ++m_revision;
    emit laneChanged();
    update();
}

void WeightLaneItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // The height is a result of the layout, not an input. Reacting to it as well would lay out
    // again after each change of the implicit height that the item's height follows.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

QRectF WeightLaneItem::barRect(int bar) const
{
    if (bar < 0 || bar >= barCount())
        return {};
    const LaneLayout::Bar& b = m_layout.bars[static_cast<std::size_t>(bar)];
    // Starts at cellTop, not at the top of the painted bar, so the rectangle includes the bar's
    // space above it.
    return QRectF(QPointF(b.left, b.cellTop), QPointF(b.right, b.bottom));
}

QString WeightLaneItem::barName(int bar) const
{
    const WeightLane* l = lane();
    // Checked against the row as it is now, not against the layout, so an index left over from an
    // older layout gives an empty string instead of reading past the pools.
    if (!l || bar < 0 || bar >= static_cast<int>(l->pools.size()))
        return {};
    return m_lanes->barName(l->pools[static_cast<std::size_t>(bar)]);
}

QString WeightLaneItem::barTip(int bar) const
{
    const WeightLane* l = lane();
    if (!l || bar < 0 || bar >= static_cast<int>(l->pools.size()))
        return {};
    return m_lanes->barTip(l->pools[static_cast<std::size_t>(bar)]);
}

QString WeightLaneItem::barPool(int bar) const
{
    const WeightLane* l = lane();
    if (!l || bar < 0 || bar >= static_cast<int>(l->pools.size()))
        return {};
    return QString::fromStdString(l->pools[static_cast<std::size_t>(bar)].card.uuid);
}

int WeightLaneItem::barNearest(qreal x) const
{
    int best = -1;
    qreal distance = 0;
    // Only the horizontal centre counts, not the bar's height in the lane. For bars at 100-200 and
    // 180-300, x = 190 is 40 from the first centre and 50 from the second, so the first wins; on a
    // tie the lower index stays. Without bars the result is -1.
    for (int b = 0; b < barCount(); ++b) {
        const LaneLayout::Bar& bar = m_layout.bars[static_cast<std::size_t>(b)];
        const qreal d = std::abs((bar.left + bar.right) / 2 - x);
        if (best < 0 || d < distance) {
            best = b;
            distance = d;
        }
    }
    return best;
}

QPointF WeightLaneItem::dotCentre(const QString& athleteUuid) const
{
    const WeightLane* l = laidOutLane();
    if (!l)
        return {-1, -1};
    const std::string id = athleteUuid.toStdString();
    for (const LaneLayout::Dot& d : m_layout.dots) {
        const Json* athlete = dotCard(*l, d.pool, d.member).athlete;
        const std::string* uuid = uuidOf(*athlete);
        // An athlete without a uuid is passed over. One who sits in several pools has several
        // dots, and the first in layout order is returned.
        if (uuid && *uuid == id)
            return {d.x, d.y};
    }
    return {-1, -1};
}

QColor WeightLaneItem::dropColour() const
{
    // Without a drag object the focus colour is used; the danger colour needs a drag that is not
    // accepted.
    return m_drag && !m_drag->accepted() ? m_hard : m_focus;
}

QColor WeightLaneItem::levelColor(int level) const
{
    return level == 2 ? m_hard : level == 1 ? m_soft : m_ok;
}

namespace {

int levelOf(const LanePool& p)
{
    // A hard violation outranks soft ones: one hard and three soft give 2, only soft ones give 1,
    // none gives 0. levelColor() turns these numbers into colours.
    return !p.card.hard.empty() ? 2 : !p.card.soft.empty() ? 1 : 0;
}

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(alpha);
    return c;
}

} // namespace

void WeightLaneItem::paint(QPainter* painter)
{
    const WeightLane* l = laidOutLane();
    if (!l)
        return;
    const LaneLayout& g = m_layout;
    const LaneMetrics& m = m_metrics;
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setFont(m_font);
    const QFontMetricsF metrics(m_font);

    // A drop onto free space of this lane makes a new pool; onto its lower zone takes the athlete out.
    if (m_dropHit.kind == LaneHit::Axis || m_dropHit.kind == LaneHit::Unassigned) {
        // Either zone reaches 6 beyond the lane on both sides, hence the 12 in the width. The
        // upper one ends 2 below the axis: with a header of 20 and the axis at 90 it is 72 high
        // and ends at 92.
        const bool axis = m_dropHit.kind == LaneHit::Axis;
        const QRectF zone = axis ? QRectF(g.left - 6, m.header, g.right - g.left + 12, g.axisY - m.header + 2)
                                 : QRectF(g.left - 6, g.unassignedTop, g.right - g.left + 12,
                                          g.unassignedBottom - g.unassignedTop);
        const QColor tone = dropColour();
        painter->setPen(QPen(tone, 1, Qt::DashLine));
        painter->setBrush(withAlpha(tone, 0.08));
        painter->drawRoundedRect(zone, 6, 6);
    }

    // Class limits and labels.
    painter->setPen(QPen(withAlpha(m_quiet, 0.55), 1, Qt::DashLine));
    for (double x : g.marks)
        painter->drawLine(QPointF(x, m.header + 2), QPointF(x, g.axisY));
    painter->setPen(m_quiet);
    for (const LaneLayout::Label& label : g.labels) {
        const QString text = m_lanes->classText(l->classes[static_cast<std::size_t>(label.band)]);
        const qreal w = metrics.horizontalAdvance(text);
        painter->drawText(QRectF(label.centre - w / 2 - 2, m.header, w + 4, m.bandLabels),
                          Qt::AlignCenter, text);
    }

    // The axis and its numbers.
    painter->setPen(QPen(m_quiet, 1));
    painter->drawLine(QPointF(g.left, g.axisY), QPointF(g.right, g.axisY));
    QFont small = m_font;
    // A QFont is sized in points or in pixels and reports -1 for the other, so the one in use is
    // scaled. A pixel size stays at 8 or more: 12 becomes 10, while 8 would become 7 and is kept
    // at 8.
    if (m_font.pointSizeF() > 0)
        small.setPointSizeF(m_font.pointSizeF() * 0.85);
    else if (m_font.pixelSize() > 0)
        small.setPixelSize(std::max(8, int(std::lround(m_font.pixelSize() * 0.85))));
    painter->setFont(small);
    const QFontMetricsF smallMetrics(small);
    // Far enough left that the first number is always drawn.
    qreal lastEnd = -1e9;
    for (const LaneLayout::Tick& t : g.ticks) {
        painter->drawLine(QPointF(t.x, g.axisY), QPointF(t.x, g.axisY + 3));
        const QString text = m_lanes->weightText(t.kg);
        const qreal w = smallMetrics.horizontalAdvance(text);
        // Keeps the number inside the item: in a width of 400, a text 30 wide centred on 395 would
        // start at 380 and is moved to 370.
        const qreal x = std::max(0.0, std::min(t.x - w / 2, width() - w));
        // A number closer than 4 to the last one drawn is left out, though its tick mark stays.
        // After a text ending at 120, one starting at 122 is skipped, and lastEnd stays at 120 for
        // the next.
        if (x < lastEnd + 4)
            continue;
        painter->drawText(QRectF(x, g.axisY + 3, w + 1, m.tickLabels), Qt::AlignLeft | Qt::AlignVCenter, text);
        lastEnd = x + w;
    }
    painter->setFont(m_font);

    // Bars, then their dots on top.
    for (std::size_t p = 0; p < l->pools.size(); ++p) {
        const LaneLayout::Bar& bar = g.bars[p];
        const QColor colour = levelColor(levelOf(l->pools[p]));
        const bool target = m_dropHit.kind == LaneHit::Bar && m_dropHit.pool == static_cast<int>(p);
        const bool hovered = m_hoveredBar == static_cast<int>(p);
        const QRectF rect(QPointF(bar.left, bar.top), QPointF(bar.right, bar.bottom));
        painter->setPen(QPen(colour, 1));
        painter->setBrush(withAlpha(colour, target || hovered ? 0.45 : 0.25));
        painter->drawRoundedRect(rect, m.track / 2, m.track / 2);
        if (target) {
            // Where the drop would land; in the danger colour when a rule refuses it.
            painter->setPen(QPen(dropColour(), 2));
            painter->setBrush(Qt::NoBrush);
            painter->drawRoundedRect(rect.adjusted(-2, -2, 2, 2), m.track / 2 + 2, m.track / 2 + 2);
        }
        if (m_currentBar == static_cast<int>(p)) {
            painter->setPen(QPen(m_focus, 2));
            painter->setBrush(Qt::NoBrush);
            // The top edge is raised to 3 above cellTop, so the focus outline takes in the space
            // above the bar: with top 40 and cellTop 26 it moves up by 17, to 23.
            painter->drawRoundedRect(rect.adjusted(-3, -3 - (bar.top - bar.cellTop), 3, 3), m.track / 2 + 3,
                                     m.track / 2 + 3);
        }
    }
    const qreal r = m.dot / 2;
    for (const LaneLayout::Dot& d : g.dots) {
        const Json* athlete = dotCard(*l, d.pool, d.member).athlete;
        const std::string* uuid = uuidOf(*athlete);
        // Matched by uuid, not by place, so an athlete who sits in two pools has both dots faded
        // during the drag.
        const bool dragged = !m_draggedAthlete.isEmpty() && uuid && m_draggedAthlete.toStdString() == *uuid;
        if (d.pool < 0) {
            painter->setPen(QPen(m_text, 1.5));
            painter->setBrush(m_background);
        } else {
            const QColor colour = levelColor(levelOf(l->pools[static_cast<std::size_t>(d.pool)]));
            painter->setPen(QPen(m_background, 1));
            // Keeps the dot distinct from its bar on either kind of background: a factor of 115
            // darkens the colour, while one below 100, as the 90 here, makes it lighter.
            painter->setBrush(dragged ? withAlpha(colour, 0.3) : colour.darker(m_background.lightness() > 128 ? 115 : 90));
        }
        if (dragged && d.pool < 0)
            painter->setPen(QPen(withAlpha(m_text, 0.3), 1.5));
        painter->drawEllipse(QPointF(d.x, d.y), r, r);
    }
}

void WeightLaneItem::setHovered(int bar)
{
    if (bar == m_hoveredBar)
        return;
    m_hoveredBar = bar;
    emit hoveredBarChanged();
    update();
}

void WeightLaneItem::hoverEnterEvent(QHoverEvent* event)
{
    hoverMoveEvent(event);
}

void WeightLaneItem::hoverMoveEvent(QHoverEvent* event)
{
    const LaneHit hit = hitLane(m_layout, event->position().x(), event->position().y(), m_metrics);
    // A dot in a pool highlights its bar. An unassigned dot has pool -1 and highlights nothing.
    setHovered(hit.kind == LaneHit::Bar || (hit.kind == LaneHit::Dot && hit.pool >= 0) ? hit.pool : -1);
    setCursor(hit.kind == LaneHit::Dot ? Qt::OpenHandCursor
              : hit.kind == LaneHit::Bar ? Qt::PointingHandCursor
                                         : Qt::ArrowCursor);
}

void WeightLaneItem::hoverLeaveEvent(QHoverEvent*)
{
    setHovered(-1);
}

void WeightLaneItem::mousePressEvent(QMouseEvent* event)
{
    const WeightLane* l = laidOutLane();
    const LaneHit hit = l ? hitLane(m_layout, event->position().x(), event->position().y(), m_metrics) : LaneHit{};
    // Cleared first, so a press that ends in one of the ignored cases leaves no bar waiting for a
    // release.
    m_pressedBar = -1;
    if (hit.kind == LaneHit::Dot && m_drag) {
        const AthleteCard& card = dotCard(*l, hit.pool, hit.member);
        const Json* athlete = card.athlete;
        const std::string* uuid = uuidOf(*athlete);
        // The drag knows athletes by uuid, so one without it cannot be picked up, and the press
        // goes on to the items below.
        if (!uuid) {
            event->ignore();
            return;
        }
        const QString source = hit.pool < 0 ? QStringLiteral("unassigned") : barPool(hit.pool);
        // The floating card hangs below and right of the pointer, leaving the bars under it in view.
        m_drag->press(QString::fromStdString(*uuid), source, m_lanes->athleteMap(card),
                      event->scenePosition(), QPointF(-16, -16), event->modifiers().toInt(), window());
        // A click without a drag opens the pool's card, as on its bar.
        m_pressedBar = hit.pool;
        // Stops an enclosing item, such as a Flickable, from taking over the mouse once the
        // pointer moves. For an unassigned dot m_pressedBar is -1 here, so its release opens
        // nothing.
        setKeepMouseGrab(true);
        setCursor(Qt::ClosedHandCursor);
        event->accept();
        return;
    }
    if (hit.kind == LaneHit::Bar) {
        m_pressedBar = hit.pool;
        setKeepMouseGrab(true);
        event->accept();
        return;
    }
    // Also reached by a dot when no drag object is set. Ignoring the press leaves it to the items
    // below, and this item then gets no move or release for it.
    event->ignore();
}

void WeightLaneItem::mouseMoveEvent(QMouseEvent* event)
{
    // The drag follows the window's events itself.
    event->accept();
}

void WeightLaneItem::mouseReleaseEvent(QMouseEvent* event)
{
    setKeepMouseGrab(false);
    // Read and cleared in one step, before the early return and before barActivated, whose
    // handlers may change the view.
    const int pressed = std::exchange(m_pressedBar, -1);
    event->accept();
    // While a drag is active the release belongs to it and must not open a card as well.
    if (pressed < 0 || (m_drag && m_drag->active()))
        return;
    const LaneHit hit = hitLane(m_layout, event->position().x(), event->position().y(), m_metrics);
    // Press and release have to meet the same pool: pressing bar 2 and letting go over bar 3 does
    // nothing, while going from a dot to its own bar still counts.
    if ((hit.kind == LaneHit::Bar || hit.kind == LaneHit::Dot) && hit.pool == pressed)
        emit barActivated(pressed);
}

QString WeightLaneItem::targetAt(QPointF local, LaneHit& hit) const
{
    hit = {};
    // The drag's pointer can be anywhere in the scene, so points outside the item are ruled out
    // before the hit test.
    if (!laidOutLane() || !contains(local))
        return {};
    hit = hitLane(m_layout, local.x(), local.y(), m_metrics);
    switch (hit.kind) {
    case LaneHit::Dot:
        // A dot stands for what it lies in, its bar or the unassigned zone. The member is dropped
        // as well, so moving between a bar and its dots gives the same hit and no repaint, and
        // paint() needs to highlight only bars and zones.
        if (hit.pool < 0) {
            hit = {LaneHit::Unassigned, -1, -1};
            return QStringLiteral("unassigned");
        }
        hit = {LaneHit::Bar, hit.pool, -1};
        return barPool(hit.pool);
    case LaneHit::Bar:
        return barPool(hit.pool);
    case LaneHit::Axis:
        return QStringLiteral("_virtual");
    case LaneHit::Unassigned:
        return QStringLiteral("unassigned");
    case LaneHit::Nothing:
        break;
    }
    return {};
}

void WeightLaneItem::followDrag()
{
    if (!m_drag)
        return;
    LaneHit hit;
    QString target;
    // With the drag over or the lane hidden, target and hit stay empty, and the comparisons below
    // then leave the old target and remove the highlight.
    if (m_drag->active() && isVisible()) {
        target = targetAt(mapFromScene(m_drag->pointer()), hit);
        m_draggedAthlete = m_drag->athlete();
    } else {
        m_draggedAthlete.clear();
    }
    if (target != m_target) {
        if (!m_target.isEmpty())
            m_drag->leave(m_target);
        m_target = target;
        // Entered after every lane has left what it named, so a lane left later
        // cannot clear the same target ("_virtual") named here.
        if (!target.isEmpty())
            QMetaObject::invokeMethod(
                this,
                [this, target] {
                    // By the time this runs the pointer may have moved on or the drag object may
                    // be gone, so only a target that still holds is entered. If the item itself is
                    // destroyed first, Qt drops the call.
                    if (m_drag && m_target == target)
                        m_drag->enter(target);
                },
                Qt::QueuedConnection);
    }
    // The hit can change while the target's name stays the same, so the highlight is compared
    // separately.
    if (!(hit == m_dropHit)) {
        m_dropHit = hit;
        update();
    } else if (!m_drag->active()) {
        // When a drag ends with the pointer outside this lane, the hit was empty before and after,
        // but the faded dot still has to be painted in full again.
        update();
    }
}

} // namespace kivora
