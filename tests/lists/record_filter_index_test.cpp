/*
 * Edits a RecordList, or the filters and sort over it, and checks that a RecordTableModel still
 * shows the right rows and announces each change correctly. In the random tests RecordMaker
 * supplies the records and expectedIds() works out the wanted rows from scratch, with nothing kept
 * between steps. The first of them also compares a RowShadow, which knows the rows only from the
 * model's signals. The tests after these use small fixed lists to pin down single signals, cell
 * texts, refused input and parser results. Each model is declared after its list and before its
 * observers, so the observers go first and the list last.
 */
#include "list_test_support.h"
#include "model/text_reading.h"

#include <QSignalSpy>
#include <algorithm>
#include <limits>
#include <numeric>
#include <random>

using namespace kivora;
using namespace kivora::test;

namespace {

// The first group is searched by text, the second matched exactly; team is in both. expectedIds()
// spells out the same fields by hand, so a change here needs the same change there.
const RecordFilterIndex::Config kAthleteFilter{{"lastName", "firstName", "team"}, {"sex", "team"}};

// lastName has to stay the first column: the cell test writes through FirstFieldRole plus 0 and
// expects that member to change.
ColumnTable athleteColumns()
{
    return {
        {"lastName", ColumnKind::Text, cells::asTyped(), "ATHLETES.col.lastName"},
        {"firstName", ColumnKind::Text, cells::asTyped(), "ATHLETES.col.firstName"},
        {"sex", ColumnKind::Text, {}, "ATHLETES.col.sex"},
        {"yearOfBirth", ColumnKind::Number, cells::wholeNumberOrKeep(), "ATHLETES.col.yearOfBirth"},
        {"weight", ColumnKind::Number, cells::decimalOrKeep(), "ATHLETES.col.weight"},
        {"team", ColumnKind::Text, cells::asTyped(), "ATHLETES.col.team"},
    };
}

// What the rows should be: filter, then a stable sort, the plain way.
struct Criteria {
    QString search;
    // Unset lets every record pass. A set value must equal the field's text exactly, case
    // included, so "JC Nord" does not let "jc nord" through.
    std::optional<QString> sex, team;
    SortSpec sort;
};

// Deliberately simple: it walks all records on each call, so it cannot share a stale-cache error
// with the index it judges.
std::vector<QString> expectedIds(const Json& records, const Criteria& c)
{
    // Trimmed before the emptiness check, so "  " means no search and " BERG " looks for "berg".
    // Only the search is trimmed; the field texts keep their blanks.
    const QString needle = trimView(c.search).toString().toLower();
    std::vector<const Json*> shown;
    for (const Json& r : records) {
        if (c.sex && textOf(r, "sex") != *c.sex)
            continue;
        if (c.team && textOf(r, "team") != *c.team)
            continue;
        // A hit in one of the three fields is enough. The record is dropped only when none of them
        // contains the search.
        if (!needle.isEmpty() && !textOf(r, "lastName").toLower().contains(needle)
            && !textOf(r, "firstName").toLower().contains(needle) && !textOf(r, "team").toLower().contains(needle))
            continue;
        shown.push_back(&r);
    }
    // Without a sort field the rows stay in list order.
    if (!c.sort.field.isEmpty()) {
        const std::string field = c.sort.field.toStdString();
        // A record without a number counts as 0, or as infinity for NumberMissingLast. Ascending
        // by weight, a missing value therefore comes before 30 in the first case and after 42.5 in
        // the second.
        auto number = [&](const Json* r) {
            const double missing =
                c.sort.kind == SortKind::NumberMissingLast ? std::numeric_limits<double>::infinity() : 0;
            return numberOf(*r, field).value_or(missing);
        };
        // Descending swaps the operands instead of reversing the finished list, so records with
        // equal keys keep their list order in both directions. Reversing would turn the ties
        // around as well.
        std::stable_sort(shown.begin(), shown.end(), [&](const Json* a, const Json* b) {
            if (c.sort.kind == SortKind::Text) {
                // Lower-cased texts are compared by code unit, not by a language's collation:
                // "Berg" and "berg" tie, and "öz" comes after "zander".
                const QString x = textOf(*a, field).toLower(), y = textOf(*b, field).toLower();
                return c.sort.descending ? y < x : x < y;
            }
            return c.sort.descending ? number(b) < number(a) : number(a) < number(b);
        });
    }
    std::vector<QString> ids;
    for (const Json* r : shown)
        ids.push_back(textOf(*r, "id"));
    return ids;
}

// Random athletes with awkward values: missing members, numbers as names, case
// and accents, equal keys, duplicate uuids.
class RecordMaker {
public:
    // The same seed repeats the same records and choices in the same build, so the traced seed and
    // step are enough to replay a failure.
    explicit RecordMaker(unsigned seed) : m_rng(seed) {}

