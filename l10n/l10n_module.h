#pragma once
// The localisation module of one load of the window content: one instance per
// context name, all watching the same root document.
#include "l10n/l10n_instance.h"

#include <QObject>
#include <QPointer>
#include <map>

namespace kivora {

class HostDocument;

class L10nModule final : public QObject {
    Q_OBJECT
public:
    // systemLanguage: the operating system's interface language (tests pass their own).
    explicit L10nModule(HostDocument* rootDocument, QObject* parent = nullptr);
    L10nModule(HostDocument* rootDocument, QString systemLanguage, QObject* parent = nullptr);

    // The instance of the context, created on first use; "default" when empty.
    L10nInstance& useL10n(const QString& context = QString());

signals:
    // Some instance changed its locale or received a catalog.
    void changed();

private:
    QPointer<HostDocument> m_root;
    QString m_systemLanguage;
    std::map<QString, L10nInstance*> m_instances;
};

// The program's catalog loader: the embedded "de.json" or "en.json"; any other
// locale fails with an error text.
Loader embeddedCatalogLoader();

// The frame's start: German as the default, the embedded catalogs, and the stored
// language choice when it is "de" or "en" (anything else is ignored).
void startLocalisation(L10nInstance& l10n, const QString& storedLocale);

} // namespace kivora
