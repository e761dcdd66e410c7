/*
 * Follows translations from the loaders into the catalog that lookups read. Setting a locale or a
 * loader queues the load, and runQueued() lets it happen, so the tests can look at the state
 * before and after. Calling loadTranslations() runs the loaders at once and returns the catalog.
 * Table loaders note their calls as "tag:locale" in a shared list, which reveals order, caching
 * and fallbacks; the captured log reveals failures.
 */
#include "l10n/l10n_module.h"
#include "l10n_test_support.h"
#include "model/json/json_access.h"

#include <gtest/gtest.h>

using namespace kivora;
using namespace kivora::test;

namespace {

class LoadingFixture : public ::testing::Test {
protected:
    // A lookup may return a whole section instead of a text; the marker keeps that case apart from
    // a real translation or an echoed key.
    QString text(const char* key) const
    {
        const Json v = l10n.lookup(QString::fromUtf8(key));
        return v.is_string() ? qstring(v.get<std::string>()) : QStringLiteral("<section>");
    }

    // Declared before the module, which receives its address: members are built in this order and
    // destroyed in reverse, so the document outlives the module.
    HostDocument document;
    L10nModule module{&document, QString()};
    L10nInstance& l10n = module.useL10n();
    QStringList calls;
};

} // namespace

TEST_F(LoadingFixture, TextsShowTheirKeysUntilTheFirstCatalogArrives)
{
    l10n.setDefaultLocale(QStringLiteral("de"));
    l10n.setLoader(TableLoader{{{"de", Json::parse(R"({"NAV": {"home": "Start"}})")}}, &calls});
    EXPECT_FALSE(l10n.hasCurrentCatalog());
    EXPECT_EQ(text("NAV.home"), "NAV.home");
    // The second argument replaces the key as the answer for a text that is not there yet.
    EXPECT_EQ(l10n.lookup("NAV.home", QString("Fallback")).get<std::string>(), "Fallback");
    EXPECT_TRUE(calls.isEmpty()) << "nothing loads within the same turn";

    int delivered = 0;
    QObject::connect(&l10n, &L10nInstance::catalogChanged, [&] { ++delivered; });
    runQueued();
    EXPECT_EQ(text("NAV.home"), "Start");
    EXPECT_EQ(delivered, 1);
    // Setting the locale and the loader in one turn leads to a single load. The loader has no tag,
    // hence the bare colon.
    EXPECT_EQ(calls, QStringList({":de"}));
}

TEST_F(LoadingFixture, LoadersRunNamespacesFirstInOrderThenTheDefault)
{
    // Registered first but run last, so registration order alone does not decide the sequence; the
    // unnamed loader comes after the namespaces.
    l10n.setLoader(TableLoader{{{"en", Json::parse(R"({"A": {"x": "default", "y": "default"}, "@one": {"z": "from default"}})")}},
                               &calls, "default"});
    l10n.setNamespaceLoader("@one", TableLoader{{{"en", Json::parse(R"({"z": "one", "w": "one"})")}}, &calls, "@one"});
    l10n.setNamespaceLoader("@two", TableLoader{{{"en", Json::parse(R"({"A": "two"})")}}, &calls, "@two"});
    ASSERT_EQ(l10n.loaders().size(), 3u);
    EXPECT_EQ(l10n.loaders()[0].name, "@one");
    EXPECT_EQ(l10n.loaders()[2].name, "");
    ASSERT_NE(l10n.loader(), nullptr);

    const Catalog& catalog = l10n.loadTranslations("en");
    EXPECT_EQ(calls, QStringList({"@one:en", "@two:en", "default:en"}));
    // Namespace texts sit under their own name, so "A" from @two does not touch the section "A".
    // The default loader runs last and its own "@one" section is merged over the earlier one: "z"
    // changes from "one" to "from default", while "w" survives.
    EXPECT_EQ(catalog.root.dump(),
              R"({"@one":{"z":"from default","w":"one"},"@two":{"A":"two"},"A":{"x":"default","y":"default"}})");
}

TEST(CatalogMerge, TakesOnlyTextsAndSections)
{
    Json catalog = Json::parse(R"({"keep": "old", "sec": {"a": "1"}, "text": "t"})");
    // Null, numbers and booleans are skipped, so "keep" stays "old". Sections merge member by
    // member. A list adds no entries: it leaves an empty section where nothing stood and leaves
    // the existing "text" alone.
    mergeIntoSection(catalog, Json::parse(R"({
        "keep": null, "n": 5, "b": true, "list": [1, 2], "sec": {"b": "2", "deep": {"c": "3"}},
        "text": ["ignored where a member exists"], "new": "n"})"));
    EXPECT_EQ(catalog.dump(),
              R"({"keep":"old","sec":{"a":"1","b":"2","deep":{"c":"3"}},"text":"t","list":{},"new":"n"})");
}

TEST_F(LoadingFixture, OnlyRecordsAreMergedAndNoLoadersGiveAnEmptyMarkedCatalog)
{
    const Catalog& none = l10n.loadTranslations("en");
    EXPECT_TRUE(none.noLoaders);
    EXPECT_TRUE(none.root.empty());

    l10n.setLoader([](const QString&) { return Result<Json>::ok(Json::parse(R"(["a", "b"])")); });
    const Catalog& listOnly = l10n.loadTranslations("en");
    // An empty root alone does not tell the two cases apart: here a loader ran but delivered a
    // list, so the mark is not set.
    EXPECT_FALSE(listOnly.noLoaders);
    EXPECT_TRUE(listOnly.root.empty());
}

