#include "model/json/json_access.h"
#include "views/classes/class_listing.h"

#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Four age classes in an order the listing must change: an open one first, two
// with equal limits, weight classes stored out of order, an open class stored
// before its limits, a weight class of an age class that does not exist and one
// with a sex of no section.
Json ageClasses()
{
    return Json::parse(R"([
      {"uuid": "open", "label": "Offen", "max": null},
      {"uuid": "u12", "label": "U12", "max": 11},
      {"uuid": "u10", "label": "U10", "max": 9},
      {"uuid": "u10b", "label": "U10 Girls", "max": 9}
    ])");
}

Json weightClasses()
{
    return Json::parse(R"([
      {"uuid": "m40", "label": "-40kg", "sex": "male", "max": 40, "ageClassUuid": "u12"},
      {"uuid": "mOpen", "label": "+40kg", "sex": "male", "max": null, "ageClassUuid": "u12"},
      {"uuid": "m36", "label": "-36kg", "sex": "male", "max": 36, "ageClassUuid": "u12"},
      {"uuid": "f44", "label": "Leicht 44", "sex": "female", "max": 44, "ageClassUuid": "u12"},
      {"uuid": "m28", "label": "-28kg", "sex": "male", "max": 28, "ageClassUuid": "u10"},
      {"uuid": "f40", "label": "-40kg", "sex": "female", "max": 40, "ageClassUuid": "u10"},
      {"uuid": "x90", "label": "-90kg", "sex": "mixed", "max": 90, "ageClassUuid": "open"},
      {"uuid": "lost", "label": "-50kg", "sex": "male", "max": 50, "ageClassUuid": "gone"},
      {"uuid": "odd", "label": "-30kg", "sex": "diverse", "max": 30, "ageClassUuid": "u10"}
    ])");
}

// A row as a short name: "+" the add row, "M" a section header, "M:U10" an age
// class, "M:U10:-28kg" a weight class, "M:U10:add" an add-weight row, "M:empty".
QStringList names(const std::vector<ClassRow>& rows, const Json& ages, const Json& weights)
{
    static const char* const sections[] = {"M", "F", "X"};
    QStringList out;
    for (const ClassRow& row : rows) {
        const QString section = row.section >= 0 ? QLatin1String(sections[row.section]) : QString();
        const QString age = row.ageRow >= 0 ? textOf(ages[static_cast<size_t>(row.ageRow)], "label") : QString();
        switch (row.kind) {
        case ClassRowKind::Add: out << QStringLiteral("+"); break;
        case ClassRowKind::Section: out << section; break;
        case ClassRowKind::Empty: out << section + QStringLiteral(":empty"); break;
        case ClassRowKind::AgeClass: out << section + ':' + age; break;
        case ClassRowKind::WeightClass:
            out << section + ':' + age + ':' + textOf(weights[static_cast<size_t>(row.weightRow)], "label");
            break;
        case ClassRowKind::AddWeight: out << section + ':' + age + QStringLiteral(":add"); break;
        }
    }
    return out;
}

QStringList listed(const Json& ages, const Json& weights, const ClassListingOptions& options)
{
    return names(listClassRows(ClassCatalogIndex(ages, weights), options), ages, weights);
}

} // namespace

