/*
 * Shows the teams as a table and keeps beside it a tally of athletes per team text. Signals from
 * the athlete list lead to recountAthletes(), which rebuilds the tally and announces the shown
 * rows whose figure changed; the table's count role then reads the new figure. Removal through
 * requestRemove() consults the same tally: a team with no athletes goes at once, otherwise the
 * question is held until it is confirmed or cancelled, or the team list changes.
 */
#include "views/teams/teams_view_model.h"
#include "model/json/json_access.h"
#include "model/lists/record_table_model.h"
#include "model/text_reading.h"
#include "model/view_filters.h"
#include "model/working_copy.h"

namespace kivora {
namespace {

// Names of the add row's fields; add() reads the entry by them and hasContent() checks it by them.
const QString kLabel = QStringLiteral("label");
const QString kCountry = QStringLiteral("country");
const QString kState = QStringLiteral("state");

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
    const Json* value = member(record, field);
    if (value && value->is_string())
        return value->get_ref<const std::string&>();
    return textOf(value).toStdString();
}

// A label without an entry counts as 0, since the tally only holds texts that some athlete
// carries.
int figureOf(const std::unordered_map<std::string, int>& counts, const std::string& label)
{
    const auto it = counts.find(label);
    return it == counts.end() ? 0 : it->second;
}

} // namespace

// A column added to teamColumns() also needs an enum entry before ColumnCount.
TeamsViewModel::TeamsViewModel(QObject* parent) : RecordTableViewModel(ColumnCount, {}, parent) {}

TeamsViewModel::~TeamsViewModel()
{
    // The table's count role reads m_athleteCounts, which goes first otherwise.
    m_table.reset();
}

std::unique_ptr<RecordTableModel> TeamsViewModel::makeTable(WorkingCopy& copy)
{
    // The collection's own order: no sort.
    auto table = std::make_unique<RecordTableModel>(copy.teams().list(), teamColumns(),
                                                    RecordFilterIndex::Config{{"label", "country", "state"}, {}});
    // The lambda looks the figure up when called, so the table follows each new tally without
    // being rebuilt. The returned role number is kept for announceRole().
    m_countRole = table->addDerivedRole({"athleteCount", {"label"}, [this](const Json& team) {
        const auto it = m_athleteCounts.find(textKey(team, "label"));
        return QVariant(it == m_athleteCounts.end() ? 0 : it->second);
    }});
    return table;
}

// Relabelling a team needs no recount: the tally is keyed by the athletes' text, and the count
// role looks up the new label.
void TeamsViewModel::followSources(WorkingCopy& copy)
{
    const RecordList& athletes = copy.fighters().list();
    connect(&athletes, &RecordList::rowsInserted, this, &TeamsViewModel::recountAthletes);
    connect(&athletes, &RecordList::rowsRemoved, this, &TeamsViewModel::recountAthletes);
    connect(&athletes, &RecordList::replaced, this, &TeamsViewModel::recountAthletes);
    // An update that names no field may have touched the team, so it recounts too; one that names
    // another field cannot alter the tally.
    connect(&athletes, &RecordList::rowUpdated, this, [this](qsizetype, const QByteArray& field) {
        if (field.isEmpty() || field == "team")
            recountAthletes();
    });
    // The question names a team of the list as it was: any change drops it.
    connect(&copy.teams().list(), &RecordList::changed, this, &TeamsViewModel::cancelRemove);
    // The connections report later changes only, so the first tally is taken here. It needs m_copy
    // and m_table to be set already.
    recountAthletes();
}

void TeamsViewModel::applyFilters()
{
    if (m_table && m_filters)
        m_table->filterIndex().setSearchText(m_filters->searchText());
}

