/*
 * Exercises two key-to-text stores, the list of granted services, the check on address schemes and
 * a scripted host. Both stores answer a missing key with an empty optional, which keeps "absent"
 * apart from an empty text. The preference store is judged by what a second instance reads from
 * the same file, the session store by its values, its write counts and the moment a lazy value is
 * produced. The address check is tested on its own and again through the scripted host, whose
 * record shows which addresses got through.
 */
#include "host/host_services.h"
#include "host/permission_set.h"
#include "host/preference_storage.h"
#include "host/scripted_host_services.h"
#include "host/session_storage.h"

#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

using namespace kivora;

TEST(PreferenceStorage, SurvivesARestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("prefs.ini");
    {
        // The inner scope destroys this store before the second one opens the file, so the checks
        // below see what reached the file and not state shared between two live objects.
        PreferenceStorage prefs(file);
        EXPECT_EQ(prefs.get("kivora-planner:theme"), std::nullopt);
        prefs.set("kivora-planner:theme", "dark");
        prefs.set("kivora-planner:settings", R"({"autoSave":true,"officialMode":false})");
        prefs.set("kivora-planner:gone", "x");
        // The removal has to reach the file too; otherwise the key would be back after the
        // restart.
        prefs.remove("kivora-planner:gone");
    }
    PreferenceStorage again(file);
    EXPECT_EQ(again.get("kivora-planner:theme"), "dark");
    EXPECT_EQ(again.get("kivora-planner:settings"), R"({"autoSave":true,"officialMode":false})");
    EXPECT_EQ(again.get("kivora-planner:gone"), std::nullopt);
}

TEST(SessionStorage, StoresTextsAndCountsWrites)
{
    SessionStorage s;
    EXPECT_EQ(s.get("k"), std::nullopt);
    // An empty text is a stored value: the read gives an engaged optional, unlike the nullopt
    // before the write.
    s.set("k", "");
    EXPECT_EQ(s.get("k"), QString(""));
    s.set("k", "[]");
    EXPECT_EQ(s.writeCount("k"), 2);
    s.remove("k");
    EXPECT_EQ(s.get("k"), std::nullopt);
}

TEST(SessionStorage, TextAndUtf8WritesReadBackInBothForms)
{
    SessionStorage s;
    // In UTF-8 the letter ü takes two bytes and the emoji four, and in a QString the emoji is a
    // surrogate pair, so a conversion through Latin-1 or a cut by character count would show here.
    const QString text = QStringLiteral("[\n  \"Jürgen 💪\"\n]");
    s.setUtf8("mirror", text.toUtf8());
    EXPECT_EQ(s.get("mirror"), text);
    EXPECT_EQ(s.getUtf8("mirror"), text.toUtf8());
    s.set("mark", text);
    EXPECT_EQ(s.get("mark"), text);
    EXPECT_EQ(s.getUtf8("mark"), text.toUtf8());
    // Either form replaces the other and counts as a write.
    s.set("mirror", "1");
    EXPECT_EQ(s.getUtf8("mirror"), QByteArray("1"));
    s.setUtf8("mark", "[]");
    EXPECT_EQ(s.get("mark"), QStringLiteral("[]"));
    EXPECT_EQ(s.writeCount("mirror"), 2);
    EXPECT_EQ(s.writeCount("mark"), 2);
    s.remove("mirror");
    EXPECT_EQ(s.getUtf8("mirror"), std::nullopt);
}

TEST(PermissionSet, GrantsOnlyTheUsedServices)
{
    for (const char* granted : {"read_file", "write_file", "dialog.open", "dialog.save", "opener.open_url",
                                "app.version", "window.destroy"})
        EXPECT_TRUE(PermissionSet::isGranted(QString::fromLatin1(granted))) << granted;
    // A granted neighbour grants nothing else: dialog.open passes while dialog.ask does not, and
    // the empty name is refused as well.
    for (const char* refused : {"dialog.message", "dialog.ask", "dialog.confirm", "shell.execute", "fs.remove", ""})
        EXPECT_FALSE(PermissionSet::isGranted(QString::fromLatin1(refused))) << refused;
}

TEST(OpenAddress, OnlyFourSchemesPass)
{
    // The scheme is compared without regard to case, so HTTPS passes like https. An empty address
    // and a relative path have no scheme and are refused.
    const struct { const char* address; bool ok; } cases[] = {
        {"https://example.org/x", true}, {"http://example.org", true}, {"mailto:a@b.c", true},
        {"tel:+4912345", true}, {"HTTPS://EXAMPLE.ORG", true}, {"file:///etc/passwd", false},
        {"javascript:alert(1)", false}, {"ftp://x.y", false}, {"", false}, {"relative/path", false},
    };
    ScriptedHostServices host;
    for (const auto& c : cases) {
        EXPECT_EQ(isOpenableAddress(QString::fromLatin1(c.address)), c.ok) << c.address;
        EXPECT_EQ(bool(host.openAddress(QString::fromLatin1(c.address))), c.ok) << c.address;
    }
    // Five of the ten cases are marked true; refused addresses leave no entry in the record.
    EXPECT_EQ(host.openedAddresses().size(), 5);
}