TEST(ClassListing, ListsAsTheTableOfCasesSays)
{
    const Json ages = ageClasses();
    const Json weights = weightClasses();
    struct Case {
        const char* name;
        ClassListingOptions options;
        QStringList expected;
    };
    const QStringList full{
        "+",
        "M", "M:U10", "M:U10:-28kg", "M:U10:add", "M:U10 Girls", "M:U10 Girls:add",
        "M:U12", "M:U12:-36kg", "M:U12:-40kg", "M:U12:+40kg", "M:U12:add", "M:Offen", "M:Offen:add",
        "F", "F:U10", "F:U10:-40kg", "F:U10:add", "F:U10 Girls", "F:U10 Girls:add",
        "F:U12", "F:U12:Leicht 44", "F:U12:add", "F:Offen", "F:Offen:add",
        "X", "X:U10", "X:U10:add", "X:U10 Girls", "X:U10 Girls:add", "X:U12", "X:U12:add",
        "X:Offen", "X:Offen:-90kg", "X:Offen:add"};
    const Case cases[] = {
        // By age limit, open last, equal limits in store order; weight classes by
        // limit, open last; the lost and the odd weight class nowhere.
        {"everything", {}, full},
        // Found by its own label: no weight class of it matches, its add-weight row stays.
        {"search u12", {QStringLiteral("u12")},
         {"+", "M", "M:U12", "M:U12:add", "F", "F:U12", "F:U12:add", "X", "X:U12", "X:U12:add"}},
        {"search trimmed and case-blind", {QStringLiteral("  U12 ")},
         {"+", "M", "M:U12", "M:U12:add", "F", "F:U12", "F:U12:add", "X", "X:U12", "X:U12:add"}},
        // Found by weight classes of the section's sex only, showing only those.
        {"search 40kg", {QStringLiteral("40kg")},
         {"+", "M", "M:U12", "M:U12:-40kg", "M:U12:+40kg", "M:U12:add", "F", "F:U10", "F:U10:-40kg", "F:U10:add", "X"}},
        {"search matching a weight class label in one section", {QStringLiteral("leicht")},
         {"+", "M", "F", "F:U12", "F:U12:Leicht 44", "F:U12:add", "X"}},
        {"age-class filter", {QString(), "u10b"},
         {"+", "M", "M:U10 Girls", "M:U10 Girls:add", "F", "F:U10 Girls", "F:U10 Girls:add", "X", "X:U10 Girls",
          "X:U10 Girls:add"}},
        {"age-class filter and search", {QStringLiteral("28"), "u10"}, {"+", "M", "M:U10", "M:U10:-28kg", "M:U10:add", "F", "X"}},
        {"age-class filter naming no age class", {QString(), "gone"}, {"+", "M", "F", "X"}},
        {"weight classes hidden", {QString(), "", false},
         {"+", "M", "M:U10", "M:U10 Girls", "M:U12", "M:Offen", "F", "F:U10", "F:U10 Girls", "F:U12", "F:Offen",
          "X", "X:U10", "X:U10 Girls", "X:U12", "X:Offen"}},
        {"hidden weight classes still find age classes", {QStringLiteral("90kg"), "", false}, {"+", "M", "F", "X", "X:Offen"}},
        {"male and mixed collapsed", {QStringLiteral("u10 girls"), "", true, {true, false, true}},
         {"+", "M", "F", "F:U10 Girls", "F:U10 Girls:add", "X"}},
        // Everything filtered away: no rows, and no hint either.
        {"nothing matches", {QStringLiteral("xyz")}, {"+", "M", "F", "X"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listed(ages, weights, c.options), c.expected) << c.name;
}

TEST(ClassListing, TheEmptyHintStandsInExpandedSectionsOfAnEmptyCatalog)
{
    const Json none = Json::array();
    EXPECT_EQ(listed(none, weightClasses(), {}), (QStringList{"+", "M", "M:empty", "F", "F:empty", "X", "X:empty"}));
    EXPECT_EQ(listed(none, none, {QStringLiteral("u12"), "", true, {false, true, false}}),
              (QStringList{"+", "M", "M:empty", "F", "X", "X:empty"}));
    // Not a list at all (a broken mirror) lists like an empty one.
    EXPECT_EQ(listed(Json::object(), Json(), {}), (QStringList{"+", "M", "M:empty", "F", "F:empty", "X", "X:empty"}));
}

// Labels, limits and sexes of unexpected types are shown and searched by their
// text form; a limit that is no number counts as open.
TEST(ClassListing, RecordsOfUnexpectedTypesAreListed)
{
    const Json ages = Json::parse(R"([
      {"uuid": "a", "label": 12, "max": "7"},
      {"uuid": "b", "max": 5},
      {"label": "no uuid", "max": 1}
    ])");
    const Json weights = Json::parse(R"([
      {"uuid": "w1", "label": null, "sex": "male", "max": "30", "ageClassUuid": "a"},
      {"uuid": "w2", "label": ["x"], "sex": "male", "max": 20, "ageClassUuid": "a"},
      {"uuid": "w3", "label": "-9kg", "sex": 1, "max": 9, "ageClassUuid": "a"}
    ])");
    EXPECT_EQ(listed(ages, weights, {QString(), "", true, {false, true, true}}),
              (QStringList{"+", "M", "M:no uuid", "M:no uuid:add", "M:", "M::add", "M:12", "M:12:[\"x\"]", "M:12:",
                           "M:12:add", "F", "X"}));
    EXPECT_EQ(listed(ages, weights, {QStringLiteral("12"), "", true, {false, true, true}}),
              (QStringList{"+", "M", "M:12", "M:12:add", "F", "X"}));
}

