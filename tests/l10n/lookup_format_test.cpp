/*
 * Tests the way from a key to the text shown: finding it in the catalog, filling its placeholders
 * and converting its markup. The fixture loads a small English catalog and makes "en" current,
 * while the German one stays with the loader until a test asks for it. Most checks go through
 * L10nInstance; fillPlaceholders and convertMarkup are also called directly for forms the catalog
 * doesn't hold.
 */
#include "l10n/l10n_module.h"
#include "l10n/message_format.h"
#include "l10n_test_support.h"
#include "model/json/json_access.h"

#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

Json catalogEn()
{
    return Json::parse(R"({
      "NAV": {"home": "Home", "switchToLocale": {"de": "Switch to German", "en": "Switch to English"}},
      "GREET": {"hello": "Hello {user.name}!", "odd": "{ user . name } {user1} {us er} {a..b}",
                "rich": "**Hi** {who} & <you>"}
    })");
}

class LookupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The loader has to be in place before a locale is chosen, because the catalog comes from
        // it; runQueued() comes last, ahead of the lookups in the test bodies.
        l10n.setLoader(TableLoader{{{"en", catalogEn()}, {"de", Json::parse(R"({"NAV": {"home": "Start"}})")}}});
        l10n.setLocale(QStringLiteral("en"));
        runQueued();
    }
    // Lookup can return a section as well as a text; the marker makes an unexpected section fail
    // the comparison without reading an object as a string.
    QString text(const Json& value) const { return value.is_string() ? qstring(value.get<std::string>()) : "<section>"; }

    HostDocument document;
    L10nModule module{&document, QString()};
    L10nInstance& l10n = module.useL10n();
};

} // namespace