    // Each call makes one record by a varying number of draws, so adding or removing a draw
    // changes everything that follows for a seed.
    Json athlete()
    {
        // The 9 and 5 given to pick() below are the lengths of these two arrays and must change
        // with them.
        static const char* names[] = {"Berg", "berg", "Öz", "Zander", "ärger", "Kern", "kern ", "Li", ""};
        static const char* teams[] = {"JC Nord", "jc nord", "Budokan", "", "Ippon"};
        Json a = Json::object();
        // Counts up and never repeats within one maker, unlike the uuid. That is why rows are
        // compared by id.
        a["id"] = std::to_string(m_next++);
        // One record in eight gets no name from the table: half of those hold the number 7, the
        // other half lack the member altogether.
        if (pick(8) != 0)
            a["lastName"] = names[pick(9)];
        else if (pick(2) == 0)
            a["lastName"] = 7; // not a text
        a["firstName"] = names[pick(9)];
        a["sex"] = pick(2) ? "male" : "female";
        switch (pick(5)) {
        case 0: break; // missing
        case 1: a["weight"] = nullptr; break;
        case 2: a["weight"] = "41"; break; // not a number
        // Two cases in five land here and give one of six weights, 30, 32.5 up to 42.5. So few
        // values make ties frequent, which puts the stable order to the test.
        default: a["weight"] = 30 + pick(6) * 2.5; break;
        }
        if (pick(4) != 0)
            a["yearOfBirth"] = 2008 + pick(5);
        if (pick(6) != 0)
            a["team"] = teams[pick(5)];
        a["uuid"] = "u" + std::to_string(pick(40)); // duplicates happen
        return a;
    }
    Json athletes(int n)
    {
        Json list = Json::array();
        for (int i = 0; i < n; ++i)
            list.push_back(athlete());
        return list;
    }
    // Takes the field from a fresh random record, so an edit brings the same awkward values as a
    // new record. Where that record lacks the field, the text "Zz" is used, which can also put a
    // text into a number field; "note" always ends up that way. Each call uses up one id.
    Json value(const std::string& field)
    {
        Json a = athlete();
        const Json* v = member(a, field);
        return v ? *v : Json("Zz");
    }
    // Gives 0 to n - 1. n must be at least 1, so callers check for an empty list before picking a
    // row from it.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }

private:
    std::mt19937 m_rng;
    int m_next = 0;
};

} // namespace

