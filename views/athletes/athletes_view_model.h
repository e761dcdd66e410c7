#pragma once
// The athletes table: the shown athletes as a table model over the athletes store
// (narrowed by the shared filters, sorted by one of five fields), the writes of
// its cells, the add row with its rules, the leave guard over a half-typed entry,
// and the keys of the table. One instance per showing of the view.
#include "views/athletes/import_report.h"
#include "views/table/table_view_model.h"

#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace kivora {

// The add row: lastName, firstName, sex, yearOfBirth, weight as typed, team as
// typed and pickedTeam, the label last picked or confirmed in the team cell.
class AthletesViewModel : public kivora::RecordTableViewModel {
    Q_OBJECT
    QML_ELEMENT

    // One of sortFields; "lastName" at first.
    Q_PROPERTY(QString sortField READ sortField WRITE setSortField NOTIFY sortChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending WRITE setSortDescending NOTIFY sortChanged)
    // The sort select's options: {value, textKey}, in order.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QStringList teamLabels READ teamLabels NOTIFY teamLabelsChanged)
    // What the last CSV import did; null outside a window content. Closed when
    // the view is left.
    Q_PROPERTY(kivora::ImportReport* importReport READ importReport NOTIFY importReportChanged)

public:
    enum Column { LastName, FirstName, Sex, YearOfBirth, Weight, Team, ColumnCount };
    Q_ENUM(Column)

    explicit AthletesViewModel(QObject* parent = nullptr);
    ~AthletesViewModel() override;

    QString sortField() const { return m_sortField; }
    bool sortDescending() const { return m_descending; }
    void setSortField(const QString& field);
    void setSortDescending(bool descending);
    static QVariantList sortOptions();
    QStringList teamLabels() const;
    ImportReport* importReport() const { return m_report; }
    void setImportReport(ImportReport* report);

    // Cells commit names as typed, the year from its leading digits, the weight
    // as a decimal (a comma counts as a point); an empty, 0 or unreadable number
    // keeps the value. A committed team label also gets its team record.

    // The team cell while it is typed in: the athlete follows every keystroke,
    // without a team record for the texts on the way.
    Q_INVOKABLE void typeTeam(int row, const QString& text);
    Q_INVOKABLE void setSex(int row, const QString& sex);
    Q_INVOKABLE void remove(int row);

    // Adds the add row's athlete unless both names are blank; the entry then
    // starts afresh but keeps its sex. True when an athlete was added.
    bool add() override;

    // The team labels offered for a typed text (labels: teamLabels, passed in so
    // a binding follows new teams).
    Q_INVOKABLE static QStringList teamsMatching(const QStringList& labels, const QString& typed);
    // "male" for m/M, "female" for f/F/w/W, "" for anything else.
    Q_INVOKABLE static QString sexForKey(const QString& text);

    // Also finds the content scope's import report.
    void componentComplete() override;

    // LeaveGuard
    bool hasContent() const override;

signals:
    void importReportChanged();
    void sortChanged();
    void teamLabelsChanged();

protected:
    std::unique_ptr<RecordTableModel> makeTable(WorkingCopy& copy) override;
    void followSources(WorkingCopy& copy) override;
    void applyFilters() override;
    QString focusPath() const override { return QStringLiteral("/athletes"); }

private:
    void applySort();

    QPointer<ImportReport> m_report;
    QString m_sortField = QStringLiteral("lastName");
    bool m_descending = false;
};

} // namespace kivora
