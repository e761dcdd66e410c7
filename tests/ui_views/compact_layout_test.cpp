// The window from 800 × 600 to 1920 × 1080, German and English, unfiltered and
// with every filter set: on every route each control of the header and each
// column title lies inside the window and shows its whole text, no table scrolls
// sideways, and no athlete card cuts a name. One window, resized.
#include "app/frame_logic.h"
#include "compact_support.h"

#include <QQuickWindow>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ViewsUi;

namespace {

class CompactLayout : public ::testing::Test, public ViewsUi {
protected:
    // What a person would call the item: its name, its text, or its type.
    static QString describe(QQuickItem* item)
    {
        for (QQuickItem* i = item; i; i = i->parentItem()) {
            const QString text = i->property("text").toString();
            if (!i->objectName().isEmpty())
                return i->objectName() + (text.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(text));
            if (!text.isEmpty())
                return QStringLiteral("\"%1\"").arg(text);
        }
        return QString::fromLatin1(item->metaObject()->className());
    }

    // Every shown item below root inside the window's width; with texts, no
    // text elided.
    void checkInside(QQuickItem* root, const QString& where, bool wholeTexts)
    {
        const qreal right = ui.window()->width() + 0.5;
        for (QQuickItem* child : root->childItems()) {
            if (!child->isVisible() || child->opacity() <= 0)
                continue;
            const QRectF r = child->mapRectToScene(QRectF(0, 0, child->width(), child->height()));
            if (r.width() > 0 && (r.left() < -0.5 || r.right() > right))
                problems << QStringLiteral("%1: %2 at %3…%4").arg(where, describe(child)).arg(r.left()).arg(r.right());
            if (wholeTexts && child->inherits("QQuickText") && child->property("truncated").toBool())
                problems << QStringLiteral("%1: %2 elided").arg(where, describe(child));
            checkInside(child, where, wholeTexts);
        }
    }

    // Items below root whose name ends so (the views' tables, the pools' cards).
    static void collect(QQuickItem* root, const QString& suffix, QList<QQuickItem*>& found)
    {
        for (QQuickItem* child : root->childItems()) {
            if (!child->isVisible())
                continue;
            if (child->objectName().endsWith(suffix))
                found << child;
            collect(child, suffix, found);
        }
    }

    void checkRoute(const QString& where)
    {
        QQuickItem* header = item("header");
        ASSERT_NE(header, nullptr);
        checkInside(header, where + " header", true);

        QQuickItem* view = item("view-loader");
        ASSERT_NE(view, nullptr);
        QList<QQuickItem*> tables;
        collect(view, QStringLiteral("-table"), tables);
        for (QQuickItem* table : tables) {
            if (table->property("sideways").toBool())
                problems << QStringLiteral("%1: %2 scrolls sideways").arg(where, table->objectName());
            QQuickItem* titles = ui.item(table->objectName() + QStringLiteral("-header"));
            if (titles)
                checkInside(titles, where + " columns", true);
            else
                problems << QStringLiteral("%1: %2 without its column titles").arg(where, table->objectName());
        }
        QList<QQuickItem*> names;
        collect(view, QStringLiteral("athlete-card-name"), names);
        for (QQuickItem* name : names) {
            if (name->property("truncated").toBool())
                problems << QStringLiteral("%1: card name \"%2\" cut").arg(where, name->property("text").toString());
        }
    }

    // Every routed path: the sidebar's items and the views reached from them.
    static QStringList routePaths()
    {
        QStringList paths;
        for (const NavItem& item : navItems())
            paths << item.path;
        for (const SubRoute& route : subRoutes())
            paths << route.path;
        return paths;
    }

    QStringList problems;
};

} // namespace