// Each step makes one random change, then compares the model, the signal shadow and the plain
// computation. The steps build on each other: filters, sort and list carry over from one to the
// next within a seed.
TEST(RecordFilterIndex, FollowsRandomChangesLikeAPlainFilterAndStableSort)
{
    // "note" belongs to no column, filter or sort, and "uuid" matters only as a sort key, so edits
    // that should leave the rows alone are drawn too.
    static const char* fields[] = {"lastName", "firstName", "sex", "weight", "yearOfBirth", "team", "uuid", "note"};
    static const SortSpec sorts[] = {
        {}, {"lastName", SortKind::Text, false}, {"lastName", SortKind::Text, true},
        {"firstName", SortKind::Text, false}, {"team", SortKind::Text, true},
        {"weight", SortKind::Number, false}, {"weight", SortKind::Number, true},
        {"yearOfBirth", SortKind::Number, true}, {"weight", SortKind::NumberMissingLast, false},
        {"uuid", SortKind::Text, false}, // a text key of its own, not a searched one
    };
    // The first two mean no search, while "xyz" occurs in none of the made names or teams and
    // empties the model.
    static const char* searches[] = {"", "  ", "be", " BERG ", "e", "ä", "nord", "7", "xyz", "k"};

    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        RecordMaker make(seed);
        RecordList list;
        list.restore(make.athletes(30));
        RecordTableModel model(list, athleteColumns(), kAthleteFilter);
        ModelChecker checker(&model);
        RowShadow shadow(model);
        Criteria criteria;

        for (int step = 0; step < 400; ++step) {
            const int op = make.pick(12);
            std::string what;
            // Set only by replacing the list and by a new search, filter or sort. Appends,
            // removals and field edits must reach the views as row signals, because a reset would
            // cost a view its place.
            bool mayReset = false;
            shadow.clearCounts();
            switch (op) {
            case 0: case 1:
                what = "append";
                list.append(make.athlete());
                break;
            case 2: {
                what = "append several";
                // Taken before the pushes so that it names the first new record: with 30 records
                // and three pushes it stays 30, and the new ones are 30 to 32.
                const qsizetype first = list.size();
                // Runs down to 0 inclusive, so one to four records are added.
                for (int i = make.pick(4); i >= 0; --i)
                    list.editQuietly().push_back(make.athlete());
                list.announceAppended(first);
                break;
            }
            case 3:
                what = "remove uuid";
                // With repeated uuids this can hit no record, one or several. The expected rows
                // are read from the list afterwards, so each outcome is checked.
                list.removeUuid("u" + std::to_string(make.pick(40)));
                break;
            case 4: {
                what = "remove some";
                // A divisor from 2 to 6, and then a one in three chance for each id it divides,
                // leaves gaps scattered over the list rather than one block.
                const int mod = 2 + make.pick(5);
                list.removeIf([&](const Json& r) { return textOf(r, "id").toInt() % mod == 0 && make.pick(3) == 0; });
                break;
            }
            case 5: case 6: case 7: {
                // An empty list offers no row to pick. The comparison below still runs for such a
                // step.
                if (list.empty())
                    break;
                const std::string field = fields[make.pick(8)];
                what = "set " + field;
                list.setField(make.pick(static_cast<int>(list.size())), field, make.value(field));
                break;
            }
            case 8:
                what = "replace";
                mayReset = true;
                // Zero to 39 records, so the list may become empty and has to recover through
                // later appends.
                list.replace(make.athletes(make.pick(40)));
                break;
            case 9:
                what = "search";
                mayReset = true;
                criteria.search = QString::fromUtf8(searches[make.pick(10)]);
                // Passed on untrimmed and in its own case; the index has to normalise it as
                // expectedIds() does.
                model.filterIndex().setSearchText(criteria.search);
                break;
            case 10: {
                what = "exact filter";
                mayReset = true;
                // Sets or clears one of the two filters and leaves the other as it was, so they
                // are tested alone, together and not at all.
                const int which = make.pick(4);
                if (which == 0)
                    criteria.sex = std::nullopt;
                else if (which == 1)
                    criteria.sex = make.pick(2) ? QStringLiteral("male") : QStringLiteral("female");
                else if (which == 2)
                    criteria.team = std::nullopt;
                else
                    criteria.team = make.pick(2) ? QStringLiteral("JC Nord") : QStringLiteral("Budokan");
                // Both are passed on each time, so one of the two calls repeats the value already
                // in force.
                model.filterIndex().setExactFilter("sex", criteria.sex);
                model.filterIndex().setExactFilter("team", criteria.team);
                break;
            }
            case 11:
                what = "sort";
                mayReset = true;
                criteria.sort = sorts[make.pick(static_cast<int>(std::size(sorts)))];
                model.filterIndex().setSort(criteria.sort);
                break;
            }
            SCOPED_TRACE(step);
            SCOPED_TRACE(what);
            const std::vector<QString> expected = expectedIds(list.records(), criteria);
            std::vector<QString> shown;
            for (int r = 0; r < model.rowCount(); ++r)
                shown.push_back(textOf(*model.recordAt(r), "id"));
            // The order tells failures apart: the first check catches wrong rows, the second right
            // rows with wrong signals. A failure ends the test, since later steps would only
            // repeat it.
            ASSERT_EQ(shown, expected);
            ASSERT_EQ(shadow.ids(), expected) << "the row signals do not describe the change";
            if (!mayReset)
                ASSERT_EQ(shadow.resets, 0);
            ASSERT_TRUE(checker.findings().isEmpty()) << checker.findings().join(u'\n').toStdString();
        }
    }
}

