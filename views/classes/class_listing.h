#pragma once
// The class catalog as one table: the rows the classes view shows (add row, per
// sex section its header, the empty hint, age classes, their weight classes and
// add-weight rows), the weight-class labels the view generates, and where the
// command modifier + arrow keys move between the table's cells.
#include "model/json/json_writer.h"
#include "model/lists/table_keys.h"

#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace kivora {

// Sections in their order; also the sex of the weight classes each one shows.
inline constexpr int kClassSectionCount = 3;
inline constexpr std::array<const char*, kClassSectionCount> kClassSectionSexes{"male", "female", "mixed"};
// The section showing weight classes of `sex`; -1 for any other value.
int classSectionOf(std::string_view sex);

enum class ClassRowKind : quint8 { Add, Section, Empty, AgeClass, WeightClass, AddWeight };

struct ClassRow {
    ClassRowKind kind = ClassRowKind::Add;
    int section = -1;   // 0 male, 1 female, 2 mixed; -1 for the add row
    int ageRow = -1;    // position in the age classes (age-class, weight-class and add-weight rows)
    int weightRow = -1; // position in the weight classes (weight-class rows)
    friend bool operator==(const ClassRow&, const ClassRow&) = default;
};

// The catalog prepared for listing: age classes in listing order, each age
// class's weight classes per section in listing order, lower-cased labels. Built
// again after every change of the catalog; a search keystroke only lists.
class ClassCatalogIndex {
public:
    ClassCatalogIndex() = default;
    ClassCatalogIndex(const Json& ageClasses, const Json& weightClasses);

    int ageClassCount() const { return static_cast<int>(m_ageUuids.size()); }
    // Age-class positions by max ascending, those without a max last, equal keys in store order.
    const std::vector<int>& ageOrder() const { return m_ageOrder; }
    // Weight-class positions of age class `ageRow` shown in `section`, by max,
    // open classes last, equal keys in store order.
    const std::vector<int>& weightsOf(int ageRow, int section) const;
    const std::string& ageUuid(int ageRow) const { return m_ageUuids[static_cast<size_t>(ageRow)]; }
    const QString& ageLabel(int ageRow) const { return m_ageLabels[static_cast<size_t>(ageRow)]; }
    const QString& weightLabel(int weightRow) const { return m_weightLabels[static_cast<size_t>(weightRow)]; }

private:
    std::vector<std::string> m_ageUuids;
    std::vector<QString> m_ageLabels;    // lower-cased text form
    std::vector<QString> m_weightLabels; // lower-cased text form
    std::vector<int> m_ageOrder;
    std::vector<std::array<std::vector<int>, kClassSectionCount>> m_weights; // by age position
};

struct ClassListingOptions {
    QString search;          // as typed; trimmed and lower-cased here
    std::string ageClassUuid; // "" for all age classes
    bool showWeightClasses = true;
    std::array<bool, kClassSectionCount> collapsed{};
};

// The rows of the table, the add row first. An age class is listed when it
// passes the age-class filter and, with a search text, its label or the label
// of one of its weight classes of the section's sex contains it; its weight
// classes are then only those whose labels contain it. The empty hint stands in
// an expanded section only while the catalog holds no age class at all.
std::vector<ClassRow> listClassRows(const ClassCatalogIndex& index, const ClassListingOptions& options);

// "-40kg", "-40.5kg" for a limit; "+44kg" for the open class when the largest
// limit beside it is 44; "+" when there is none.
QString weightClassLabel(std::optional<double> limit, std::optional<double> largestLimit);
// The largest limit among the weight classes of this age class and sex.
std::optional<double> largestWeightLimit(const Json& weightClasses, std::string_view ageClassUuid,
                                         std::string_view sex);
// The age class already has an open class (no limit) of this sex.
bool hasOpenWeightClass(const Json& weightClasses, std::string_view ageClassUuid, std::string_view sex);
// The label generated for a limit of a weight class of this age class and sex.
QString generatedWeightClassLabel(const Json& weightClasses, std::string_view ageClassUuid, std::string_view sex,
                                  std::optional<double> limit);

// A cell of the table: a row of listClassRows and its column. Add and age-class
// rows have columns 0 to 4 (name, age, fight, injury, osaekomi), weight-class
// rows 0 (name) and 1 (limit), add-weight rows only 1 (limit).
struct ClassCell {
    int row = 0;
    int column = 0;
    friend bool operator==(const ClassCell&, const ClassCell&) = default;
};

// Where a command modifier + arrow moves from `from`; nullopt when the focus
// stays. A weight class's name cell takes the focus only while its label is
// edited (`labelEdited(row)`).
std::optional<ClassCell> classCellTarget(std::span<const ClassRow> rows, ClassCell from, GridMove move,
                                         bool weightClassesShown, const std::function<bool(int row)>& labelEdited);

} // namespace kivora
