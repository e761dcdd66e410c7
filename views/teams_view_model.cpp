/*
 * Serves the teams table to QML and keeps a tally of athletes per team text beside it. Once the
 * component is complete it looks up its sources in the content scope, and attach() builds the
 * table, connects the signals, takes the first tally and registers the leave guard. After that,
 * athlete changes lead to recountAthletes() and filter changes to applyFilters(), while edits go
 * through the table or the working copy. Before attaching, the counts are 0, rows() is null and
 * writes do nothing.
 */
#include "views/teams_view_model.h"
#include "host/ui/content_scope.h"
#include "model/json/json_access.h"
#include "model/lists/record_table_model.h"
#include "model/lists/table_keys.h"
#include "model/navigator.h"
#include "model/text_reading.h"
#include "model/view_filters.h"
#include "model/working_copy.h"

#include <QQmlEngine>

namespace kivora {
namespace {

// Names of the add row's fields, shared by add() and hasContent().
const QString kLabel = QStringLiteral("label");
const QString kCountry = QStringLiteral("country");
const QString kState = QStringLiteral("state");

// cellKey() passes ColumnCount as the grid's width, so a new column here needs an enum entry as
// well.
ColumnTable teamColumns()
{
    // In the order of the grid's columns (TeamsViewModel::Column).
    return {
        {"label", ColumnKind::Text, cells::asTyped(), QStringLiteral("TEAMS.col.label")},
        {"country", ColumnKind::Text, cells::asTyped(), QStringLiteral("TEAMS.col.country")},
        {"state", ColumnKind::Text, cells::asTyped(), QStringLiteral("TEAMS.col.state")},
    };
}

// A member's text form as UTF-8, the key under which athletes and teams meet: a
// string as it is stored, any other value as the text it is shown as.
std::string textKey(const Json& record, std::string_view field)
{
    // A stored string is returned as it is, without a detour through QString.
    const Json* value = member(record, field);
    if (value && value->is_string())
        return value->get_ref<const std::string&>();
    return textOf(value).toStdString();
}

} // namespace

TeamsViewModel::TeamsViewModel(QObject* parent)
    : QObject(parent), m_addRowKeys([this] { emit focusAddRowRequested(); })
{
}

// Defined here because the header only forward-declares RecordTableModel, and unique_ptr needs the
// full type to delete it. Members are destroyed in reverse order of declaration, so m_table goes
// before the tally its count role reads.
TeamsViewModel::~TeamsViewModel() = default;

// Without a scope, or with the working copy or the filters missing, the view model stays
// unattached. A missing navigator does not prevent attaching.
void TeamsViewModel::componentComplete()
{
    ContentScope* scope = ContentScope::of(qmlEngine(this));
    if (!scope)
        return;
    WorkingCopy* copy = scope->get<WorkingCopy>();
    ViewFilters* filters = scope->get<ViewFilters>();
    if (copy && filters)
        attach(*copy, *filters, scope->implementation<Navigator>());
}

void TeamsViewModel::attach(WorkingCopy& copy, ViewFilters& filters, Navigator* navigator)
{
    m_copy = &copy;
    m_filters = &filters;
    // The collection's own order: no sort.
    m_table = std::make_unique<RecordTableModel>(copy.teams().list(), teamColumns(),
                                                 RecordFilterIndex::Config{{"label", "country", "state"}, {}});
    // Reads the tally at the time of the call, so figures from a later recount show without a new
    // table.
    m_countRole = m_table->addDerivedRole({"athleteCount", {"label"}, [this](const Json& team) {
        const auto it = m_athleteCounts.find(textKey(team, "label"));
        return QVariant(it == m_athleteCounts.end() ? 0 : it->second);
    }});
    // Passes the table's count signals on as this object's own, so that bindings to count and
    // totalCount follow them.
    connect(m_table.get(), &RecordTableModel::countChanged, this, &TeamsViewModel::countChanged);
    connect(m_table.get(), &RecordTableModel::sourceCountChanged, this, &TeamsViewModel::totalCountChanged);
    connect(&filters, &ViewFilters::changed, this, &TeamsViewModel::applyFilters);

    const RecordList& athletes = copy.fighters().list();
    connect(&athletes, &RecordList::rowsInserted, this, &TeamsViewModel::recountAthletes);
    connect(&athletes, &RecordList::rowsRemoved, this, &TeamsViewModel::recountAthletes);
    connect(&athletes, &RecordList::replaced, this, &TeamsViewModel::recountAthletes);
    // Only the team text enters the tally, so edits of other named fields are skipped; an update
    // without a field name recounts to be sure.
    connect(&athletes, &RecordList::rowUpdated, this, [this](qsizetype, const QByteArray& field) {
        if (field.isEmpty() || field == "team")
            recountAthletes();
    });
    // Must come after the table and its count role exist, since recountAthletes() returns early
    // without a table and announces by m_countRole.
    recountAthletes();
    // The filters' signal covers later changes only; this applies the search text already in
    // force.
    applyFilters();
    if (navigator)
        navigator->registerLeaveGuard(this);
    // Sent last, so a handler that reads the rows finds them counted and filtered.
    emit rowsChanged();
    emit countChanged();
    emit totalCountChanged();
}

QAbstractItemModel* TeamsViewModel::rows() const
{
    return m_table.get();
}

int TeamsViewModel::count() const
{
    return m_table ? m_table->count() : 0;
}

int TeamsViewModel::totalCount() const
{
    return m_table ? m_table->sourceCount() : 0;
}

void TeamsViewModel::applyFilters()
{
    if (m_table && m_filters)
        m_table->filterIndex().setSearchText(m_filters->searchText());
}

void TeamsViewModel::recountAthletes()
{
    // m_copy is a QPointer and becomes null when the working copy is destroyed.
    if (!m_copy || !m_table)
        return;
    std::unordered_map<std::string, int> counts;
    // A text seen for the first time starts at 0, so athletes with "North", "North" and "South"
    // give North 2 and South 1.
    for (const Json& athlete : m_copy->fighters().fighters())
        ++counts[textKey(athlete, "team")];
    // Done before the announcements, because the count role reads m_athleteCounts.
    counts.swap(m_athleteCounts);
    // `counts` now holds the previous figures.
    auto figure = [](const std::unordered_map<std::string, int>& in, const std::string& label) {
        const auto it = in.find(label);
        return it == in.end() ? 0 : it->second;
    };
    // Only shown rows are visited; a team hidden by the search has its figure looked up when it is
    // read.
    for (int row = 0; row < m_table->count(); ++row) {
        const std::string label = textKey(*m_table->recordAt(row), "label");
        if (figure(counts, label) != figure(m_athleteCounts, label))
            m_table->announceRole(row, m_countRole);
    }
}

int TeamsViewModel::athleteCount(const QString& label) const
{
    const auto it = m_athleteCounts.find(label.toStdString());
    return it == m_athleteCounts.end() ? 0 : it->second;
}

QString TeamsViewModel::athleteCountKey(int count)
{
    // Zero and negative counts have no message; 1 takes the singular key and 2 or more the other.
    if (count <= 0)
        return {};
    return count == 1 ? QStringLiteral("TEAMS.athleteCount.one") : QStringLiteral("TEAMS.athleteCount.other");
}

void TeamsViewModel::setKeyWindow(QWindow* window)
{
    // Notifies only when setWindow() returns true.
    if (m_addRowKeys.setWindow(window))
        emit keyWindowChanged();
}

bool TeamsViewModel::commit(int row, int column, const QString& text)
{
    return m_table && m_table->commit(row, column, text);
}

void TeamsViewModel::remove(int row)
{
    const Json* team = m_table ? m_table->recordAt(row) : nullptr;
    if (!m_copy || !team)
        return;
    // The uuid path goes through the teams store. The other compares addresses, so a team with
    // equal contents is not removed along with this one.
    if (uuidOf(*team)) {
        m_copy->teams().remove(m_table->uuidAt(row));
        return;
    }
    // A team from a file without a text uuid cannot be named by one: it goes by itself.
    m_copy->teams().list().removeIf([team](const Json& record) { return &record == team; });
}

bool TeamsViewModel::add()
{
    const QString label = m_entry.value(kLabel);
    // A blank label leaves the entry as typed; country and state may be blank.
    if (!m_copy || isBlankText(label))
        return false;
    m_copy->teams().addTeam(label, m_entry.value(kCountry), m_entry.value(kState));
    // Cleared only after addTeam() has been given the values.
    m_entry.reset();
    return true;
}

QVariantMap TeamsViewModel::cellKey(int row, int column, int key, int modifiers) const
{
    // Takes both counts, as the search can leave fewer rows shown than there are teams. The
    // modifiers arrive from QML as a plain int.
    return gridKeyResult({row, column}, key, Qt::KeyboardModifiers(modifiers), ColumnCount, totalCount(), count());
}

bool TeamsViewModel::hasContent() const
{
    return m_entry.hasText({kLabel, kCountry, kState});
}

void TeamsViewModel::save()
{
    // Takes the same path as adding by hand, so the rule against blank names holds here too.
    add();
}

void TeamsViewModel::discard()
{
    // Drops only the add row's text; teams already added and cells already committed stay.
    m_entry.reset();
}

} // namespace kivora
