/*
 * Loads the user's choices from text storage, holds the theme, settings and day plan in memory,
 * and writes a change back as soon as a setter accepts it. The language, pools layout and sidebar
 * choices are not held here: their getters ask the storage on each call and have no signal.
 * Darkness is derived from the mode and the system's colour scheme, and both inputs meet in
 * updateDark.
 */
#include "model/prefs/preferences.h"
#include "host/text_storage.h"
#include "model/json/json_access.h"
#include "model/prefs/color_scheme_source.h"

namespace kivora {

static bool isMode(const QString& text)
{
    return text == u"light" || text == u"dark" || text == u"auto";
}

// The mode has to be read before effectiveDark is first computed, and m_dark is set directly,
// since nobody can be connected yet. A stored theme that is not one of the three modes leaves
// "auto" in place.
Preferences::Preferences(TextStorage& storage, ColorSchemeSource* system, QObject* parent)
    : QObject(parent), m_storage(storage), m_system(system)
{
    const QString stored = m_storage.get(storageKey("theme")).value_or(QString());
    if (isMode(stored))
        m_mode = stored;
    readSettings();
    // Not valid JSON counts as absent, as for the settings.
    if (const std::optional<QString> text = m_storage.get(storageKey("day-plan")))
        if (const std::optional<Json> json = parseJson(*text))
            m_dayPlan = dayPlanSettingsFromJson(*json);
    m_dark = effectiveDark();
    if (m_system)
        connect(m_system.data(), &ColorSchemeSource::changed, this, &Preferences::updateDark);
}

// Text that is no known mode falls through to "light", so the cycle can be entered from anywhere.
QString Preferences::nextMode(const QString& mode)
{
    if (mode == u"light")
        return QStringLiteral("dark");
    if (mode == u"dark")
        return QStringLiteral("auto");
    return QStringLiteral("light");
}

void Preferences::toggleTheme()
{
    m_mode = nextMode(m_mode);
    m_storage.set(storageKey("theme"), m_mode);
    emit modeChanged();
    updateDark();
}

// Works the answer out afresh on each call. In "auto" without a system source, or after that
// source was destroyed and the QPointer became null, the answer is light.
bool Preferences::effectiveDark() const
{
    if (m_mode == u"dark")
        return true;
    return m_mode == u"auto" && m_system && m_system->isDark();
}

// m_dark is the last announced state, kept to suppress repeats: going from "dark" to "auto" on a
// dark system changes the mode but emits nothing here.
void Preferences::updateDark()
{
    const bool dark = effectiveDark();
    if (dark == m_dark)
        return;
    m_dark = dark;
    emit effectiveDarkChanged();
}

void Preferences::readSettings()
{
    const std::optional<QString> text = m_storage.get(storageKey("settings"));
    if (!text)
        return;
    // Not valid JSON counts as absent; a member that is not a boolean keeps its default.
    const std::optional<Json> settings = parseJson(*text);
    if (!settings)
        return;
    if (const Json* v = member(*settings, "autoSave"); v && v->is_boolean())
        m_autoSave = v->get<bool>();
    if (const Json* v = member(*settings, "officialMode"); v && v->is_boolean())
        m_officialMode = v->get<bool>();
}

void Preferences::writeSettings()
{
    Json settings = Json::object();
    settings["autoSave"] = m_autoSave;
    settings["officialMode"] = m_officialMode;
    m_storage.set(storageKey("settings"), QString::fromStdString(writeJsonCompact(settings)));
}

void Preferences::setAutoSave(bool on)
{
    if (on == m_autoSave)
        return;
    m_autoSave = on;
    writeSettings();
    emit autoSaveChanged();
}

void Preferences::setOfficialMode(bool on)
{
    if (on == m_officialMode)
        return;
    m_officialMode = on;
    writeSettings();
    emit officialModeChanged();
}

// Clamping comes before the comparison, so asking for 20 mats while 12 are set and the rest is
// equal neither writes nor signals.
void Preferences::setDayPlan(const DayPlanSettings& settings)
{
    const DayPlanSettings next = settings.clamped();
    if (next == m_dayPlan)
        return;
    m_dayPlan = next;
    m_storage.set(storageKey("day-plan"), QString::fromStdString(writeJsonCompact(dayPlanSettingsToJson(m_dayPlan))));
    emit dayPlanChanged();
}

QString Preferences::storedLocale() const
{
    const QString stored = m_storage.get(storageKey("locale")).value_or(QString());
    return stored == u"de" || stored == u"en" ? stored : QString();
}

void Preferences::setStoredLocale(const QString& locale)
{
    m_storage.set(storageKey("locale"), locale);
}

// An absent entry is an empty optional, which equals no string, so it ends up as "cards".
QString Preferences::poolsLayout() const
{
    return m_storage.get(storageKey("pools-layout")) == QStringLiteral("lanes") ? QStringLiteral("lanes")
                                                                                 : QStringLiteral("cards");
}

void Preferences::setPoolsLayout(const QString& layout)
{
    m_storage.set(storageKey("pools-layout"), layout == QStringLiteral("lanes") ? layout : QStringLiteral("cards"));
}

bool Preferences::sidebarCollapsed() const
{
    return m_storage.get(storageKey("sidebar-collapsed")) == QStringLiteral("true");
}

void Preferences::setSidebarCollapsed(bool collapsed)
{
    m_storage.set(storageKey("sidebar-collapsed"), collapsed ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace kivora
