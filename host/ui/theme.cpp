#include "host/ui/theme.h"
#include "host/ui/content_scope.h"

#include <QFontInfo>
#include <QGuiApplication>

namespace kivora {

Theme::Theme(QWindow* window, QObject* parent) : QObject(parent), m_window(window)
{
    updateBaseFont();
    connect(qGuiApp, &QGuiApplication::fontChanged, this, &Theme::updateBaseFont);
    setWindow(window);
}

void Theme::setWindow(QWindow* window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    setWindowSize(window->size());
    const auto follow = [this] {
        if (m_window)
            setWindowSize(m_window->size());
    };
    connect(window, &QWindow::widthChanged, this, follow);
    connect(window, &QWindow::heightChanged, this, follow);
}

Theme* Theme::create(QQmlEngine* engine, QJSEngine*)
{
    return ContentScope::singleton<Theme>(engine);
}

void Theme::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit darkChanged();
}

// The toolkit's purple: shade 500 on light, the lighter shade 200 on dark backgrounds.
QColor Theme::brand() const { return m_dark ? QColor(0xce, 0x93, 0xd8) : QColor(0x9c, 0x27, 0xb0); }

QColor Theme::quietBrand() const
{
    QColor c = brand();
    c.setAlphaF(0.14f);
    return c;
}

QColor Theme::danger() const { return QColor(0xf4, 0x43, 0x36); }
QColor Theme::warning() const { return QColor(0xef, 0x6c, 0x00); }

QColor Theme::quietText() const
{
    return m_dark ? QColor::fromRgbF(1, 1, 1, 0.68f) : QColor::fromRgbF(0, 0, 0, 0.68f);
}

QColor Theme::card() const { return m_dark ? QColor::fromRgbF(1, 1, 1, 0.04f) : QColor(Qt::white); }

QColor Theme::cardBorder() const
{
    return m_dark ? QColor::fromRgbF(1, 1, 1, 0.12f) : QColor::fromRgbF(0.29f, 0.16f, 0.37f, 0.14f);
}

void Theme::setWindowSize(QSize size)
{
    const bool block = size.height() <= kCompactHeight;
    const bool inlineAxis = size.width() <= kCompactWidth;
    if (block == m_compactBlock && inlineAxis == m_compactInline)
        return;
    m_compactBlock = block;
    m_compactInline = inlineAxis;
    emit compactChanged();
}

void Theme::updateBaseFont()
{
    // A font given in points has no pixel size of its own: take the resolved one.
    const QFont font = QGuiApplication::font();
    int pixels = font.pixelSize();
    if (pixels <= 0)
        pixels = QFontInfo(font).pixelSize();
    const qreal size = pixels > 0 ? pixels : 14;
    if (qFuzzyCompare(size, m_baseFont))
        return;
    m_baseFont = size;
    emit baseFontChanged();
}

} // namespace kivora
