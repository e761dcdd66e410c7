#pragma once
// The localisation for QML: the singleton I18n with the effective locale, the
// placeholder filling for texts that come through Qt's translation path, and the
// text component's lookup.
//
// A live text in QML asks Qt for the key's text, which the catalog translator
// answers; a language switch or a newly arrived catalog retranslates the engine,
// so every binding that called qsTrId is evaluated again:
//     text: qsTrId("NAV.home")
//     text: I18n.format(qsTrId("POOLS.suggest.poolCount"), {count: n})
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kivora {

class ContentScope;
class L10nInstance;
class L10nModule;

class I18nBridge final : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(I18n)
    QML_SINGLETON
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
public:
    explicit I18nBridge(L10nModule& module, QObject* parent = nullptr);
    static I18nBridge* create(QQmlEngine* engine, QJSEngine*);

    QString locale() const;

    // A text from the catalog with its placeholders "{name}" filled from data.
    Q_INVOKABLE QString format(const QString& text, const QVariantMap& data) const;
    // An empty text clears the explicit locale; an invalid one is rejected (logged).
    Q_INVOKABLE void setLocale(const QString& locale);
    // A key or a record of keys; data may be a record or a function giving one.
    Q_INVOKABLE QVariant translate(const QJSValue& keyOrSection, const QJSValue& data = QJSValue(),
                                   bool markdown = false, const QString& locale = QString(),
                                   const QString& context = QString());
    // What the text component L10n shows (see L10n.qml). texts: the candidates'
    // texts as Qt's translation path gave them, used for the current language.
    Q_INVOKABLE QString resolve(const QJSValue& i18n, const QJSValue& fallback, const QJSValue& data,
                                bool markdown, const QString& locale, const QString& tag,
                                const QString& context, const QJSValue& texts = QJSValue());

    // Plain and marked-up text of a key in the current language (C++ callers).
    QString t(const QString& key, const QVariantMap& data = {}) const;
    QString rich(const QString& key, const QVariantMap& data = {}) const;

signals:
    void localeChanged();

private:
    L10nInstance& instance(const QString& context) const;
    void retranslate();

    L10nModule& m_module;
};

// Creates the localisation of one load inside the scope — the module with the
// frame's start (German default, embedded catalogs, the stored language), the
// catalog translator on the application and the QML singleton. Needs the
// preferences (installs them when missing).
L10nModule& installLocalisation(ContentScope& scope);

} // namespace kivora
