#include "recording_navigator.h"
#include "host/session_storage.h"
#include "lists/list_test_support.h"
#include "model/json/json_access.h"
#include "views/classes/class_rows_model.h"
#include "views/navigation.h"
#include "model/view_filters.h"
#include "model/working_copy.h"
#include "views/classes/classes_view_model.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace kivora;
using kivora::test::ModelChecker;

namespace {

using Vm = ClassesViewModel;
using Role = ClassRowsModel::Role;

using Navigation = kivora::test::RecordingNavigator;

// What identifies a row: kind, section and record uuid.
QString rowId(const QAbstractItemModel& model, int row)
{
    const QModelIndex i = model.index(row, 0);
    return i.data(Role::KindRole).toString() + '/' + i.data(Role::SectionRole).toString() + '/' +
           i.data(Role::UuidRole).toString();
}

// The rows of a model kept only from its signals, so a test sees whether the
// signals describe every change.
class RowIds : public QObject {
public:
    explicit RowIds(QAbstractItemModel& model) : m_model(model)
    {
        reload();
        connect(&model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
            for (int r = first; r <= last; ++r)
                ids.insert(r, rowId(m_model, r));
            ++inserts;
        });
        connect(&model, &QAbstractItemModel::rowsRemoved, this, [this](const QModelIndex&, int first, int last) {
            ids.remove(first, last - first + 1);
            ++removes;
        });
        connect(&model, &QAbstractItemModel::rowsMoved, this,
                [this](const QModelIndex&, int first, int last, const QModelIndex&, int to) {
                    const QStringList moved = ids.mid(first, last - first + 1);
                    ids.remove(first, last - first + 1);
                    const int at = to > first ? to - static_cast<int>(moved.size()) : to;
                    for (int k = 0; k < moved.size(); ++k)
                        ids.insert(at + k, moved[k]);
                    ++moves;
                });
        connect(&model, &QAbstractItemModel::modelReset, this, [this] {
            reload();
            ++resets;
        });
        connect(&model, &QAbstractItemModel::dataChanged, this,
                [this](const QModelIndex& a, const QModelIndex& b) {
                    for (int r = a.row(); r <= b.row(); ++r)
                        changed << ids.value(r);
                });
    }
    QStringList now() const
    {
        QStringList out;
        for (int r = 0; r < m_model.rowCount(); ++r)
            out << rowId(m_model, r);
        return out;
    }
    void clear()
    {
        inserts = removes = moves = resets = 0;
        changed.clear();
    }

    QStringList ids;
    QStringList changed;
    int inserts = 0, removes = 0, moves = 0, resets = 0;

private:
    void reload() { ids = now(); }
    QAbstractItemModel& m_model;
};

class ClassesViewModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        copy.classes().resetToDefaults();
        copy.flushMirrors();
        vm.attach(copy, filters, &navigation);
    }

    ClassRowsModel& rows() { return *vm.table(); }
    QVariant at(int row, Role role) { return rows().index(row).data(role); }
    const Json& ages() { return copy.classes().ageClasses(); }
    const Json& weights() { return copy.classes().weightClasses(); }
    QString ageUuid(const char* label)
    {
        for (const Json& a : ages())
            if (textOf(a, "label") == QLatin1String(label))
                return textOf(a, "uuid");
        return {};
    }
    const Json& ageClass(const char* label)
    {
        return ages()[static_cast<size_t>(indexOfUuid(ages(), ageUuid(label).toStdString()))];
    }
    int ageRow(const char* label, int section = 0) { return vm.rowOf(QStringLiteral("ageClass"), section, ageUuid(label)); }
    int addWeightRow(const char* label, int section = 0)
    {
        return vm.rowOf(QStringLiteral("addWeight"), section, ageUuid(label));
    }
    // The labels of the weight classes listed under an age class in a section.
    QStringList weightLabels(const char* label, int section = 0)
    {
        QStringList out;
        for (int r = ageRow(label, section) + 1; at(r, Role::KindRole) == QLatin1String("weightClass"); ++r)
            out << at(r, Role::LabelRole).toString();
        return out;
    }
    // The weight class of an age class and sex with this label.
    const Json* weightClass(const char* age, const char* sex, const char* label)
    {
        for (const Json& w : weights())
            if (textOf(w, "ageClassUuid") == ageUuid(age) && textOf(w, "sex") == QLatin1String(sex) &&
                textOf(w, "label") == QLatin1String(label))
                return &w;
        return nullptr;
    }
    int weightRow(const char* age, const char* sex, const char* label)
    {
        const Json* w = weightClass(age, sex, label);
        return w ? vm.rowOf(QStringLiteral("weightClass"), classSectionOf(sex), textOf(*w, "uuid")) : -1;
    }
    bool addWeight(const char* age, int section, const char* typed)
    {
        const int row = addWeightRow(age, section);
        vm.setWeightEntry(row, QString::fromUtf8(typed));
        return vm.addWeightClass(row);
    }
    void type(const char* field, const char* text) { vm.entry()->set(QString::fromLatin1(field), QString::fromUtf8(text)); }

    SessionStorage storage;
    WorkingCopy copy{storage};
    ViewFilters filters;
    Navigation navigation;
    Vm vm;
};

} // namespace

