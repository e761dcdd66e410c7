#pragma once
// The localisation for QML: the singleton I18n with the effective locale, a
// revision that changes whenever any text may have changed, and the lookups.
//
// A live text in QML passes the revision along, so the binding depends on it:
//     text: I18n.t("NAV.home", {}, I18n.revision)
// The argument is otherwise unused. A comma expression ("I18n.revision, I18n.t(…)")
// is not enough: the QML compiler drops the unused read and the text never changes.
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
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    explicit I18nBridge(L10nModule& module, QObject* parent = nullptr);
    static I18nBridge* create(QQmlEngine* engine, QJSEngine*);

    QString locale() const;
    int revision() const { return m_revision; }

    // Plain text with placeholders; the key itself until the catalog is loaded.
    Q_INVOKABLE QString t(const QString& key, const QVariantMap& data = {}, int revision = 0) const;
    // The text's markup as rich text.
    Q_INVOKABLE QString rich(const QString& key, const QVariantMap& data = {}, int revision = 0) const;
    // An empty text clears the explicit locale; an invalid one is rejected (logged).
    Q_INVOKABLE void setLocale(const QString& locale);
    // A key or a record of keys; data may be a record or a function giving one.
    Q_INVOKABLE QVariant translate(const QJSValue& keyOrSection, const QJSValue& data = QJSValue(),
                                   bool markdown = false, const QString& locale = QString(),
                                   const QString& context = QString());
    // What the text component L10n shows (see L10n.qml).
    Q_INVOKABLE QString resolve(const QJSValue& i18n, const QJSValue& fallback, const QJSValue& data,
                                bool markdown, const QString& locale, const QString& tag,
                                const QString& context, int revision = 0);

signals:
    void localeChanged();
    void revisionChanged();

private:
    L10nInstance& instance(const QString& context) const;

    L10nModule& m_module;
    int m_revision = 0;
};

// Creates the localisation of one load inside the scope — the module with the
// frame's start (German default, embedded catalogs, the stored language) and the
// QML singleton. Needs the preferences (installs them when missing).
L10nModule& installLocalisation(ContentScope& scope);

} // namespace kivora