TEST_F(LookupFixture, KeysFindTextsSectionsFallbacksOrThemselves)
{
    struct Case { const char* key; std::optional<QString> fallback; const char* shown; };
    // Blanks around the parts of a path are ignored. A path that ends nowhere, or goes on below a
    // text as "NAV.home.deeper" does, gives the fallback or else the key as typed; a key of blanks
    // alone gives an empty text.
    const Case cases[] = {
        {"NAV.home", std::nullopt, "Home"},
        {"NAV . home", std::nullopt, "Home"},
        {"NAV.\thome", std::nullopt, "Home"},
        {"NAV.missing", std::nullopt, "NAV.missing"},
        {"NAV.missing", QString("Fallback"), "Fallback"},
        {"NAV.home.deeper", std::nullopt, "NAV.home.deeper"},
        {"NAV.", std::nullopt, "NAV."},
        {"", QString("Fallback"), "Fallback"},
        {"   ", std::nullopt, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(l10n.lookup(QString::fromUtf8(c.key), c.fallback)), QString::fromUtf8(c.shown)) << c.key;
    EXPECT_TRUE(l10n.lookup("NAV.switchToLocale").is_object());
}

TEST_F(LookupFixture, LookupInAnotherLocaleUsesOnlyItsCachedCatalog)
{
    // The loader does have a German table, but it isn't cached yet, so the key comes back. After
    // loadTranslations("de") the request for "de-AT" finds "Start" under its language "de", and
    // the current locale is still "en".
    EXPECT_EQ(text(l10n.lookup("NAV.home", std::nullopt, QString("de"))), "NAV.home") << "lookup never loads";
    l10n.loadTranslations("de");
    EXPECT_EQ(text(l10n.lookup("NAV.home", std::nullopt, QString("de-AT"))), "Start");
    EXPECT_EQ(text(l10n.lookup("NAV.home")), "Home");
}

TEST_F(LookupFixture, TranslateOfASectionGivesEveryMember)
{
    const Json section = l10n.translate(jsonString("NAV.switchToLocale"));
    ASSERT_TRUE(section.is_object());
    EXPECT_EQ(section.size(), 2u);
    EXPECT_EQ(section.value("de", ""), "Switch to German");
    EXPECT_EQ(section.value("en", ""), "Switch to English");

    // An object of keys is translated leaf by leaf and keeps its shape; the same values fill each
    // text, and the unknown "NOPE" stands for itself.
    const Json keys = Json::parse(R"({"a": "NAV.home", "b": {"c": "GREET.hello", "d": "NOPE"}})");
    const Json out = l10n.translate(keys, Json::parse(R"({"user": {"name": "Anna"}})"));
    EXPECT_EQ(out.dump(), R"({"a":"Home","b":{"c":"Hello Anna!","d":"NOPE"}})");
}

TEST_F(LookupFixture, PlaceholdersTakeValuesFromNestedRecordsOrVanish)
{
    // The path is walked member by member: user, then name. Where a step finds no record to go
    // into, or ends in null, the placeholder becomes empty and the text around it stays, giving
    // "Hello !". A number is written in its text form.
    EXPECT_EQ(l10n.text("GREET.hello", Json::parse(R"({"user": {"name": "Anna"}})")), "Hello Anna!");
    EXPECT_EQ(l10n.text("GREET.hello"), "Hello !");
    EXPECT_EQ(l10n.text("GREET.hello", Json::parse(R"({"user": "Anna"})")), "Hello !");
    EXPECT_EQ(l10n.text("GREET.hello", Json::parse(R"({"user": {"name": 52.5}})")), "Hello 52.5!");
    EXPECT_EQ(l10n.text("GREET.hello", Json::parse(R"({"user": {"name": null}})")), "Hello !");
    // Blanks around the path are allowed, digits and inner blanks make no placeholder.
    EXPECT_EQ(l10n.text("GREET.odd", Json::parse(R"({"user": {"name": "X"}, "user1": 1})")),
              "{ user . name } {user1} {us er} {a..b}");
    EXPECT_EQ(fillPlaceholders("{ who }", Json::parse(R"({"who": "X"})"), false), "X");

    int calls = 0;
    // Values may also come from a function; the counter shows that formatting one text calls it
    // once.
    const FormatData producer(std::function<Json()>([&] {
        ++calls;
        return Json::parse(R"({"user": {"name": "Ben"}})");
    }));
    EXPECT_EQ(l10n.text("GREET.hello", producer), "Hello Ben!");
    EXPECT_EQ(calls, 1);
}

TEST_F(LookupFixture, MarkedUpTextEscapesTextAndValues)
{
    // The flag turns on markup and escaping together. Values are escaped as well, so "<b>&" in who
    // arrives as text and can't add a tag; without the flag both the stars and the brackets stay
    // as they are.
    EXPECT_EQ(l10n.text("GREET.rich", Json::parse(R"({"who": "<b>&"})"), true),
              "<strong>Hi</strong> &lt;b&gt;&amp; &amp; &lt;you&gt;");
    EXPECT_EQ(l10n.text("GREET.rich", Json::parse(R"({"who": "<b>&"})"), false), "**Hi** <b>& & <you>");
}

TEST(Markup, ConvertsTheSmallSetOfForms)
{
    struct Case { const char* in; const char* out; };
    // Paragraph tags appear only if a blank line divides the text, and a single line end becomes a
    // break only after two blanks. A star without a partner stays a star, as the last one in "*a*
    // b*" does. Link labels are converted too, while in the address "&" and quotes are escaped for
    // the attribute.
    const Case cases[] = {
        {"a **strong** b", "a <strong>strong</strong> b"},
        {"__strong__", "<strong>strong</strong>"},
        {"*em* and _em_", "<em>em</em> and <em>em</em>"},
        {"**a *b* c**", "<strong>a <em>b</em> c</strong>"},
        {"*spans\nlines*", "<em>spans\nlines</em>"},
        {"*a* b*", "<em>a</em> b*"},
        {"a single * star", "a single * star"},
        {"line  \nbreak", "line<br>break"},
        {"line  \r\nbreak", "line<br>break"},
        {"one line\nonly", "one line\nonly"},
        {"para one\n\npara two", "<p>para one</p><p>para two</p>"},
        {"p1\r\n\r\n\r\np2", "<p>p1</p><p>p2</p>"},
        {"see [the *site*](https://x.test/?a=1&b=\"2\")", "see <a href=\"https://x.test/?a=1&amp;b=&quot;2&quot;\">the <em>site</em></a>"},
        {"1 < 2 & \"q\" > 0", "1 &lt; 2 &amp; &quot;q&quot; &gt; 0"},
        {"<script>", "&lt;script&gt;"},
        {"[no link] (here)", "[no link] (here)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(convertMarkup(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}
