#pragma once
// One weight lane on screen, drawn in one item: the class marks and labels,
// the axis with its numbers, the pools' bars with their athletes' dots and the
// unassigned athletes' hollow dots. It starts drags of dots through the pools
// view's drag and, while a drag runs, names the bar or zone under the pointer
// as its target. Layout and hit-testing are the lane geometry's.
#include "views/pools/lane_geometry.h"
#include "views/pools/pools_drag.h"
#include "views/pools/weight_lanes_model.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QVariantList>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace kivora {

class WeightLaneItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // The pools view's lanes model; one of its rows is drawn.
    Q_PROPERTY(QAbstractItemModel* lanes READ lanesModel WRITE setLanes NOTIFY lanesChanged)
    Q_PROPERTY(int row READ row WRITE setRow NOTIFY rowChanged)
    Q_PROPERTY(kivora::PoolsDrag* drag READ drag WRITE setDrag NOTIFY dragChanged)
    // Changes whenever the lane's content or layout does (bindings on bar texts and places use it).
    Q_PROPERTY(int revision READ revision NOTIFY laneChanged)
    Q_PROPERTY(int barCount READ barCount NOTIFY laneChanged)
    // Per bar: {pool, name (accessible), tip, x, y, width, height (its track's cell)}.
    Q_PROPERTY(QVariantList bars READ bars NOTIFY laneChanged)
    // The bar with the keyboard focus (a ring), -1 for none.
    Q_PROPERTY(int currentBar READ currentBar WRITE setCurrentBar NOTIFY currentBarChanged)
    Q_PROPERTY(int hoveredBar READ hoveredBar NOTIFY hoveredBarChanged)
    Q_PROPERTY(QFont font READ font WRITE setFont NOTIFY styleChanged)
    Q_PROPERTY(QColor textColor MEMBER m_text WRITE setTextColor NOTIFY styleChanged)
    Q_PROPERTY(QColor quietColor MEMBER m_quiet WRITE setQuietColor NOTIFY styleChanged)
    Q_PROPERTY(QColor okColor MEMBER m_ok WRITE setOkColor NOTIFY styleChanged)
    Q_PROPERTY(QColor softColor MEMBER m_soft WRITE setSoftColor NOTIFY styleChanged)
    Q_PROPERTY(QColor hardColor MEMBER m_hard WRITE setHardColor NOTIFY styleChanged)
    Q_PROPERTY(QColor focusColor MEMBER m_focus WRITE setFocusColor NOTIFY styleChanged)
    Q_PROPERTY(QColor backgroundColor MEMBER m_background WRITE setBackgroundColor NOTIFY styleChanged)

public:
    explicit WeightLaneItem(QQuickItem* parent = nullptr);

    WeightLanesModel* lanes() const { return m_lanes; }
    QAbstractItemModel* lanesModel() const;
    void setLanes(QAbstractItemModel* model);
    int row() const { return m_row; }
    void setRow(int row);
    PoolsDrag* drag() const { return m_drag; }
    void setDrag(PoolsDrag* drag);
    int revision() const { return m_revision; }
    int barCount() const { return static_cast<int>(m_layout.bars.size()); }
    QVariantList bars() const { return m_bars; }
    int currentBar() const { return m_currentBar; }
    void setCurrentBar(int bar);
    int hoveredBar() const { return m_hoveredBar; }
    QFont font() const { return m_font; }
    void setFont(const QFont& font);
    void setTextColor(const QColor& c) { setColor(m_text, c); }
    void setQuietColor(const QColor& c) { setColor(m_quiet, c); }
    void setOkColor(const QColor& c) { setColor(m_ok, c); }
    void setSoftColor(const QColor& c) { setColor(m_soft, c); }
    void setHardColor(const QColor& c) { setColor(m_hard, c); }
    void setFocusColor(const QColor& c) { setColor(m_focus, c); }
    void setBackgroundColor(const QColor& c) { setColor(m_background, c); }

    const LaneLayout& layout() const { return m_layout; }

    // A bar's box (its track's cell) in item coordinates.
    Q_INVOKABLE QRectF barRect(int bar) const;
    Q_INVOKABLE QString barName(int bar) const;
    Q_INVOKABLE QString barTip(int bar) const;
    Q_INVOKABLE QString barPool(int bar) const;
    // The bar whose middle is nearest to x (for moving between lanes), -1 when none.
    Q_INVOKABLE int barNearest(qreal x) const;
    // The centre of an athlete's dot in item coordinates; (-1, -1) when not in this lane.
    Q_INVOKABLE QPointF dotCentre(const QString& athleteUuid) const;

    void paint(QPainter* painter) override;

signals:
    void lanesChanged();
    void rowChanged();
    void dragChanged();
    void laneChanged();
    void currentBarChanged();
    void hoveredBarChanged();
    void styleChanged();
    // A bar was clicked: its pool's card is wanted.
    void barActivated(int bar);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void hoverEnterEvent(QHoverEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void hoverLeaveEvent(QHoverEvent* event) override;

private:
    const WeightLane* lane() const;
    // The lane, when the layout of the moment is its layout.
    const WeightLane* laidOutLane() const;
    void reload();
    void relayout();
    void setColor(QColor& member, const QColor& c);
    void setHovered(int bar);
    // Follows a running drag: the bar or zone under the pointer becomes its target.
    void followDrag();
    QString targetAt(QPointF local, LaneHit& hit) const;
    QColor levelColor(int level) const;
    QColor dropColour() const;

    QPointer<WeightLanesModel> m_lanes;
    QPointer<PoolsDrag> m_drag;
    int m_row = -1;
    int m_revision = 0;
    int m_currentBar = -1;
    int m_hoveredBar = -1;
    int m_pressedBar = -1;
    QFont m_font;
    QColor m_text, m_quiet, m_ok, m_soft, m_hard, m_focus, m_background;
    LaneMetrics m_metrics;
    LaneLayout m_layout;
    QVariantList m_bars;
    // What this lane named as the drag's target, and what is under the pointer for drawing.
    QString m_target;
    LaneHit m_dropHit;
    QString m_draggedAthlete;
};

} // namespace kivora
