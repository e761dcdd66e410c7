#pragma once
// The language a printout is written in: message keys looked up in one catalog,
// plus the forms of numbers and dates that go with the language.
#include "host/result.h"

#include <QDate>
#include <QLocale>
#include <QString>
#include <functional>
#include <string_view>

namespace kivora {
class L10nInstance;
}

namespace kivora::print {

// The text of a message key; the key itself when the catalog lacks it.
using TextLookup = std::function<QString(const QString& key)>;

class PrintLanguage {
public:
    PrintLanguage(QString code, TextLookup lookup);

    // The compiled-in catalog of "de" or "en"; fails for any other code.
    static Result<PrintLanguage> embedded(const QString& code);
    // The program's current language. `l10n` must outlive the returned object.
    static PrintLanguage current(const L10nInstance& l10n);

    const QString& code() const { return m_code; }
    QString text(const QString& key) const { return m_lookup(key); }

    // 41.5 → "41,5" in German, "41.5" in English, 0 → "—", as the views show numbers.
    QString number(double value) const;
    // "15.12.2026" / "15 December 2026".
    QString date(const QDate& date) const;
    // "1 Athlet", "12 Athleten" / "1 athlete", "12 athletes".
    QString athleteCount(long long count) const;
    // Names in the printout sort by the language's collation: Ä with A, ß as ss.
    QLocale collationLocale() const;
    // "Seite 3 von 12" / "Page 3 of 12".
    QString pageOf(int page, int pages) const;
    // COMMON.sexShort of "male", "female", "mixed"; any other value as it is.
    QString sexShort(std::string_view sex) const;

private:
    QString m_code;
    TextLookup m_lookup;
};

} // namespace kivora::print
