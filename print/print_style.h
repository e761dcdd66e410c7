#pragma once
// Fonts and text measurement of the printouts. Layout and painting both measure
// at the same resolution (kDpi) with the same fonts, so what the layout decides
// (line breaks, row heights) is exactly what is painted.
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>
#include <array>

namespace kivora::print {

// Layout units are device pixels of the PDF at this resolution.
inline constexpr double kDpi = 600;
constexpr double mm(double millimetres) { return millimetres * kDpi / 25.4; }
constexpr double toMm(double units) { return units * 25.4 / kDpi; }

enum class TextStyle : std::uint8_t {
    Title,        // the document's name at the top of each page
    Heading,      // a pool section's heading
    GroupHeading, // a team in the weigh-in list
    ColumnHeader, // table headings
    Body,         // table cells
    BodyItalic,   // a virtual class label
    Small,        // notes, violations
    SmallBold,
    Footer,
};
inline constexpr int kTextStyles = 9;

class PrintStyle {
public:
    // An empty family means the application's font.
    explicit PrintStyle(const QString& family = {});

    QString family() const { return m_family; }
    // Font sizes are in points; the fonts resolve against kDpi.
    const QFont& font(TextStyle style) const { return m_fonts[size_t(style)]; }
    const QFontMetricsF& metrics(TextStyle style) const { return m_metrics[size_t(style)]; }
    double lineHeight(TextStyle style) const { return m_metrics[size_t(style)].lineSpacing(); }
    double width(TextStyle style, const QString& text) const;

    // The text broken into lines no wider than `width`: at word boundaries where
    // possible, inside a word only when the word alone is too wide. Explicit
    // line breaks are kept.
    QStringList wrap(TextStyle style, const QString& text, double width) const;
    // The text shortened with "…" to fit `width`.
    QString elided(TextStyle style, const QString& text, double width) const;

private:
    QImage m_device; // only its resolution matters
    QString m_family;
    std::array<QFont, kTextStyles> m_fonts;
    std::array<QFontMetricsF, kTextStyles> m_metrics;
};

} // namespace kivora::print
