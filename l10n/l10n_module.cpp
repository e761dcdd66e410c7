/*
 * Hands out one text instance per context name and gives an instance its starting language and
 * catalogs. useL10n creates an instance on first use and passes both of its signals on as
 * changed(), so a listener on the module hears all contexts at once. The embedded loader turns a
 * locale into a parsed catalog or an error text, and startLocalisation registers it before
 * applying the stored choice.
 */
#include "l10n/l10n_module.h"
#include "host/host_document.h"
#include "l10n/locale_code.h"

#include <QFile>

namespace kivora {

L10nModule::L10nModule(HostDocument* rootDocument, QObject* parent)
    : L10nModule(rootDocument, systemUiLanguage(), parent)
{
}

L10nModule::L10nModule(HostDocument* rootDocument, QString systemLanguage, QObject* parent)
    : QObject(parent), m_root(rootDocument), m_systemLanguage(std::move(systemLanguage))
{
}

L10nInstance& L10nModule::useL10n(const QString& context)
{
    // An empty context and the literal name "default" lead to the same instance.
    const QString name = context.isEmpty() ? QStringLiteral("default") : context;
    auto it = m_instances.find(name);
    if (it != m_instances.end())
        return *it->second;
    // The module is the parent and deletes the instance; the map holds a plain pointer, so
    // returned references are good for the module's lifetime.
    auto* instance = new L10nInstance(name, m_root.data(), m_systemLanguage, this);
    connect(instance, &L10nInstance::localeChanged, this, &L10nModule::changed);
    connect(instance, &L10nInstance::catalogChanged, this, &L10nModule::changed);
    m_instances.emplace(name, instance);
    return *instance;
}

Loader embeddedCatalogLoader()
{
    return [](const QString& locale) -> Result<Json> {
        // This path appears in the error texts only; the catalog is read from Qt's resource path
        // below.
        const QString path = QStringLiteral("./l10n/") + locale + QStringLiteral(".json");
        // Only the two catalogs exist; nothing outside the embedded folder is read.
        if (locale != u"de" && locale != u"en")
            return Result<Json>::fail(QStringLiteral("no catalog at ") + path);
        QFile file(QStringLiteral(":/l10n/") + locale + QStringLiteral(".json"));
        if (!file.open(QIODevice::ReadOnly))
            return Result<Json>::fail(QStringLiteral("no catalog at ") + path);
        const QByteArray bytes = file.readAll();
        auto parsed = parseJson(std::string_view(bytes.constData(), size_t(bytes.size())));
        if (!parsed)
            return Result<Json>::fail(QStringLiteral("catalog at ") + path + QStringLiteral(" is not valid JSON"));
        return Result<Json>::ok(std::move(*parsed));
    };
}

void startLocalisation(L10nInstance& l10n, const QString& storedLocale)
{
    l10n.setDefaultLocale(QStringLiteral("de"));
    l10n.setLoader(embeddedCatalogLoader());
    // With "fr" or an empty text no explicit locale is set here.
    if (storedLocale == u"de" || storedLocale == u"en")
        l10n.setLocale(storedLocale);
}

} // namespace kivora