// The official set: add row, three headers, every age class in each section,
// 130 weight classes in the male and female sections, one add-weight row per
// age class and section. The shared filters narrow the rows as they change.
TEST_F(ClassesViewModelTest, ListsTheOfficialSetAndFollowsTheFilters)
{
    ModelChecker checker(vm.rows());
    EXPECT_EQ(navigation.guard, &vm);
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 27 + 130 + 27);
    EXPECT_EQ(at(0, Role::KindRole), "add");
    EXPECT_EQ(at(1, Role::KindRole), "section");
    EXPECT_EQ(at(1, Role::SexRole), "male");
    EXPECT_EQ(at(2, Role::LabelRole), "U8");
    EXPECT_EQ(at(2, Role::MaxRole), "7");
    EXPECT_EQ(at(2, Role::FightTimeRole), "120");
    EXPECT_EQ(at(2, Role::InjuryTimeRole), "180");
    EXPECT_EQ(at(2, Role::OsaekomiTimeRole), "15");
    EXPECT_EQ(weightLabels("U10"), (QStringList{"-22kg", "-25kg", "-28kg", "-32kg", "-36kg", "-40kg", "-44kg", "+44kg"}));
    EXPECT_EQ(weightLabels("U10", 1).size(), 8);
    EXPECT_EQ(weightLabels("U10", 2), QStringList());
    const int open = weightRow("U10", "male", "+44kg");
    EXPECT_EQ(at(open, Role::MaxRole), "\u2014");
    EXPECT_EQ(at(open, Role::MaxEditRole), "");
    EXPECT_EQ(at(open, Role::AgeClassUuidRole), ageUuid("U10"));

    filters.setSearchText(QStringLiteral("u12"));
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 3 * 2) << "U12 in each section, with its add-weight row only";
    filters.setSearchText(QStringLiteral("+94"));
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 3 * 3) << "U21, Adults and Masters with their male open class";
    filters.setShowWeightClasses(false);
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 3);
    filters.setSearchText(QString());
    filters.setAgeClassFilter(ageUuid("U16"));
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 3);
    filters.setShowWeightClasses(true);
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 3 * 2 + 18);
    filters.setAgeClassFilter(QStringLiteral("no such class"));
    EXPECT_EQ(rows().rowCount(), 4) << "no rows and no empty hint";
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

