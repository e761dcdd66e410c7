#pragma once
// The operating system's colour-scheme preference: the desktop portal's
// org.freedesktop.appearance color-scheme where a portal answers (Linux), the
// platform's palette everywhere else and while the portal says "no preference".
#include "model/prefs/color_scheme_source.h"

#include <QDBusVariant>
#include <QVariant>
#include <optional>

namespace kivora {

class SystemColorScheme final : public ColorSchemeSource {
    Q_OBJECT
public:
    // Starts with the palette's answer; the portal is asked by watchPortal().
    explicit SystemColorScheme(QObject* parent = nullptr);
    bool isDark() const override;

    // Asks the portal without waiting and follows its change notifications. Setting
    // up the bus connection can block (a connect, a name lookup, an autolaunch attempt
    // without a session bus), so the host runs this after the first frame.
    void watchPortal();

    // The portal's value: 1 prefers dark, 2 prefers light, 0 no preference.
    static std::optional<bool> darkFromPortalValue(const QVariant& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onPortalSettingChanged(const QString& ns, const QString& key, const QDBusVariant& value);

private:
    void setPortalValue(std::optional<bool> dark);
    bool paletteDark() const;

    std::optional<bool> m_portalDark;
    bool m_watching = false;
    bool m_dark = false;
};

} // namespace kivora
