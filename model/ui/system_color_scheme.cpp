/*
 * Derives one dark flag from two inputs, the portal's last answer and a fallback read from the
 * platform. Palette events, style-hint signals, the portal's reply and its later notifications all
 * end in setPortalValue(), which recomputes the flag and emits changed() only when it flips. The
 * constructor gives an answer at once; watchPortal() adds the portal afterwards, and without a
 * session bus the fallback stays in charge.
 */
#include "model/ui/system_color_scheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QGuiApplication>
#include <QPalette>
#include <QStyleHints>

namespace kivora {

static const char* kPortalService = "org.freedesktop.portal.Desktop";
static const char* kPortalPath = "/org/freedesktop/portal/desktop";
static const char* kSettingsInterface = "org.freedesktop.portal.Settings";
static const char* kAppearance = "org.freedesktop.appearance";
static const char* kColorScheme = "color-scheme";

SystemColorScheme::SystemColorScheme(QObject* parent) : ColorSchemeSource(parent)
{
    // Assigned directly rather than through setPortalValue(), so construction emits nothing.
    m_dark = paletteDark();
    if (qApp)
        qApp->installEventFilter(this);
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // Handing the stored portal value back in only re-evaluates the fallback; while the portal has
    // a preference, the outcome stays the same.
    connect(QGuiApplication::styleHints(), &QStyleHints::colorSchemeChanged, this, [this] {
        setPortalValue(m_portalDark);
    });
#endif
}

std::optional<bool> SystemColorScheme::darkFromPortalValue(const QVariant& value)
{
    QVariant v = value;
    // Older portals wrap the value once more.
    for (int i = 0; i < 3 && v.userType() == qMetaTypeId<QDBusVariant>(); ++i)
        v = v.value<QDBusVariant>().variant();
    // Content that does not convert to a number counts as no answer.
    bool ok = false;
    const uint scheme = v.toUInt(&ok);
    if (!ok)
        return std::nullopt;
    if (scheme == 1)
        return true;
    if (scheme == 2)
        return false;
    // 0 and unknown numbers such as 3 leave the decision to the palette.
    return std::nullopt;
}

bool SystemColorScheme::isDark() const
{
    return m_dark;
}

bool SystemColorScheme::paletteDark() const
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    // The platform's own statement wins; the colours are compared only when it is Unknown.
    const Qt::ColorScheme scheme = QGuiApplication::styleHints()->colorScheme();
    if (scheme != Qt::ColorScheme::Unknown)
        return scheme == Qt::ColorScheme::Dark;
#endif
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    const QPalette palette = QGuiApplication::palette();
    // A background darker than its text means dark: lightness 30 against 220 gives true, 240
    // against 20 gives false, and equal values give false.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void SystemColorScheme::setPortalValue(std::optional<bool> dark)
{
    // Stored before the comparison, so later palette changes are weighed against the newest answer
    // even if the flag does not flip now.
    m_portalDark = dark;
    const bool now = m_portalDark.value_or(paletteDark());
    if (now == m_dark)
        return;
    // Set before the signal, so a slot calling isDark() reads the new value.
    m_dark = now;
    emit changed();
}

bool SystemColorScheme::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        setPortalValue(m_portalDark);
    return ColorSchemeSource::eventFilter(watched, event);
}

void SystemColorScheme::watchPortal()
{
    if (m_watching)
        return;
    // Set before the connection check, so a failed attempt is not repeated and a second call
    // cannot subscribe twice.
    m_watching = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    // Subscribing before the read leaves no gap in which a change could go unnoticed.
    bus.connect(QLatin1String(kPortalService), QLatin1String(kPortalPath), QLatin1String(kSettingsInterface),
                QStringLiteral("SettingChanged"), this,
                SLOT(onPortalSettingChanged(QString, QString, QDBusVariant)));
    // Asked without waiting: the window starts with the palette's answer and
    // follows the portal as soon as it replies.
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kPortalService), QLatin1String(kPortalPath),
                                                       QLatin1String(kSettingsInterface), QStringLiteral("Read"));
    call << QLatin1String(kAppearance) << QLatin1String(kColorScheme);
    // After 2000 ms without a reply the call ends as an error. Being a child of this object, the
    // watcher goes with it.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusMessage reply = w->reply();
        // An error or an empty reply leaves the current state alone, unlike a "no preference"
        // reply, which resets m_portalDark.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        setPortalValue(darkFromPortalValue(reply.arguments().constFirst()));
    });
}

void SystemColorScheme::onPortalSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value)
{
    // The signal reports other settings as well, so both namespace and key must match.
    if (ns != QLatin1String(kAppearance) || key != QLatin1String(kColorScheme))
        return;
    setPortalValue(darkFromPortalValue(value.variant()));
}

} // namespace kivora