TEST(OpenAddress, FileSchemeOnlyForAWrittenFile)
{
    EXPECT_FALSE(isOpenableAddress("file:///tmp/list.pdf"));
    // The flag adds the file scheme and nothing more, as the javascript address on the next line
    // shows.
    EXPECT_TRUE(isOpenableAddress("file:///tmp/list.pdf", true));
    EXPECT_FALSE(isOpenableAddress("javascript:alert(1)", true));
    ScriptedHostServices host;
    EXPECT_FALSE(host.openAddress("file:///tmp/list.pdf"));
    // Blanks, '#', '%' and non-ASCII letters survive the address.
    for (const char* path : {"/tmp/Wiege liste #2 100%.pdf", "/tmp/Pool\u00f6bl\u00e4tter.pdf"}) {
        const QString p = QString::fromUtf8(path);
        // Fatal on failure, because constLast() below needs a list that is not empty. Pasted raw
        // into an address, '#' would start a fragment and '%' an escape; converting the address
        // back to a path proves both were encoded.
        ASSERT_TRUE(host.openWrittenFile(p)) << path;
        EXPECT_TRUE(host.openedAddresses().constLast().startsWith("file:///")) << path;
        EXPECT_EQ(QUrl(host.openedAddresses().constLast()).toLocalFile(), p) << path;
    }
}

TEST(ScriptedHost, AnswersDialogsFromQueueAndReportsVersion)
{
    ScriptedHostServices host;
    host.queueSaveAnswer(QStringLiteral("/tmp/a.json"));
    EXPECT_EQ(host.saveSessionDialog("kivora-2025-06-01.json"), QStringLiteral("/tmp/a.json"));
    // The one queued answer is used up, so this dialog returns nothing, yet its proposed name is
    // still recorded.
    EXPECT_EQ(host.saveSessionDialog("x.json"), std::nullopt);
    EXPECT_EQ(host.proposedSavePaths(), (QStringList{"kivora-2025-06-01.json", "x.json"}));
    EXPECT_EQ(host.appVersion().value(), "0.1.5");
    host.setVersionFails(true);
    EXPECT_FALSE(host.appVersion());
}

TEST(SessionStorage, ALazyValueIsProducedOnceWhenReadOrReleased)
{
    SessionStorage s;
    int produced = 0;
    // Just the addresses of these two matter: they are distinct objects, so equal values do not
    // make them the same owner.
    const int owner = 0;
    const int stranger = 0;
    s.setUtf8Lazy("mirror", &owner, [&produced] { ++produced; return std::string("[\"Jörg\"]"); });
    // Handing over a producer counts as the write, before any text exists.
    EXPECT_EQ(s.writeCount("mirror"), 1);
    EXPECT_EQ(produced, 0) << "nothing is produced before a read";
    EXPECT_TRUE(s.isLazy("mirror"));
    EXPECT_EQ(s.get("mirror"), QStringLiteral("[\"Jörg\"]"));
    EXPECT_EQ(s.getUtf8("mirror"), QStringLiteral("[\"Jörg\"]").toUtf8());
    EXPECT_EQ(produced, 1) << "kept once produced";
    EXPECT_FALSE(s.isLazy("mirror"));

    // Released by its owner, a value still waiting is produced; a stranger's release does nothing.
    s.setUtf8Lazy("mirror", &owner, [&produced] { ++produced; return std::string("[]"); });
    s.release("mirror", &stranger);
    EXPECT_TRUE(s.isLazy("mirror"));
    s.release("mirror", &owner);
    EXPECT_FALSE(s.isLazy("mirror"));
    EXPECT_EQ(produced, 2);
    EXPECT_EQ(s.get("mirror"), QStringLiteral("[]"));

    // A plain write replaces a waiting value, which is then never produced.
    s.setUtf8Lazy("mirror", &owner, [&produced] { ++produced; return std::string("x"); });
    s.set("mirror", "1");
    // The plain write has dropped the producer, so the owner's release finds nothing to run: the
    // text stays "1" and the counter stays at 2.
    s.release("mirror", &owner);
    EXPECT_EQ(s.get("mirror"), QStringLiteral("1"));
    EXPECT_EQ(produced, 2);
}
