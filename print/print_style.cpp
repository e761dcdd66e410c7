/*
 * Builds the fonts and metrics for each text style and uses them to measure, break and shorten
 * text. A one-pixel image stands in for the page: its resolution makes point sizes resolve to
 * layout units. Wrapping and the width queries go through the same fonts and device, so a line
 * that was measured as fitting is not broken again.
 */
#include "print/print_style.h"

#include <QGuiApplication>
#include <QTextLayout>
#include <cmath>

namespace kivora::print {
namespace {

QImage measureDevice()
{
    QImage image(1, 1, QImage::Format_ARGB32);
    // Qt stores an image's resolution in whole dots per metre: 600 / 0.0254 gives 23622.05,
    // rounded to 23622.
    const int dotsPerMeter = int(std::lround(kDpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QFont makeFont(const QString& family, double points, bool bold, bool italic)
{
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    // Unhinted outlines measure the same at every resolution and in the PDF.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    // No ligatures: "ff" in "Wolff" drawn as one glyph is not found by a viewer's
    // search nor copied as two letters. Scripts that need shaping keep it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

QFontMetricsF metricsOf(const QFont& font, QImage& device)
{
    return QFontMetricsF(font, &device);
}

} // namespace

// Members are initialised in the order the class declares them, and this one relies on it: the
// fonts need the family, the metrics need the fonts and the device. The fonts stand in the order
// of TextStyle, whose value is the index into both arrays; a new style needs an entry at the same
// place in each.
PrintStyle::PrintStyle(const QString& family)
    : m_device(measureDevice()),
      m_family(family.isEmpty() ? QGuiApplication::font().family() : family),
      m_fonts{makeFont(m_family, 14, true, false),  makeFont(m_family, 11, true, false),
              makeFont(m_family, 10, true, false),  makeFont(m_family, 8, true, false),
              makeFont(m_family, 9, false, false),  makeFont(m_family, 9, false, true),
              makeFont(m_family, 8, false, false),  makeFont(m_family, 8, true, false),
              makeFont(m_family, 7.5, false, false)},
      m_metrics{metricsOf(m_fonts[0], m_device), metricsOf(m_fonts[1], m_device), metricsOf(m_fonts[2], m_device),
                metricsOf(m_fonts[3], m_device), metricsOf(m_fonts[4], m_device), metricsOf(m_fonts[5], m_device),
                metricsOf(m_fonts[6], m_device), metricsOf(m_fonts[7], m_device), metricsOf(m_fonts[8], m_device)}
{
}

double PrintStyle::width(TextStyle style, const QString& text) const
{
    return metrics(style).horizontalAdvance(text);
}

QStringList PrintStyle::wrap(TextStyle style, const QString& text, double width) const
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        // A paragraph that fits is kept untouched, blanks included. An empty one measures 0 and
        // stays as an empty line.
        if (this->width(style, paragraph) <= width) {
            lines.append(paragraph);
            continue;
        }
        QTextLayout layout(paragraph, font(style), const_cast<QImage*>(&m_device));
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            // The blank at which a line was broken belongs to that line's text, so it is trimmed
            // off.
            lines.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return lines;
}

QString PrintStyle::elided(TextStyle style, const QString& text, double width) const
{
    return metrics(style).elidedText(text, Qt::ElideRight, width);
}

} // namespace kivora::print
