/*
 * Backs the athletes grid: builds its table over the working copy's athletes, writes its cells and
 * adds athletes from the entry row. Rows arrive as shown positions and are turned into source rows
 * before the list is touched, since sorting and filtering move them. A team cell is written by two
 * paths, typeTeam() for each keystroke and AthletesTable::writeCell() on commit, which share one
 * history key so that they undo together. Sort settings are kept in members and applied to the
 * table once it exists; the filters are pushed into its index.
 */
#include "views/athletes/athletes_view_model.h"
#include "views/athletes/import_report.h"
#include "host/ui/content_scope.h"
#include "model/change_history.h"
#include "model/lists/record_table_model.h"
#include "model/lists/table_keys.h"
#include "model/text_reading.h"
#include "model/view_filters.h"
#include "model/working_copy.h"

#include <QQmlEngine>

namespace kivora {
namespace {

const QString kMale = QStringLiteral("male");
const QString kFemale = QStringLiteral("female");

// What the add row's team cell gives a new athlete: the typed text, trimmed, or
// else the label last picked or confirmed there.
QString entryTeam(const EntryDraft& entry)
{
    const QStringView typed = trimView(entry.value(QStringLiteral("team")));
    return typed.isEmpty() ? entry.value(QStringLiteral("pickedTeam")) : typed.toString();
}

CellParser sexValue()
{
    // The match is exact and case-sensitive: "male" gives a value, while "Male" or "m" gives
    // nullopt. Single letters are turned into these words by sexForKey() beforehand.
    return [](QStringView typed) -> std::optional<Json> {
        if (typed == kMale || typed == kFemale)
            return textJson(typed);
        return std::nullopt;
    };
}

// The live team typing of one athlete's cell and its confirmation are one step.
std::string liveTeamKey(const RecordList& athletes, int sourceRow)
{
    // typeTeam() and writeCell() must build the same key for the same athlete, or typing and
    // confirming would become separate steps. A uuid keeps the key stable when rows move; an
    // athlete without one in source row 3 gets "team-cell:3#".
    std::string key = "team-cell:";
    if (const std::string* uuid = uuidOf(athletes.at(sourceRow)))
        key += *uuid;
    else
        key += std::to_string(sourceRow) + '#';
    return key;
}

// setSex() commits by the enum value Sex, which is 2, so a column moved here without the enum
// would send its text to another field.
ColumnTable athleteColumns()
{
    // In the order of the grid's columns (AthletesViewModel::Column).
    return {
        {"lastName", ColumnKind::Text, cells::asTyped(), QStringLiteral("ATHLETES.col.lastName")},
        {"firstName", ColumnKind::Text, cells::asTyped(), QStringLiteral("ATHLETES.col.firstName")},
        {"sex", ColumnKind::Text, sexValue(), QStringLiteral("ATHLETES.col.sex")},
        {"yearOfBirth", ColumnKind::Number, cells::wholeNumberOrKeep(), QStringLiteral("ATHLETES.col.yearOfBirth")},
        {"weight", ColumnKind::Number, cells::decimalOrKeep(), QStringLiteral("ATHLETES.col.weight")},
        {"team", ColumnKind::Text, cells::asTyped(), QStringLiteral("ATHLETES.col.team")},
    };
}

// Serves both as the list of offered options and as the check in setSortField(). The names must
// match column fields above, because applySort() looks the column up by name.
const char* const kSortFields[] = {"lastName", "firstName", "yearOfBirth", "weight", "team"};

// The athletes' table: a committed team label gets its team record.
class AthletesTable final : public RecordTableModel {
public:
    // The table keeps references into the working copy, so the copy must outlive it. Sex and team
    // in the last list are the two fields that applyFilters() sets exact filters for.
    AthletesTable(WorkingCopy& copy)
        : RecordTableModel(copy.fighters().list(), athleteColumns(),
                           RecordFilterIndex::Config{{"lastName", "firstName", "team"}, {"sex", "team"}})
        , m_teams(copy.teams())
        , m_history(copy.history())
    {
    }

protected:
    bool writeCell(int sourceRow, const RecordColumn& column, Json value) override
    {
        if (column.field != "team")
            return RecordTableModel::writeCell(sourceRow, column, std::move(value));
        // Joins the live typing of the same cell and ends it.
        ChangeHistory::Step step(&m_history, {}, liveTeamKey(list(), sourceRow), true);
        // The label is copied out before the value is moved into the base call, after which the
        // value can no longer be relied on.
        QString label;
        if (value.is_string())
            label = QString::fromStdString(value.get<std::string>());
        const bool written = RecordTableModel::writeCell(sourceRow, column, std::move(value));
        // The live typing wrote the text already; confirming it still ensures the team.
        m_teams.ensureTeam(label);
        // The result tells about the field write alone, not about the team record. The step lives
        // until this return, so both changes fall within it.
        return written;
    }

private:
    TeamsStore& m_teams;
    ChangeHistory& m_history;
};

} // namespace

AthletesViewModel::AthletesViewModel(QObject* parent)
    : RecordTableViewModel(ColumnCount, QVariantMap{{QStringLiteral("sex"), kMale}}, parent)
{
}

// m_report is a QPointer, so a report destroyed before the view reads as null here and is left
// alone.
AthletesViewModel::~AthletesViewModel()
{
    // The report belongs to this showing of the view only.
    if (m_report)
        m_report->close();
}

void AthletesViewModel::componentComplete()
{
    RecordTableViewModel::componentComplete();
    // Without a content scope the report stays null, and the view works without it.
    if (ContentScope* scope = ContentScope::of(qmlEngine(this)))
        setImportReport(scope->get<ImportReport>());
}

void AthletesViewModel::setImportReport(ImportReport* report)
{
    // The view does not own the report, and swapping it does not close the earlier one.
    if (report == m_report)
        return;
    m_report = report;
    emit importReportChanged();
}

std::unique_ptr<RecordTableModel> AthletesViewModel::makeTable(WorkingCopy& copy)
{
    auto table = std::make_unique<AthletesTable>(copy);
    // "Ben Albers": how the row's remove button names the athlete.
    table->addDerivedRole({"fullName", {"firstName", "lastName"},
                           [](const Json& athlete) { return QVariant(athleteNameOf(athlete)); }});
    return table;
}

void AthletesViewModel::followSources(WorkingCopy& copy)
{
    connect(&copy.teams(), &TeamsStore::changed, this, &AthletesViewModel::teamLabelsChanged);
    // A sort chosen before the table existed was only stored, so it is applied now; this needs
    // m_table to be set already.
    applySort();
    emit teamLabelsChanged();
}

QStringList AthletesViewModel::teamLabels() const
{
    return m_copy ? m_copy->teams().sortedLabels() : QStringList();
}

QVariantList AthletesViewModel::sortOptions()
{
    QVariantList options;
    // The first option is {value: "lastName", textKey: "ATHLETES.col.lastName"}, the same text key
    // as that column's.
    for (const char* field : kSortFields)
        options.append(QVariantMap{{QStringLiteral("value"), QString::fromLatin1(field)},
                                   {QStringLiteral("textKey"), QStringLiteral("ATHLETES.col.") + QLatin1String(field)}});
    return options;
}

void AthletesViewModel::setSortField(const QString& field)
{
    // An unknown field is ignored without a signal. "sex" is refused too: it is a column but not a
    // sort field.
    if (field == m_sortField || std::find(std::begin(kSortFields), std::end(kSortFields), field) == std::end(kSortFields))
        return;
    // The member is set first because applySort() reads it, and the signal comes last so listeners
    // find the table already sorted.
    m_sortField = field;
    applySort();
    emit sortChanged();
}

void AthletesViewModel::setSortDescending(bool descending)
{
    if (descending == m_descending)
        return;
    m_descending = descending;
    applySort();
    emit sortChanged();
}

void AthletesViewModel::applySort()
{
    if (m_table)
        m_table->sortByColumn(m_table->columnOf(m_sortField.toLatin1()), m_descending);
}

void AthletesViewModel::applyFilters()
{
    // Does nothing until both the table and the filters are there.
    if (!m_table || !m_filters)
        return;
    RecordFilterIndex& index = m_table->filterIndex();
    // Each setter rebuilds only when its value changed.
    index.setExactFilter("sex", m_filters->sexFilter());
    index.setExactFilter("team", m_filters->teamFilter());
    index.setSearchText(m_filters->searchText());
}

void AthletesViewModel::typeTeam(int row, const QString& text)
{
    if (!m_copy || !m_table)
        return;
    // The shown row becomes a position in the unsorted, unfiltered list; a negative result means
    // there is no such row.
    const int source = m_table->sourceRow(row);
    if (source < 0)
        return;
    RecordList& athletes = m_copy->fighters().list();
    // Unlike the step in writeCell(), this one is not told to end, so typing "B", then "Be" stays
    // one step until the cell is confirmed.
    ChangeHistory::Step step(&m_copy->history(), {}, liveTeamKey(athletes, source));
    // Writes to the list directly instead of through the table's writeCell(), which would ensure a
    // team for "B" and "Be" as well.
    athletes.setField(source, "team", textJson(text));
}

void AthletesViewModel::setSex(int row, const QString& sex)
{
    commit(row, Sex, sex);
}

void AthletesViewModel::remove(int row)
{
    if (!m_copy || !m_table)
        return;
    // The store removes by uuid, so the current sort and filter do not matter; the check below
    // keeps a row that is not shown from reaching it.
    const QString uuid = m_table->uuidAt(row);
    if (m_table->sourceRow(row) >= 0)
        m_copy->fighters().remove(uuid);
}

bool AthletesViewModel::add()
{
    const QString lastName = m_entry.value(QStringLiteral("lastName"));
    const QString firstName = m_entry.value(QStringLiteral("firstName"));
    // One name is enough: "Kaya" without a first name is added. On refusal the entry is left as it
    // is.
    if (!m_copy || (isBlankText(lastName) && isBlankText(firstName)))
        return false;
    FighterEntry fighter;
    fighter.lastName = lastName;
    fighter.firstName = firstName;
    fighter.sex = m_entry.value(QStringLiteral("sex"));
    fighter.yearOfBirth = m_entry.value(QStringLiteral("yearOfBirth"));
    fighter.weight = m_entry.value(QStringLiteral("weight"));
    fighter.team = entryTeam(m_entry);
    m_copy->fighters().addFighter(fighter);
    // Several athletes of one sex are entered without toggling each time.
    m_entry.reset({QStringLiteral("sex")});
    return true;
}

QStringList AthletesViewModel::teamsMatching(const QStringList& labels, const QString& typed)
{
    return labelsContaining(labels, typed);
}

QString AthletesViewModel::sexForKey(const QString& text)
{
    // Only the single letter counts, so "male" typed in full gives "". The words returned are the
    // ones sexValue() accepts.
    if (text == u"m" || text == u"M")
        return kMale;
    if (text == u"f" || text == u"F" || text == u"w" || text == u"W")
        return kFemale;
    return {};
}

// After add() only the sex remains in the entry, so the guard has nothing to hold back. A picked
// team counts even when the team text is empty.
bool AthletesViewModel::hasContent() const
{
    // A toggled sex alone is no entry.
    return m_entry.hasText({QStringLiteral("lastName"), QStringLiteral("firstName"), QStringLiteral("yearOfBirth"),
                            QStringLiteral("weight"), QStringLiteral("team"), QStringLiteral("pickedTeam")});
}

} // namespace kivora
