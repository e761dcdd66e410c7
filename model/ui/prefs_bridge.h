#pragma once
// The preferences for QML: the singleton Prefs. Root.qml binds the toolkit's
// dark or light appearance to Prefs.dark.
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ColorSchemeSource;
class ContentScope;
class Preferences;

class PrefsBridge final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Prefs)
    QML_SINGLETON
    Q_PROPERTY(QString mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY darkChanged)
    Q_PROPERTY(bool autoSave READ autoSave WRITE setAutoSave NOTIFY autoSaveChanged)
    Q_PROPERTY(bool officialMode READ officialMode WRITE setOfficialMode NOTIFY officialModeChanged)
public:
    explicit PrefsBridge(Preferences& prefs, QObject* parent = nullptr);
    static PrefsBridge* create(QQmlEngine* engine, QJSEngine*);

    QString mode() const;
    bool dark() const;
    bool autoSave() const;
    void setAutoSave(bool on);
    bool officialMode() const;
    void setOfficialMode(bool on);

    Q_INVOKABLE void toggleTheme();

signals:
    void modeChanged();
    void darkChanged();
    void autoSaveChanged();
    void officialModeChanged();

private:
    Preferences& m_prefs;
};

// Creates the preferences of one load inside the scope: the system colour-scheme
// observer (or the given source, which the scope then owns), the Preferences and
// the QML singleton. Returns the existing ones when called again.
Preferences& installPreferences(ContentScope& scope, ColorSchemeSource* source = nullptr);

} // namespace kivora
