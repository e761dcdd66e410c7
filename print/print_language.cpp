/*
 * Turns message keys, numbers, dates and counts into the text of one language. The words come from
 * a single lookup function, which either walks a parsed catalog or asks the program's live
 * localisation; the forms of numbers, dates and sorting follow the language code. Code and lookup
 * must therefore belong to the same language. A key that leads to no string comes back as itself,
 * so a gap in a catalog shows up as the key.
 */
#include "print/print_language.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/json/json_access.h"
#include "model/value_text.h"

#include <QLocale>
#include <memory>

namespace kivora::print {

PrintLanguage::PrintLanguage(QString code, TextLookup lookup) : m_code(std::move(code)), m_lookup(std::move(lookup))
{
    // Calling an empty std::function throws, so a lookup that is not given becomes one that
    // returns the key.
    if (!m_lookup)
        m_lookup = [](const QString& key) { return key; };
}

Result<PrintLanguage> PrintLanguage::embedded(const QString& code)
{
    Result<Json> catalog = embeddedCatalogLoader()(code);
    if (!catalog)
        return Result<PrintLanguage>::fail(catalog.error());
    // The lookup outlives this call and may be copied, so its copies share ownership of the
    // catalog.
    auto root = std::make_shared<const Json>(std::move(catalog.value()));
    return Result<PrintLanguage>::ok(PrintLanguage(code, [root](const QString& key) {
        const Json* node = root.get();
        // PRINT.athletes.one descends through PRINT and athletes to one; a step that is missing
        // ends the walk with the whole key.
        for (const QString& part : key.split(u'.')) {
            node = member(*node, part.toStdString());
            if (!node)
                return key;
        }
        return node->is_string() ? qstring(node->get_ref<const std::string&>()) : key;
    }));
}

PrintLanguage PrintLanguage::current(const L10nInstance& l10n)
{
    // The raw text: the printouts fill the placeholders themselves, text() would
    // fill them with nothing first.
    return PrintLanguage(l10n.locale(), [&l10n](const QString& key) {
        const Json value = l10n.lookup(key);
        return value.is_string() ? qstring(value.get_ref<const std::string&>()) : key;
    });
}

QString PrintLanguage::number(double value) const
{
    return shownNumber(value, m_code);
}

QString PrintLanguage::date(const QDate& date) const
{
    // Every code other than "de" gets the British form.
    if (m_code == u"de")
        return date.toString(QStringLiteral("dd.MM.yyyy"));
    return QLocale(QLocale::English, QLocale::UnitedKingdom).toString(date, QStringLiteral("d MMMM yyyy"));
}

QLocale PrintLanguage::collationLocale() const
{
    // Not the process's locale: under LC_ALL=C (kivora-tool in a script) that
    // would sort by code points, Ä after Z.
    if (m_code == u"de")
        return QLocale(QLocale::German, QLocale::Germany);
    return QLocale(QLocale::English, QLocale::UnitedKingdom);
}

QString PrintLanguage::athleteCount(long long count) const
{
    return QString::number(count) + u' '
        + text(count == 1 ? QStringLiteral("PRINT.athletes.one") : QStringLiteral("PRINT.athletes.other"));
}

QString PrintLanguage::pageOf(int page, int pages) const
{
    return text(QStringLiteral("PRINT.page")) + u' ' + QString::number(page) + u' '
        + text(QStringLiteral("PRINT.of")) + u' ' + QString::number(pages);
}

QString PrintLanguage::sexShort(std::string_view sex) const
{
    if (sex == "male" || sex == "female" || sex == "mixed")
        return text(QStringLiteral("COMMON.sexShort.") + QLatin1String(sex.data(), qsizetype(sex.size())));
    return QString::fromUtf8(sex.data(), qsizetype(sex.size()));
}

} // namespace kivora::print
