// Every pair of colours the program draws text in, on what it draws it on, reads
// at 4.5 : 1 or more in both themes.
#include "host/ui/theme.h"

#include <gtest/gtest.h>

using namespace kivora;

namespace {

// A translucent colour as drawn on an opaque one.
QColor over(const QColor& top, const QColor& below)
{
    // Mixes each channel as top * a + below * (1 - a): black at alpha 0.5 on white gives 0.5. The
    // alpha of the lower colour is ignored, so it has to be opaque; the result is opaque and can
    // serve as a background in turn.
    const double a = top.alphaF();
    return QColor::fromRgbF(float(top.redF() * a + below.redF() * (1 - a)),
                            float(top.greenF() * a + below.greenF() * (1 - a)),
                            float(top.blueF() * a + below.blueF() * (1 - a)));
}

} // namespace

// The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21 for
// black and white, and 1 for equal colours. The pairs come with the darker colour first and with
// the lighter one first, so the order of the arguments must not matter.
TEST(ThemeContrast, RatiosOfKnownPairs)
{
    EXPECT_NEAR(Theme::contrast(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(Theme::contrast(Qt::white, Qt::white), 1.0, 1e-9);
    // The dark scheme's old Save button: white on the toolkit's purple 200.
    EXPECT_NEAR(Theme::contrast(Qt::white, QColor(0xce, 0x93, 0xd8)), 2.39, 0.01);
    EXPECT_NEAR(Theme::contrast(QColor(0x9c, 0x27, 0xb0), Qt::white), 6.3, 0.01);
}

TEST(ThemeContrast, EveryTextReadsOnItsBackgroundInBothThemes)
{
    Theme theme(nullptr);
    for (const bool dark : {false, true}) {
        // Has to come before the colours are read: the table below holds copies of the current
        // theme's values, so it is built anew for each theme.
        theme.setDark(dark);
        SCOPED_TRACE(dark ? "dark" : "light");
        const QColor window = theme.windowBackground();
        const QColor dialog = theme.dialogBackground();
        // Blended before use, since text on a card is measured against what is seen there.
        // Secondary text on a card is thus mixed twice: the card over the window, then the text
        // over that result.
        const QColor card = over(theme.card(), window);
        const struct {
            const char* what;
            QColor text;
            QColor background;
        } pairs[] = {
            {"filled brand button (Save, active filter)", theme.textOn(theme.brand()), theme.brand()},
            {"filled danger button (Remove, Discard)", theme.textOn(theme.danger()), theme.danger()},
            {"filled warning button", theme.textOn(theme.warning()), theme.warning()},
            {"outlined brand button in a dialog (Cancel)", theme.brand(), dialog},
            {"outlined danger button in a dialog", theme.danger(), dialog},
            {"outlined warning button in a dialog", theme.warning(), dialog},
            {"flat warning button in the header (reset classes)", theme.warning(), window},
            {"brand text on the window", theme.brand(), window},
            {"current navigation item", theme.brand(), over(theme.quietBrand(), window)},
            {"danger text on the window", theme.danger(), window},
            {"danger text on a card", theme.danger(), card},
            {"warning badge", theme.textOn(theme.warning()), theme.warning()},
            {"secondary text on the window", over(theme.quietText(), window), window},
            {"secondary text on a card", over(theme.quietText(), card), card},
            {"secondary text in a dialog", over(theme.quietText(), dialog), dialog},
        };
        // The expectation does not stop the loop, so one run reports every pair that falls short,
        // with both colours.
        for (const auto& p : pairs)
            EXPECT_GE(Theme::contrast(p.text, p.background), 4.5)
                << p.what << ": " << p.text.name().toStdString() << " on " << p.background.name().toStdString();
    }
}