void TeamsViewModel::recountAthletes()
{
    if (!m_copy || !m_table)
        return;
    std::unordered_map<std::string, int> counts;
    for (const Json& athlete : m_copy->fighters().fighters())
        ++counts[textKey(athlete, "team")];
    // Swapped before anything is announced, so a view that reads the role again in response gets
    // the new figure.
    counts.swap(m_athleteCounts);
    // `counts` now holds the previous figures.
    auto figure = [](const std::unordered_map<std::string, int>& in, const std::string& label) {
        const auto it = in.find(label);
        return it == in.end() ? 0 : it->second;
    };
    for (int row = 0; row < m_table->count(); ++row) {
        const std::string label = textKey(*m_table->recordAt(row), "label");
        // If an athlete moves from "A" to "B", the tally goes from A 2, B 1 to A 1, B 2, and only
        // rows labelled A or B are announced. A label that lost its last athlete compares as 1
        // against 0.
        if (figure(counts, label) != figure(m_athleteCounts, label))
            m_table->announceRole(row, m_countRole);
    }
}

int TeamsViewModel::athleteCount(const QString& label) const
{
    // Matches the whole text exactly, so "Red" and "red" have separate figures.
    const auto it = m_athleteCounts.find(label.toStdString());
    return it == m_athleteCounts.end() ? 0 : it->second;
}

QString TeamsViewModel::athleteCountKey(int count)
{
    if (count <= 0)
        return {};
    return count == 1 ? QStringLiteral("TEAMS.athleteCount.one") : QStringLiteral("TEAMS.athleteCount.other");
}

// A team without a uuid is matched by its address, so another record with the same contents stays.
void TeamsViewModel::remove(int row)
{
    const Json* team = m_table ? m_table->recordAt(row) : nullptr;
    if (!m_copy || !team)
        return;
    if (uuidOf(*team)) {
        m_copy->teams().remove(m_table->uuidAt(row));
        return;
    }
    // A team from a file without a text uuid cannot be named by one: it goes by itself.
    m_copy->teams().list().removeIf([team](const Json& record) { return &record == team; });
}

void TeamsViewModel::requestRemove(int row)
{
    const Json* team = m_table ? m_table->recordAt(row) : nullptr;
    if (!team)
        return;
    const int athletes = figureOf(m_athleteCounts, textKey(*team, "label"));
    if (athletes == 0) {
        remove(row);
        return;
    }
    // Label and count are copied as they stand at the time of asking. Asking about another team
    // replaces the open question.
    m_asked = AskedRemoval{team, textOf(*team, "label"), athletes};
    emit removeQuestionChanged();
}

void TeamsViewModel::confirmRemove()
{
    if (!m_asked)
        return;
    // The question is closed before the removal: the list change then reaches cancelRemove() with
    // nothing open, and the signal is not sent twice.
    const void* team = m_asked->record;
    m_asked.reset();
    emit removeQuestionChanged();
    // The row the team is shown at now (none when it went meanwhile).
    for (int row = 0; m_table && row < m_table->count(); ++row) {
        // A search may have moved the team since the question opened, say from row 5 to row 2, so
        // it is found by address and not by a remembered row.
        if (m_table->recordAt(row) == team) {
            remove(row);
            return;
        }
    }
}

void TeamsViewModel::cancelRemove()
{
    // Runs on every change of the team list, so it signals only if a question was open.
    if (!m_asked)
        return;
    m_asked.reset();
    emit removeQuestionChanged();
}

QString TeamsViewModel::removeQuestionKey() const
{
    if (!m_asked)
        return {};
    // The count is at least 1 here, as requestRemove() opens no question for 0.
    return m_asked->athletes == 1 ? QStringLiteral("TEAMS.confirmRemove.one")
                                  : QStringLiteral("TEAMS.confirmRemove.other");
}

bool TeamsViewModel::add()
{
    const QString label = m_entry.value(kLabel);
    // Only the label is required; a refused entry keeps what was typed.
    if (!m_copy || isBlankText(label))
        return false;
    m_copy->teams().addTeam(label, m_entry.value(kCountry), m_entry.value(kState));
    m_entry.reset();
    return true;
}

bool TeamsViewModel::hasContent() const
{
    // Country and state are checked too, though add() requires only the label.
    return m_entry.hasText({kLabel, kCountry, kState});
}

} // namespace kivora
