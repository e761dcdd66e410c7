#pragma once
// An icon of the program's set drawn at the size it is shown, in one colour.
// The image is rendered from the icon's SVG the first time the item is drawn
// (and again only when its pixel size, colour or name changes) and becomes a
// texture that every item of the window showing the same image shares: no image
// plugins are loaded for it, and the scene graph's shared texture atlas — one
// large texture for all small images — is never created for a handful of icons.
#include <QColor>
#include <QImage>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace kivora {

class SvgIcon : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // An icon name of the set ("house", "floppy-disk"); unknown names draw nothing.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The colour every drawn pixel takes, with the icon's own coverage; an invalid
    // or fully transparent colour keeps the image's own colours.
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)

public:
    explicit SvgIcon(QQuickItem* parent = nullptr);

    QString name() const { return m_name; }
    void setName(const QString& name);
    QColor color() const { return m_color; }
    void setColor(const QColor& color);

    // The icon `name` rendered into a square of `pixels` × `pixels` (aspect kept,
    // centred), tinted with `color` as above. Null for an unknown name. Results
    // are kept, so each icon is rendered once per size and colour.
    static QImage render(const QString& name, int pixels, const QColor& color);
    // The resource path of an icon name, "" when the set has no such icon.
    static QString resourcePath(const QString& name);

signals:
    void nameChanged();
    void colorChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData*) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QString m_name;
    QColor m_color;
    bool m_imageDirty = true;
};

} // namespace kivora