// Every change reaches the view as the rows it removes, moves, inserts and
// changes, never as a reset; the rows kept from the signals alone end equal to
// the model's. Only a replaced catalog resets, and the sections keep their state.
TEST_F(ClassesViewModelTest, ChangesReachTheViewRowByRow)
{
    ModelChecker checker(vm.rows());
    RowIds shadow(*vm.rows());

    // A time changes the age class's three rows and nothing else.
    ASSERT_TRUE(vm.commit(ageRow("U12"), Vm::FightTime, QStringLiteral("150")));
    EXPECT_EQ(shadow.changed.size(), 3);
    EXPECT_EQ(shadow.moves + shadow.inserts + shadow.removes + shadow.resets, 0);
    shadow.clear();

    // An age limit moves the age class with its weight classes in every section.
    ASSERT_TRUE(vm.commit(ageRow("U10"), Vm::Max, QStringLiteral("16")));
    EXPECT_EQ(shadow.ids, shadow.now());
    EXPECT_GT(shadow.moves, 0);
    EXPECT_EQ(shadow.resets + shadow.inserts + shadow.removes, 0);
    EXPECT_EQ(ageRow("U10") - 1, addWeightRow("U16")) << "U10 now after U16 (15)";
    shadow.clear();

    // A limit moves its weight class within its age class and relabels it: one
    // move and one data change.
    const QString moved = textOf(*weightClass("U12", "male", "-25kg"), "uuid");
    ASSERT_TRUE(vm.commit(weightRow("U12", "male", "-25kg"), Vm::Max, QStringLiteral("50")));
    EXPECT_EQ(shadow.changed, QStringList{"weightClass/0/" + moved});
    EXPECT_EQ(weightLabels("U12"), (QStringList{"-28kg", "-32kg", "-36kg", "-40kg", "-44kg", "-48kg", "-50kg", "-52kg", "+52kg"}));
    EXPECT_EQ(shadow.ids, shadow.now());
    EXPECT_EQ(shadow.moves, 1);
    EXPECT_EQ(shadow.resets + shadow.inserts + shadow.removes, 0);
    shadow.clear();

    type("label", "U9");
    type("max", "8");
    ASSERT_TRUE(vm.add());
    EXPECT_EQ(shadow.ids, shadow.now());
    EXPECT_EQ(shadow.inserts, 3) << "the age class and its add-weight row in each section";
    ASSERT_TRUE(addWeight("U9", 2, "30"));
    EXPECT_EQ(shadow.inserts, 4);
    vm.remove(ageRow("U14"));
    EXPECT_EQ(shadow.ids, shadow.now());
    vm.toggleSection(1); // male
    vm.toggleSection(rows().rowOf(ClassRowKind::Section, 1, QString()));
    EXPECT_EQ(shadow.ids, shadow.now());
    EXPECT_EQ(shadow.resets, 0);
    vm.toggleSection(rows().rowOf(ClassRowKind::Section, 1, QString())); // female open again
    filters.setSearchText(QStringLiteral("4"));
    filters.setSearchText(QStringLiteral("44"));
    filters.setSearchText(QString());
    EXPECT_EQ(shadow.ids, shadow.now());
    shadow.clear();

    // A reset to the official set: new records, sections still as they were.
    copy.classes().resetToDefaults();
    EXPECT_EQ(shadow.ids, shadow.now());
    EXPECT_EQ(at(1, Role::CollapsedRole), true);
    EXPECT_EQ(at(2, Role::SexRole), "female");
    EXPECT_EQ(rows().rowCount(), 1 + 3 + 2 * 9 + 65 + 2 * 9);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(ClassesViewModelTest, AddingAnAgeClassReadsTheAddRow)
{
    struct Case {
        const char *label, *max, *fight, *injury, *osaekomi;
        Json expected; // label, max and times of the added age class; null: nothing added
    };
    const Case cases[] = {
        {"  U 9 ", "8", "120", "90", "10", {"U 9", 8, 120, 90, 10}},
        {"U11", "", "", "", "", {"U11", nullptr, 180, 180, 15}},
        {"U11", "0", "0", "0", "0", {"U11", nullptr, 180, 180, 15}},
        {"U11", "elf", "drei", "x", "-", {"U11", nullptr, 180, 180, 15}},
        {"U11", "10,5", "150.5", "1e2", "12", {"U11", 10.5, 150.5, 100, 12}},
        {"   ", "9", "180", "180", "15", nullptr},
        {"", "", "180", "180", "15", nullptr},
    };
    for (const Case& c : cases) {
        type("label", c.label);
        type("max", c.max);
        type("fightTime", c.fight);
        type("injuryTime", c.injury);
        type("osaekomiTime", c.osaekomi);
        const size_t before = ages().size();
        const bool added = vm.add();
        EXPECT_EQ(added, !c.expected.is_null()) << "'" << c.label << "'";
        if (!added) {
            EXPECT_EQ(ages().size(), before);
            EXPECT_EQ(vm.entry()->value(QStringLiteral("max")), QString::fromLatin1(c.max)) << "kept as typed";
            continue;
        }
        const Json& a = ages().back();
        EXPECT_EQ(textOf(a, "uuid").size(), 36);
        EXPECT_EQ((Json{a.at("label"), a.at("max"), a.at("fightTime"), a.at("injuryTime"), a.at("osaekomiTime")}), c.expected)
            << "'" << c.label << "'";
        // The add row starts afresh with the three default times.
        EXPECT_EQ(vm.entry()->values(), (QVariantMap{{"label", ""}, {"max", ""}, {"fightTime", "180"},
                                                     {"injuryTime", "180"}, {"osaekomiTime", "15"}}));
    }
}

TEST_F(ClassesViewModelTest, AgeClassCellsWriteAsTheyAreRead)
{
    struct Case {
        Vm::Column column;
        const char* typed;
        Json stored;
        bool written;
    };
    const Case cases[] = {
        {Vm::Label, " U 12 ", " U 12 ", true},
        {Vm::Label, "", "", true},
        {Vm::Max, "12", 12, true},
        {Vm::Max, "12,5", 12.5, true},
        {Vm::Max, "", nullptr, true},
        {Vm::Max, "13", 13, true},
        {Vm::Max, "0", nullptr, true},
        {Vm::Max, "alt", nullptr, false},
        {Vm::FightTime, "240", 240, true},
        {Vm::FightTime, "0", 180, true},
        {Vm::FightTime, "", 180, false},
        {Vm::InjuryTime, "abc", 180, false},
        {Vm::InjuryTime, "60", 60, true},
        {Vm::OsaekomiTime, "", 15, false},
        {Vm::OsaekomiTime, "20", 20, true},
        {Vm::OsaekomiTime, "zwanzig", 15, true},
    };
    const char* fields[] = {"label", "max", "fightTime", "injuryTime", "osaekomiTime"};
    const std::string uuid = ageUuid("U12").toStdString();
    for (const Case& c : cases) {
        const int row = vm.rowOf(QStringLiteral("ageClass"), 1, QString::fromStdString(uuid));
        ASSERT_GE(row, 0);
        EXPECT_EQ(vm.commit(row, c.column, QString::fromUtf8(c.typed)), c.written) << fields[c.column] << " '" << c.typed << "'";
        const Json& a = ages()[static_cast<size_t>(indexOfUuid(ages(), uuid))];
        EXPECT_EQ(a.at(fields[c.column]), c.stored) << fields[c.column] << " '" << c.typed << "'";
    }
    EXPECT_FALSE(vm.commit(0, Vm::Label, QStringLiteral("the add row is no record")));
    EXPECT_FALSE(vm.commit(1, Vm::Label, QStringLiteral("nor is a header")));
    EXPECT_TRUE(copy.hasUnsavedChanges());
}

// Generated labels for added weight classes, a refused second open class, and
// relabelling on a new limit that keeps a customised label.
TEST_F(ClassesViewModelTest, WeightClassesGetGeneratedLabels)
{
    type("label", "U13");
    type("max", "12");
    ASSERT_TRUE(vm.add());
    ASSERT_TRUE(addWeight("U13", 0, "40"));
    ASSERT_TRUE(addWeight("U13", 0, ""));
    EXPECT_EQ(weightLabels("U13"), (QStringList{"-40kg", "+40kg"}));
    const int entryRow = addWeightRow("U13");
    vm.setWeightEntry(entryRow, QStringLiteral("0"));
    EXPECT_FALSE(vm.addWeightClass(entryRow)) << "a second open class";
    EXPECT_EQ(at(entryRow, Role::EntryRole), "") << "its entry is cleared";
    EXPECT_EQ(weightLabels("U13"), (QStringList{"-40kg", "+40kg"}));
    // Same limit twice is not checked; decimals keep their digits.
    ASSERT_TRUE(addWeight("U13", 0, "40"));
    ASSERT_TRUE(addWeight("U13", 0, "36,5"));
    EXPECT_EQ(weightLabels("U13"), (QStringList{"-36.5kg", "-40kg", "-40kg", "+40kg"}));
    // An open class alone in its age class and sex; the stored record.
    ASSERT_TRUE(addWeight("U13", 2, "kg"));
    EXPECT_EQ(weightLabels("U13", 2), QStringList{"+"});
    EXPECT_EQ(weights().back(), (Json{{"uuid", weights().back()["uuid"]}, {"label", "+"}, {"sex", "mixed"},
                                      {"max", nullptr}, {"ageClassUuid", ageUuid("U13").toStdString()}}));

    // A new limit relabels a generated label, also "+"; a customised one stays.
    ASSERT_TRUE(vm.commit(weightRow("U13", "male", "-36.5kg"), Vm::Max, QStringLiteral("44")));
    EXPECT_EQ(weightLabels("U13"), (QStringList{"-40kg", "-40kg", "-44kg", "+40kg"}));
    ASSERT_TRUE(vm.commit(weightRow("U13", "mixed", "+"), Vm::Max, QStringLiteral("60")));
    EXPECT_EQ(weightLabels("U13", 2), QStringList{"-60kg"});
    // The limit and the label it brought go back together.
    ASSERT_TRUE(copy.history().undo());
    EXPECT_EQ(weightLabels("U13", 2), QStringList{"+"});
    EXPECT_EQ(weights().back()["max"], Json(nullptr));
    ASSERT_TRUE(copy.history().redo());
    EXPECT_EQ(weightLabels("U13", 2), QStringList{"-60kg"});
    ASSERT_TRUE(vm.commit(weightRow("U13", "male", "-44kg"), Vm::Label, QStringLiteral("Schwer")));
    ASSERT_TRUE(vm.commit(weightRow("U13", "male", "Schwer"), Vm::Max, QStringLiteral("48")));
    EXPECT_EQ(weightLabels("U13"), (QStringList{"-40kg", "-40kg", "Schwer", "+40kg"}));
    // Cleared, a limit makes an open class beside the existing one, labelled by
    // the largest limit left; an unreadable limit does the same.
    ASSERT_TRUE(vm.commit(weightRow("U13", "male", "Schwer"), Vm::Label, QStringLiteral("-48kg")));
    ASSERT_TRUE(vm.commit(weightRow("U13", "male", "-48kg"), Vm::Max, QString()));
    EXPECT_EQ(weightLabels("U13"), (QStringList{"-40kg", "-40kg", "+40kg", "+40kg"}));
    const Json* cleared = &weights()[weights().size() - 2]; // added fourth of the five
    EXPECT_EQ((*cleared)["max"], Json(nullptr));
    // The open class of U10 after its largest limit changes keeps its label
    // (only the edited class is relabelled).
    ASSERT_TRUE(vm.commit(weightRow("U10", "male", "-44kg"), Vm::Max, QStringLiteral("46")));
    EXPECT_EQ(weightLabels("U10").mid(5), (QStringList{"-40kg", "-46kg", "+44kg"}));
}

TEST_F(ClassesViewModelTest, RemovingAnAgeClassTakesItsWeightClassesOfEverySex)
{
    ASSERT_TRUE(addWeight("U10", 2, "30"));
    const size_t weightsBefore = weights().size();
    const int u10Weights = 16 + 1;
    vm.remove(ageRow("U10", 2));
    EXPECT_EQ(ages().size(), 8u);
    EXPECT_EQ(weights().size(), weightsBefore - u10Weights);
    EXPECT_EQ(ageRow("U10"), -1);
    vm.remove(weightRow("U12", "female", "-22kg"));
    EXPECT_EQ(weights().size(), weightsBefore - u10Weights - 1);
    EXPECT_EQ(weightLabels("U12", 1).first(), "-25kg");
    vm.remove(0); // the add row
    vm.remove(1); // a header
    EXPECT_EQ(ages().size(), 8u);
}

TEST_F(ClassesViewModelTest, RecordsWithoutUuidCanBeRemoved)
{
    copy.classes().loadSession(Json::parse(R"([{"label": "Frei", "max": 3, "weightClasses": [
        {"label": "-10kg", "sex": "male", "max": 10}]}])"));
    ModelChecker checker(vm.rows());
    ASSERT_EQ(at(2, Role::LabelRole), "Frei");
    vm.remove(2);
    EXPECT_TRUE(ages().empty());
    EXPECT_EQ(at(2, Role::KindRole), "empty");
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