// The cached texts of edited and removed rows are left behind and moved
// together now and then; the keys must read the same texts before and after.
TEST(RecordFilterIndex, KeysStayRightOverManyEditsAndRemovals)
{
    static const char* fields[] = {"lastName", "firstName", "team", "uuid"};
    // The edits below never touch sex or weight, so in the third case rows come and go only
    // through the team, or with whole records.
    const Criteria cases[] = {
        {QString(), std::nullopt, std::nullopt, {"uuid", SortKind::Text, false}},  // a key of its own
        {QStringLiteral("e"), std::nullopt, std::nullopt, {"lastName", SortKind::Text, true}},  // shared with the search
        {QString(), QStringLiteral("male"), QStringLiteral("JC Nord"), {"weight", SortKind::Number, false}},
    };
    for (const Criteria& c : cases) {
        SCOPED_TRACE(c.sort.field.toStdString());
        RecordMaker make(7);
        RecordList list;
        list.restore(make.athletes(20));
        RecordTableModel model(list, athleteColumns(), kAthleteFilter);
        // Set once per case and then left alone, so the index meets the 300 steps purely as
        // changes to the list.
        model.filterIndex().setSearchText(c.search);
        model.filterIndex().setExactFilter("sex", c.sex);
        model.filterIndex().setExactFilter("team", c.team);
        model.filterIndex().setSort(c.sort);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            // Steps 24, 49 and so on up to 299: twelve removals, each followed by an append, among
            // 288 field edits.
            if (step % 25 == 24) {
                list.removeUuid("u" + std::to_string(make.pick(40)));
                list.append(make.athlete());
            } else if (!list.empty()) {
                const std::string field = fields[make.pick(4)];
                list.setField(make.pick(static_cast<int>(list.size())), field, make.value(field));
            }
            std::vector<QString> shown;
            for (int r = 0; r < model.rowCount(); ++r)
                shown.push_back(textOf(*model.recordAt(r), "id"));
            ASSERT_EQ(shown, expectedIds(list.records(), c));
        }
    }
}

