#include "l10n/catalog_translator.h"
#include "l10n/l10n_instance.h"
#include "model/json/json_access.h"

namespace kivora {

CatalogTranslator::CatalogTranslator(const L10nInstance& texts, QObject* parent)
    : QTranslator(parent), m_texts(texts)
{
}

QString CatalogTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    // qsTrId asks without a context; Qt's own texts always come with one.
    if ((context && *context) || !sourceText || !*sourceText)
        return {};
    const QString key = QString::fromUtf8(sourceText);
    const Json text = m_texts.lookup(key);
    if (!text.is_string())
        return {};
    QString shown = qstring(text.get_ref<const std::string&>());
    // An unknown key comes back as itself: Qt then shows the key, as the catalogs do.
    return shown == key ? QString() : shown;
}

} // namespace kivora