TEST_F(ClassesViewModelTest, SectionsFoldAndLabelEditModeIsPerWeightClass)
{
    ModelChecker checker(vm.rows());
    const int female = rows().rowOf(ClassRowKind::Section, 1, QString());
    vm.toggleSection(female);
    EXPECT_EQ(at(female, Role::CollapsedRole), true);
    EXPECT_EQ(at(female + 1, Role::SexRole), "mixed");
    vm.toggleSection(female);
    EXPECT_EQ(at(female, Role::CollapsedRole), false);
    EXPECT_EQ(at(female + 1, Role::LabelRole), "U8");

    const int row = weightRow("U12", "male", "-40kg");
    QSignalSpy changed(vm.rows(), &QAbstractItemModel::dataChanged);
    vm.setLabelEditing(row, true);
    EXPECT_EQ(at(row, Role::EditingLabelRole), true);
    EXPECT_EQ(at(row + 1, Role::EditingLabelRole), false);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toModelIndex().row(), row);
    // Follows its weight class when rows move.
    vm.commit(ageRow("U12"), Vm::Max, QStringLiteral("1"));
    EXPECT_EQ(at(weightRow("U12", "male", "-40kg"), Role::EditingLabelRole), true);
    vm.setLabelEditing(weightRow("U12", "male", "-40kg"), false);
    EXPECT_EQ(at(weightRow("U12", "male", "-40kg"), Role::EditingLabelRole), false);
    vm.setLabelEditing(ageRow("U12"), true); // no weight class
    EXPECT_EQ(at(ageRow("U12"), Role::EditingLabelRole), false);
    EXPECT_TRUE(checker.findings().isEmpty()) << checker.findings().join('\n').toStdString();
}

