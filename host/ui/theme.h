#pragma once
// The look of the window content for every QML file: the brand colours, the
// base font, the compact flags of a small window and the page spacing. Root.qml
// gives the toolkit its accent and light/dark theme from here, so a colour read
// from Theme always matches the controls around it.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;

class Theme final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(QColor brand READ brand NOTIFY darkChanged)
    // Background of the current navigation item and of icon discs.
    Q_PROPERTY(QColor quietBrand READ quietBrand NOTIFY darkChanged)
    // Tones for text, marks and button fills; each reads at 4.5 : 1 or more on
    // the theme's backgrounds and under textOn() of itself.
    Q_PROPERTY(QColor danger READ danger NOTIFY darkChanged)
    Q_PROPERTY(QColor warning READ warning NOTIFY darkChanged)
    // Secondary text: intros, hints, descriptions.
    Q_PROPERTY(QColor quietText READ quietText NOTIFY darkChanged)
    Q_PROPERTY(QColor card READ card NOTIFY darkChanged)
    Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY darkChanged)
    // The application font's size in pixels; every other size is a multiple of it.
    Q_PROPERTY(qreal baseFont READ baseFont NOTIFY baseFontChanged)
    // The window is at most 700 px high / 960 px wide.
    Q_PROPERTY(bool compactBlock READ compactBlock NOTIFY compactChanged)
    Q_PROPERTY(bool compactInline READ compactInline NOTIFY compactChanged)
    // Inner spacing of the main area; the small spacing in a compact window.
    Q_PROPERTY(qreal blockPadding READ blockPadding NOTIFY compactChanged)
    Q_PROPERTY(qreal inlinePadding READ inlinePadding NOTIFY compactChanged)
    Q_PROPERTY(qreal smallSpacing READ smallSpacing CONSTANT)
    // Between controls in a row (header, button rows).
    Q_PROPERTY(qreal spacing READ spacing CONSTANT)

public:
    static constexpr int kCompactHeight = 700;
    static constexpr int kCompactWidth = 960;

    // Follows the size of window (may be null).
    explicit Theme(QWindow* window, QObject* parent = nullptr);
    static Theme* create(QQmlEngine* engine, QJSEngine*);
    // Follows this window from now on (the content may be built before it).
    void setWindow(QWindow* window);

    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor brand() const;
    QColor quietBrand() const;
    QColor danger() const;
    QColor warning() const;
    // The toolkit's window and dialog backgrounds in the current theme.
    QColor windowBackground() const;
    QColor dialogBackground() const;
    // Black or white, whichever reads better on a fill of this colour.
    Q_INVOKABLE QColor textOn(const QColor& fill) const;
    // The contrast ratio of two opaque colours, 1 to 21.
    static double contrast(const QColor& a, const QColor& b);
    QColor quietText() const;
    QColor card() const;
    QColor cardBorder() const;
    qreal baseFont() const { return m_baseFont; }
    bool compactBlock() const { return m_compactBlock; }
    bool compactInline() const { return m_compactInline; }
    qreal blockPadding() const { return m_compactBlock ? smallSpacing() : 24; }
    qreal inlinePadding() const { return m_compactInline ? smallSpacing() : 32; }
    qreal smallSpacing() const { return 12; }
    qreal spacing() const { return 8; }

    // The compact flags for a window of this size.
    void setWindowSize(QSize size);

signals:
    void darkChanged();
    void baseFontChanged();
    void compactChanged();

private:
    void updateBaseFont();

    QPointer<QWindow> m_window;
    bool m_dark = false;
    qreal m_baseFont = 14;
    bool m_compactBlock = false;
    bool m_compactInline = false;
};

} // namespace kivora
