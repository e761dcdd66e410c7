/*
 * Passes preference reads, writes and change signals between QML and one Preferences object,
 * keeping no copy of the values. create() and installPreferences() meet in the content scope:
 * whichever runs first has the objects built, the later one finds them there.
 */
#include "model/ui/prefs_bridge.h"
#include "host/ui/content_scope.h"
#include "host/window_host.h"
#include "model/prefs/preferences.h"
#include "model/ui/system_color_scheme.h"

namespace kivora {

PrefsBridge::PrefsBridge(Preferences& prefs, QObject* parent) : QObject(parent), m_prefs(prefs)
{
    connect(&prefs, &Preferences::modeChanged, this, &PrefsBridge::modeChanged);
    connect(&prefs, &Preferences::effectiveDarkChanged, this, &PrefsBridge::darkChanged);
    connect(&prefs, &Preferences::autoSaveChanged, this, &PrefsBridge::autoSaveChanged);
    connect(&prefs, &Preferences::officialModeChanged, this, &PrefsBridge::officialModeChanged);
}

PrefsBridge* PrefsBridge::create(QQmlEngine* engine, QJSEngine*)
{
    // Without a scope nothing is installed, and singleton() alone decides the result.
    ContentScope* scope = ContentScope::of(engine);
    if (scope && !scope->get<PrefsBridge>())
        installPreferences(*scope);
    return ContentScope::singleton<PrefsBridge>(engine);
}

QString PrefsBridge::mode() const { return m_prefs.mode(); }
bool PrefsBridge::dark() const { return m_prefs.effectiveDark(); }
bool PrefsBridge::autoSave() const { return m_prefs.autoSave(); }
void PrefsBridge::setAutoSave(bool on) { m_prefs.setAutoSave(on); }
bool PrefsBridge::officialMode() const { return m_prefs.officialMode(); }
void PrefsBridge::setOfficialMode(bool on) { m_prefs.setOfficialMode(on); }
void PrefsBridge::toggleTheme() { m_prefs.toggleTheme(); }

Preferences& installPreferences(ContentScope& scope, ColorSchemeSource* source)
{
    // When preferences already exist, a passed source is not used and its parent stays as it was.
    if (auto* existing = scope.get<Preferences>())
        return *existing;
    if (source) {
        source->setParent(&scope);
    } else {
        auto* system = new SystemColorScheme(&scope);
        scope.window().afterFirstFrame(system, [system] { system->watchPortal(); });
        source = system;
    }
    // The order matters: Preferences needs its source, and the bridge keeps a reference to the
    // Preferences.
    auto* prefs = new Preferences(scope.preferences(), source, &scope);
    // No pointer is kept, as the scope is the parent and create() looks the bridge up there.
    new PrefsBridge(*prefs, &scope);
    return *prefs;
}

} // namespace kivora
