#pragma once
// The teams table: the teams in collection order as a table model over the teams
// store, narrowed by the frame's search text; the writes of its cells, the add
// row with its rules, the leave guard over a half-typed team, the keys of the
// table, and for each team how many athletes carry its label. One instance per
// showing of the view.
#include "model/leave_guard.h"
#include "model/lists/entry_draft.h"
#include "views/table/add_row_shortcut.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QWindow>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <memory>
#include <string>
#include <unordered_map>

namespace kivora {

class Navigator;
class RecordTableModel;
class ViewFilters;
class WorkingCopy;

class TeamsViewModel : public QObject, public QQmlParserStatus, public LeaveGuard {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus kivora::LeaveGuard)
    QML_ELEMENT

    // The shown teams, roles uuid, label, country, state and athleteCount; null
    // until attached to a working copy.
    Q_PROPERTY(QAbstractItemModel* rows READ rows NOTIFY rowsChanged)
    // Shown teams and all teams (the empty hint).
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)
    // The add row: label, country and state as typed.
    Q_PROPERTY(kivora::EntryDraft* entry READ entry CONSTANT)
    // The window whose command modifier + n focuses the add row.
    Q_PROPERTY(QWindow* keyWindow READ keyWindow WRITE setKeyWindow NOTIFY keyWindowChanged)

public:
    enum Column { Label, Country, State, ColumnCount };
    Q_ENUM(Column)

    explicit TeamsViewModel(QObject* parent = nullptr);
    ~TeamsViewModel() override;

    void classBegin() override {}
    // Attaches to the content scope's working copy, filters and navigator.
    void componentComplete() override;
    // For use outside QML; navigator may be null.
    void attach(WorkingCopy& copy, ViewFilters& filters, Navigator* navigator);

    QAbstractItemModel* rows() const;
    RecordTableModel* table() const { return m_table.get(); }
    int count() const;
    int totalCount() const;
    EntryDraft* entry() { return &m_entry; }
    const EntryDraft* entry() const { return &m_entry; }
    QWindow* keyWindow() const { return m_addRowKeys.window(); }
    void setKeyWindow(QWindow* window);

    // A committed cell of shown row `row`: the text as typed, the empty text too.
    // False when nothing was written.
    Q_INVOKABLE bool commit(int row, int column, const QString& text);
    // Removes the team shown at `row`; its athletes keep their team text.
    Q_INVOKABLE void remove(int row);
    // Adds the add row's team unless its name is blank, with every field as
    // typed; the entry then starts afresh. True when a team was added.
    Q_INVOKABLE bool add();

    // A key pressed in cell (row, column): {handled} when it is no table key,
    // else {handled: true, move: bool, row, column} with the cell to focus.
    Q_INVOKABLE QVariantMap cellKey(int row, int column, int key, int modifiers) const;

    // How many athletes carry exactly this label as their team text.
    int athleteCount(const QString& label) const;
    // The message key for a count shown beside a team ("" for none).
    Q_INVOKABLE static QString athleteCountKey(int count);

    // LeaveGuard
    bool hasContent() const override;
    void save() override;
    void discard() override;

signals:
    void rowsChanged();
    void countChanged();
    void totalCountChanged();
    void keyWindowChanged();
    // Command modifier + n in the window.
    void focusAddRowRequested();

private:
    void applyFilters();
    // One pass over the athletes; the shown teams whose count changed are announced.
    void recountAthletes();

    QPointer<WorkingCopy> m_copy;
    QPointer<ViewFilters> m_filters;
    // Team text (UTF-8) → athletes carrying it. Outlives the table, which reads it.
    std::unordered_map<std::string, int> m_athleteCounts;
    std::unique_ptr<RecordTableModel> m_table;
    int m_countRole = -1;
    EntryDraft m_entry;
    AddRowShortcut m_addRowKeys;
};

} // namespace kivora
