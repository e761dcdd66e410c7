/*
 * Builds the short texts that name a pool and list its violations on paper. poolReference joins
 * the results of the two class functions; a pool without an age class label shows kNone there, and
 * one without a class adds nothing.
 */
#include "print/pool_labels.h"
#include "model/json/json_access.h"
#include "model/value_text.h"

namespace kivora::print {

QString poolAgeClassText(const PoolAssociation& pool)
{
    if (!pool.effectiveAgeClass)
        return kNone;
    const QString label = textOf(*pool.effectiveAgeClass, "label");
    return label.isEmpty() ? kNone : label;
}

namespace {

QString sexAndLabel(std::optional<std::string_view> sex, const QString& label, const PrintLanguage& language)
{
    // Other or missing values leave the label alone; "male" with "-32kg" gets the short form and a
    // blank in front.
    if (sex && (*sex == "male" || *sex == "female" || *sex == "mixed"))
        return language.sexShort(*sex) + u' ' + label;
    return label;
}

} // namespace

QString poolClassText(const PoolAssociation& pool, const PrintLanguage& language)
{
    if (pool.definedClass) {
        const Json* sex = member(*pool.definedClass, "sex");
        // Will view the string held by the pool's Json, so it is valid only as long as that Json
        // is.
        std::optional<std::string_view> sexText;
        if (sex && sex->is_string())
            sexText = sex->get_ref<const std::string&>();
        return sexAndLabel(sexText, textOf(*pool.definedClass, "label"), language);
    }
    if (pool.virtualClass)
        return sexAndLabel(pool.virtualClass->sex, QString::fromStdString(pool.virtualClass->label), language);
    return {};
}

QString poolReference(const PoolAssociation& pool, const PrintLanguage& language)
{
    const QString cls = poolClassText(pool, language);
    const QString age = poolAgeClassText(pool);
    // The blank is added only with a class, so an age class alone has none trailing.
    return cls.isEmpty() ? age : age + u' ' + cls;
}

QString violationsText(const ViolationList& violations, const PrintLanguage& language)
{
    QStringList texts;
    for (Violation v : violations) {
        // A string_view need not end in a zero byte, so its size is passed along below.
        const std::string_view code = violationCode(v);
        texts.append(language.text(QStringLiteral("POOLS.violations.")
                                   + QLatin1String(code.data(), qsizetype(code.size()))));
    }
    return texts.join(QStringLiteral(" · "));
}

QString fieldText(const Json& record, std::string_view key, const PrintLanguage& language)
{
    return shownValue(record, key, language.code());
}

} // namespace kivora::print