// The cases run in order on one list, each starting from what the last one left. Weight 41 keeps a
// between b (38) and c (45); 50 sends b to the end, and 1 brings it back to the front.
TEST(RecordFilterIndex, OneFieldEditIsAChangeOrAMoveNeverAReset)
{
    RecordList list;
    list.restore(Json::parse(R"([
        {"id":"a","lastName":"Berg","weight":40,"sex":"male","uuid":"ua"},
        {"id":"b","lastName":"Kern","weight":38,"sex":"male","uuid":"ub"},
        {"id":"c","lastName":"Li","weight":45,"sex":"male","uuid":"uc"}])"));
    RecordTableModel model(list, athleteColumns(), kAthleteFilter);
    ModelChecker checker(&model);
    model.sortByColumn(model.columnOf("weight"), false); // b a c
    // All three records pass, so nothing moves yet; the last two cases need this filter to take c
    // out and in again.
    model.filterIndex().setExactFilter("sex", QStringLiteral("male"));
    // Created once sort and filter are in place, so the shadow and the count below see only the
    // changes made by the cases.
    RowShadow shadow(model);
    QSignalSpy count(&model, &RecordTableModel::countChanged);

    const struct {
        const char* name;
        // The position in the list, not the shown row: 1 is b, although b is shown first at the
        // start.
        qsizetype row;
        const char* field;
        Json value;
        const char* order;
        int moves, inserts, removes;
        const char* changed;
    } cases[] = {
        {"field no key uses", 0, "note", "x", "bac", 0, 0, 0, ""},
        {"shown field, same place", 0, "lastName", "Bergmann", "bac", 0, 0, 0, "a"},
        {"key, same place", 0, "weight", 41, "bac", 0, 0, 0, "a"},
        {"key, moves down", 1, "weight", 50, "acb", 1, 0, 0, "b"},
        {"key, moves up", 1, "weight", 1, "bac", 1, 0, 0, "b"},
        {"filtered out", 2, "sex", "female", "ba", 0, 0, 1, ""},
        {"filtered in", 2, "sex", "male", "bac", 0, 1, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        shadow.clearCounts();
        list.setField(c.row, c.field, c.value);
        QString order;
        for (const QString& id : shadow.ids())
            order += id;
        EXPECT_EQ(order, QString::fromLatin1(c.order));
        EXPECT_EQ(shadow.moves, c.moves);
        EXPECT_EQ(shadow.inserts, c.inserts);
        EXPECT_EQ(shadow.removes, c.removes);
        EXPECT_EQ(shadow.resets, 0);
        EXPECT_EQ(shadow.changedIds.join(QString()), QString::fromLatin1(c.changed));
    }
    // Moves and cell changes must not announce a new count.
    EXPECT_EQ(count.count(), 2); // out and in again
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join(u'\n').toStdString();
}

TEST(RecordTableModel, CellsReadTypedTextAndKeepTheRecordOnUnreadableNumbers)
{
    RecordList list;
    list.restore(Json::parse(R"([{"id":"a","lastName":"Berg","yearOfBirth":2011,"weight":40.5,"team":5,"uuid":"ua"},
                                 {"id":"b","uuid":"ub"}])"));
    RecordTableModel model(list, athleteColumns(), kAthleteFilter);
    ModelChecker checker(&model);
    const int year = model.columnOf("yearOfBirth");
    const int weight = model.columnOf("weight");
    const int team = model.columnOf("team");

    // Shown as text forms, numbers right-aligned, a missing number as "—" that
    // an input edits from an empty text.
    EXPECT_EQ(model.data(model.index(0, weight)).toString(), QStringLiteral("40.5"));
    EXPECT_EQ(model.data(model.index(0, team)).toString(), QStringLiteral("5"));
    EXPECT_EQ(model.data(model.index(1, weight)).toString(), QStringLiteral("\u2014"));
    EXPECT_EQ(model.data(model.index(1, weight), Qt::EditRole).toString(), QString());
    // With these roles the role number selects the field, so an index in column 0 still reads the
    // year. List delegates depend on that.
    EXPECT_EQ(model.data(model.index(1, 0), RecordTableModel::FirstEditRole + year).toString(), QString());
    EXPECT_EQ(model.roleNames().value(RecordTableModel::FirstEditRole + weight), QByteArray("weightEdit"));
    EXPECT_FALSE(model.roleNames().contains(RecordTableModel::FirstEditRole + team)) << "numbers only";
    {
        // German decimals: every row's number cells are announced, nothing is reset.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        model.setLanguage(QStringLiteral("de"));
        EXPECT_EQ(changed.count(), 1);
        EXPECT_EQ(reset.count(), 0);
        EXPECT_EQ(model.data(model.index(0, weight)).toString(), QStringLiteral("40,5"));
        EXPECT_EQ(model.data(model.index(0, 0), RecordTableModel::FirstEditRole + weight).toString(),
                  QStringLiteral("40,5"));
        // A year gets no thousands separator in German.
        EXPECT_EQ(model.data(model.index(0, year)).toString(), QStringLiteral("2011"));
        model.setLanguage(QStringLiteral("de"));
        EXPECT_EQ(changed.count(), 1) << "the same language again changes nothing";
    }
    EXPECT_EQ(model.data(model.index(0, weight), Qt::TextAlignmentRole).value<Qt::Alignment>(),
              Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(model.data(model.index(1, 0), RecordTableModel::UuidRole).toString(), QStringLiteral("ub"));
    EXPECT_EQ(model.roleNames().value(RecordTableModel::FirstFieldRole + weight), QByteArray("weight"));
    EXPECT_EQ(model.data(model.index(0, 0), RecordTableModel::FirstFieldRole + year).toString(),
              QStringLiteral("2011"));

    // The cases build on each other, so a refused input shows the value stored before it. Years
    // take the leading digits (" 2009abc" gives 2009), while a weight must be readable as a whole
    // ("4x" is refused). Both refuse an empty text and 0. The team is stored exactly as typed,
    // blanks and empty text included.
    const struct {
        int column;
        const char* typed;
        bool written;
        const char* stored; // the member afterwards
    } cases[] = {
        {year, "2010.7", true, "2010"}, {year, " 2009abc", true, "2009"}, {year, "", false, "2009"},
        {year, "0", false, "2009"},     {year, "x12", false, "2009"},     {weight, "41,5", true, "41.5"},
        {weight, "", false, "41.5"},    {weight, "0", false, "41.5"},     {weight, "4x", false, "41.5"},
        {weight, " 39.2 ", true, "39.2"}, {team, "", true, "\"\""},       {team, " Nord ", true, "\" Nord \""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(model.columns()[static_cast<size_t>(c.column)].field) + " ← " + c.typed);
        // A new spy for each case, so the count covers one input only.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        EXPECT_EQ(model.setData(model.index(0, c.column), QString::fromUtf8(c.typed)), c.written);
        EXPECT_EQ(writeJsonCompact(list.at(0)[model.columns()[static_cast<size_t>(c.column)].field.toStdString()]),
                  c.stored);
        EXPECT_EQ(changed.count(), 1) << "a kept value is announced too, so the cell shows it again";
    }
    // Through the field role (a ListView delegate) and by field name from QML.
    EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("Kern"), RecordTableModel::FirstFieldRole));
    EXPECT_TRUE(model.commitField(1, QStringLiteral("firstName"), QStringLiteral("Tom")));
    // An unknown field, a row past the end and a role that carries no cell text are refused. The
    // whole-record comparisons below would show anything they had written.
    EXPECT_FALSE(model.commitField(1, QStringLiteral("nope"), QStringLiteral("x")));
    EXPECT_FALSE(model.commit(5, 0, QStringLiteral("x")));
    EXPECT_FALSE(model.setData(model.index(0, model.columnOf("sex")), QStringLiteral("x"), Qt::CheckStateRole));
    EXPECT_EQ(writeJsonCompact(list.at(0)), R"({"id":"a","lastName":"Kern","yearOfBirth":2009,"weight":39.2,"team":" Nord ","uuid":"ua"})");
    EXPECT_EQ(writeJsonCompact(list.at(1)), R"({"id":"b","uuid":"ub","firstName":"Tom"})");
    EXPECT_EQ(model.rowOfUuid(QStringLiteral("ub")), 1);
    EXPECT_EQ(model.rowOfUuid(QStringLiteral("zz")), -1);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join(u'\n').toStdString();
}