// The guard holds for a typed label or age or any typed weight limit; the
// times alone are no entry. Save adds what the user would have added.
TEST_F(ClassesViewModelTest, LeaveGuardOverTheAddRowAndTheWeightEntries)
{
    EXPECT_FALSE(vm.hasContent());
    type("fightTime", "90");
    type("label", "   ");
    EXPECT_FALSE(vm.hasContent());
    type("max", "4");
    EXPECT_TRUE(vm.hasContent());
    vm.discard();
    EXPECT_FALSE(vm.hasContent());
    EXPECT_EQ(vm.entry()->value(QStringLiteral("fightTime")), "180");

    vm.setWeightEntry(addWeightRow("U8", 1), QStringLiteral("30"));
    EXPECT_TRUE(vm.hasContent());
    vm.discard();
    EXPECT_FALSE(vm.hasContent());
    EXPECT_EQ(at(addWeightRow("U8", 1), Role::EntryRole), "");

    // Save: the age class first, then each typed weight limit of its sex and age
    // class; a blank label adds no age class; a second open class is refused.
    type("label", "U7");
    type("max", "6");
    vm.setWeightEntry(addWeightRow("U8", 1), QStringLiteral("30"));
    vm.setWeightEntry(addWeightRow("U8", 2), QStringLiteral("26,5"));
    vm.setWeightEntry(addWeightRow("U10", 0), QStringLiteral("0")); // open, beside the existing +44kg
    vm.setWeightEntry(addWeightRow("U12", 0), QStringLiteral("  "));
    ASSERT_TRUE(vm.hasContent());
    const size_t weightsBefore = weights().size();
    vm.save();
    EXPECT_EQ(textOf(ages().back(), "label"), "U7");
    EXPECT_EQ(weights().size(), weightsBefore + 2);
    EXPECT_EQ(weightLabels("U8", 1), QStringList{"-30kg"});
    EXPECT_EQ(weightLabels("U8", 2), QStringList{"-26.5kg"});
    EXPECT_FALSE(vm.hasContent());

    type("max", "5");
    vm.save();
    EXPECT_EQ(ages().size(), 10u) << "no age class without a label";
    // An entry for an age class removed since is dropped on save.
    vm.setWeightEntry(addWeightRow("U21", 0), QStringLiteral("20"));
    copy.classes().removeAgeClass(ageUuid("U21"));
    const size_t weightsLeft = weights().size();
    vm.save();
    EXPECT_EQ(weights().size(), weightsLeft);
}

