/*
 * Draws a named SVG resource as a square, optionally tinted image in the Qt Quick scene graph.
 * Changes of name, colour, size, pixel ratio or scene only mark the image dirty and request an
 * update; updatePaintNode later does the work, taking an image from render() and a texture from
 * sharedTexture(). Both keep their results under the same imageKey(): images for the whole
 * process, textures per window, each store behind its own mutex.
 */
#include "host/ui/svg_icon.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSvgRenderer>
#include <cmath>

namespace kivora {

SvgIcon::SvgIcon(QQuickItem* parent) : QQuickItem(parent)
{
    // Qt Quick calls updatePaintNode only for items with this flag.
    setFlag(ItemHasContents, true);
    setImplicitSize(16, 16);
}

void SvgIcon::setName(const QString& name)
{
    if (name == m_name)
        return;
    m_name = name;
    m_imageDirty = true;
    update();
    emit nameChanged();
}

void SvgIcon::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    m_imageDirty = true;
    update();
    emit colorChanged();
}

void SvgIcon::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A pure move keeps the image; only a new size can change the pixel count.
    if (newGeometry.size() != oldGeometry.size()) {
        m_imageDirty = true;
        update();
    }
}

void SvgIcon::itemChange(ItemChange change, const ItemChangeData& value)
{
    // A texture belongs to one window's scene graph, so an item entering another scene has to
    // fetch its texture again.
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        m_imageDirty = true;
        update();
    }
    QQuickItem::itemChange(change, value);
}

QString SvgIcon::resourcePath(const QString& name)
{
    if (name.isEmpty())
        return {};
    const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
    return QFile::exists(path) ? path : QString();
}

namespace {

// "house" at 32 pixels in opaque red gives "house|32|ffff0000". An invalid colour is written as 0,
// like transparent black; render() tints with neither.
QString imageKey(const QString& name, int pixels, const QColor& color)
{
    return name + QLatin1Char('|') + QString::number(pixels) + QLatin1Char('|')
           + QString::number(color.isValid() ? color.rgba() : 0u, 16);
}

// One texture per icon image and window, shared by every item that shows it: a
// list of a hundred rows with the same icon holds one texture, not a hundred.
// Used on the window's render thread only; the textures go with its scene graph.
QMutex texturesMutex;
QHash<QQuickWindow*, QHash<QString, QSGTexture*>*> texturesByWindow;

QSGTexture* sharedTexture(QQuickWindow* window, const QString& key, const QImage& image)
{
    QMutexLocker lock(&texturesMutex);
    auto*& textures = texturesByWindow[window];
    if (!textures) {
        textures = new QHash<QString, QSGTexture*>;
        // The direct connection deletes the textures in the thread that emits the signal, while
        // the graphics resources can still be released. take() also removes the entry, so a later
        // scene graph starts with a fresh map.
        QObject::connect(window, &QQuickWindow::sceneGraphInvalidated, window, [window] {
            QMutexLocker lock(&texturesMutex);
            if (auto* gone = texturesByWindow.take(window)) {
                qDeleteAll(*gone);
                delete gone;
            }
        }, Qt::DirectConnection);
    }
    // On a hit `image` is ignored, so the key has to cover everything that affects the pixels.
    QSGTexture*& texture = (*textures)[key];
    if (!texture) {
        texture = window->createTextureFromImage(image); // no atlas: as small as the icon
        texture->setFiltering(QSGTexture::Linear);
    }
    return texture;
}

} // namespace

QImage SvgIcon::render(const QString& name, int pixels, const QColor& color)
{
    if (pixels <= 0)
        return {};
    // Rendered on the render thread; several windows would share the cache.
    static QMutex mutex;
    static QHash<QString, QImage> cache;
    const QString key = imageKey(name, pixels, color);
    // Held through the rendering too, so two threads wanting the same image do not both render it.
    QMutexLocker lock(&mutex);
    if (const auto it = cache.constFind(key); it != cache.cend())
        return *it;

    const QString path = resourcePath(name);
    if (path.isEmpty())
        return {};
    QSvgRenderer svg(path);
    if (!svg.isValid())
        return {};
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSizeF size = svg.defaultSize();
    if (size.isEmpty())
        size = QSizeF(pixels, pixels);
    // A 24 × 12 drawing at 32 pixels becomes 32 × 16 and starts 8 pixels down.
    size.scale(pixels, pixels, Qt::KeepAspectRatio);
    const QRectF target((pixels - size.width()) / 2, (pixels - size.height()) / 2, size.width(), size.height());
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter, target);
    // SourceIn keeps the alpha already drawn and replaces only the colour, so smoothed edges stay
    // smooth.
    if (color.isValid() && color.alpha() > 0) {
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    painter.end();
    cache.insert(key, image);
    return image;
}

QSGNode* SvgIcon::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up to whole device pixels: a side of 17 at ratio 1.5 gives 25.5, so 26 pixels.
    const int pixels = int(std::ceil(std::min(width(), height()) * dpr));
    if (pixels <= 0 || !window()) {
        // Returning null does not free the old node; that is this method's job.
        delete node;
        return nullptr;
    }
    if (!node || m_imageDirty) {
        const QImage image = render(m_name, pixels, m_color);
        if (image.isNull()) {
            delete node;
            m_imageDirty = false;
            return nullptr;
        }
        if (!node) {
            node = window()->createImageNode();
            // The texture belongs to the window's map and other items may show it, so the node
            // must not delete it.
            node->setOwnsTexture(false);
            node->setFiltering(QSGTexture::Linear);
        }
        node->setTexture(sharedTexture(window(), imageKey(m_name, pixels, m_color), image));
        m_imageDirty = false;
    }
    // Back from whole pixels to item units, so one image pixel covers one device pixel: 26 / 1.5
    // is 17.33, slightly more than the item's 17.
    const qreal side = pixels / dpr;
    node->setRect(QRectF((width() - side) / 2, (height() - side) / 2, side, side));
    return node;
}

} // namespace kivora
