#pragma once
// One localisation context: loaders, the catalog cache, the locale in effect and
// the lookup and formatting of message keys.
#include "host/result.h"
#include "l10n/message_format.h"
#include "model/json/json_writer.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_LOGGING_CATEGORY(lcL10n)

namespace kivora {

class HostDocument;

// A tree of sections whose leaves are texts.
struct Catalog {
    Json root = Json::object();
    bool noLoaders = false; // no loader was registered when it was built
};

// Delivers the catalog record of a locale, or fails with an error text.
using Loader = std::function<Result<Json>(const QString& locale)>;

struct NamedLoader {
    QString name; // "@…" for a namespace loader, empty for the default loader
    Loader load;
};

// Merges a delivered record into a catalog section: records recursively, texts
// replace, a list makes an empty section where none exists, other values add nothing.
void mergeIntoSection(Json& section, const Json& record);

class L10nInstance final : public QObject {
    Q_OBJECT
public:
    L10nInstance(QString context, HostDocument* rootDocument, QString systemLanguage,
                 QObject* parent = nullptr);
    ~L10nInstance() override;

    QString context() const { return m_context; }

    const Loader* loader() const { return m_defaultLoader ? &m_defaultLoader : nullptr; }
    // Every loader in the order a load calls them: namespaces as registered, default last.
    std::vector<NamedLoader> loaders() const;

    // The effective locale: the explicit one, else the ambient one.
    QString locale() const;
    QString defaultLocale() const { return m_defaultLocale; }
    std::optional<QString> explicitLocale() const { return m_explicit; }

    Status setLoader(Loader loader);
    Status setNamespaceLoader(const QString& name, Loader loader);

    // Builds (or takes from the cache) the catalog of a locale. The loaders are
    // called at once; the current catalog follows on the next event-loop turn.
    const Catalog& loadTranslations(const QString& locale, bool force = false);

    // None clears the explicit locale.
    Status setLocale(const std::optional<QString>& locale);
    Status setDefaultLocale(const QString& locale);

    // The text or section at the key, else the fallback, else the key itself.
    Json lookup(const QString& key, const std::optional<QString>& fallback = std::nullopt,
                const std::optional<QString>& locale = std::nullopt) const;
    // A key (text) or a section of keys (record): looked up and formatted.
    Json translate(const Json& keyOrSection, const FormatData& data = {}, bool markdown = false,
                   const std::optional<QString>& locale = std::nullopt) const;
    // translate() of one key as text; the key itself when it names a section.
    QString text(const QString& key, const FormatData& data = {}, bool markdown = false,
                 const std::optional<QString>& locale = std::nullopt) const;

    // Without a document: (re)starts watching the root document.
    void observeDocument(HostDocument* document = nullptr);
    void unobserveDocument(HostDocument* document = nullptr);

    bool hasCurrentCatalog() const { return bool(m_current); }
    bool isCached(const QString& locale) const;
    // Loads a locale's catalog on the next turn unless it is cached already, so
    // that lookups in that locale find it (lookup itself never loads).
    void requestCatalog(const QString& locale);

signals:
    void localeChanged();
    // The current catalog was replaced or another catalog arrived: texts may differ.
    void catalogChanged();

private:
    QString ambientLocale() const;
    void refreshLocale();
    void scheduleCurrentLoad();
    void deliverCurrent();
    void clearCache();
    Json mergedFrom(const Loader& load, const QString& ns, const QString& locale, bool& merged) const;

    QString m_context;
    QPointer<HostDocument> m_root;
    QString m_systemLanguage;
    bool m_watchingRoot = false;
    QString m_rootTag; // the root document's last non-empty tag, normalised
    QList<QPointer<HostDocument>> m_observed;

    Loader m_defaultLoader;
    std::vector<NamedLoader> m_namespaceLoaders;
    QString m_defaultLocale = QStringLiteral("en");
    std::optional<QString> m_explicit;
    QString m_effective;

    std::map<QString, std::shared_ptr<const Catalog>> m_cache;
    std::shared_ptr<const Catalog> m_current;
    bool m_loadScheduled = false;
    QStringList m_requested;
};

} // namespace kivora
