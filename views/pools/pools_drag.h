#pragma once
// One drag of an athlete card in the pools view: the 3-pixel start threshold,
// the copy flag that follows Shift (at the start, on key presses and releases,
// and on every pointer movement that reports another Shift state), the list
// under the pointer, and the drop applied at the release. While a drag may run
// it watches the window's pointer and key events itself, so it does not depend
// on the pressed card staying under the pointer.
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlregistration.h>
#include <functional>

namespace kivora {

class PoolsDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A drag belongs to its pools view.")
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)
    Q_PROPERTY(bool copy READ copy NOTIFY copyChanged)
    Q_PROPERTY(QString athlete READ athlete NOTIFY activeChanged)
    Q_PROPERTY(QString source READ source NOTIFY activeChanged)
    // The list under the pointer ("" for none).
    Q_PROPERTY(QString target READ target NOTIFY targetChanged)
    // The dragged card's roles, for the floating card.
    Q_PROPERTY(QVariantMap card READ card NOTIFY activeChanged)
    // The pointer in window coordinates, and where on the card it was pressed.
    Q_PROPERTY(QPointF pointer READ pointer NOTIFY pointerChanged)
    Q_PROPERTY(QPointF grab READ grab NOTIFY activeChanged)
    // Whether releasing now would apply the drop; when a rule refuses it, why
    // (in the interface language; "" when nothing needs saying). Both come from
    // the check the drop itself makes.
    Q_PROPERTY(bool accepted READ accepted NOTIFY verdictChanged)
    Q_PROPERTY(QString refusal READ refusal NOTIFY verdictChanged)

public:
    static constexpr qreal kThreshold = 3;
    // Near a list's top or bottom edge a drag scrolls the list: within this band,
    // up to kEdgeStep pixels per step, faster nearer the edge.
    static constexpr qreal kEdgeBand = 48;
    static constexpr qreal kEdgeStep = 16;

    // Applies a finished drag: athlete, source, target, copy. Returns whether it changed anything.
    using Drop = std::function<bool(const QString&, const QString&, const QString&, bool)>;

    // Judges a drop (athlete, source, target, copy): whether it would apply, and
    // the reason shown when a rule refuses it.
    struct Verdict {
        bool accepted = false;
        QString refusal;
    };
    using Judge = std::function<Verdict(const QString&, const QString&, const QString&, bool)>;

    explicit PoolsDrag(Drop drop, Judge judge = {}, QObject* parent = nullptr);
    ~PoolsDrag() override;

    bool active() const { return m_active; }
    bool copy() const { return m_copy; }
    QString athlete() const { return m_athlete; }
    QString source() const { return m_source; }
    QString target() const { return m_target; }
    QVariantMap card() const { return m_card; }
    QPointF pointer() const { return m_pointer; }
    QPointF grab() const { return m_grab; }
    bool accepted() const { return m_verdict.accepted; }
    QString refusal() const { return m_verdict.refusal; }

    // The button went down on a card (`card`: its roles, as a map or as the
    // delegate's model object): a drag starts once the pointer has moved
    // kThreshold pixels with it held. `window` delivers the following events.
    Q_INVOKABLE void press(const QString& athlete, const QString& source, const QVariant& card, QPointF windowPos,
                           QPointF grab, int modifiers, QWindow* window);
    // The pointer moved (window coordinates) with these keyboard modifiers.
    void move(QPointF windowPos, Qt::KeyboardModifiers modifiers);
    void setShift(bool down);
    // The list under the pointer changed: entered, or left (only the list left is cleared).
    Q_INVOKABLE void enter(const QString& list);
    Q_INVOKABLE void leave(const QString& list);
    // The button went up: a running drag drops onto the list under the pointer
    // when it is another list than the source. True when the drop changed something.
    bool release();
    // Ends without a drop (Escape, the view going away).
    Q_INVOKABLE void cancel();
    // How far a list `height` pixels high scrolls in one step while the pointer
    // is `y` pixels below its top: negative upwards, 0 outside the edge bands and
    // outside the list. The band shrinks for a short list so its middle stays still.
    static qreal edgeStep(qreal y, qreal height);
    Q_INVOKABLE qreal edgeScrollStep(qreal y, qreal height) const { return edgeStep(y, height); }

signals:
    void activeChanged();
    void copyChanged();
    void targetChanged();
    void pointerChanged();
    void verdictChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setCopy(bool copy);
    void finish();
    // Asks the judge again about the drop of the moment.
    void rejudge();

    Drop m_drop;
    Judge m_judge;
    Verdict m_verdict;
    QPointer<QWindow> m_window;
    bool m_pressed = false;
    bool m_active = false;
    bool m_copy = false;
    QString m_athlete, m_source, m_target;
    QVariantMap m_card;
    QPointF m_pressAt, m_pointer, m_grab;
};

} // namespace kivora