TEST(RecordTableModel, CountsFollowTheFiltersAndTheList)
{
    RecordList list;
    list.restore(Json::parse(R"([{"id":"a","lastName":"Berg"},{"id":"b","lastName":"Kern"}])"));
    RecordTableModel model(list, athleteColumns(), kAthleteFilter);
    ModelChecker checker(&model);
    QSignalSpy count(&model, &RecordTableModel::countChanged);
    QSignalSpy sourceCount(&model, &RecordTableModel::sourceCountChanged);

    // Neither Berg nor Kern contains "zz": the shown count drops to 0 while the list still holds
    // two records.
    model.filterIndex().setSearchText(QStringLiteral("zz"));
    EXPECT_EQ(model.count(), 0);
    EXPECT_EQ(model.sourceCount(), 2); // the empty hint looks at this one
    model.filterIndex().setSearchText(QStringLiteral("  ZZ "));
    EXPECT_EQ(count.count(), 1) << "the same search again changes nothing";
    // "Zzyzx" matches the active search, so both counts rise, with one signal each.
    list.append(Json::parse(R"({"id":"c","lastName":"Zzyzx"})"));
    EXPECT_EQ(model.count(), 1);
    // Edits a hidden record in a field no filter reads; neither count may be announced again.
    list.setField(0, "note", 1);
    EXPECT_EQ(sourceCount.count(), 1);
    EXPECT_EQ(count.count(), 2);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join(u'\n').toStdString();
}

// Leading white space, the no-break space included, is skipped, then a sign and digits are read up
// to the first other character, so "1e3" gives 1. Without a digit there is no value, as for "-".
TEST(CellParsers, LeadingWholeNumber)
{
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2010", 2010}, {"2010.7", 2010}, {"  -12x", -12}, {"+7", 7}, {"", std::nullopt},
        {"x1", std::nullopt}, {"-", std::nullopt}, {"\u00A012", 12}, {"1e3", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cells::leadingWholeNumber(QString::fromUtf8(c.text)), c.value) << c.text;

    // Here 0 becomes null and an empty text the given default, both values to be stored, whereas
    // the weight column's parser leaves the record as it is.
    EXPECT_EQ(writeJsonCompact(*cells::decimalOrNull()(u"0")), "null");
    EXPECT_EQ(writeJsonCompact(*cells::decimalOrNull()(u"12,5")), "12.5");
    EXPECT_EQ(writeJsonCompact(*cells::decimalOrDefault(180)(u"")), "180");
    EXPECT_EQ(writeJsonCompact(*cells::decimalOrDefault(180)(u"90")), "90");
}
