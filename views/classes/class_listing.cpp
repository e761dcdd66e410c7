/*
 * Flattens the age and weight class records into the rows of one table, names weight classes from
 * their limits and computes where a keyboard move lands. ClassCatalogIndex does the costly part up
 * front: it sorts positions, lower-cases labels and groups weight classes under their owners.
 * listClassRows then filters that index into rows, and classCellTarget walks such rows without
 * looking at the records. Rows refer to records by store position, so index and rows have to be
 * built again once records are added, removed or reordered.
 */
#include "views/classes/class_listing.h"
#include "model/json/json_access.h"
#include "model/json/number_text.h"
#include "model/text_reading.h"

#include <algorithm>
#include <limits>
#include <unordered_map>

namespace kivora {
namespace {

// Infinity sorts behind every finite limit, which puts classes without one last.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();

// A max that is no number (null, missing, text) counts as no limit.
double sortLimit(const Json& record)
{
    return numberOf(record, "max").value_or(kNoLimit);
}

// Null both for a missing member and for one that is no string. The pointer leads into the record
// and lasts only as long as that value.
const std::string* stringMember(const Json& record, std::string_view key)
{
    const Json* value = member(record, key);
    return value ? value->get_ptr<const std::string*>() : nullptr;
}

// Positions sorted by their limits, stable, so equal limits keep store order.
void sortByLimit(std::vector<int>& positions, const Json& records)
{
    // Each limit is read once and sorted together with its position. The comparison looks at the
    // limit alone and leaves ties to the stable sort.
    std::vector<std::pair<double, int>> keyed;
    keyed.reserve(positions.size());
    for (int p : positions)
        keyed.emplace_back(sortLimit(records[static_cast<size_t>(p)]), p);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        positions[i] = keyed[i].second;
}

// A weight class missing its owner or its sex, or holding something other than a string there,
// belongs to no age class.
bool ownsWeightClass(const Json& weightClass, std::string_view ageClassUuid, std::string_view sex)
{
    const std::string* owner = stringMember(weightClass, "ageClassUuid");
    const std::string* own = stringMember(weightClass, "sex");
    return owner && own && *owner == ageClassUuid && *own == sex;
}

} // namespace

// The match is exact, case included: "female" gives 1, "Female" gives -1.
int classSectionOf(std::string_view sex)
{
    for (int s = 0; s < kClassSectionCount; ++s) {
        if (sex == kClassSectionSexes[static_cast<size_t>(s)])
            return s;
    }
    return -1;
}

ClassCatalogIndex::ClassCatalogIndex(const Json& ageClasses, const Json& weightClasses)
{
    // Anything but an array is taken as an empty catalog.
    const size_t ages = ageClasses.is_array() ? ageClasses.size() : 0;
    const size_t weights = weightClasses.is_array() ? weightClasses.size() : 0;
    m_ageUuids.reserve(ages);
    m_ageLabels.reserve(ages);
    m_weights.resize(ages);
    // The keys are views into the strings of ageClasses, which stays unchanged while this local
    // map lives. Each uuid has a list because it may occur more than once.
    std::unordered_map<std::string_view, std::vector<int>> agesByUuid;
    for (size_t a = 0; a < ages; ++a) {
        const Json& ageClass = ageClasses[a];
        const std::string* uuid = stringMember(ageClass, "uuid");
        // A record without a uuid still gets an entry, an empty one, because these vectors are
        // read by store position.
        m_ageUuids.push_back(uuid ? *uuid : std::string());
        m_ageLabels.push_back(textOf(ageClass, "label").toLower());
        m_ageOrder.push_back(static_cast<int>(a));
        // Without a uuid an age class can own no weight classes, but it still takes its place in
        // the order.
        if (uuid)
            agesByUuid[*uuid].push_back(static_cast<int>(a));
    }
    sortByLimit(m_ageOrder, ageClasses);

    m_weightLabels.reserve(weights);
    for (size_t w = 0; w < weights; ++w) {
        const Json& weightClass = weightClasses[w];
        // Added before any skipping below, so labels stay aligned with store positions.
        m_weightLabels.push_back(textOf(weightClass, "label").toLower());
        const std::string* owner = stringMember(weightClass, "ageClassUuid");
        const std::string* sex = stringMember(weightClass, "sex");
        const int section = sex ? classSectionOf(*sex) : -1;
        // Such a weight class appears in no section; an owner that matches no age class has the
        // same effect further down.
        if (!owner || section < 0)
            continue;
        // Two age classes with one uuid (a hand-made file) both show the class.
        if (auto it = agesByUuid.find(*owner); it != agesByUuid.end()) {
            for (int a : it->second)
                m_weights[static_cast<size_t>(a)][static_cast<size_t>(section)].push_back(static_cast<int>(w));
        }
    }
    // The lists were filled in store order, so the stable sort leaves equal limits in that order.
    for (auto& perSection : m_weights) {
        for (std::vector<int>& list : perSection)
            sortByLimit(list, weightClasses);
    }
}

// There is no range check: ageRow has to be a position below ageClassCount and section one from 0
// to 2.
const std::vector<int>& ClassCatalogIndex::weightsOf(int ageRow, int section) const
{
    return m_weights[static_cast<size_t>(ageRow)][static_cast<size_t>(section)];
}

std::vector<ClassRow> listClassRows(const ClassCatalogIndex& index, const ClassListingOptions& options)
{
    // The index holds lower-cased labels, so lowering the search as well makes the match ignore
    // case. Blanks alone count as no search.
    const QString search = trimView(options.search).toString().toLower();
    std::vector<ClassRow> rows;
    rows.push_back({ClassRowKind::Add});
    std::vector<int> shownWeights;
    for (int section = 0; section < kClassSectionCount; ++section) {
        rows.push_back({ClassRowKind::Section, section});
        // A collapsed section keeps just its header.
        if (options.collapsed[static_cast<size_t>(section)])
            continue;
        // Asks about the whole catalog, so a filter or search that matches nothing leaves the
        // header with no hint.
        if (index.ageClassCount() == 0) {
            rows.push_back({ClassRowKind::Empty, section});
            continue;
        }
        for (int age : index.ageOrder()) {
            if (!options.ageClassUuid.empty() && index.ageUuid(age) != options.ageClassUuid)
                continue;
            const std::vector<int>& weights = index.weightsOf(age, section);
            // Filled even when weight classes are hidden, because one that matches the search
            // keeps its age class listed.
            shownWeights.clear();
            for (int w : weights) {
                if (search.isEmpty() || index.weightLabel(w).contains(search))
                    shownWeights.push_back(w);
            }
            // For the search "u15", an age class "U15" whose only weight class is "-40kg" stays:
            // no weight class matches, but its own label does. It then gets its age-class row and
            // the add-weight row with nothing between.
            if (!search.isEmpty() && shownWeights.empty() && !index.ageLabel(age).contains(search))
                continue;
            rows.push_back({ClassRowKind::AgeClass, section, age});
            if (!options.showWeightClasses)
                continue;
            for (int w : shownWeights)
                rows.push_back({ClassRowKind::WeightClass, section, age, w});
            // Closes the weight classes of this age class; CellWalk relies on finding it right
            // behind them.
            rows.push_back({ClassRowKind::AddWeight, section, age});
        }
    }
    return rows;
}

QString weightClassLabel(std::optional<double> limit, std::optional<double> largestLimit)
{
    // A given limit wins, and largestLimit is then ignored.
    if (limit)
        return QLatin1Char('-') + numberQText(*limit) + QLatin1String("kg");
    if (largestLimit)
        return QLatin1Char('+') + numberQText(*largestLimit) + QLatin1String("kg");
    return QStringLiteral("+");
}

std::optional<double> largestWeightLimit(const Json& weightClasses, std::string_view ageClassUuid,
                                         std::string_view sex)
{
    std::optional<double> largest;
    if (!weightClasses.is_array())
        return largest;
    for (const Json& weightClass : weightClasses) {
        if (!ownsWeightClass(weightClass, ageClassUuid, sex))
            continue;
        // Open classes have no number and are passed over, so the result is empty when no owned
        // class has a limit.
        if (const std::optional<double> limit = numberOf(weightClass, "max"); limit && (!largest || *limit > *largest))
            largest = limit;
    }
    return largest;
}

bool hasOpenWeightClass(const Json& weightClasses, std::string_view ageClassUuid, std::string_view sex)
{
    if (!weightClasses.is_array())
        return false;
    // A max that is not a number counts as no limit, the same as in sorting.
    return std::any_of(weightClasses.begin(), weightClasses.end(), [&](const Json& weightClass) {
        return ownsWeightClass(weightClass, ageClassUuid, sex) && !numberOf(weightClass, "max");
    });
}

QString generatedWeightClassLabel(const Json& weightClasses, std::string_view ageClassUuid, std::string_view sex,
                                  std::optional<double> limit)
{
    // Only the open class needs the others: with limits 40 and 44 stored, no limit gives "+44kg",
    // while a limit of 48 gives "-48kg" without a look at the records.
    if (limit)
        return weightClassLabel(limit, std::nullopt);
    return weightClassLabel(std::nullopt, largestWeightLimit(weightClasses, ageClassUuid, sex));
}

namespace {

// The walk over the rows behind classCellTarget.
class CellWalk {
public:
    // Keeps a view of the rows, which have to outlive the walk.
    CellWalk(std::span<const ClassRow> rows) : m_rows(rows) {}

