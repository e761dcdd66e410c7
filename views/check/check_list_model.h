#pragma once
// The rows of the check view: a heading row per severity, per item a row with
// its title and count (a toggle for its records), when expanded its record rows (each with a "Show"
// button) and, past the first records, one row saying how many more there are.
// setRows() compares the new rows with the shown ones by key and reports only
// what differs: rows removed and inserted between the unchanged ends, and
// changed values of the rest.
#include <QAbstractListModel>
#include <QString>
#include <vector>

namespace kivora {

struct CheckRow {
    enum Kind { Section, Item, Record, More };
    Kind kind = Item;
    QString key;           // identity across updates: severity, code, code + record, code + "more"
    QString code;          // "hardViolations", ...
    QString severity;      // "blocker", "warning", "note"
    QString severityText;  // the section heading
    QString text;          // Section: the severity; Item: its title; Record: the record; More: "and 12 more"
    int count = 0;         // Item: its records
    bool expanded = false; // Item
    QString showName;      // Record: the accessible name of its "Show" button
    QString recordId;      // Record: its uuid ("" without one)
    int item = -1;         // position of the item in the report
    int record = -1;       // Record: position among the item's records

    bool operator==(const CheckRow&) const = default;
};

class CheckListModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role {
        KindRole = Qt::UserRole + 1,
        CodeRole,
        SeverityRole,
        SeverityTextRole,
        TextRole,
        CountRole,
        ExpandedRole,
        ShowNameRole,
        RecordIdRole,
    };

    explicit CheckListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<CheckRow>& rows() const { return m_rows; }
    const CheckRow* rowAt(int row) const;
    void setRows(std::vector<CheckRow> rows);

private:
    std::vector<CheckRow> m_rows;
};

} // namespace kivora
