#pragma once
// Helpers for driving the real window's views: clicks and keys on controls found
// by objectName, drags and drops as the window system delivers them.
#include "app/frame_controller.h"
#include "host/file_io.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_module.h"
#include "model/save_controller.h"
#include "model/working_copy.h"
#include "support/window_harness.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QQuickItem>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>
#include <optional>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(", ").toStdString() << ']'; }

namespace kivora::test {

class ViewsUi {
public:
    UiHarness ui;

    ContentScope& scope() { return *ui.host().scope(); }
    WorkingCopy& copy() { return *scope().get<WorkingCopy>(); }
    SaveController& saver() { return *scope().get<SaveController>(); }
    FrameController& frame() { return *scope().get<FrameController>(); }
    ScriptedHostServices& host() { return ui.services(); }

    // Also runs the deletions of views that were left.
    static void settle(int msecs = 0)
    {
        UiHarness::settle(msecs);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UiHarness::settle();
    }

    void setLocale(const char* locale)
    {
        scope().get<L10nModule>()->useL10n().setLocale(QString::fromLatin1(locale));
        settle();
    }

    void navigate(const char* path)
    {
        frame().navigate(QString::fromLatin1(path));
        settle(50);
    }

    QQuickItem* item(const char* name) { return ui.item(QString::fromLatin1(name)); }
    QObject* object(const char* name) { return ui.find(QString::fromLatin1(name)); }
    QString text(const char* name)
    {
        QObject* o = object(name);
        return o ? o->property("text").toString() : QStringLiteral("<no %1>").arg(QLatin1String(name));
    }
    bool shown(const char* name)
    {
        QQuickItem* i = item(name);
        return i && i->isVisible() && i->opacity() > 0;
    }
    bool dialogOpen(const char* name)
    {
        QObject* o = object(name);
        return o && o->property("visible").toBool();
    }

    QPoint centre(QQuickItem* target) const
    {
        return target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint();
    }
    void click(const char* name, int msecs = 50) { clickAt(name, std::nullopt, msecs); }
    // At a point of the control (its centre by default).
    void clickAt(const char* name, std::optional<QPointF> at, int msecs = 50)
    {
        QQuickItem* target = item(name);
        ASSERT_NE(target, nullptr) << name;
        ASSERT_TRUE(target->isVisible()) << name;
        const QPoint point = at ? target->mapToScene(*at).toPoint() : centre(target);
        QTest::mouseClick(ui.window(), Qt::LeftButton, {}, point);
        settle(msecs);
    }
    void key(Qt::Key k, int msecs = 50)
    {
        QTest::keyClick(ui.window(), k);
        settle(msecs);
    }

    // A text file in the test's temporary folder; its path.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = ui.tempPath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
        return path;
    }

    // A drag as the window system delivers it: enter (and a move) over the window
    // centre. True when a drop target accepted it.
    bool dragEnter(const QMimeData& data)
    {
        const QPoint at(ui.window()->width() / 2, ui.window()->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ui.window(), &enter);
        QDragMoveEvent move(at + QPoint(3, 3), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ui.window(), &move);
        settle(200); // the overlay fades in
        return move.isAccepted();
    }
    void dragLeave()
    {
        QDragLeaveEvent leave;
        QCoreApplication::sendEvent(ui.window(), &leave);
        settle(200);
    }
    // Enter, move and drop; true when the drop was accepted.
    bool dropOn(const QMimeData& data)
    {
        dragEnter(data);
        const QPoint at(ui.window()->width() / 2 + 3, ui.window()->height() / 2 + 3);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(ui.window(), &drop);
        settle(200);
        return drop.isAccepted();
    }
    static std::unique_ptr<QMimeData> files(const QStringList& paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString& p : paths)
            urls << QUrl::fromLocalFile(p);
        data->setUrls(urls);
        return data;
    }

    // A planning session that is active and has no unsaved changes.
    void activeCleanSession()
    {
        copy().fighters().clear();
        copy().teams().ensureTeam(QStringLiteral("JC Nord"));
        copy().markSaved();
        settle();
        ASSERT_TRUE(copy().fighters().sessionActive());
        ASSERT_FALSE(copy().hasUnsavedChanges());
    }
};

} // namespace kivora::test
