/*
 * Turns the readiness report into a flat list of rows for a QML view and answers the two actions
 * on a row. Setup comes from componentComplete in QML or from a direct call to attach, and ends in
 * rebuild, which also follows report, locale and catalog changes and a toggle. Rows hold positions
 * into the report, and show walks back along them to the record. Which items are open is kept by
 * code, outside the rows, so it outlasts a rebuild.
 */
#include "views/check/check_view_model.h"
#include "model/value_text.h"

#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/json/json_access.h"
#include "model/text_reading.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"
#include "pools/readiness_monitor.h"
#include "views/navigation.h"
#include "views/record_focus.h"

#include <QQmlEngine>
#include <QStringList>
#include <algorithm>

namespace kivora {
namespace {

// The name is a view that need not end in a zero byte, so its length goes along.
QString codeKey(ReadinessCode code)
{
    const std::string_view name = readinessCodeName(code);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QString severityKey(ReadinessSeverity severity)
{
    const std::string_view name = readinessSeverityName(severity);
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// An index outside the list, negative included, gives a null value. That value is static because
// the result is a reference and must outlive the call.
const Json& at(const Json& list, int index)
{
    static const Json none;
    return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : none;
}

} // namespace

CheckViewModel::CheckViewModel(QObject* parent) : QObject(parent), m_rows(new CheckListModel(this)) {}

void CheckViewModel::componentComplete()
{
    // Without a scope the object stays unattached: nothing is built, openCount is 0 and allSet is
    // true.
    ContentScope* scope = ContentScope::of(qmlEngine(this));
    if (!scope)
        return;
    WorkingCopy* copy = scope->get<WorkingCopy>();
    PoolAnalysis* analysis = scope->get<PoolAnalysis>();
    ReadinessMonitor* monitor = scope->get<ReadinessMonitor>();
    L10nModule* l10n = scope->get<L10nModule>();
    // Copy, analysis and monitor are needed for any row; texts, navigator and focus may be
    // missing, each costing only its own feature.
    if (copy && analysis && monitor)
        attach(*copy, *analysis, *monitor, l10n ? &l10n->useL10n() : nullptr, scope->implementation<Navigator>(),
               scope->get<RecordFocus>());
}

void CheckViewModel::attach(WorkingCopy& copy, PoolAnalysis& analysis, ReadinessMonitor& monitor,
                            L10nInstance* texts, Navigator* navigator, RecordFocus* focus)
{
    m_copy = &copy;
    m_analysis = &analysis;
    m_monitor = &monitor;
    m_texts = texts;
    m_navigator = navigator;
    m_focus = focus;
    connect(&monitor, &ReadinessMonitor::changed, this, &CheckViewModel::rebuild);
    if (texts) {
        connect(texts, &L10nInstance::localeChanged, this, &CheckViewModel::rebuild);
        connect(texts, &L10nInstance::catalogChanged, this, &CheckViewModel::rebuild);
    }
    // The view opens on the present state, not on one a change ago.
    monitor.flush();
    // Called outright, so the first rows do not depend on flush reporting a change.
    rebuild();
}

int CheckViewModel::openCount() const
{
    // Also 0 once the monitor is destroyed, since the QPointer then reads as null.
    return m_monitor ? m_monitor->openCount() : 0;
}

bool CheckViewModel::allSet() const
{
    // No monitor counts as all set, in line with openCount being 0.
    return !m_monitor || m_monitor->report().allSet();
}

QString CheckViewModel::text(const QString& key, const Json& data) const
{
    // Without texts the key itself is shown and data is dropped.
    return m_texts ? m_texts->text(key, FormatData(data)) : key;
}

QString CheckViewModel::athleteName(int index) const
{
    // m_copy is used unchecked here and in recordText; rebuild has tested it before.
    const Json& athlete = at(m_copy->fighters().fighters(), index);
    const QString last = trimView(textOf(athlete, "lastName")).toString();
    const QString first = trimView(textOf(athlete, "firstName")).toString();
    if (last.isEmpty() && first.isEmpty())
        return text(QStringLiteral("CHECK.record.unnamed"));
    // With one part empty, joining them without a comma gives just the other: "" and "Mia" give
    // "Mia", while "Berg" and "Mia" give "Berg, Mia".
    return last.isEmpty() || first.isEmpty() ? last + first : last + QStringLiteral(", ") + first;
}

QString CheckViewModel::recordText(const ReadinessRecord& record) const
{
    switch (record.kind) {
    case ReadinessRecordKind::Athlete: {
        QString name = athleteName(record.index);
        const QString team = trimView(textOf(at(m_copy->fighters().fighters(), record.index), "team")).toString();
        return team.isEmpty() ? name : name + QStringLiteral(" · ") + team;
    }
    case ReadinessRecordKind::DuplicateGroup: {
        const Json& first = at(m_copy->fighters().fighters(), record.index);
        // The group goes by the record at its index, whose name and year stand for the whole
        // group; count is the number of members.
        return text(QStringLiteral("CHECK.record.duplicate"),
                    Json{{"name", athleteName(record.index).toStdString()},
                         {"year", shownValue(first, "yearOfBirth", m_texts ? m_texts->locale() : QString()).toStdString()},
                         {"count", record.members.size()}});
    }
    case ReadinessRecordKind::Team: {
        const QString label = trimView(textOf(at(m_copy->teams().teams(), record.index), "label")).toString();
        return label.isEmpty() ? text(QStringLiteral("CHECK.record.unnamed")) : label;
    }
    // Leaves the switch for the code below, which the other kinds do not reach.
    case ReadinessRecordKind::Pool:
        break;
    }
    // A pool by its place in the list, its age class and class, and its athletes.
    QStringList parts{text(QStringLiteral("CHECK.record.pool"), Json{{"number", record.index + 1}})};
    const auto& associations = m_analysis->associations();
    // An index outside the associations leaves just the number, one above the index: index 0 is
    // shown as 1.
    if (record.index >= 0 && static_cast<std::size_t>(record.index) < associations.size()) {
        const PoolAssociation& pool = associations[static_cast<std::size_t>(record.index)];
        QString cls;
        if (pool.effectiveAgeClass)
            cls = textOf(*pool.effectiveAgeClass, "label");
        // A defined class wins over a virtual one; with neither, weight stays empty.
        const QString weight = pool.definedClass ? textOf(*pool.definedClass, "label")
                             : pool.virtualClass ? qstring(pool.virtualClass->label) : QString();
        // Trimming removes the joining space when one of the two labels is missing, so "U15" or
        // "-40kg" can stand alone.
        cls = (cls + QLatin1Char(' ') + weight).trimmed();
        if (!cls.isEmpty())
            parts << cls;
        QStringList names;
        for (const Json* athlete : pool.athletes)
            names << trimView(textOf(*athlete, "lastName")).toString();
        if (!names.isEmpty())
            parts << names.join(QStringLiteral(", "));
    }
    return parts.join(QStringLiteral(" · "));
}

// Builds the whole list anew from the report and hands it to the list model in one go. Keys are
// made from codes, record kinds, indexes and uuids, never from translated text, so a change of
// language leaves them as they are.
void CheckViewModel::rebuild()
{
    // The QPointers turn null when their objects go, and the last rows then stay as they are.
    if (!m_monitor || !m_copy || !m_analysis)
        return;
    const ReadinessReport& report = m_monitor->report();
    std::vector<CheckRow> rows;
    for (std::size_t i = 0; i < report.items.size(); ++i) {
        const ReadinessItem& item = report.items[i];
        // A header goes before the first item and wherever the severity differs from the item
        // before. This counts on items of one severity standing together; scattered ones would
        // bring a second header with the same key.
        if (i == 0 || report.items[i - 1].severity != item.severity) {
            CheckRow section;
            section.kind = CheckRow::Section;
            section.severity = severityKey(item.severity);
            section.key = QStringLiteral("section/") + section.severity;
            section.severityText = text(QStringLiteral("CHECK.severity.") + section.severity);
            section.text = section.severityText;
            rows.push_back(std::move(section));
        }
        CheckRow head;
        head.kind = CheckRow::Item;
        head.code = codeKey(item.code);
        head.key = head.code;
        head.severity = severityKey(item.severity);
        head.severityText = text(QStringLiteral("CHECK.severity.") + head.severity);
        head.text = text(QStringLiteral("CHECK.code.") + head.code);
        head.count = item.count();
        // The set is asked by code, so an item that leaves the report and comes back is still
        // open.
        head.expanded = m_expanded.contains(head.code);
        head.item = static_cast<int>(i);
        rows.push_back(head);
        if (!head.expanded)
            continue;
        // Of 120 records, 50 get a row and the More row below counts the other 70.
        const int shown = std::min(item.count(), kShownRecords);
        for (int r = 0; r < shown; ++r) {
            const ReadinessRecord& record = item.records[static_cast<std::size_t>(r)];
            // Starts from the item's row, so code, severity, count and item position carry over
            // and only what differs is set.
            CheckRow row = head;
            row.kind = CheckRow::Record;
            row.key = head.code + QLatin1Char('/') + QString::number(static_cast<int>(record.kind)) + QLatin1Char('/')
                    + QString::number(record.index) + QLatin1Char('/') + qstring(record.uuid);
            row.text = recordText(record);
            row.showName = text(QStringLiteral("CHECK.showRecord"), Json{{"record", row.text.toStdString()}});
            // Position within the item's records, which show checks again before use.
            row.record = r;
            row.recordId = qstring(record.uuid);
            rows.push_back(std::move(row));
        }
        if (item.count() > shown) {
            CheckRow more = head;
            more.kind = CheckRow::More;
            more.key = head.code + QStringLiteral("/more");
            more.text = text(QStringLiteral("CHECK.more"), Json{{"count", item.count() - shown}});
            rows.push_back(std::move(more));
        }
    }
    // The rows are in place before the signal, so a listener that reads rows and counts together
    // sees one state.
    m_rows->setRows(std::move(rows));
    emit reportChanged();
}

void CheckViewModel::toggle(int row)
{
    const CheckRow* r = m_rows->rowAt(row);
    if (!r || r->kind != CheckRow::Item)
        return;
    // remove tells whether the code was there, so a closed item goes on to insert.
    if (!m_expanded.remove(r->code))
        m_expanded.insert(r->code);
    // Hands new rows to the model; r came from the old ones and must not be used after this.
    rebuild();
}

void CheckViewModel::show(int row)
{
    const CheckRow* r = m_rows->rowAt(row);
    if (!r || r->kind != CheckRow::Record || !m_monitor || !m_copy)
        return;
    // The report is read afresh and may be shorter than when the rows were built, so the row's
    // positions are checked against it.
    const ReadinessReport& report = m_monitor->report();
    if (r->item < 0 || static_cast<std::size_t>(r->item) >= report.items.size())
        return;
    const ReadinessItem& item = report.items[static_cast<std::size_t>(r->item)];
    if (r->record < 0 || r->record >= item.count())
        return;
    const ReadinessRecord& record = item.records[static_cast<std::size_t>(r->record)];

    RecordFocus::Request request;
    // Uuid and index both go along, so the receiver has the index even when the uuid is empty.
    request.uuid = qstring(record.uuid);
    request.index = record.index;
    switch (record.kind) {
    case ReadinessRecordKind::Athlete:
    case ReadinessRecordKind::DuplicateGroup: {
        // The search narrows the table to the name: for a group, to all of it.
        const Json& athlete = at(m_copy->fighters().fighters(), record.index);
        // The last name is searched, the first name only when the last is blank; with both blank
        // the search is empty.
        QString name = trimView(textOf(athlete, "lastName")).toString();
        if (name.isEmpty())
            name = trimView(textOf(athlete, "firstName")).toString();
        request.path = QStringLiteral("/athletes");
        request.search = name;
        break;
    }
    case ReadinessRecordKind::Pool:
        request.path = QStringLiteral("/pools");
        break;
    case ReadinessRecordKind::Team:
        request.path = QStringLiteral("/teams");
        break;
    }
    // The request is left before navigating, so the target view can find it when it opens. Without
    // a navigator it is still left.
    if (m_focus)
        m_focus->request(request);
    if (m_navigator)
        m_navigator->navigate(request.path);
}

} // namespace kivora