    int size() const { return static_cast<int>(m_rows.size()); }
    ClassRowKind kind(int row) const { return m_rows[static_cast<size_t>(row)].kind; }
    // Takes rows beyond either end and answers false, so callers may probe row + 1; kind has no
    // such check.
    bool is(int row, ClassRowKind k) const { return row >= 0 && row < size() && kind(row) == k; }

    // The next / previous age-class row of the same section.
    std::optional<int> nextAgeInSection(int row) const
    {
        // A section header ends the search, which keeps sideways moves inside the section.
        for (int r = row + 1; r < size() && kind(r) != ClassRowKind::Section; ++r) {
            if (kind(r) == ClassRowKind::AgeClass)
                return r;
        }
        return std::nullopt;
    }
    std::optional<int> previousAgeInSection(int row) const
    {
        for (int r = row - 1; r >= 0 && kind(r) != ClassRowKind::Section; --r) {
            if (kind(r) == ClassRowKind::AgeClass)
                return r;
        }
        return std::nullopt;
    }
    // The next / previous age-class row of the whole table. Collapsed sections
    // list no rows, so beyond the own section this is the first (last) age class
    // of the nearest expanded section that lists any.
    std::optional<int> nextAge(int row) const
    {
        for (int r = row + 1; r < size(); ++r) {
            if (kind(r) == ClassRowKind::AgeClass)
                return r;
        }
        return std::nullopt;
    }
    std::optional<int> previousAge(int row) const
    {
        for (int r = row - 1; r >= 0; --r) {
            if (kind(r) == ClassRowKind::AgeClass)
                return r;
        }
        return std::nullopt;
    }
    // The add-weight row that ends the weight classes of age-class row `ageRow`.
    int addWeightOf(int ageRow) const
    {
        // With the age class at row 5 and weight classes at 6 and 7 this gives 8; with none it
        // gives 6. It holds only for rows listed with weight classes shown, since otherwise there
        // is no add-weight row.
        int r = ageRow + 1;
        while (is(r, ClassRowKind::WeightClass))
            ++r;
        return r;
    }

private:
    std::span<const ClassRow> m_rows;
};

} // namespace

// Picks a target by the kind of the row left, then turns down one that is no real move or no cell.
// weightClassesShown has to agree with how the rows were listed, as the steps to row + 1 count on
// weight-class or add-weight rows there.
std::optional<ClassCell> classCellTarget(std::span<const ClassRow> rows, ClassCell from, GridMove move,
                                         bool weightClassesShown, const std::function<bool(int row)>& labelEdited)
{
    const CellWalk walk(rows);
    // A focus on a row that is gone moves nowhere.
    if (from.row < 0 || from.row >= walk.size())
        return std::nullopt;
    const int r = from.row;
    const int c = from.column;
    std::optional<ClassCell> to;
    // Weight classes shown: the first (last) weight class of an age class, else its add-weight row.
    auto firstWeightOf = [&](int ageRow, int column) -> ClassCell {
        // Weight classes have columns 0 and 1 only, so column 3 lands in 1; the add-weight row has
        // just column 1.
        if (walk.is(ageRow + 1, ClassRowKind::WeightClass))
            return {ageRow + 1, std::min(column, 1)};
        return {ageRow + 1, 1};
    };
    auto lastWeightOf = [&](int ageRow, int column) -> ClassCell {
        // addWeight - 1 is the last weight class, or the age-class row itself when there is none.
        const int addWeight = walk.addWeightOf(ageRow);
        if (addWeight - 1 > ageRow)
            return {addWeight - 1, std::min(column, 1)};
        return {addWeight, 1};
    };

    switch (walk.kind(r)) {
    case ClassRowKind::Add:
        // Sideways moves stop at the ends of this row, and Up has nowhere to go.
        if (move == GridMove::Right && c < 4)
            to = ClassCell{r, c + 1};
        else if (move == GridMove::Left && c > 0)
            to = ClassCell{r, c - 1};
        else if (move == GridMove::Down)
            if (const auto age = walk.nextAge(r))
                to = ClassCell{*age, c};
        break;
    case ClassRowKind::AgeClass:
        // Past the last column the move wraps to the next age class of the section, passing over
        // the weight classes between.
        if (move == GridMove::Right) {
            if (c < 4)
                to = ClassCell{r, c + 1};
            else if (const auto next = walk.nextAgeInSection(r))
                to = ClassCell{*next, 0};
        } else if (move == GridMove::Left) {
            // Before the first column it wraps back the same way; the section's first age class
            // leads to the add row, which listClassRows puts at row 0.
            if (c > 0)
                to = ClassCell{r, c - 1};
            else if (const auto previous = walk.previousAgeInSection(r))
                to = ClassCell{*previous, 4};
            else
                to = ClassCell{0, 4};
        } else if (move == GridMove::Down) {
            // Down enters the weight classes when they are shown, else it goes to the next age
            // class, in another section if need be.
            if (weightClassesShown)
                to = firstWeightOf(r, c);
            else if (const auto next = walk.nextAge(r))
                to = ClassCell{*next, c};
        } else if (const auto previous = walk.previousAge(r)) {
            // Up is the move left over here. It enters the previous age class from below, at its
            // last weight class or, lacking one, its add-weight row.
            to = weightClassesShown ? lastWeightOf(*previous, c) : ClassCell{*previous, c};
        } else {
            to = ClassCell{0, c};
        }
        break;
    case ClassRowKind::WeightClass: {
        // Weight-class rows sit between their age-class row and add-weight row.
        const bool nextIsWeight = walk.is(r + 1, ClassRowKind::WeightClass);
        // Cells follow in reading order: name, limit, next name, and after the last limit the
        // add-weight row, which has no name column. Left from a name goes to column 1 of the row
        // above, weight class or age class alike.
        if (move == GridMove::Right)
            to = c == 0 ? ClassCell{r, 1} : (nextIsWeight ? ClassCell{r + 1, 0} : ClassCell{r + 1, 1});
        else if (move == GridMove::Left)
            to = c == 1 ? ClassCell{r, 0} : ClassCell{r - 1, 1};
        else if (move == GridMove::Down)
            to = nextIsWeight ? ClassCell{r + 1, c} : ClassCell{r + 1, 1};
        else
            to = ClassCell{r - 1, c}; // the previous weight class, or the age class

        break;
    }
    case ClassRowKind::AddWeight:
        // Sideways moves leave the focus here. Up reaches the limit of the last weight class or,
        // with none, column 1 of the age class.
        if (move == GridMove::Down) {
            if (const auto next = walk.nextAge(r))
                to = ClassCell{*next, 1};
        } else if (move == GridMove::Up) {
            to = ClassCell{r - 1, 1};
        }
        break;
    // These rows hold no cells, so no move starts from them.
    case ClassRowKind::Section:
    case ClassRowKind::Empty:
        break;
    }
    // A name cell refused below is not replaced by a further one; the focus then stays.
    if (!to || *to == from)
        return std::nullopt;
    // A weight class's name is a cell only while its label is edited.
    if (walk.kind(to->row) == ClassRowKind::WeightClass && to->column == 0 && !(labelEdited && labelEdited(to->row)))
        return std::nullopt;
    return to;
}

} // namespace kivora
