/*
 * Connects QML and C++ callers to the localisation module and sets up the localisation of one
 * content scope. Calls from QML arrive as script values, are turned into JSON and format data, go
 * through the instance of the requested context, and come back as text or a variant. Changes run
 * the other way: a signal of the module makes the QML engine evaluate its translation bindings
 * again. installLocalisation creates the objects in dependency order, with the module started
 * before anything reads its locale.
 */
#include "l10n/ui/i18n_bridge.h"
#include "l10n/catalog_translator.h"
#include "l10n/qt_translations.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_module.h"
#include "l10n/message_format.h"
#include "model/json/json_access.h"
#include "model/prefs/preferences.h"
#include "model/ui/prefs_bridge.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QRegularExpression>

namespace kivora {

I18nBridge::I18nBridge(L10nModule& module, QObject* parent) : QObject(parent), m_module(module)
{
    L10nInstance& main = m_module.useL10n();
    connect(&main, &L10nInstance::localeChanged, this, &I18nBridge::localeChanged);
    // This listens to the module and not only to the default instance, so a catalog arriving for
    // another context refreshes the texts too.
    connect(&m_module, &L10nModule::changed, this, &I18nBridge::retranslate);
}

I18nBridge* I18nBridge::create(QQmlEngine* engine, QJSEngine*)
{
    ContentScope* scope = ContentScope::of(engine);
    // When QML asks for the singleton before the scope has one, the whole localisation is
    // installed first; otherwise the existing bridge is used.
    if (scope && !scope->get<I18nBridge>())
        installLocalisation(*scope);
    return ContentScope::singleton<I18nBridge>(engine);
}

// Every binding that asked Qt for a text asks again: the language changed, or a
// catalog arrived.
void I18nBridge::retranslate()
{
    // The engine is reached through the parent, so a bridge whose parent is not a ContentScope, or
    // whose scope has no engine, skips the refresh.
    if (auto* scope = qobject_cast<ContentScope*>(parent()))
        if (QQmlEngine* engine = scope->engine())
            engine->retranslate();
}

L10nInstance& I18nBridge::instance(const QString& context) const
{
    return m_module.useL10n(context);
}

QString I18nBridge::locale() const
{
    return m_module.useL10n().locale();
}

QString I18nBridge::t(const QString& key, const QVariantMap& data) const
{
    return instance({}).text(key, jsonFromVariant(data), false);
}

QString I18nBridge::rich(const QString& key, const QVariantMap& data) const
{
    return instance({}).text(key, jsonFromVariant(data), true);
}

QString I18nBridge::format(const QString& text, const QVariantMap& data) const
{
    return fillPlaceholders(text, jsonFromVariant(data), false);
}

void I18nBridge::setLocale(const QString& locale)
{
    instance({}).setLocale(locale.isEmpty() ? std::nullopt : std::optional<QString>(locale));
}

static FormatData formatData(const QJSValue& data)
{
    // A function is not called here but wrapped, so its values are read when a text is formatted.
    // It then runs once for each text that is formatted, which for a section means several calls.
    if (data.isCallable()) {
        return FormatData(std::function<Json()>([data]() mutable {
            return jsonFromVariant(data.call().toVariant());
        }));
    }
    if (data.isUndefined() || data.isNull())
        return {};
    return FormatData(jsonFromVariant(data.toVariant()));
}

static std::optional<QString> optionalLocale(L10nInstance& l10n, const QString& locale)
{
    if (locale.isEmpty())
        return std::nullopt;
    // Lookups never load; ask for the catalog so the text follows when it arrives.
    l10n.requestCatalog(locale);
    return locale;
}

QVariant I18nBridge::translate(const QJSValue& keyOrSection, const QJSValue& data, bool markdown,
                               const QString& locale, const QString& context)
{
    L10nInstance& l10n = instance(context);
    const Json keys = jsonFromVariant(keyOrSection.toVariant());
    return variantFromJson(l10n.translate(keys, formatData(data), markdown, optionalLocale(l10n, locale)));
}

QString I18nBridge::resolve(const QJSValue& i18n, const QJSValue& fallback, const QJSValue& data,
                            bool markdown, const QString& locale, const QString& tag,
                            const QString& context, const QJSValue& texts)
{
    L10nInstance& l10n = instance(context);
    // The texts Qt's translation path gave are those of the current language and
    // the default context; another language or context is looked up here.
    const bool qtTexts = texts.isArray() && locale.isEmpty() && context.isEmpty();
    QStringList candidates;
    if (i18n.isArray()) {
        // The list keeps its order, and the order is the precedence: the first candidate that
        // yields a text wins.
        const int length = i18n.property(QStringLiteral("length")).toInt();
        for (int i = 0; i < length; ++i)
            candidates.append(i18n.property(quint32(i)).toString());
    } else if (!i18n.isUndefined() && !i18n.isNull()) {
        candidates.append(i18n.toString());
    }
    // The fallback is tried as a key as well, after all the others, and serves as literal text
    // only when that fails too.
    const bool hasFallback = !fallback.isUndefined() && !fallback.isNull();
    if (hasFallback)
        candidates.append(fallback.toString());

    const FormatData values = formatData(data);
    const std::optional<QString> in = optionalLocale(l10n, locale);
    QString shown;
    bool found = false;
    for (int i = 0; i < candidates.size(); ++i) {
        const QString& candidate = candidates.at(i);
        // Texts from Qt cover the leading candidates by index. With one key, one Qt text and a
        // fallback, index 0 is taken from Qt and index 1, the fallback, is looked up in the
        // catalog.
        const bool fromQt = qtTexts && i < texts.property(QStringLiteral("length")).toInt();
        const Json translated = fromQt
            ? formatMessage(jsonString(texts.property(quint32(i)).toString()), values, markdown)
            : l10n.translate(jsonString(candidate), values, markdown, in);
        if (translated.is_string()) {
            const QString text = qstring(translated.get_ref<const std::string&>());
            // A lookup without a result gives the key back, so a text equal to its candidate
            // counts as not found. With the key "A.b" and the fallback "Home", neither of them in
            // the catalog, both come back unchanged and "Home" is shown by the step after the
            // loop.
            if (text != candidate) {
                shown = text;
                found = true;
                break;
            }
        }
    }
    if (!found)
        shown = hasFallback ? fallback.toString() : candidates.value(0);

    // A container turns the text into rich text: the named element, or a block
    // for marked-up text.
    static const QRegularExpression element(QStringLiteral("^[a-zA-Z][a-zA-Z0-9]*$"));
    // A tag that is not a plain element name, such as "a b", is treated like an empty one and
    // never reaches the output.
    QString container = element.match(tag).hasMatch() ? tag.toLower() : QString();
    if (container.isEmpty() && markdown)
        container = QStringLiteral("div");
    if (container.isEmpty())
        return shown;
    // Only a found text with markdown has been through the conversion, which escapes it already. A
    // plain text or an unconverted fallback is escaped here: the tag "B" around "a<b" gives
    // "<b>a&lt;b</b>".
    const QString body = (markdown && found) ? shown : escapeMarkup(shown);
    return QLatin1Char('<') + container + QLatin1Char('>') + body + QLatin1String("</") + container
        + QLatin1Char('>');
}

L10nModule& installLocalisation(ContentScope& scope)
{
    if (auto* existing = scope.get<L10nModule>())
        return *existing;
    // The stored locale is needed for the start below, so the preferences have to be there before
    // the module is started.
    Preferences& prefs = installPreferences(scope);
    auto* module = new L10nModule(&scope.document(), &scope);
    startLocalisation(module->useL10n(), prefs.storedLocale());
    // Qt's own dialogs and menus speak the language of the rest of the program.
    (new QtTranslations(&scope))->follow(module->useL10n());
    // qsTrId in QML reads the catalogs through Qt's translation path.
    if (QCoreApplication* app = QCoreApplication::instance())
        app->installTranslator(new CatalogTranslator(module->useL10n(), &scope));
    // The scope has to be the parent, because retranslate finds the engine through it.
    new I18nBridge(*module, &scope);
    return *module;
}

} // namespace kivora