TEST_F(CompactLayout, HeaderColumnsAndNamesFitFrom800x600To1920x1080)
{
    kivora::test::loadTournament(*this);
    const QSize sizes[] = {{800, 600}, {1024, 768}, {1366, 768}, {1920, 1080}};
    int tables = 0;
    for (const char* locale : {"de", "en"}) {
        setLocale(locale);
        for (const QSize size : sizes) {
            ui.window()->resize(size);
            settle(200); // the sidebar folds or unfolds with a short animation
            // The sidebar folds below 1100 px, so the main area has its room.
            EXPECT_EQ(frame().sidebarCollapsed(), size.width() < 1100) << size.width();
            for (const QString& path : routePaths()) {
                navigate(path.toLatin1().constData());
                for (const bool filtered : {false, true}) {
                    if (filtered)
                        kivora::test::setEveryFilter(*this);
                    const QString where = QStringLiteral("%1 %2×%3 %4%5")
                                              .arg(path, QString::number(size.width()),
                                                   QString::number(size.height()), QLatin1String(locale),
                                                   filtered ? QStringLiteral(" filtered") : QString());
                    checkRoute(where);
                    if (filtered)
                        tables += path == u"/athletes" || path == u"/teams" || path == u"/classes";
                }
            }
        }
    }
    EXPECT_EQ(tables, 2 * 4 * 3) << "every table route was looked at";

    // In the narrowest window the long name takes two lines, whole.
    setLocale("de");
    ui.window()->resize(800, 600);
    settle(200);
    navigate("/pools");
    QQuickItem* card = item("athlete-card-athlete-3-unassigned");
    ASSERT_NE(card, nullptr);
    QList<QQuickItem*> name;
    collect(card, QStringLiteral("athlete-card-name"), name);
    ASSERT_EQ(name.size(), 1);
    EXPECT_EQ(name[0]->property("text").toString(), QStringLiteral("Schneider-Wöllner, Maximilian"));
    EXPECT_EQ(name[0]->property("lineCount").toInt(), 2);
    EXPECT_FALSE(name[0]->property("truncated").toBool());
    ui.window()->resize(1280, 800);
    EXPECT_TRUE(problems.isEmpty()) << problems.size() << " problems:\n"
                                    << problems.mid(0, 40).join(QLatin1Char('\n')).toStdString();
}

// The header of the route with the most controls in the narrowest window: the
// search is a button that opens the field in place, by click and by Ctrl+K; the
// field folds again when the focus leaves it empty, and its button is filled
// while a search is set.
TEST_F(CompactLayout, FoldedSearchOpensInPlace)
{
    kivora::test::loadTournament(*this);
    setLocale("de");
    ui.window()->resize(800, 600);
    settle(200);
    navigate("/athletes");
    ASSERT_TRUE(shown("header-search-btn"));
    EXPECT_FALSE(shown("header-search"));
    EXPECT_EQ(item("header-search-btn")->property("text").toString(), QStringLiteral("Suche öffnen"));

    click("header-search-btn");
    ASSERT_TRUE(shown("header-search"));
    EXPECT_FALSE(shown("header-search-btn"));
    EXPECT_TRUE(item("header-search")->hasActiveFocus());
    QTest::keyClick(ui.window(), Qt::Key_M);
    QTest::keyClick(ui.window(), Qt::Key_U);
    settle(50);
    EXPECT_EQ(scope().get<ViewFilters>()->searchText(), QStringLiteral("mu"));
    problems.clear();
    checkInside(item("header"), QStringLiteral("open search"), true);
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();

    // Away into the table: the field folds, its button shows the search is set.
    item("athletes-add-lastName")->forceActiveFocus(Qt::TabFocusReason);
    settle(50);
    EXPECT_FALSE(shown("header-search"));
    ASSERT_TRUE(shown("header-search-btn"));
    EXPECT_TRUE(item("header-search-btn")->property("highlighted").toBool());
    EXPECT_TRUE(shown("clear-filters-btn"));

    QTest::keyClick(ui.window(), Qt::Key_K, Qt::ControlModifier);
    settle(50);
    ASSERT_TRUE(shown("header-search"));
    EXPECT_TRUE(item("header-search")->hasActiveFocus());
    EXPECT_EQ(item("header-search")->property("selectedText").toString(), QStringLiteral("mu"));

    // A wide window shows the field again, as it always did.
    item("athletes-add-lastName")->forceActiveFocus(Qt::TabFocusReason);
    ui.window()->resize(1366, 768);
    settle(200);
    EXPECT_TRUE(shown("header-search"));
    EXPECT_FALSE(shown("header-search-btn"));
    ui.window()->resize(1280, 800);
}
