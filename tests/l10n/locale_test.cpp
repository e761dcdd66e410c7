/*
 * Checks how a locale code is cut down to its language and which source decides the locale in
 * force: the explicit one, the document's tag, the system's or the default. The fixture gives the
 * module a document tagged "de" and "fr-FR" as the system locale, so the value read back from
 * locale() tells which source answered. Tests change one source at a time and build on the state
 * left by the step before, so their steps can't be reordered freely.
 */
#include "l10n/l10n_module.h"
#include "l10n/locale_code.h"
#include "l10n_test_support.h"

#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

TEST(LocaleCode, NormalisesToTheLowerCaseLanguagePart)
{
    struct Case { const char* in; const char* out; bool valid; };
    // Normalising and validating are separate steps: "german" passes through unchanged and fails
    // only the second. Codes of two or three letters pass, one or six fail, and "-de" has nothing
    // before its separator, so it becomes empty.
    const Case cases[] = {
        {"de-AT", "de", true}, {"DE", "de", true}, {"EN_us", "en", true}, {"de;q=0.9", "de", true},
        {"deu", "deu", true}, {"german", "german", false}, {"d", "d", false}, {"", "", false},
        {"-de", "", false}, {"d3", "d3", false}, {"dé", "dé", false},
    };
    for (const Case& c : cases) {
        const QString normalised = normaliseLocale(QString::fromUtf8(c.in));
        EXPECT_EQ(normalised, QString::fromUtf8(c.out)) << c.in;
        EXPECT_EQ(isValidLocale(normalised), c.valid) << c.in;
    }
}

class LocaleFixture : public ::testing::Test {
protected:
    // The order of declaration matters: module takes the address of document, and l10n refers to
    // an instance obtained from module.
    HostDocument document;
    L10nModule module{&document, QStringLiteral("fr-FR")};
    L10nInstance& l10n = module.useL10n();
};

TEST_F(LocaleFixture, SetLocaleAcceptsNormalisableCodesAndWritesTheDocumentTag)
{
    // Empties the initial "de" tag, so a matching tag below has to come from setLocale.
    document.setLang(QString());
    for (const char* text : {"de-AT", "DE", "deu", "en"}) {
        EXPECT_TRUE(l10n.setLocale(QString::fromUtf8(text)).isOk()) << text;
        EXPECT_EQ(l10n.locale(), normaliseLocale(QString::fromUtf8(text)));
        EXPECT_EQ(document.lang(), l10n.locale());
    }
}

TEST_F(LocaleFixture, InvalidLocalesAreRejectedWithTheValueAsGiven)
{
    // A known explicit locale to start from; the last checks show that refused calls move neither
    // the locale, the tag nor the default.
    l10n.setLocale(QStringLiteral("en"));
    LogCapture log;
    const Status german = l10n.setLocale(QStringLiteral("german"));
    const Status single = l10n.setLocale(QStringLiteral("d"));
    const Status def = l10n.setDefaultLocale(QStringLiteral("Deutsch-DE"));
    EXPECT_EQ(german.error(), "invalid new locale german");
    EXPECT_EQ(single.error(), "invalid new locale d");
    EXPECT_EQ(def.error(), "invalid new default locale Deutsch-DE");
    EXPECT_EQ(log.messages(), QStringList({"invalid new locale german", "invalid new locale d",
                                           "invalid new default locale Deutsch-DE"}));
    EXPECT_EQ(l10n.locale(), "en");
    EXPECT_EQ(document.lang(), "en");
    EXPECT_EQ(l10n.defaultLocale(), "en");
}

TEST_F(LocaleFixture, EffectiveLocaleIsExplicitThenDocumentThenSystemThenDefault)
{
    EXPECT_EQ(l10n.defaultLocale(), "en");
    EXPECT_EQ(l10n.locale(), "de"); // the document starts with "de"

    document.setLang(QStringLiteral("en-GB"));
    EXPECT_EQ(l10n.locale(), "en");
    // An emptied tag leaves the ambient locale where it was.
    document.setLang(QString());
    EXPECT_EQ(l10n.locale(), "en");

    // Setting "de" also writes the tag, so the tag is changed by hand afterwards to make the two
    // sources disagree.
    l10n.setLocale(QStringLiteral("de"));
    document.setLang(QStringLiteral("en"));
    EXPECT_EQ(l10n.locale(), "de") << "the explicit locale wins over the tag";
    l10n.setLocale(std::nullopt);
    EXPECT_EQ(l10n.locale(), "en");

    // With an empty tag the system's "fr-FR" is next and gives "fr"; with an empty system locale
    // too, only the default is left.
    HostDocument blank;
    blank.setLang(QString());
    L10nModule withSystem(&blank, QStringLiteral("fr-FR"));
    EXPECT_EQ(withSystem.useL10n().locale(), "fr");
    L10nModule bare(&blank, QString());
    bare.useL10n().setDefaultLocale(QStringLiteral("de"));
    EXPECT_EQ(bare.useL10n().locale(), "de");
}

TEST_F(LocaleFixture, LocaleChangesAreSignalledOnce)
{
    int changes = 0;
    QObject::connect(&l10n, &L10nInstance::localeChanged, [&] { ++changes; });
    l10n.setLocale(QStringLiteral("en"));
    // "EN-us" normalises to the "en" already in force, so the count stays at 1.
    l10n.setLocale(QStringLiteral("EN-us"));
    EXPECT_EQ(changes, 1);
    l10n.setLocale(QStringLiteral("de"));
    EXPECT_EQ(changes, 2);
}

TEST_F(LocaleFixture, ObservedDocumentsSetTheExplicitLocaleWithoutWritingBack)
{
    HostDocument other;
    l10n.observeDocument(&other);
    other.setLang(QStringLiteral("en-US"));
    EXPECT_EQ(l10n.locale(), "en");
    EXPECT_EQ(l10n.explicitLocale(), QString("en"));
    EXPECT_EQ(document.lang(), "de") << "the root tag is not written back";

    // Letting go of the observed document also clears the explicit locale it had set, which brings
    // back the root document's "de".
    l10n.unobserveDocument(&other);
    EXPECT_EQ(l10n.explicitLocale(), std::nullopt);
    EXPECT_EQ(l10n.locale(), "de");
    other.setLang(QStringLiteral("en"));
    EXPECT_EQ(l10n.locale(), "de");

    // Without the root watched, its tag no longer moves the ambient locale.
    l10n.unobserveDocument();
    document.setLang(QStringLiteral("en"));
    EXPECT_EQ(l10n.locale(), "de");
    // Watching the root again reads its present tag at once: "en" was set while nobody watched.
    l10n.observeDocument();
    EXPECT_EQ(l10n.locale(), "en");
}

TEST(L10nModule, OneInstancePerContext)
{
    HostDocument document;
    L10nModule module(&document, QString());
    EXPECT_EQ(&module.useL10n(), &module.useL10n(QStringLiteral("default")));
    EXPECT_NE(&module.useL10n(), &module.useL10n(QStringLiteral("other")));
    EXPECT_EQ(module.useL10n(QStringLiteral("other")).context(), "other");
}
