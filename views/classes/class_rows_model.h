#pragma once
// The classes table as a list model of typed rows (see class_listing.h), kept
// up to date from the two lists of the classes store and the listing options.
// A change reaches the view as the rows it removes, moves and inserts, and as
// data changes of the rows that show a changed record; only a replaced catalog,
// or a change that would take very many steps, resets the model.
#include "views/classes/class_listing.h"
#include "model/record_list.h"

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <string>
#include <vector>

namespace kivora {

class ClassRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole, // "add", "section", "empty", "ageClass", "weightClass", "addWeight"
        SectionRole,             // 0 male, 1 female, 2 mixed; -1 for the add row
        SexRole,                 // the section's sex
        UuidRole,                // the age class's or weight class's uuid
        AgeClassUuidRole,        // the age class of age-class, weight-class and add-weight rows
        LabelRole,               // text forms of the record's members
        MaxRole,
        FightTimeRole,
        InjuryTimeRole,
        OsaekomiTimeRole,
        CollapsedRole,    // section rows
        EditingLabelRole, // weight-class rows: the label is being customised
        EntryRole,        // add-weight rows: the limit typed, not yet added
        MaxEditRole,      // the numbers as an input starts editing them ("" where "—" shows)
        FightTimeEditRole,
        InjuryTimeEditRole,
        OsaekomiTimeEditRole,
    };

    ClassRowsModel(RecordList& ageClasses, RecordList& weightClasses, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<ClassRow>& rows() const { return m_rows; }
    // The interface language, which decides how numbers show; a change announces
    // the number roles of every row.
    void setLanguage(const QString& language);
    const ClassRow* rowAt(int row) const;
    const ClassListingOptions& options() const { return m_options; }
    // Each lists the rows again when its value changed.
    void setSearchText(const QString& text);
    void setAgeClassFilter(const QString& uuid);
    void setShowWeightClasses(bool show);
    void setCollapsed(int section, bool collapsed);

    // The age class / weight class shown in a row (its record), nullptr for none.
    const Json* ageClassAt(int row) const;
    const Json* weightClassAt(int row) const;
    // The row of the given kind, section and record uuid (the age class's for
    // age-class and add-weight rows); -1 when none is shown.
    int rowOf(ClassRowKind kind, int section, const QString& uuid) const;

    // Label edit mode of the weight class shown in `row`.
    bool isEditingLabel(int row) const;
    void setEditingLabel(int row, bool editing);
    // The weight-class entry of an add-weight row: one per section and age class.
    QString entryAt(int row) const;
    void setEntry(int row, const QString& text);
    // Every entry typed and not added: {section, age class uuid, text}.
    struct Entry {
        int section;
        QString ageClassUuid;
        QString text;
    };
    std::vector<Entry> entries() const;
    void clearEntries();

    // Lists the rows afresh; `reset` resets the model instead of describing the change.
    void refresh(bool reset = false);
    // Field edits of records between these two are listed once, at the end (a
    // weight class's new limit and label are one change for the view).
    void beginFieldEdits();
    void endFieldEdits();

private:
    void ageRowUpdated(qsizetype position, const QByteArray& field);
    void weightRowUpdated(qsizetype position, const QByteArray& field);
    void announceRecord(ClassRowKind kind, int position, const QList<int>& roles);
    std::vector<std::string> keysOf(const std::vector<ClassRow>& rows) const;
    std::string recordUuid(const ClassRow& row) const;
    bool applyByRows(std::vector<ClassRow>& next, std::vector<std::string>& nextKeys);
    QString entryKey(int section, const QString& ageClassUuid) const;
    QVariant textRole(const Json* record, std::string_view field) const;
    QVariant numberRole(const Json* record, std::string_view field, bool edited) const;

    RecordList& m_ages;
    RecordList& m_weights;
    ClassCatalogIndex m_index;
    ClassListingOptions m_options;
    std::vector<ClassRow> m_rows;
    std::vector<std::string> m_keys; // one per row, unique: what identifies a row between listings
    int m_fieldEdits = 0;
    bool m_refreshDue = false;
    std::vector<std::pair<ClassRowKind, int>> m_editedRecords; // announced at the end of the edits
    QSet<QString> m_editing;         // weight-class uuids in label edit mode
    QHash<QString, QString> m_entries;
    QString m_language;
};

} // namespace kivora
