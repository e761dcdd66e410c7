#include "host/ui/svg_icon.h"

#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Every pixel the icon covers carries the tint; returns how many are covered.
int coveredPixelsAllOf(const QImage& image, const QColor& color)
{
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = QColor::fromRgba(image.pixel(x, y));
            if (c.alpha() < 255)
                continue;
            ++covered;
            EXPECT_EQ(c.rgb(), color.rgb()) << "at " << x << "," << y;
        }
    return covered;
}

bool columnEmpty(const QImage& image, int x)
{
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(x, y)) != 0)
            return false;
    return true;
}

} // namespace

TEST(SvgIcon, RendersAtTheRequestedSizeInOneColour)
{
    // chevron-left is 320 × 512: kept narrow and centred in the square.
    const QImage chevron = SvgIcon::render("chevron-left", 32, QColor(200, 0, 0));
    ASSERT_EQ(chevron.size(), QSize(32, 32));
    EXPECT_GT(coveredPixelsAllOf(chevron, QColor(200, 0, 0)), 20);
    EXPECT_TRUE(columnEmpty(chevron, 0));
    EXPECT_TRUE(columnEmpty(chevron, 31));
    EXPECT_FALSE(columnEmpty(chevron, 16));

    // Without a tint the image keeps its own colours (the set draws in black).
    const QImage house = SvgIcon::render("house", 24, QColor());
    ASSERT_EQ(house.size(), QSize(24, 24));
    EXPECT_GT(coveredPixelsAllOf(house, Qt::black), 20);

    // The same request again is the same image, without rendering again.
    EXPECT_EQ(SvgIcon::render("house", 24, QColor()).cacheKey(), house.cacheKey());

    EXPECT_TRUE(SvgIcon::render("no-such-icon", 24, Qt::red).isNull());
    EXPECT_TRUE(SvgIcon::render("", 24, Qt::red).isNull());
    EXPECT_TRUE(SvgIcon::render("house", 0, Qt::red).isNull());
}

// In a window: drawn where the item is, in its colour, and drawn again when the
// colour or the size changes.
TEST(SvgIcon, DrawsAndFollowsColourAndSize)
{
    QQuickWindow window;
    window.resize(120, 120);
    window.setColor(Qt::white);
    SvgIcon icon(window.contentItem());
    icon.setName("shield");
    icon.setColor(QColor(0, 0, 200));
    icon.setPosition(QPointF(10, 10));
    icon.setSize(QSizeF(40, 40));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QImage shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(30, 30).rgb(), QColor(0, 0, 200).rgb());
    EXPECT_EQ(shot.pixelColor(80, 80).rgb(), QColor(Qt::white).rgb());

    icon.setColor(QColor(0, 150, 0));
    shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(30, 30).rgb(), QColor(0, 150, 0).rgb());

    icon.setSize(QSizeF(100, 100));
    shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(80, 80).rgb(), QColor(0, 150, 0).rgb());

    icon.setName("no-such-icon");
    shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(30, 30).rgb(), QColor(Qt::white).rgb());
}

// Icons showing the same image share it: a change of one leaves the others as
// they were, and an icon going takes nothing from those that stay.
TEST(SvgIcon, IconsOfTheSameImageStayIndependent)
{
    QQuickWindow window;
    window.resize(120, 60);
    window.setColor(Qt::white);
    auto* left = new SvgIcon(window.contentItem());
    SvgIcon right(window.contentItem());
    for (SvgIcon* icon : {left, &right}) {
        icon->setName("shield");
        icon->setColor(QColor(0, 0, 200));
        icon->setSize(QSizeF(40, 40));
    }
    left->setPosition(QPointF(10, 10));
    right.setPosition(QPointF(70, 10));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QImage shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(30, 30).rgb(), QColor(0, 0, 200).rgb());
    EXPECT_EQ(shot.pixelColor(90, 30).rgb(), QColor(0, 0, 200).rgb());

    right.setColor(QColor(0, 150, 0));
    shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(30, 30).rgb(), QColor(0, 0, 200).rgb());
    EXPECT_EQ(shot.pixelColor(90, 30).rgb(), QColor(0, 150, 0).rgb());

    // Back to the first colour: the image both show again; then one goes.
    right.setColor(QColor(0, 0, 200));
    delete left;
    shot = window.grabWindow();
    EXPECT_EQ(shot.pixelColor(30, 30).rgb(), QColor(Qt::white).rgb());
    EXPECT_EQ(shot.pixelColor(90, 30).rgb(), QColor(0, 0, 200).rgb());
}
