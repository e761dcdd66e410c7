/*
 * Turns cell edits, entry fields and key presses of the classes table into writes to the classes
 * store of the working copy, and hands the view a ClassRowsModel that lists that store. attachRows
 * comes first; without a rows model the methods that take a row change nothing. A row number is
 * looked up in the rows model at each call, and the write then goes to the record behind that row.
 * Text typed but not yet added sits in m_entry for a new age class and in the rows model for new
 * weight classes; hasContent, save and discard cover both.
 */
#include "views/classes/classes_view_model.h"
#include "model/json/json_access.h"
#include "views/classes/class_rows_model.h"
#include "model/lists/record_columns.h"
#include "model/lists/table_keys.h"
#include "model/text_reading.h"
#include "model/view_filters.h"
#include "model/working_copy.h"

namespace kivora {
namespace {

const QString kLabel = QStringLiteral("label");
const QString kMax = QStringLiteral("max");
const QString kFightTime = QStringLiteral("fightTime");
const QString kInjuryTime = QStringLiteral("injuryTime");
const QString kOsaekomiTime = QStringLiteral("osaekomiTime");

// In the order of ClassesViewModel::Column: what each cell of an age class writes.
const ColumnTable& ageClassColumns()
{
    // commit uses the column number as a direct index into this table, so an entry added, removed
    // or moved here needs the same change in Column. Weight classes do not use it;
    // commitWeightClass handles their two columns itself.
    static const ColumnTable columns{
        {"label", ColumnKind::Text, cells::asTyped(), QStringLiteral("CLASSES.ageClasses.col.label")},
        {"max", ColumnKind::Number, cells::decimalOrNull(), QStringLiteral("CLASSES.ageClasses.col.max")},
        {"fightTime", ColumnKind::Number, cells::decimalOrDefault(ClassesViewModel::kDefaultFightTime),
         QStringLiteral("CLASSES.ageClasses.col.fightTime")},
        {"injuryTime", ColumnKind::Number, cells::decimalOrDefault(ClassesViewModel::kDefaultInjuryTime),
         QStringLiteral("CLASSES.ageClasses.col.injuryTime")},
        {"osaekomiTime", ColumnKind::Number, cells::decimalOrDefault(ClassesViewModel::kDefaultOsaekomiTime),
         QStringLiteral("CLASSES.ageClasses.col.osaekomiTime")},
    };
    return columns;
}

// No value stands for a class without a limit, which numberOrNull then stores as null.
std::optional<double> limitOf(const QString& typed)
{
    return readEnteredNumber(typed, true);
}

Json numberOrNull(std::optional<double> value)
{
    return value ? Json(*value) : Json(nullptr);
}

// rowOf compares its kind argument with these same strings, so a renamed one must change wherever
// the view uses it. Without a default case, a compiler that checks switches can point out a kind
// that has no name yet.
const char* kindName(ClassRowKind kind)
{
    switch (kind) {
    case ClassRowKind::Add: return "add";
    case ClassRowKind::Section: return "section";
    case ClassRowKind::Empty: return "empty";
    case ClassRowKind::AgeClass: return "ageClass";
    case ClassRowKind::WeightClass: return "weightClass";
    case ClassRowKind::AddWeight: return "addWeight";
    }
    return "";
}

} // namespace

// The times are given as texts here, while add falls back on the kDefault constants when a time
// field yields no number, so a changed default concerns both places.
ClassesViewModel::ClassesViewModel(QObject* parent)
    : TableViewModel(QVariantMap{{kLabel, QString()},
                                 {kMax, QString()},
                                 {kFightTime, QStringLiteral("180")},
                                 {kInjuryTime, QStringLiteral("180")},
                                 {kOsaekomiTime, QStringLiteral("15")}},
                     parent)
{
}

// Defined here, where ClassRowsModel is a complete type, because destroying m_rows deletes one.
ClassesViewModel::~ClassesViewModel() = default;

// The rows model keeps references to the two lists of the copy, so the copy has to outlive it.
// Attaching again destroys the former model together with its untaken entries and label edit
// modes. A new model knows no language, hence the call after creating it.
void ClassesViewModel::attachRows(WorkingCopy& copy)
{
    m_rows = std::make_unique<ClassRowsModel>(copy.classes().ageClassList(), copy.classes().weightClassList());
    m_rows->setLanguage(language());
}

void ClassesViewModel::applyLanguage()
{
    if (m_rows)
        m_rows->setLanguage(language());
}

// The view model keeps ownership; the result is null until attachRows has run.
QAbstractItemModel* ClassesViewModel::rows() const
{
    return m_rows.get();
}

void ClassesViewModel::applyFilters()
{
    if (!m_rows || !m_filters)
        return;
    // Each setter lists the rows again only when its value changed.
    m_rows->setSearchText(m_filters->searchText());
    m_rows->setAgeClassFilter(m_filters->ageClassFilter());
    m_rows->setShowWeightClasses(m_filters->showWeightClasses());
}

bool ClassesViewModel::commit(int row, int column, const QString& text)
{
    if (!m_rows || !m_copy)
        return false;
    const ClassRow* r = m_rows->rowAt(row);
    if (!r)
        return false;
    if (r->kind == ClassRowKind::WeightClass)
        return commitWeightClass(row, column, text);
    // The column is checked before it indexes the table below, and ageRow is the position in the
    // store's list, not the row in the table.
    if (r->kind != ClassRowKind::AgeClass || column < 0 || column >= ColumnCount || r->ageRow < 0)
        return false;
    const RecordColumn& cell = ageClassColumns()[static_cast<size_t>(column)];
    std::optional<Json> value = cell.parse(text);
    // Text that the column's parser refuses leaves the record as it was.
    if (!value)
        return false;
    return m_copy->classes().ageClassList().setField(r->ageRow, cell.field.toStdString(), std::move(*value));
}

bool ClassesViewModel::commitWeightClass(int row, int column, const QString& text)
{
    const ClassRow* r = m_rows->rowAt(row);
    const Json* weightClass = m_rows->weightClassAt(row);
    if (!weightClass)
        return false;
    RecordList& weights = m_copy->classes().weightClassList();
    // Copied before the writes, because the rows that r comes from are listed again after a
    // change.
    const int position = r->weightRow;
    if (column == Label)
        return weights.setField(position, "label", textJson(text));
    if (column != Max)
        return false;

    const std::string ageClassUuid = textOf(*weightClass, "ageClassUuid").toStdString();
    const std::string sex = textOf(*weightClass, "sex").toStdString();
    // Worked out from the old limit, before anything is written: a label equal to it was never
    // customised and may follow the new limit, while any other label is kept. After the write this
    // comparison would no longer tell the two apart.
    const QString generatedBefore =
        generatedWeightClassLabel(weights.records(), ageClassUuid, sex, numberOf(*weightClass, "max"));
    const bool generated = stringOf(*weightClass, "label") == generatedBefore;
    const std::optional<double> limit = limitOf(text);
    // The new limit and the label that follows it are one step of the history.
    ChangeHistory::Step step(&m_copy->history());
    // Must be paired with endFieldEdits, so a return added between the two would leave the model
    // holding back its listing.
    m_rows->beginFieldEdits();
    // Clearing the limit makes an open class even beside an existing one.
    bool written = weights.setField(position, "max", numberOrNull(limit));
    // The new label is generated after the limit is written, from records that already hold it.
    // setField stands to the left of || so that it runs even when written is already true.
    if (generated) {
        const QString label = generatedWeightClassLabel(weights.records(), ageClassUuid, sex, limit);
        written = weights.setField(position, "label", textJson(label)) || written;
    }
    m_rows->endFieldEdits();
    return written;
}

// Needs a label that is not blank; a refused entry keeps its typed text, since the reset comes
// only after the record is added.
bool ClassesViewModel::add()
{
    const QStringView label = trimView(m_entry.value(kLabel));
    if (!m_copy || label.isEmpty())
        return false;
    Json ageClass = Json::object();
    ageClass["uuid"] = ""; // keeps the uuid in front; the store gives the new one
    ageClass["label"] = textJson(label);
    ageClass["max"] = numberOrNull(limitOf(m_entry.value(kMax)));
    // value_or replaces only a missing number, so a time read as 0 is stored as 0 and not as the
    // default.
    ageClass["fightTime"] = readEnteredNumber(m_entry.value(kFightTime), true).value_or(kDefaultFightTime);
    ageClass["injuryTime"] = readEnteredNumber(m_entry.value(kInjuryTime), true).value_or(kDefaultInjuryTime);
    ageClass["osaekomiTime"] = readEnteredNumber(m_entry.value(kOsaekomiTime), true).value_or(kDefaultOsaekomiTime);
    m_copy->classes().addAgeClass(ageClass);
    m_entry.reset();
    return true;
}

void ClassesViewModel::setWeightEntry(int row, const QString& text)
{
    if (m_rows)
        m_rows->setEntry(row, text);
}

// The typed text is taken and cleared before the add, while row still means this add-weight row;
// the new class can shift the rows. The entry is therefore cleared even when the add is refused.
bool ClassesViewModel::addWeightClass(int row)
{
    if (!m_rows)
        return false;
    const ClassRow* r = m_rows->rowAt(row);
    const Json* ageClass = m_rows->ageClassAt(row);
    if (!r || r->kind != ClassRowKind::AddWeight || !ageClass)
        return false;
    const QString typed = m_rows->entryAt(row);
    m_rows->setEntry(row, QString());
    return addWeightClassFor(r->section, textOf(*ageClass, "uuid"), typed);
}

// Takes section and age class instead of a row, so that save can call it repeatedly while the rows
// change. Returns false when nothing was added.
bool ClassesViewModel::addWeightClassFor(int section, const QString& ageClassUuid, const QString& typed)
{
    if (!m_copy || section < 0 || section >= kClassSectionCount)
        return false;
    const std::string age = ageClassUuid.toStdString();
    const std::string sex = kClassSectionSexes[static_cast<size_t>(section)];
    const Json& weights = m_copy->classes().weightClasses();
    // An entry left for an age class that has gone since adds nothing.
    if (indexOfUuid(m_copy->classes().ageClasses(), age) < 0)
        return false;
    const std::optional<double> limit = limitOf(typed);
    // Only one open class can be added per age class and sex: with one present, text that yields
    // no number is refused, while a limit still goes through.
    if (!limit && hasOpenWeightClass(weights, age, sex))
        return false;
    Json weightClass = Json::object();
    weightClass["uuid"] = "";
    weightClass["label"] = textJson(generatedWeightClassLabel(weights, age, sex, limit));
    weightClass["sex"] = sex;
    weightClass["max"] = numberOrNull(limit);
    weightClass["ageClassUuid"] = age;
    m_copy->classes().addWeightClass(weightClass);
    return true;
}

void ClassesViewModel::remove(int row)
{
    if (!m_rows || !m_copy)
        return;
    const ClassRow* r = m_rows->rowAt(row);
    if (!r)
        return;
    ClassesStore& store = m_copy->classes();
    if (r->kind == ClassRowKind::AgeClass) {
        // Points at the record inside the store's list, which the removal by address below depends
        // on; a copy would match nothing.
        const Json* ageClass = m_rows->ageClassAt(row);
        if (const std::optional<QString> uuid = ageClass ? stringOf(*ageClass, "uuid") : std::nullopt)
            store.removeAgeClass(*uuid);
        else if (ageClass) // a record without a uuid (a hand-made file) goes by itself
            store.ageClassList().removeIf([ageClass](const Json& record) { return &record == ageClass; });
    } else if (r->kind == ClassRowKind::WeightClass) {
        const Json* weightClass = m_rows->weightClassAt(row);
        if (const std::optional<QString> uuid = weightClass ? stringOf(*weightClass, "uuid") : std::nullopt)
            store.removeWeightClass(*uuid);
        else if (weightClass)
            store.weightClassList().removeIf([weightClass](const Json& record) { return &record == weightClass; });
    }
}

void ClassesViewModel::toggleSection(int row)
{
    const ClassRow* r = m_rows ? m_rows->rowAt(row) : nullptr;
    if (!r || r->kind != ClassRowKind::Section)
        return;
    m_rows->setCollapsed(r->section, !m_rows->options().collapsed[static_cast<size_t>(r->section)]);
}

void ClassesViewModel::setLabelEditing(int row, bool editing)
{
    if (m_rows)
        m_rows->setEditingLabel(row, editing);
}

// The add row is answered as 0 without asking the model, whatever the section and uuid; an unknown
// kind gives -1.
int ClassesViewModel::rowOf(const QString& kind, int section, const QString& uuid) const
{
    if (!m_rows)
        return -1;
    for (ClassRowKind k : {ClassRowKind::Add, ClassRowKind::Section, ClassRowKind::Empty, ClassRowKind::AgeClass,
                           ClassRowKind::WeightClass, ClassRowKind::AddWeight}) {
        if (kind == QLatin1String(kindName(k)))
            return k == ClassRowKind::Add ? 0 : m_rows->rowOf(k, section, uuid);
    }
    return -1;
}

// "handled" tells whether the key is a grid move at all, "move" whether there is a cell to go to.
// A move key with no target gives handled true and move false, and then "row" and "column" are
// absent.
QVariantMap ClassesViewModel::cellKey(int row, int column, int key, int modifiers) const
{
    const std::optional<GridMove> move = gridMoveFor(key, Qt::KeyboardModifiers(modifiers));
    if (!move)
        return {{QStringLiteral("handled"), false}};
    std::optional<ClassCell> to;
    if (m_rows) {
        to = classCellTarget(m_rows->rows(), {row, column}, *move, m_rows->options().showWeightClasses,
                             [this](int r) { return m_rows->isEditingLabel(r); });
    }
    QVariantMap result{{QStringLiteral("handled"), true}, {QStringLiteral("move"), to.has_value()}};
    if (to) {
        result.insert(QStringLiteral("row"), to->row);
        result.insert(QStringLiteral("column"), to->column);
    }
    return result;
}

bool ClassesViewModel::hasContent() const
{
    // The three times start filled in and do not count.
    if (m_entry.hasText({kLabel, kMax}))
        return true;
    if (!m_rows)
        return false;
    for (const ClassRowsModel::Entry& entry : m_rows->entries()) {
        if (!isBlankText(entry.text))
            return true;
    }
    return false;
}

void ClassesViewModel::save()
{
    if (m_entry.hasText({kLabel, kMax}))
        add();
    if (!m_rows)
        return;
    // Works on a copy of the entries, because they are cleared first and each add can list the
    // rows again.
    const std::vector<ClassRowsModel::Entry> entries = m_rows->entries();
    m_rows->clearEntries();
    for (const ClassRowsModel::Entry& entry : entries) {
        // A blank entry is skipped here because addWeightClassFor takes a missing number as an
        // open class; adding one takes an explicit addWeightClass.
        if (!isBlankText(entry.text))
            addWeightClassFor(entry.section, entry.ageClassUuid, entry.text);
    }
}

void ClassesViewModel::discard()
{
    m_entry.reset();
    if (m_rows)
        m_rows->clearEntries();
}

} // namespace kivora
