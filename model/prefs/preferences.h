#pragma once
// The user's preferences that outlive a session and a restart: the theme mode,
// the settings autoSave and officialMode, and the frame's language and sidebar
// choices. All of them live in the persistent preference storage; nothing here
// touches the working copy.
#include "model/prefs/day_plan_settings.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace kivora {

class ColorSchemeSource;
class TextStorage;

class Preferences final : public QObject {
    Q_OBJECT
public:
    // Reads the stored theme and settings; writes nothing.
    Preferences(TextStorage& storage, ColorSchemeSource* system, QObject* parent = nullptr);

    // "light", "dark" or "auto".
    QString mode() const { return m_mode; }
    // Next mode in the order light → dark → auto → light, stored at once.
    void toggleTheme();
    // Dark for "dark", and for "auto" while the system prefers dark.
    bool effectiveDark() const;

    bool autoSave() const { return m_autoSave; }
    void setAutoSave(bool on);
    bool officialMode() const { return m_officialMode; }
    void setOfficialMode(bool on);

    // The stored language choice: "de" or "en", empty for anything else.
    QString storedLocale() const;
    void setStoredLocale(const QString& locale);
    // The day plan's settings, read at start ("kivora-planner:day-plan"); a
    // change is stored at once, in range.
    const DayPlanSettings& dayPlan() const { return m_dayPlan; }
    void setDayPlan(const DayPlanSettings& settings);

    // How the pools view shows its pools: "lanes" exactly when so stored, else "cards".
    QString poolsLayout() const;
    void setPoolsLayout(const QString& layout);

    // Collapsed exactly when the stored text is "true".
    bool sidebarCollapsed() const;
    void setSidebarCollapsed(bool collapsed);

    static QString nextMode(const QString& mode);

signals:
    void modeChanged();
    void effectiveDarkChanged();
    void autoSaveChanged();
    void officialModeChanged();
    void dayPlanChanged();

private:
    void readSettings();
    void writeSettings();
    void updateDark();

    TextStorage& m_storage;
    QPointer<ColorSchemeSource> m_system;
    QString m_mode = QStringLiteral("auto");
    bool m_autoSave = false;
    bool m_officialMode = true;
    bool m_dark = false;
    DayPlanSettings m_dayPlan;
};

} // namespace kivora
