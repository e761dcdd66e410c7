/*
 * Supplies the colours, base font size and compact flags that the window content binds to. Colours
 * are worked out from the dark flag on each read, so setDark() only stores the flag and emits one
 * signal. The font size and compact flags are stored instead, and recomputed when the application
 * font or the followed window's size changes; their signals go out only when a stored value
 * differs.
 */
#include "host/ui/theme.h"
#include "host/ui/content_scope.h"

#include <QFontInfo>
#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace kivora {

Theme::Theme(QWindow* window, QObject* parent) : QObject(parent), m_window(window)
{
    // fontChanged reports later changes only, so the first size is read here.
    updateBaseFont();
    connect(qGuiApp, &QGuiApplication::fontChanged, this, &Theme::updateBaseFont);
    setWindow(window);
}

void Theme::setWindow(QWindow* window)
{
    // Without this the previous window would go on driving the flags, and setting the same window
    // twice would connect it twice.
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    // With no window the flags keep their last values.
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

// The toolkit's purple: shade 500 on light, a light shade on dark backgrounds
// (its 200 reads at only 4.2 : 1 on a dark dialog).
QColor Theme::brand() const { return m_dark ? QColor(0xd7, 0xa8, 0xdf) : QColor(0x9c, 0x27, 0xb0); }

QColor Theme::quietBrand() const
{
    QColor c = brand();
    // Mostly transparent, so the result depends on the background beneath it.
    c.setAlphaF(0.14f);
    return c;
}

// Dark shades on light backgrounds, light ones on dark: the toolkit's red and
// orange 500 read at about 3 : 1 on either.
QColor Theme::danger() const { return m_dark ? QColor(0xef, 0x9a, 0x9a) : QColor(0xd3, 0x2f, 0x2f); }
QColor Theme::warning() const { return m_dark ? QColor(0xff, 0xa7, 0x26) : QColor(0xbf, 0x36, 0x0c); }

QColor Theme::windowBackground() const { return m_dark ? QColor(0x30, 0x30, 0x30) : QColor(0xfa, 0xfa, 0xfa); }
QColor Theme::dialogBackground() const { return m_dark ? QColor(0x42, 0x42, 0x42) : QColor(Qt::white); }

QColor Theme::textOn(const QColor& fill) const
{
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // On the light theme's brand colour black reaches about 3.3 and white about 6.3, so white is
    // chosen; a tie goes to black.
    return contrast(black, fill) >= contrast(white, fill) ? black : white;
}

double Theme::contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        // Undoes the sRGB gamma curve, since luminance is a weighted sum of linear light. Alpha
        // plays no part.
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so argument order does not matter. White against black gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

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
    // The limits themselves count as compact: 960 × 701 sets only the inline flag.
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
    // pixelSize() is -1 for a font set in points.
    if (pixels <= 0)
        pixels = QFontInfo(font).pixelSize();
    const qreal size = pixels > 0 ? pixels : 14;
    if (qFuzzyCompare(size, m_baseFont))
        return;
    m_baseFont = size;
    emit baseFontChanged();
}

} // namespace kivora
