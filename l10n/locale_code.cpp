/*
 * Reduces locale texts to a bare language code, checks the form of such a code, and applies both
 * steps to the system's interface language.
 */
#include "l10n/locale_code.h"

#include <QLocale>

namespace kivora {

QString normaliseLocale(const QString& locale)
{
    // Without a separator the whole text counts; a leading separator, as in "-x", leaves an empty
    // text.
    qsizetype end = locale.size();
    for (qsizetype i = 0; i < locale.size(); ++i) {
        const QChar c = locale.at(i);
        if (c == u'-' || c == u'_' || c == u';') {
            end = i;
            break;
        }
    }
    return locale.left(end).toLower();
}

bool isValidLocale(const QString& normalised)
{
    if (normalised.size() < 2 || normalised.size() > 3)
        return false;
    for (QChar c : normalised) {
        if (c < u'a' || c > u'z')
            return false;
    }
    return true;
}

QString systemUiLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    // An empty list yields an empty text here, which the length check then rejects.
    const QString language = normaliseLocale(languages.value(0));
    return isValidLocale(language) ? language : QString();
}

} // namespace kivora
