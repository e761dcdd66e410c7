#pragma once
// The item model every data view builds on: the rows of a RecordFilterIndex over
// one record list, the columns of a column table. Row changes of the list reach
// the view as inserts, removes, moves and data changes; only a new filter, a new
// sort or a replaced list resets the model.
#include "model/lists/record_columns.h"
#include "model/lists/record_filter_index.h"

#include <QAbstractTableModel>
#include <functional>

namespace kivora {

class RecordTableModel : public QAbstractTableModel, private RowChangeSink {
    Q_OBJECT
    // Rows shown (after the filters).
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // Records in the list, whatever the filters.
    Q_PROPERTY(int sourceCount READ sourceCount NOTIFY sourceCountChanged)

public:
    enum Role {
        UuidRole = Qt::UserRole, // "uuid": the record's uuid text
        FirstFieldRole,          // then one role per column, named after its field,
                                 // then the derived roles in the order they were added
        // One per number column, named after its field + "Edit": the text an input
        // starts editing from ("" for a missing value, where the column shows "—").
        FirstEditRole = Qt::UserRole + 512,
    };

    // A role whose value is worked out from the record (and whatever else the view
    // knows, such as the athletes naming a team) instead of read from one member.
    // It is announced with the row whenever one of `fields` changes; when its other
    // inputs change, the view announces it with announceRole().
    struct DerivedRole {
        QByteArray name;
        std::vector<QByteArray> fields;
        std::function<QVariant(const Json& record)> value;
    };

    RecordTableModel(RecordList& list, ColumnTable columns, RecordFilterIndex::Config filter = {},
                     QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return m_index.size(); }
    int sourceCount() const { return static_cast<int>(m_list.size()); }

    // Adds a role before any view uses the model; its role number.
    int addDerivedRole(DerivedRole role);
    // Shown row `row`'s derived `role` has a new value.
    void announceRole(int row, int role);

    // The interface language, which decides how number columns show decimals;
    // a change announces those columns of every row.
    void setLanguage(const QString& language);
    const QString& language() const { return m_language; }

    // Filters and sort of the shown rows.
    RecordFilterIndex& filterIndex() { return m_index; }
    const RecordFilterIndex& filterIndex() const { return m_index; }
    const ColumnTable& columns() const { return m_columns; }
    // The column showing `field`; -1 when none.
    int columnOf(QByteArrayView field) const;
    // Sorts by a column of the table (its kind decides how); -1 for list order.
    void sortByColumn(int column, bool descending);

    // The record shown at `row`; nullptr when out of range.
    const Json* recordAt(int row) const;
    int sourceRow(int row) const;
    Q_INVOKABLE QString uuidAt(int row) const;
    // The shown row of the first record with this uuid; -1 when none or hidden.
    Q_INVOKABLE int rowOfUuid(const QString& uuid) const;

    // A committed cell: reads the typed text with the column's parser and writes
    // it. False when the row or column does not exist, the column is read-only,
    // the parser keeps the previous value, or the value is unchanged; a kept value
    // is announced as a data change, so the cell shows the record's value again.
    Q_INVOKABLE bool commit(int row, int column, const QString& typed);
    Q_INVOKABLE bool commitField(int row, const QString& field, const QString& typed);

signals:
    void countChanged();
    void sourceCountChanged();

protected:
    // Writes a read cell value into list row `sourceRow`; views with side effects
    // (a team label that must exist, a relabelled weight class) override it.
    virtual bool writeCell(int sourceRow, const RecordColumn& column, Json value);
    RecordList& list() { return m_list; }
    const RecordList& list() const { return m_list; }

private:
    void beginInsert(int first, int last) override;
    void endInsert() override;
    void beginRemove(int first, int last) override;
    void endRemove() override;
    void beginMove(int from, int to) override;
    void endMove() override;
    void rowChanged(int row, const QByteArray& field) override;
    void beginReset() override;
    void endReset() override;

    QVariant cellText(int row, int column, bool edited = false) const;
    bool isNumberColumn(int column) const;

    RecordList& m_list;
    ColumnTable m_columns;
    std::vector<DerivedRole> m_derived;
    RecordFilterIndex m_index;
    int m_sourceCount = 0;
    QString m_language;
};

} // namespace kivora