TEST_F(ClassesViewModelTest, CommandArrowsAndTheTableKeys)
{
    const int ctrl = Qt::ControlModifier;
    EXPECT_FALSE(vm.cellKey(0, 0, Qt::Key_Down, 0).value("handled").toBool());
    EXPECT_FALSE(vm.cellKey(0, 0, Qt::Key_A, ctrl).value("handled").toBool());
    QVariantMap down = vm.cellKey(0, 2, Qt::Key_Down, ctrl);
    EXPECT_TRUE(down.value("move").toBool());
    EXPECT_EQ(down.value("row").toInt(), ageRow("U8"));
    EXPECT_EQ(down.value("column").toInt(), 2);
    // U8 has no weight classes: down goes to its add-weight row.
    down = vm.cellKey(ageRow("U8"), 3, Qt::Key_Down, ctrl);
    EXPECT_EQ(down.value("row").toInt(), addWeightRow("U8"));
    // A weight class's name is a cell only in label edit mode.
    const int first = weightRow("U10", "male", "-22kg");
    EXPECT_FALSE(vm.cellKey(first, 1, Qt::Key_Left, ctrl).value("move").toBool());
    vm.setLabelEditing(first, true);
    EXPECT_EQ(vm.cellKey(first, 1, Qt::Key_Left, ctrl).value("column").toInt(), 0);
    const QVariantMap up = vm.cellKey(0, 1, Qt::Key_Up, ctrl);
    EXPECT_TRUE(up.value("handled").toBool());
    EXPECT_FALSE(up.value("move").toBool());
}
