/*
 * Holds the German and English catalogs against each other and against fixed expectations. The
 * JSON trees are flattened into dotted keys, which then serve to look the texts up again, so one
 * list of keys drives the comparison of structure, placeholders and wording. A file that cannot be
 * opened or parsed becomes JSON null, which is why the first and the last test insist on an object
 * before walking it.
 */
#include "l10n_test_support.h"
#include "model/json/json_access.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Returns JSON null both when the file does not open and when parsing fails.
Json readCatalog(const char* name)
{
    // The catalogs as compiled in, read from the source tree.
    QFile file(QDir::cleanPath(QStringLiteral(KIVORA_TEST_DATA "/../../l10n/catalogs/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    // Kept in a named variable because the string_view below only points into these bytes.
    const QByteArray bytes = file.readAll();
    return parseJson(std::string_view(bytes.constData(), size_t(bytes.size()))).value_or(nullptr);
}

// Leaf keys as dotted paths; a leaf that is not a text is reported with a marker.
void collect(const Json& node, const QString& prefix, QStringList& keys)
{
    // Members are visited in catalog order: {"NAV": {"home": "Start"}} adds "NAV.home". An empty
    // section adds no key and so goes unseen in the comparison of keys.
    for (auto it = node.begin(); it != node.end(); ++it) {
        const QString key = prefix + qstring(it.key());
        if (it.value().is_object())
            collect(it.value(), key + QLatin1Char('.'), keys);
        else
            keys.append(it.value().is_string() ? key : key + QStringLiteral(" (not a text)"));
    }
}

// Follows a dotted key one part at a time, so "NAV.theme.auto" takes three steps. If a step finds
// no member, the result is a visible marker instead of an empty text, which a catalog could really
// contain.
QString at(const Json& catalog, const QString& key)
{
    const Json* node = &catalog;
    for (const QString& part : key.split(u'.')) {
        node = member(*node, part.toStdString());
        if (!node)
            return QStringLiteral("<missing>");
    }
    return textOf(node);
}

} // namespace

TEST(Catalogs, BothLanguagesHaveTheSameKeysAndSections)
{
    const Json de = readCatalog("de.json");
    const Json en = readCatalog("en.json");
    // Without this stop, two unreadable catalogs would yield two empty key lists that compare as
    // equal.
    ASSERT_TRUE(de.is_object());
    ASSERT_TRUE(en.is_object());
    QStringList deKeys, enKeys;
    collect(de, {}, deKeys);
    collect(en, {}, enKeys);
    // Lists are compared by position, so the same keys in a different order fail too. A leaf that
    // is a text in one language and something else in the other differs by its marker.
    EXPECT_EQ(deKeys, enKeys);
    // The program's first 144 texts, and those added since.
    EXPECT_GE(enKeys.size(), 144);

    QStringList sections;
    for (auto it = en.begin(); it != en.end(); ++it)
        sections.append(qstring(it.key()));
    // Order counts here as well: a new or moved top-level section needs this list changed with it.
    EXPECT_EQ(sections, QStringList({"NAV", "HOME", "ATHLETES", "TEAMS", "CLASSES", "POOLS", "SETTINGS", "COMMON", "PRINT", "UNDO", "CHECK"}));
    // A translation names the same placeholders as the other language, no more, no fewer.
    static const QRegularExpression placeholder(QStringLiteral("\\{\\s*([A-Za-z_]+(?:\\.[A-Za-z_]+)*)\\s*\\}"));
    // Returns the placeholder names without braces or inner blanks; "Verein {name} entfernt" gives
    // the single entry "name".
    const auto names = [](const QString& text) {
        QStringList found;
        for (auto it = placeholder.globalMatch(text); it.hasNext();)
            found << it.next().captured(1);
        // Sorting allows each language its own word order. Repeats are kept, so a placeholder used
        // twice in one text must appear twice in the other.
        found.sort();
        return found;
    };
    for (const QString& key : enKeys)
        EXPECT_EQ(names(at(de, key)), names(at(en, key))) << key.toStdString();
}

TEST(Catalogs, SampleTextsAreExact)
{
    const Json de = readCatalog("de.json");
    const Json en = readCatalog("en.json");
    // The English text comes before the German one; two swapped texts would still compile, as both
    // are plain char pointers.
    struct Case { const char* key; const char* en; const char* de; };
    const Case cases[] = {
        {"NAV.home", "Home", "Start"},
        {"NAV.classes", "Age & Weight Classes", "Alters- & Gewichtsklassen"},
        {"NAV.switchToLocale.en", "Switch to English", "Auf Englisch wechseln"},
        {"NAV.theme.auto", "Auto mode", "Systemdesign aktiv"},
        {"HOME.session.error.invalid_format", "Invalid file — not a valid Kivora session.",
         "Ungültige Datei — kein gültiges Kivora-Sitzungsformat."},
        {"ATHLETES.add.lastName", "Last name …", "Nachname …"},
        {"ATHLETES.import.error.invalid_format",
         "Invalid CSV format — expected columns: surname; first name; sex; year of birth; weight; team; UUID.",
         "Ungültiges CSV-Format — erwartete Spalten: surname; first name; sex; year of birth; weight; team; UUID."},
        {"TEAMS.col.state", "State / Region", "Bundesland / Region"},
        {"CLASSES.ageClasses.add.label", "e.g. U12", "z.B. U12"},
        {"CLASSES.weightClasses.col.max", "Max (kg)", "Max. (kg)"},
        {"POOLS.violations.virtualClass", "No defined weight class matches — virtual class assumed",
         "Keine definierte Gewichtsklasse passt — virtuelle Klasse angenommen"},
        {"SETTINGS.officialMode.hint",
         "Enforces official tournament rules: fixed class association, no manual age classes, stricter pool checks.",
         "Erzwingt die Regeln offizieller Turniere: feste Klassenzuordnung, keine manuellen Altersklassen, strengere Pool-Prüfungen."},
        {"COMMON.search", "Search…", "Suchen…"},
        {"COMMON.saveTooltip", "Save session (hold Shift to choose a different file)",
         "Sitzung speichern (Shift halten für „Speichern unter“)"},
        {"COMMON.sexShort.female", "f", "w"},
        {"COMMON.unsavedEntry.body", "You started a new entry but haven't added it yet. Add it or discard it?",
         "Sie haben einen neuen Eintrag begonnen, aber noch nicht hinzugefügt. Hinzufügen oder verwerfen?"},
        {"COMMON.unsavedChanges.saveAndClose", "Save & Close", "Speichern & Schließen"},
    };
    for (const Case& c : cases) {
        // The literals hold dashes, ellipses, umlauts and German quotes, so they are decoded as
        // UTF-8; a Latin-1 conversion would break the comparison.
        EXPECT_EQ(at(en, QString::fromUtf8(c.key)), QString::fromUtf8(c.en)) << c.key;
        EXPECT_EQ(at(de, QString::fromUtf8(c.key)), QString::fromUtf8(c.de)) << c.key;
    }
}

// The German texts speak to the user in one form ("Sie") and call a club a
// "Verein" — also in the names of undo steps, which are read out of context.
TEST(Catalogs, GermanTextsKeepOneFormOfAddressAndSayVerein)
{
    const Json de = readCatalog("de.json");
    ASSERT_TRUE(de.is_object());
    QStringList keys;
    collect(de, {}, keys);
    static const QRegularExpression informal(QStringLiteral("\\b(du|dich|dir|dein|deine|deinen|deinem|deiner|deines)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    // Case-sensitive: the CSV error lists the file's own column name "team".
    static const QRegularExpression team(QStringLiteral("\\bTeams?\\b|Mannschaft"));
    int formal = 0;
    for (const QString& key : keys) {
        const QString text = at(de, key);
        // The word boundaries keep "du" from matching inside a longer word.
        EXPECT_FALSE(informal.match(text).hasMatch()) << key.toStdString() << ": " << text.toStdString();
        // "Mannschaft" is searched without word boundaries, so it is also found at the start of a
        // compound or plural, while "Team" and "Teams" must stand as whole words.
        EXPECT_FALSE(team.match(text).hasMatch()) << key.toStdString() << ": " << text.toStdString();
        // Counts texts, not occurrences. The match is case-sensitive, so the lower-case pronoun
        // "sie" does not count as an address.
        if (text.contains(QRegularExpression(QStringLiteral("\\b(Sie|Ihre?[nmrs]?)\\b"))))
            ++formal;
    }
    // The check above would pass on a catalog that addresses nobody.
    EXPECT_GE(formal, 5);
    // The lookup returns the raw catalog text, with its placeholder still unfilled.
    EXPECT_EQ(at(de, QStringLiteral("UNDO.step.removeTeam")), QStringLiteral("Verein {name} entfernt"));
}
