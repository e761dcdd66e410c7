/*
 * Loads translation catalogs per locale, decides which locale is in effect and answers key
 * lookups. An explicit locale wins over the ambient one, which is the root document's language,
 * then the system's, then the default. Changes of locale or loader and requests for further
 * catalogs meet in scheduleCurrentLoad(); its queued deliverCurrent() fills the cache, replaces
 * m_current and emits catalogChanged. Lookups never start a load, so the previous texts stay in
 * use until that signal.
 */
#include "l10n/l10n_instance.h"
#include "host/host_document.h"
#include "l10n/locale_code.h"
#include "model/json/json_access.h"

#include <QRegularExpression>
#include <algorithm>
#include <exception>

Q_LOGGING_CATEGORY(lcL10n, "kivora.l10n")

namespace kivora {

// Merges `record` over `section` level by level: {"a":{"x":"1"}} and then {"a":{"y":"2"}} leave
// both x and y under "a". Later strings replace earlier values; numbers, booleans and nulls are
// dropped. `record` must be an object, which both callers check.
void mergeIntoSection(Json& section, const Json& record)
{
    if (!section.is_object())
        section = Json::object();
    for (auto it = record.begin(); it != record.end(); ++it) {
        const Json& value = it.value();
        if (value.is_object()) {
            Json& target = section[it.key()];
            if (!target.is_object())
                target = Json::object();
            mergeIntoSection(target, value);
        } else if (value.is_string()) {
            section[it.key()] = value;
        } else if (value.is_array()) {
            // An array's elements are not taken over; it only leaves an empty section where the
            // key was still free.
            if (!section.contains(it.key()))
                section[it.key()] = Json::object();
        }
    }
}

// Logs the message as well as returning it, so a refused call leaves a trace even when the caller
// ignores the status.
static Status reject(const QString& message)
{
    qCWarning(lcL10n).noquote() << message;
    return Status::fail(message);
}

// A loader is outside code: whatever it throws becomes a failure value.
static Result<Json> callLoader(const Loader& load, const QString& locale)
{
    try {
        return load(locale);
    } catch (const std::exception& e) {
        return Result<Json>::fail(QString::fromUtf8(e.what()));
    } catch (...) {
        return Result<Json>::fail(QStringLiteral("unknown error"));
    }
}

L10nInstance::L10nInstance(QString context, HostDocument* rootDocument, QString systemLanguage,
                           QObject* parent)
    : QObject(parent), m_context(std::move(context)), m_root(rootDocument),
      m_systemLanguage(normaliseLocale(systemLanguage))
{
    // Sets the root tag before m_effective is first stored. Both this and the call below may ask
    // for a load, but m_loadScheduled folds them into one.
    observeDocument();
    m_effective = locale();
    // The first catalog arrives on the next turn; until then every text is its key.
    scheduleCurrentLoad();
}

L10nInstance::~L10nInstance() = default;

// The order is the merge order: namespaces as they were registered, the default loader last, so
// its strings win if it also delivers an "@name" section.
std::vector<NamedLoader> L10nInstance::loaders() const
{
    std::vector<NamedLoader> all = m_namespaceLoaders;
    if (m_defaultLoader)
        all.push_back({QString(), m_defaultLoader});
    return all;
}

QString L10nInstance::ambientLocale() const
{
    if (!m_rootTag.isEmpty())
        return m_rootTag;
    if (!m_systemLanguage.isEmpty())
        return m_systemLanguage;
    return m_defaultLocale;
}

QString L10nInstance::locale() const
{
    return m_explicit ? *m_explicit : ambientLocale();
}

void L10nInstance::refreshLocale()
{
    // Compares with the locale last announced. While "de" is set explicitly, a root document
    // changing to "fr" updates m_rootTag but emits nothing here.
    const QString now = locale();
    if (now == m_effective)
        return;
    m_effective = now;
    emit localeChanged();
    scheduleCurrentLoad();
}

Status L10nInstance::setLoader(Loader loader)
{
    if (!loader)
        return reject(QStringLiteral("[loctext] loader callback must be a function"));
    m_defaultLoader = std::move(loader);
    clearCache();
    return okStatus();
}

Status L10nInstance::setNamespaceLoader(const QString& name, Loader loader)
{
    // "@shop" passes; "@", "shop" and "@my shop" do not.
    static const QRegularExpression valid(QStringLiteral(R"(^@\S+$)"));
    if (!valid.match(name).hasMatch())
        return reject(QStringLiteral("[loctext] invalid namespace of loader: ") + name);
    if (!loader)
        return reject(QStringLiteral("[loctext] loader callback for namespace ") + name
                      + QStringLiteral(" must be a function"));
    // A known name gets its loader replaced in place, which keeps one loader per name and its
    // position in the merge order.
    auto it = std::find_if(m_namespaceLoaders.begin(), m_namespaceLoaders.end(),
                           [&](const NamedLoader& l) { return l.name == name; });
    if (it != m_namespaceLoaders.end())
        it->load = std::move(loader);
    else
        m_namespaceLoaders.push_back({name, std::move(loader)});
    clearCache();
    return okStatus();
}

void L10nInstance::clearCache()
{
    // m_current shares ownership of its catalog, so lookups without a locale still work until the
    // reload. Only the current locale is loaded again; others have to be requested anew.
    m_cache.clear();
    scheduleCurrentLoad();
}

// Runs the loaders at once, in the caller's turn, unless the locale is cached and `force` is off.
// The returned reference lasts until that cache entry is replaced or cleared.
const Catalog& L10nInstance::loadTranslations(const QString& requested, bool force)
{
    const QString locale = normaliseLocale(requested);
    auto cached = m_cache.find(locale);
    if (cached != m_cache.end() && !force)
        return *cached->second;

    auto catalog = std::make_shared<Catalog>();
    const std::vector<NamedLoader> all = loaders();
    catalog->noLoaders = all.empty();
    for (const NamedLoader& loader : all) {
        const QString ns = loader.name.isEmpty() ? QStringLiteral("default") : loader.name.mid(1);
        Result<Json> delivered = callLoader(loader.load, locale);
        if (!delivered) {
            // With no default locale, or when the default itself failed, there is nothing to fall
            // back to; this loader is skipped and the others still contribute.
            if (m_defaultLocale.isEmpty() || locale == m_defaultLocale) {
                qCWarning(lcL10n).noquote()
                    << QStringLiteral("[loctext] fetching translations for locale %1 @%2 failed:").arg(locale, ns)
                    << delivered.error();
                continue;
            }
            // The fallback applies per loader: with locale "de" and default "en", a failing
            // "@shop" loader gives an English section inside an otherwise German catalog.
            Result<Json> fallback = callLoader(loader.load, m_defaultLocale);
            if (!fallback) {
                qCWarning(lcL10n).noquote()
                    << QStringLiteral("[loctext] fetching translations for locale %1 as fallback of locale %2 @%3 failed:")
                           .arg(m_defaultLocale, locale, ns)
                    << fallback.error();
                continue;
            }
            delivered = std::move(fallback);
        }
        const Json& record = delivered.value();
        if (!record.is_object())
            continue;
        // A namespace keeps its "@" as the section name, so its texts are found under keys such as
        // "@shop.title".
        if (loader.name.isEmpty())
            mergeIntoSection(catalog->root, record);
        else
            mergeIntoSection(catalog->root[loader.name.toStdString()], record);
    }
    // Stored even when every loader failed, so a failing locale is not tried again until a forced
    // load or clearCache().
    auto& slot = m_cache[locale];
    slot = std::move(catalog);
    return *slot;
}

Status L10nInstance::setLocale(const std::optional<QString>& requested)
{
    // No value means going back to the ambient locale; the root document's language is left as it
    // is.
    if (!requested) {
        m_explicit.reset();
        refreshLocale();
        return okStatus();
    }
    const QString locale = normaliseLocale(*requested);
    if (!isValidLocale(locale))
        return reject(QStringLiteral("invalid new locale ") + *requested);
    // Set before setLang(), so that a langChanged handler running inside that call already sees
    // the new locale.
    m_explicit = locale;
    if (m_root)
        m_root->setLang(locale);
    refreshLocale();
    return okStatus();
}

Status L10nInstance::setDefaultLocale(const QString& requested)
{
    const QString locale = normaliseLocale(requested);
    if (!isValidLocale(locale))
        return reject(QStringLiteral("invalid new default locale ") + requested);
    // Also the locale that loadTranslations() falls back to. Catalogs already cached are not
    // rebuilt for it.
    m_defaultLocale = locale;
    refreshLocale();
    return okStatus();
}

// Returns a copy of what the key names, which may be a whole section and not just a string. A
// blank key gives the fallback or an empty string, a missing one the fallback or the key itself.
Json L10nInstance::lookup(const QString& key, const std::optional<QString>& fallback,
                          const std::optional<QString>& locale) const
{
    if (key.trimmed().isEmpty())
        return jsonString(fallback.value_or(QString()));

    const Catalog* start = nullptr;
    if (locale) {
        // A locale that is not cached counts as having no texts; requestCatalog() is the way to
        // get it loaded.
        auto it = m_cache.find(normaliseLocale(*locale));
        if (it != m_cache.end())
            start = it->second.get();
    } else {
        start = m_current.get();
    }

    // Spaces around a dot are ignored, so "HOME . intro" finds the same text as "HOME.intro".
    static const QRegularExpression dot(QStringLiteral(R"(\s*\.\s*)"));
    const Json* node = start ? &start->root : nullptr;
    if (node) {
        for (const QString& part : key.split(dot)) {
            node = member(*node, part.toStdString());
            if (!node)
                break;
        }
    }
    if (!node)
        return jsonString(fallback.value_or(key));
    return *node;
}

Json L10nInstance::translate(const Json& keyOrSection, const FormatData& data, bool markdown,
                             const std::optional<QString>& locale) const
{
    // Each string in the object is taken as a key and replaced by its text under the same name, at
    // any depth: {"title":"HOME.title"} keeps "title" and gets the text of HOME.title.
    if (keyOrSection.is_object()) {
        Json section = Json::object();
        for (auto it = keyOrSection.begin(); it != keyOrSection.end(); ++it)
            section[it.key()] = translate(it.value(), data, markdown, locale);
        return section;
    }
    if (!keyOrSection.is_string())
        return keyOrSection;
    const QString key = qstring(keyOrSection.get_ref<const std::string&>());
    return formatMessage(lookup(key, std::nullopt, locale), data, markdown);
}

QString L10nInstance::text(const QString& key, const FormatData& data, bool markdown,
                           const std::optional<QString>& locale) const
{
    const Json result = translate(jsonString(key), data, markdown, locale);
    // A key that names a section may not yield a string; the key is shown then.
    return result.is_string() ? qstring(result.get_ref<const std::string&>()) : key;
}

// Null watches the root document, whose language is only the ambient locale. The language of a
// document passed in becomes the explicit locale and outranks it, but only from its next change
// on.
void L10nInstance::observeDocument(HostDocument* document)
{
    if (!document) {
        if (!m_root || m_watchingRoot)
            return;
        m_watchingRoot = true;
        const QString tag = normaliseLocale(m_root->lang());
        if (!tag.isEmpty())
            m_rootTag = tag;
        refreshLocale();
        connect(m_root.data(), &HostDocument::langChanged, this, [this] {
            const QString tag = m_root ? normaliseLocale(m_root->lang()) : QString();
            // A language that becomes empty keeps the last known tag.
            if (tag.isEmpty())
                return;
            m_rootTag = tag;
            refreshLocale();
        });
        return;
    }
    // A second connection would run the handler twice for each change.
    if (m_observed.contains(document))
        return;
    m_observed.append(document);
    connect(document, &HostDocument::langChanged, this, [this, document] {
        const QString tag = normaliseLocale(document->lang());
        if (!isValidLocale(tag))
            return;
        m_explicit = tag;
        refreshLocale();
    });
}

void L10nInstance::unobserveDocument(HostDocument* document)
{
    if (!document) {
        if (m_root && m_watchingRoot)
            disconnect(m_root.data(), &HostDocument::langChanged, this, nullptr);
        m_watchingRoot = false;
        return;
    }
    if (m_observed.removeAll(document) > 0)
        disconnect(document, &HostDocument::langChanged, this, nullptr);
    // Clears the explicit locale whether a document or setLocale() set it, so the ambient one
    // applies again.
    m_explicit.reset();
    refreshLocale();
}

bool L10nInstance::isCached(const QString& locale) const
{
    return m_cache.count(normaliseLocale(locale)) > 0;
}

// Asks for a catalog beside the current one, for lookups that name their locale. It is there once
// catalogChanged has been emitted.
void L10nInstance::requestCatalog(const QString& requested)
{
    const QString locale = normaliseLocale(requested);
    if (isCached(locale) || m_requested.contains(locale))
        return;
    m_requested.append(locale);
    scheduleCurrentLoad();
}

void L10nInstance::scheduleCurrentLoad()
{
    if (m_loadScheduled)
        return;
    m_loadScheduled = true;
    // Queued, so several changes in one turn cost a single load; the call is dropped if this
    // object is destroyed first.
    QMetaObject::invokeMethod(this, &L10nInstance::deliverCurrent, Qt::QueuedConnection);
}

void L10nInstance::deliverCurrent()
{
    // Cleared before the loaders run, so that a change made during loading can schedule another
    // turn.
    m_loadScheduled = false;
    const QString locale = normaliseLocale(this->locale());
    loadTranslations(locale);
    m_current = m_cache[locale];
    // The list is emptied before these loads, so a request made by a loader goes into the new list
    // and is not lost.
    const QStringList requested = std::exchange(m_requested, {});
    for (const QString& other : requested)
        loadTranslations(other);
    emit catalogChanged();
}

} // namespace kivora
