/*
 * Connects table view models to the content scope's shared services and, for record tables, to the
 * rows of one store. componentComplete drives the setup: language first, then attach, which builds
 * the rows and applies the filters, and last a pending request to show a record.
 * RecordTableViewModel fills in the row steps with a RecordTableModel; until that exists, its
 * counts are 0 and commits fail.
 */
#include "views/table/table_view_model.h"
#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/lists/record_table_model.h"
#include "model/lists/table_keys.h"
#include "model/record_list.h"
#include "views/navigation.h"
#include "model/view_filters.h"
#include "model/working_copy.h"

#include <QQmlEngine>
#include <utility>

namespace kivora {

TableViewModel::TableViewModel(const QVariantMap& entryDefaults, QObject* parent)
    : QObject(parent), m_entry(entryDefaults), m_addRowKeys([this] { emit focusAddRowRequested(); })
{
}

TableViewModel::~TableViewModel() = default;

void TableViewModel::componentComplete()
{
    ContentScope* scope = ContentScope::of(qmlEngine(this));
    if (!scope)
        return;
    WorkingCopy* copy = scope->get<WorkingCopy>();
    ViewFilters* filters = scope->get<ViewFilters>();
    // Set before attaching, so attachRows can already hand the right language to the new table.
    if (L10nModule* l10n = scope->get<L10nModule>())
        followLanguage(l10n->useL10n());
    if (copy && filters)
        attach(*copy, *filters, scope->implementation<Navigator>());
    // Requires m_filters, which attach sets, because a request may carry a search text for them.
    if (RecordFocus* focus = scope->get<RecordFocus>(); focus && m_filters)
        receiveFocus(*focus);
}

void TableViewModel::receiveFocus(RecordFocus& focus)
{
    m_focusRequest = focus.take(focusPath());
    if (m_focusRequest && m_filters && !m_focusRequest->search.isEmpty())
        m_filters->setSearchText(m_focusRequest->search);
}

void TableViewModel::attach(WorkingCopy& copy, ViewFilters& filters, Navigator* navigator)
{
    m_copy = &copy;
    m_filters = &filters;
    attachRows(copy);
    connect(&filters, &ViewFilters::changed, this, &TableViewModel::applyFilters);
    // The connection covers later changes only, so the current filter values are applied once by
    // hand, after the rows exist.
    applyFilters();
    if (navigator)
        navigator->registerLeaveGuard(this);
    emit rowsChanged();
}

void TableViewModel::followLanguage(L10nInstance& texts)
{
    setLanguage(texts.locale());
    connect(&texts, &L10nInstance::localeChanged, this, [this, t = &texts] { setLanguage(t->locale()); });
}

void TableViewModel::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    // Stored before applyLanguage runs, because the override reads it through language().
    m_language = language;
    applyLanguage();
}

void TableViewModel::setKeyWindow(QWindow* window)
{
    if (m_addRowKeys.setWindow(window))
        emit keyWindowChanged();
}

RecordTableViewModel::RecordTableViewModel(int columnCount, const QVariantMap& entryDefaults, QObject* parent)
    : TableViewModel(entryDefaults, parent), m_columnCount(columnCount)
{
}

// Defined here because the unique_ptr needs the complete RecordTableModel, which the header only
// declares.
RecordTableViewModel::~RecordTableViewModel() = default;

void RecordTableViewModel::attachRows(WorkingCopy& copy)
{
    m_table = makeTable(copy);
    m_table->setLanguage(language());
    connect(m_table.get(), &RecordTableModel::countChanged, this, &RecordTableViewModel::countChanged);
    connect(m_table.get(), &RecordTableModel::sourceCountChanged, this, &RecordTableViewModel::totalCountChanged);
    followSources(copy);
    // The counts read 0 without a table, so bindings must be told to read them again now.
    emit countChanged();
    emit totalCountChanged();
}

void RecordTableViewModel::applyLanguage()
{
    if (m_table)
        m_table->setLanguage(language());
}

// The request is cleared even if no table exists, so a second call returns -1.
int RecordTableViewModel::takeFocusRow()
{
    const std::optional<RecordFocus::Request> request = std::exchange(m_focusRequest, std::nullopt);
    if (!request || !m_table)
        return -1;
    // Its place when asked, unless the list has changed under it since.
    const Json& records = m_table->filterIndex().source().records();
    int source = request->index;
    const std::string uuid = request->uuid.toStdString();
    // The remembered index counts only if the same uuid still sits there; a request without a uuid
    // needs just an index in range. If a record asked for at index 4 has moved to 5, the uuid
    // search below finds it there.
    const bool stillThere = source >= 0 && static_cast<std::size_t>(source) < records.size()
                         && (uuid.empty() || (uuidOf(records[static_cast<std::size_t>(source)])
                                              && *uuidOf(records[static_cast<std::size_t>(source)]) == uuid));
    if (!stillThere)
        source = uuid.empty() ? -1 : static_cast<int>(indexOfUuid(records, uuid));
    // Turns the store position into a shown row, as the filters may hide or shift records.
    return source < 0 ? -1 : m_table->filterIndex().rowOfSource(source);
}

QAbstractItemModel* RecordTableViewModel::rows() const
{
    return m_table.get();
}

int RecordTableViewModel::count() const
{
    return m_table ? m_table->count() : 0;
}

int RecordTableViewModel::totalCount() const
{
    return m_table ? m_table->sourceCount() : 0;
}

bool RecordTableViewModel::commit(int row, int column, const QString& text)
{
    return m_table && m_table->commit(row, column, text);
}

QVariantMap RecordTableViewModel::cellKey(int row, int column, int key, int modifiers) const
{
    return gridKeyResult({row, column}, key, Qt::KeyboardModifiers(modifiers), m_columnCount, totalCount(), count());
}

} // namespace kivora
