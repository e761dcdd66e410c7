#pragma once
// What every table view model shares: it attaches itself to the content scope's
// working copy and filters when QML has made it, holds the add row's draft and
// its command modifier + n, and guards leaving while the draft holds text.
// RecordTableViewModel adds the rows of one store shown through a
// RecordTableModel (athletes, teams). Subclasses name their base with its
// namespace: QML's type registrar finds a base class only by its full name.
#include "views/leave_guard.h"
#include "model/lists/entry_draft.h"
#include "views/record_focus.h"
#include "views/table/add_row_shortcut.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <QWindow>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace kivora {

class L10nInstance;
class Navigator;
class RecordTableModel;
class ViewFilters;
class WorkingCopy;

class TableViewModel : public QObject, public QQmlParserStatus, public LeaveGuard {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus kivora::LeaveGuard)
    QML_ANONYMOUS

    // The table's rows; null until attached to a working copy.
    Q_PROPERTY(QAbstractItemModel* rows READ rows NOTIFY rowsChanged)
    // The add row's values as typed.
    Q_PROPERTY(kivora::EntryDraft* entry READ entry CONSTANT)
    // The window whose command modifier + n focuses the add row.
    Q_PROPERTY(QWindow* keyWindow READ keyWindow WRITE setKeyWindow NOTIFY keyWindowChanged)

public:
    ~TableViewModel() override;

    void classBegin() override {}
    // Attaches to the content scope's working copy, filters and navigator.
    void componentComplete() override;
    // For use outside QML; navigator may be null.
    void attach(WorkingCopy& copy, ViewFilters& filters, Navigator* navigator);
    // Follows the interface language, which decides how numbers show.
    void followLanguage(L10nInstance& texts);
    // The interface language the rows show numbers in ("de", "en").
    void setLanguage(const QString& language);
    const QString& language() const { return m_language; }

    virtual QAbstractItemModel* rows() const = 0;
    EntryDraft* entry() { return &m_entry; }
    const EntryDraft* entry() const { return &m_entry; }
    QWindow* keyWindow() const { return m_addRowKeys.window(); }
    void setKeyWindow(QWindow* window);

    // A committed cell of shown row `row`; false when nothing was written.
    Q_INVOKABLE virtual bool commit(int row, int column, const QString& text) = 0;
    // Adds the add row's record when it is complete enough; true when one was added.
    Q_INVOKABLE virtual bool add() = 0;
    // Takes up a request to show a record in this view (its search text at once).
    void receiveFocus(RecordFocus& focus);

    // LeaveGuard: saving adds what the add row holds, discarding clears it.
    void save() override { add(); }
    void discard() override { m_entry.reset(); }

signals:
    void rowsChanged();
    void keyWindowChanged();
    // Command modifier + n in the window.
    void focusAddRowRequested();

protected:
    explicit TableViewModel(const QVariantMap& entryDefaults, QObject* parent);

    // Builds the rows over the working copy and connects what they follow;
    // applyFilters() runs right after.
    virtual void attachRows(WorkingCopy& copy) = 0;
    // Narrows the rows to the filters' current values.
    virtual void applyFilters() = 0;
    // The route of this view, under which requests to show a record arrive.
    virtual QString focusPath() const { return {}; }
    // The rows show numbers in a new language.
    virtual void applyLanguage() {}

    std::optional<RecordFocus::Request> m_focusRequest;

    QPointer<WorkingCopy> m_copy;
    QPointer<ViewFilters> m_filters;
    EntryDraft m_entry;

private:
    AddRowShortcut m_addRowKeys;
    QString m_language;
};

class RecordTableViewModel : public kivora::TableViewModel {
    Q_OBJECT
    QML_ANONYMOUS

    // Shown records and all records of the store (the empty hint).
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY totalCountChanged)

public:
    ~RecordTableViewModel() override;

    QAbstractItemModel* rows() const override;
    RecordTableModel* table() const { return m_table.get(); }
    int count() const;
    int totalCount() const;

    // Through the table's column: how it reads the typed text, what it writes.
    bool commit(int row, int column, const QString& text) override;
    // The shown row of the record a request asked to show, once; -1 when there
    // is none or the record is not shown.
    Q_INVOKABLE int takeFocusRow();
    // A key pressed in cell (row, column): {handled} when it is no table key,
    // else {handled: true, move: bool, row, column} with the cell to focus.
    Q_INVOKABLE QVariantMap cellKey(int row, int column, int key, int modifiers) const;

signals:
    void countChanged();
    void totalCountChanged();

protected:
    RecordTableViewModel(int columnCount, const QVariantMap& entryDefaults, QObject* parent);

    void attachRows(WorkingCopy& copy) final;
    void applyLanguage() override;
    // The table over the store, with its derived roles.
    virtual std::unique_ptr<RecordTableModel> makeTable(WorkingCopy& copy) = 0;
    // What else the rows follow besides the store (called once the table exists).
    virtual void followSources(WorkingCopy&) {}

    std::unique_ptr<RecordTableModel> m_table;

private:
    int m_columnCount;
};

} // namespace kivora
