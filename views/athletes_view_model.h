#pragma once
// The athletes table: the shown athletes as a table model over the athletes store
// (narrowed by the shared filters, sorted by one of five fields), the writes of
// its cells, the add row with its rules, the leave guard over a half-typed entry,
// and the keys of the table. One instance per showing of the view.
#include "model/leave_guard.h"
#include "model/lists/entry_draft.h"
#include "model/lists/table_keys.h"
#include "views/table/add_row_shortcut.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QWindow>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivora {

class Navigator;
class RecordTableModel;
class ViewFilters;
class WorkingCopy;

class AthletesViewModel : public QObject, public QQmlParserStatus, public LeaveGuard {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus kivora::LeaveGuard)
    QML_ELEMENT

    // The shown athletes; null until attached to a working copy.
    Q_PROPERTY(QAbstractItemModel* rows READ rows NOTIFY rowsChanged)
    // Shown athletes (the title's count) and all athletes (the empty hint).
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)
    // One of sortFields; "lastName" at first.
    Q_PROPERTY(QString sortField READ sortField WRITE setSortField NOTIFY sortChanged)
    Q_PROPERTY(bool sortDescending READ sortDescending WRITE setSortDescending NOTIFY sortChanged)
    // The sort select's options: {value, textKey}, in order.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
    Q_PROPERTY(QStringList teamLabels READ teamLabels NOTIFY teamLabelsChanged)
    // The add row: lastName, firstName, sex, yearOfBirth, weight as typed, team as
    // typed and pickedTeam, the label last picked or confirmed in the team cell.
    Q_PROPERTY(kivora::EntryDraft* entry READ entry CONSTANT)
    // The window whose command modifier + n focuses the add row.
    Q_PROPERTY(QWindow* keyWindow READ keyWindow WRITE setKeyWindow NOTIFY keyWindowChanged)

public:
    enum Column { LastName, FirstName, Sex, YearOfBirth, Weight, Team, ColumnCount };
    Q_ENUM(Column)

    explicit AthletesViewModel(QObject* parent = nullptr);
    ~AthletesViewModel() override;

    void classBegin() override {}
    // Attaches to the content scope's working copy, filters and navigator.
    void componentComplete() override;
    // For use outside QML; navigator may be null.
    void attach(WorkingCopy& copy, ViewFilters& filters, Navigator* navigator);

    QAbstractItemModel* rows() const;
    RecordTableModel* table() const { return m_table.get(); }
    int count() const;
    int totalCount() const;
    QString sortField() const { return m_sortField; }
    bool sortDescending() const { return m_descending; }
    void setSortField(const QString& field);
    void setSortDescending(bool descending);
    static QVariantList sortOptions();
    QStringList teamLabels() const;
    EntryDraft* entry() { return &m_entry; }
    const EntryDraft* entry() const { return &m_entry; }
    QWindow* keyWindow() const { return m_addRowKeys.window(); }
    void setKeyWindow(QWindow* window);

    // A committed cell of shown row `row`: names as typed, the year from its
    // leading digits, the weight as a decimal (a comma counts as a point); an
    // empty, 0 or unreadable number keeps the value. A committed team label also
    // gets its team record. False when nothing was written.
    Q_INVOKABLE bool commit(int row, int column, const QString& text);
    // The team cell while it is typed in: the athlete follows every keystroke,
    // without a team record for the texts on the way.
    Q_INVOKABLE void typeTeam(int row, const QString& text);
    Q_INVOKABLE void setSex(int row, const QString& sex);
    Q_INVOKABLE void remove(int row);

    // Adds the add row's athlete unless both names are blank; the entry then
    // starts afresh but keeps its sex. True when an athlete was added.
    Q_INVOKABLE bool add();

    // The team labels offered for a typed text (labels: teamLabels, passed in so
    // a binding follows new teams).
    Q_INVOKABLE static QStringList teamsMatching(const QStringList& labels, const QString& typed);
    // "male" for m/M, "female" for f/F/w/W, "" for anything else.
    Q_INVOKABLE static QString sexForKey(const QString& text);
    // A key pressed in cell (row, column): {handled} when it is no table key,
    // else {handled: true, move: bool, row, column} with the cell to focus.
    Q_INVOKABLE QVariantMap cellKey(int row, int column, int key, int modifiers) const;

    // LeaveGuard
    bool hasContent() const override;
    void save() override;
    void discard() override;

signals:
    void rowsChanged();
    void countChanged();
    void totalCountChanged();
    void sortChanged();
    void teamLabelsChanged();
    void keyWindowChanged();
    // Command modifier + n in the window.
    void focusAddRowRequested();

private:
    void applyFilters();
    void applySort();

    QPointer<WorkingCopy> m_copy;
    QPointer<ViewFilters> m_filters;
    std::unique_ptr<RecordTableModel> m_table;
    QString m_sortField = QStringLiteral("lastName");
    bool m_descending = false;
    EntryDraft m_entry;
    AddRowShortcut m_addRowKeys;
};

} // namespace kivora
