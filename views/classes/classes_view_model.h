#pragma once
// The classes table: the class catalog as one list of typed rows in three sex
// sections (ClassRowsModel), the writes of its cells with their number rules
// and the relabelling of weight classes, the add row and the add-weight rows,
// label edit mode, the leave guard over what was typed and not added, and the
// keys of the table. One instance per showing of the view.
#include "views/table/table_view_model.h"

#include <QtQml/qqmlregistration.h>

namespace kivora {

class ClassRowsModel;

// The add row: label, max, fightTime, injuryTime, osaekomiTime as typed.
class ClassesViewModel : public kivora::TableViewModel {
    Q_OBJECT
    QML_ELEMENT

public:
    // Cells of add and age-class rows; weight-class rows use Label and Max (the
    // limit), add-weight rows Max.
    enum Column { Label, Max, FightTime, InjuryTime, OsaekomiTime, ColumnCount };
    Q_ENUM(Column)

    static constexpr double kDefaultFightTime = 180;
    static constexpr double kDefaultInjuryTime = 180;
    static constexpr double kDefaultOsaekomiTime = 15;

    explicit ClassesViewModel(QObject* parent = nullptr);
    ~ClassesViewModel() override;

    QAbstractItemModel* rows() const override;
    ClassRowsModel* table() const { return m_rows.get(); }

    // A committed cell of an age-class row (columns Label to OsaekomiTime) or a
    // weight-class row (Label, Max). The label as typed; an age or limit read as
    // a number, null when empty, 0 or unreadable; a time likewise, else its
    // default. A new limit relabels a weight class whose label was generated.
    // False when nothing was written.
    bool commit(int row, int column, const QString& text) override;
    // Adds the add row's age class unless its label is blank; the add row then
    // starts afresh. True when one was added.
    bool add() override;
    // The limit typed into an add-weight row.
    Q_INVOKABLE void setWeightEntry(int row, const QString& text);
    // Adds the weight class typed into an add-weight row; a second open class of
    // one sex and age class is refused. The entry is cleared either way. True
    // when one was added.
    Q_INVOKABLE bool addWeightClass(int row);
    // Removes the age class (with its weight classes of every sex) or weight class of a row.
    Q_INVOKABLE void remove(int row);
    // A section header row folds or unfolds its section.
    Q_INVOKABLE void toggleSection(int row);
    Q_INVOKABLE void setLabelEditing(int row, bool editing);
    // The row of a kind ("ageClass", "weightClass", "addWeight", "section"), section
    // and uuid; -1 when not shown.
    Q_INVOKABLE int rowOf(const QString& kind, int section, const QString& uuid) const;
    // A key pressed in cell (row, column): {handled} when it is no table key,
    // else {handled: true, move: bool, row, column} with the cell to focus.
    Q_INVOKABLE QVariantMap cellKey(int row, int column, int key, int modifiers) const;

    // LeaveGuard: the add row's label or age, or any add-weight entry.
    bool hasContent() const override;
    void save() override;
    void discard() override;

protected:
    void attachRows(WorkingCopy& copy) override;
    void applyLanguage() override;
    void applyFilters() override;

private:
    bool addWeightClassFor(int section, const QString& ageClassUuid, const QString& typed);
    bool commitWeightClass(int row, int column, const QString& text);

    std::unique_ptr<ClassRowsModel> m_rows;
};

} // namespace kivora