TEST(WeightClassLabels, AsTheTableOfCasesSays)
{
    struct Case {
        std::optional<double> limit, largest;
        const char* expected;
    };
    const Case cases[] = {
        {40, std::nullopt, "-40kg"},
        {40.5, 90, "-40.5kg"},
        {0.1, std::nullopt, "-0.1kg"},
        {100, std::nullopt, "-100kg"},
        {std::nullopt, 44, "+44kg"},
        {std::nullopt, 57.5, "+57.5kg"},
        {std::nullopt, std::nullopt, "+"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(weightClassLabel(c.limit, c.largest), QString::fromLatin1(c.expected)) << c.expected;
}

// The open class's label takes the largest limit of its own age class and sex.
TEST(WeightClassLabels, TheOpenClassNamesTheLargestLimitOfItsAgeClassAndSex)
{
    const Json weights = weightClasses();
    struct Case {
        const char* age;
        const char* sex;
        std::optional<double> limit;
        const char* expected;
    };
    const Case cases[] = {
        {"u12", "male", std::nullopt, "+40kg"},    // not the 44 of the girls, not the open class itself
        {"u12", "female", std::nullopt, "+44kg"},
        {"u10", "male", std::nullopt, "+28kg"},    // the "diverse" -30kg does not count
        {"u12", "mixed", std::nullopt, "+"},
        {"gone", "male", std::nullopt, "+50kg"},
        {"u12", "male", 52.5, "-52.5kg"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(generatedWeightClassLabel(weights, c.age, c.sex, c.limit), QString::fromLatin1(c.expected))
            << c.age << ' ' << c.sex;
    EXPECT_TRUE(hasOpenWeightClass(weights, "u12", "male"));
    EXPECT_FALSE(hasOpenWeightClass(weights, "u12", "female"));
    EXPECT_FALSE(hasOpenWeightClass(weights, "u10", "male"));
    // A limit that is no number is an open class.
    EXPECT_TRUE(hasOpenWeightClass(Json::parse(R"([{"sex": "male", "max": "40", "ageClassUuid": "a"}])"), "a", "male"));
}

namespace {

struct NavCase {
    const char* from;
    int column;
    GridMove move;
    const char* to; // nullptr: the focus stays
    int toColumn;
    bool weightsHidden = false;
    bool maleCollapsed = false;
    const char* editing = nullptr; // a weight class whose label is edited
};

} // namespace

// Command modifier + arrows over the fixture's table, case by case as the
// navigation table has them: add row, age-class rows, weight-class rows,
// add-weight rows.
TEST(ClassCellTarget, MovesAsTheNavigationTableSays)
{
    const Json ages = ageClasses();
    const Json weights = weightClasses();
    const ClassCatalogIndex index(ages, weights);
    using M = GridMove;
    const NavCase cases[] = {
        // Add row.
        {"+", 0, M::Right, "+", 1},
        {"+", 4, M::Right, nullptr, 0},
        {"+", 2, M::Left, "+", 1},
        {"+", 0, M::Left, nullptr, 0},
        {"+", 3, M::Down, "M:U10", 3},
        {"+", 3, M::Down, "F:U10", 3, false, true},
        {"+", 1, M::Up, nullptr, 0},
        // Age-class rows: right and left.
        {"M:U10", 2, M::Right, "M:U10", 3},
        {"M:U10", 4, M::Right, "M:U10 Girls", 0},
        {"M:Offen", 4, M::Right, nullptr, 0},
        {"M:U10", 3, M::Left, "M:U10", 2},
        {"M:U10 Girls", 0, M::Left, "M:U10", 4},
        {"M:U10", 0, M::Left, "+", 4},
        {"F:U10", 0, M::Left, "+", 4},
        // Down with weight classes shown: the first weight class, its limit at most.
        {"M:U10", 3, M::Down, "M:U10:-28kg", 1},
        {"M:U10", 0, M::Down, nullptr, 0},
        {"M:U10", 0, M::Down, "M:U10:-28kg", 0, false, false, "M:U10:-28kg"},
        {"M:U10 Girls", 2, M::Down, "M:U10 Girls:add", 1},
        // Down with weight classes hidden: the next age class, across sections.
        {"M:U10", 2, M::Down, "M:U10 Girls", 2, true},
        {"M:Offen", 2, M::Down, "F:U10", 2, true},
        {"X:Offen", 2, M::Down, nullptr, 0, true},
        // Up with weight classes shown: the last weight class of the previous age class.
        {"M:U10 Girls", 4, M::Up, "M:U10:-28kg", 1},
        {"M:U12", 3, M::Up, "M:U10 Girls:add", 1},
        {"M:U10", 2, M::Up, "+", 2},
        {"F:U10", 2, M::Up, "M:Offen:add", 1},
        {"F:U10 Girls", 0, M::Up, nullptr, 0},
        {"F:U10 Girls", 0, M::Up, "F:U10:-40kg", 0, false, false, "F:U10:-40kg"},
        {"F:U12", 0, M::Up, "F:U10 Girls:add", 1},
        {"X:U10", 1, M::Up, "F:Offen:add", 1, false, true},
        // Up with weight classes hidden.
        {"M:U10 Girls", 2, M::Up, "M:U10", 2, true},
        {"F:U10", 3, M::Up, "M:Offen", 3, true},
        {"F:U10", 3, M::Up, "+", 3, true, true},
        // Weight-class rows.
        {"M:U12:-36kg", 0, M::Right, "M:U12:-36kg", 1, false, false, "M:U12:-36kg"},
        {"M:U12:-36kg", 1, M::Right, nullptr, 0},
        {"M:U12:-36kg", 1, M::Right, "M:U12:-40kg", 0, false, false, "M:U12:-40kg"},
        {"M:U12:+40kg", 1, M::Right, "M:U12:add", 1},
        {"M:U12:-40kg", 1, M::Left, nullptr, 0},
        {"M:U12:-40kg", 1, M::Left, "M:U12:-40kg", 0, false, false, "M:U12:-40kg"},
        {"M:U12:-40kg", 0, M::Left, "M:U12:-36kg", 1, false, false, "M:U12:-40kg"},
        {"M:U12:-36kg", 0, M::Left, "M:U12", 1, false, false, "M:U12:-36kg"},
        {"M:U12:-36kg", 1, M::Down, "M:U12:-40kg", 1},
        {"M:U12:+40kg", 1, M::Down, "M:U12:add", 1},
        {"M:U12:+40kg", 0, M::Down, "M:U12:add", 1, false, false, "M:U12:+40kg"},
        {"M:U12:-40kg", 1, M::Up, "M:U12:-36kg", 1},
        {"M:U12:-40kg", 0, M::Up, nullptr, 0, false, false, "M:U12:-40kg"},
        {"M:U12:-36kg", 1, M::Up, "M:U12", 1},
        {"M:U12:-36kg", 0, M::Up, "M:U12", 0, false, false, "M:U12:-36kg"},
        // Add-weight rows.
        {"M:U12:add", 1, M::Left, nullptr, 0},
        {"M:U12:add", 1, M::Right, nullptr, 0},
        {"M:U12:add", 1, M::Down, "M:Offen", 1},
        {"M:Offen:add", 1, M::Down, "F:U10", 1},
        {"X:Offen:add", 1, M::Down, nullptr, 0},
        {"M:U12:add", 1, M::Up, "M:U12:+40kg", 1},
        {"M:U10 Girls:add", 1, M::Up, "M:U10 Girls", 1},
    };
    const char* const moves[] = {"left", "right", "up", "down"};
    for (const NavCase& c : cases) {
        ClassListingOptions options;
        options.showWeightClasses = !c.weightsHidden;
        options.collapsed[0] = c.maleCollapsed;
        const std::vector<ClassRow> rows = listClassRows(index, options);
        const QStringList rowNames = names(rows, ages, weights);
        const int from = static_cast<int>(rowNames.indexOf(QString::fromUtf8(c.from)));
        ASSERT_GE(from, 0) << c.from;
        const int editing = c.editing ? static_cast<int>(rowNames.indexOf(QString::fromUtf8(c.editing))) : -1;
        const auto to = classCellTarget(rows, {from, c.column}, c.move, !c.weightsHidden,
                                        [&](int row) { return row == editing; });
        const std::string where = std::string(c.from) + " column " + std::to_string(c.column) + " " +
                                  moves[static_cast<int>(c.move)] + (c.weightsHidden ? ", weights hidden" : "") +
                                  (c.maleCollapsed ? ", male collapsed" : "");
        if (!c.to) {
            EXPECT_FALSE(to.has_value()) << where << " moved to " << rowNames.value(to ? to->row : 0).toStdString();
            continue;
        }
        ASSERT_TRUE(to.has_value()) << where;
        EXPECT_EQ(rowNames.value(to->row).toStdString(), c.to) << where;
        EXPECT_EQ(to->column, c.toColumn) << where;
    }
}
