/*
 * Turns a press on a card into a drag and a drop. press() records what was picked up and starts
 * filtering the window's events; move() starts the drag past the threshold, and enter() and
 * leave() keep the target. release() and cancel() both end in finish(), which resets the state.
 * Changes of target, copy flag or activity lead through their signals to rejudge(), which
 * refreshes the verdict.
 */
#include "views/pools/pools_drag.h"

#include <QGuiApplication>
#include <algorithm>
#include <cmath>
#include <QKeyEvent>
#include <QLineF>
#include <QMouseEvent>

namespace kivora {

PoolsDrag::PoolsDrag(Drop drop, Judge judge, QObject* parent)
    : QObject(parent), m_drop(std::move(drop)), m_judge(std::move(judge))
{
    // Qt calls slots in the order they were connected, so a handler connected later already reads
    // the fresh verdict.
    connect(this, &PoolsDrag::targetChanged, this, &PoolsDrag::rejudge);
    connect(this, &PoolsDrag::copyChanged, this, &PoolsDrag::rejudge);
    connect(this, &PoolsDrag::activeChanged, this, &PoolsDrag::rejudge);
}

PoolsDrag::~PoolsDrag()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

void PoolsDrag::press(const QString& athlete, const QString& source, const QVariant& card, QPointF windowPos,
                      QPointF grab, int modifiers, QWindow* window)
{
    // A running drag ignores a second press; a press that has not become a drag yet is replaced by
    // the new one.
    if (m_active)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
    m_pressed = true;
    m_athlete = athlete;
    m_source = source;
    m_card = card.toMap();
    // A model object does not convert to a map, so its roles are read one by one. The values are
    // taken now and stay valid if the delegate goes away during the drag.
    if (const QObject* roles = card.value<QObject*>()) {
        m_card.clear();
        for (const char* key : {"uuid", "name", "team", "ageClass", "weight", "male", "accessibleName"})
            m_card.insert(QString::fromLatin1(key), roles->property(key));
    }
    m_pressAt = windowPos;
    m_grab = grab;
    Q_UNUSED(modifiers);
}

void PoolsDrag::move(QPointF windowPos, Qt::KeyboardModifiers modifiers)
{
    if (!m_pressed)
        return;
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (!m_active) {
        // Straight-line distance: from (0,0), (2,2) is about 2.83 and still waits, while (3,0)
        // starts the drag.
        if (QLineF(m_pressAt, windowPos).length() < kThreshold)
            return;
        // The flag starts as the Shift state of the event that started the drag.
        m_active = true;
        m_copy = shift;
        m_target.clear();
        m_pointer = windowPos;
        emit activeChanged();
        emit copyChanged();
        emit pointerChanged();
        return;
    }
    if (shift != m_copy)
        setCopy(shift);
    m_pointer = windowPos;
    emit pointerChanged();
}

void PoolsDrag::setShift(bool down)
{
    if (m_active)
        setCopy(down);
}

void PoolsDrag::setCopy(bool copy)
{
    if (copy == m_copy)
        return;
    m_copy = copy;
    emit copyChanged();
}

void PoolsDrag::enter(const QString& list)
{
    if (!m_active || list == m_target)
        return;
    m_target = list;
    emit targetChanged();
}

void PoolsDrag::leave(const QString& list)
{
    // When the pointer enters B before A reports its leave, the target is already B and leave(A)
    // must not clear it.
    if (!m_active || list != m_target)
        return;
    m_target.clear();
    emit targetChanged();
}

bool PoolsDrag::release()
{
    if (!m_pressed)
        return false;
    const bool wasActive = m_active;
    // Copied first because finish() clears them, and finish() comes before the drop so that the
    // callback meets an ended drag.
    const QString athlete = m_athlete, source = m_source, target = m_target;
    const bool copy = m_copy;
    finish();
    // A drop onto the source list or outside every list changes nothing.
    if (!wasActive || target.isEmpty() || target == source || !m_drop)
        return false;
    return m_drop(athlete, source, target, copy);
}

void PoolsDrag::cancel()
{
    if (m_pressed)
        finish();
}

void PoolsDrag::finish()
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window.clear();
    const bool wasActive = m_active;
    m_pressed = false;
    m_active = false;
    m_target.clear();
    // The flags are already down, so the rejudging these signals trigger yields the empty verdict.
    // A press that never became a drag ends without signals.
    if (wasActive) {
        setCopy(false);
        emit targetChanged();
        emit activeChanged();
    }
}

void PoolsDrag::rejudge()
{
    Verdict next;
    if (m_active && !m_target.isEmpty() && m_judge)
        next = m_judge(m_athlete, m_source, m_target, m_copy);
    if (next.accepted == m_verdict.accepted && next.refusal == m_verdict.refusal)
        return;
    m_verdict = std::move(next);
    emit verdictChanged();
}

bool PoolsDrag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        move(e->scenePosition(), e->modifiers());
        break;
    }
    case QEvent::MouseButtonRelease:
        // After the card under the pointer has had its release: the drop may take its row away.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            QMetaObject::invokeMethod(this, [this] { release(); }, Qt::QueuedConnection);
        break;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_Shift) {
            setShift(event->type() == QEvent::KeyPress);
        } else if (m_active && e->key() == Qt::Key_Escape && event->type() == QEvent::KeyPress) {
            cancel();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return false;
}

qreal PoolsDrag::edgeStep(qreal y, qreal height)
{
    // The negated comparisons also turn NaN into 0.
    if (!(height > 0) || !(y >= 0) || y > height)
        return 0;
    // With height 100 the band is 25: y = 10 gives 16 * 15 / 25 = 9.6, rounded up to -10, and y =
    // 90 gives +10. Rounding up keeps the step at one pixel or more inside a band.
    const qreal band = std::min(kEdgeBand, height / 4);
    if (y < band)
        return -std::ceil(kEdgeStep * (band - y) / band);
    if (y > height - band)
        return std::ceil(kEdgeStep * (y - (height - band)) / band);
    return 0;
}

} // namespace kivora