TEST_F(LoadingFixture, CacheIsClearedOnlyBySettingLoaders)
{
    l10n.setLoader(TableLoader{{{"en", Json::parse(R"({"k": "v"})")}, {"de", Json::object()}}, &calls});
    l10n.setLocale("en");
    runQueued();
    l10n.setLocale("de");
    runQueued();
    l10n.setLocale("en");
    runQueued();
    // Served from the cache, like the switch back to "en" above; the one recorded call is the
    // first load.
    l10n.loadTranslations("en");
    EXPECT_EQ(calls.count(":en"), 1) << calls.join(',');
    // The second argument forces a new load although "en" is cached.
    l10n.loadTranslations("en", true);
    EXPECT_EQ(calls.count(":en"), 2);
    l10n.setDefaultLocale("de");
    runQueued();
    EXPECT_EQ(calls.count(":en"), 2);

    // Cached catalogs lack the new namespace, so they are dropped at once, while the reload of the
    // current locale waits for the queue.
    l10n.setNamespaceLoader("@ns", TableLoader{{{"en", Json::parse(R"({"n": "v"})")}}});
    EXPECT_FALSE(l10n.isCached("en"));
    runQueued();
    EXPECT_EQ(calls.count(":en"), 3) << "the current catalog is loaded again";
    EXPECT_EQ(text("@ns.n"), "v");
}

TEST_F(LoadingFixture, FailedLoadsReportAndFallBackToTheDefaultLocale)
{
    l10n.setDefaultLocale("de");
    l10n.setLoader(TableLoader{{{"de", Json::parse(R"({"NAV": {"home": "Start"}})")}}, &calls});
    l10n.setNamespaceLoader("@extra", TableLoader{{}, &calls, "@extra"});
    LogCapture log;

    l10n.setLocale("fr");
    runQueued();
    EXPECT_EQ(text("NAV.home"), "Start") << "German texts as the fallback of the default locale";
    // Each loader tries the default locale right after its own failure, before the next loader
    // runs. The default loader recovers with "de" and logs nothing; @extra fails twice and logs
    // one message.
    EXPECT_EQ(calls, QStringList({"@extra:fr", "@extra:de", ":fr", ":de"}));
    EXPECT_EQ(log.messages(), QStringList({
        "[loctext] fetching translations for locale de as fallback of locale fr @extra failed: no de"}));

    calls.clear();
    // The German texts fetched as a fallback did not fill the cache for "de", so both loaders run
    // again. As "de" is the default locale itself, no second attempt follows and the message names
    // no fallback.
    l10n.loadTranslations("de");
    EXPECT_EQ(calls, QStringList({"@extra:de", ":de"}));
    EXPECT_EQ(log.messages().value(1), "[loctext] fetching translations for locale de @extra failed: no de");
    EXPECT_EQ(log.messages().size(), 2);

    // An exception from a loader ends up in the log like a returned failure. @extra is still
    // registered and fails first, so the last message is the one from the default loader.
    l10n.setLoader([](const QString&) -> Result<Json> { throw std::runtime_error("broken"); });
    l10n.loadTranslations("de");
    EXPECT_EQ(log.messages().last(), "[loctext] fetching translations for locale de @default failed: broken");
}

TEST_F(LoadingFixture, BadLoaderArgumentsAreRejected)
{
    LogCapture log;
    EXPECT_EQ(l10n.setLoader(Loader()).error(), "[loctext] loader callback must be a function");
    // A name needs a leading "@" with something after it and no blanks; the leading blank in the
    // last name is not trimmed away.
    for (const char* name : {"extra", "@", "@ x", "", " @x"}) {
        EXPECT_EQ(l10n.setNamespaceLoader(QString::fromUtf8(name), TableLoader{}).error(),
                  QStringLiteral("[loctext] invalid namespace of loader: ") + QString::fromUtf8(name));
    }
    EXPECT_EQ(l10n.setNamespaceLoader("@x", Loader()).error(),
              "[loctext] loader callback for namespace @x must be a function");
    EXPECT_TRUE(l10n.setNamespaceLoader("@x.y-1", TableLoader{}).isOk());
    // One message for each rejected call: the empty default loader, five bad names and the empty
    // namespace loader.
    EXPECT_EQ(log.messages().size(), 7);
    EXPECT_EQ(l10n.loader(), nullptr);
    // The accepted "@x.y-1" is the single entry, so rejected loaders were not registered.
    EXPECT_EQ(l10n.loaders().size(), 1u);
}

TEST_F(LoadingFixture, SwitchingBackAndForthInOneTurnShowsTheLastLocale)
{
    l10n.setLoader(TableLoader{{{"de", Json::parse(R"({"k": "de"})")}, {"en", Json::parse(R"({"k": "en"})")}}, &calls});
    runQueued();
    EXPECT_EQ(text("k"), "de");
    l10n.setLocale("en");
    EXPECT_EQ(text("k"), "de") << "the old catalog stays until the new one arrives";
    // "de" is already cached from the first load and "en" is wanted twice, yet the whole turn
    // costs one call for "en".
    l10n.setLocale("de");
    l10n.setLocale("en");
    runQueued();
    EXPECT_EQ(text("k"), "en");
    EXPECT_EQ(calls, QStringList({":de", ":en"}));
}
