/*
 * Keeps the undo history as a row of steps with a cursor, m_done, between those done and those
 * undone. Changes reported through record() gather in m_pending while a Step is alive, and the
 * outermost Step's end passes them to commit(); a change reported outside a Step is committed at
 * once as its own step. commit() either joins the changes to the last step or drops the undone
 * steps and appends. undo() and redo() move the cursor and let the lists swap states, with
 * recording off meanwhile. Steps without a label key get one from their changes, in the second
 * half of the code.
 */
#include "model/change_history.h"
#include "model/json/json_access.h"
#include "model/record_list.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace kivora {

ChangeHistory::ChangeHistory(QObject* parent) : QObject(parent) {}

ChangeHistory::~ChangeHistory() = default;

StepLabel ChangeHistory::undoLabel() const
{
    // The cursor stands between the two neighbours: with 5 steps and m_done 3, undo would take
    // step 2 and redo step 3.
    return canUndo() ? m_steps[m_done - 1].label : StepLabel{};
}

StepLabel ChangeHistory::redoLabel() const
{
    return canRedo() ? m_steps[m_done].label : StepLabel{};
}

void ChangeHistory::record(ListChange change)
{
    // Also refuses what the lists report while apply() runs, so undoing never records itself.
    if (!recording() || !change.list)
        return;
    if (m_depth > 0) {
        m_pending.changes.push_back(std::move(change));
        return;
    }
    HistoryStep step;
    step.changes.push_back(std::move(change));
    // Carries no merge key, so it joins nothing and ends a merge run in progress.
    commit(std::move(step), false);
}

void ChangeHistory::open(StepLabel label, std::string mergeKey, bool closesMerge)
{
    // Only the outermost call, which finds the depth at 0, sets up m_pending; the merge key and
    // closesMerge of inner steps are ignored.
    if (m_depth++ > 0) {
        // An inner step joins the outer one; its name serves when the outer has none.
        if (!m_pendingNamed && !label.key.isEmpty()) {
            m_pending.label = std::move(label);
            m_pendingNamed = true;
        }
        return;
    }
    m_pending = HistoryStep{};
    m_pending.label = std::move(label);
    m_pendingNamed = !m_pending.label.key.isEmpty();
    m_pending.mergeKey = std::move(mergeKey);
    m_pendingCloses = closesMerge;
}

void ChangeHistory::close()
{
    // Inner steps only lower the depth, so every open() needs exactly one close(); the Step class
    // pairs them.
    if (--m_depth > 0)
        return;
    HistoryStep step = std::move(m_pending);
    m_pending = HistoryStep{};
    if (!m_pendingNamed)
        step.label = {};
    commit(std::move(step), m_pendingCloses);
}

void ChangeHistory::commit(HistoryStep step, bool closesMerge)
{
    // Joining needs the last step to be done and nothing to be redoable, as the added changes
    // build on the state that step left.
    const bool joins = m_mergeOpen && !step.mergeKey.empty() && m_done > 0 && m_done == m_steps.size()
        && m_steps.back().mergeKey == step.mergeKey;
    // A step that changed nothing leaves the redoable steps in place and emits nothing, yet it can
    // still end a merge run of its own key.
    if (step.changes.empty()) {
        if (joins && closesMerge)
            m_mergeOpen = false;
        return;
    }
    if (joins) {
        HistoryStep& top = m_steps.back();
        // Appended in recorded order, so the reverse walk of an undo passes through the joined
        // changes first.
        std::move(step.changes.begin(), step.changes.end(), std::back_inserter(top.changes));
        // An unnamed step that joins leaves an existing label alone; a named one replaces it.
        if (top.label.key.isEmpty() || !step.label.key.isEmpty())
            top.label = step.label.key.isEmpty() ? describeChanges(top.changes) : std::move(step.label);
    } else {
        // A new change makes the undone steps unreachable. With 5 steps and m_done 3, steps 3 and
        // 4 go, the new one becomes step 3 and m_done ends at 4.
        m_steps.erase(m_steps.begin() + static_cast<std::ptrdiff_t>(m_done), m_steps.end());
        if (step.label.key.isEmpty())
            step.label = describeChanges(step.changes);
        m_steps.push_back(std::move(step));
        if (m_steps.size() > maxSteps)
            m_steps.pop_front();
        // Taken from the size rather than incremented, because dropping the oldest step shifts the
        // others down by one.
        m_done = m_steps.size();
    }
    m_mergeOpen = !m_steps.back().mergeKey.empty() && !closesMerge;
    emit changed();
}

void ChangeHistory::apply(HistoryStep& step, bool forward)
{
    m_applying = true;
    if (forward) {
        for (ListChange& change : step.changes)
            change.list->apply(change);
    } else {
        // Last change first: a change's row numbers fit the list only as it stood right after that
        // change.
        for (auto it = step.changes.rbegin(); it != step.changes.rend(); ++it)
            it->list->apply(*it);
    }
    m_applying = false;
}

bool ChangeHistory::undo()
{
    // Refused inside an open Step, whose pending changes are not yet in m_steps and would be left
    // on top of the older state.
    if (!canUndo() || m_depth > 0 || m_applying)
        return false;
    // After an undo, the next step stands alone even if its merge key matches.
    m_mergeOpen = false;
    apply(m_steps[--m_done], false);
    emit changed();
    return true;
}

bool ChangeHistory::redo()
{
    if (!canRedo() || m_depth > 0 || m_applying)
        return false;
    m_mergeOpen = false;
    apply(m_steps[m_done++], true);
    emit changed();
    return true;
}

void ChangeHistory::clear()
{
    // The depth stays as it is, so a Step alive across this call still closes in balance; it then
    // commits only what was recorded afterwards.
    m_steps.clear();
    m_done = 0;
    m_mergeOpen = false;
    m_pending = HistoryStep{};
    emit changed();
}

ChangeHistory::Step::Step(ChangeHistory* history, StepLabel label, std::string mergeKey, bool closesMerge)
    : m_history(history)
{
    if (m_history)
        m_history->open(std::move(label), std::move(mergeKey), closesMerge);
}

ChangeHistory::Step::~Step()
{
    if (m_history)
        m_history->close();
}

ChangeHistory::Fresh::Fresh(ChangeHistory* history) : m_history(history)
{
    // A counter rather than a flag, so instances may nest and recording resumes when the last one
    // goes.
    if (m_history)
        ++m_history->m_suspended;
}

ChangeHistory::Fresh::~Fresh()
{
    if (!m_history)
        return;
    --m_history->m_suspended;
    if (!m_keep)
        m_history->clear();
}

// ---- labels made from the changes ----

namespace {

// The order is the precedence in describeChanges(), lowest first, and also the index into the
// table of keysOf().
enum ListRank { Athletes, AgeClasses, Pools, Teams, WeightClasses, Other };

ListRank rankOf(const RecordList* list)
{
    // Depends on the object names the stores give their lists; a renamed list falls to Other and
    // gets the general labels.
    const QString name = list->objectName();
    if (name == u"fighters")
        return Athletes;
    if (name == u"ageClasses")
        return AgeClasses;
    if (name == u"pools")
        return Pools;
    if (name == u"teams")
        return Teams;
    if (name == u"weightClasses")
        return WeightClasses;
    return Other;
}

// The record a change is about, in the state the list has right after it.
const Json* subject(const ListChange& change)
{
    if (change.kind == ListChange::Kind::Rows) {
        // Removed rows are no longer in the list, so the first one is read from the change itself.
        if (!change.rowsInList)
            return change.records.empty() ? nullptr : &change.records.front();
        // A later change of the same step may have shortened the list; out of range gives no
        // record and hence an empty name.
        return change.row < change.list->size() ? &change.list->at(change.row) : nullptr;
    }
    if (change.kind == ListChange::Kind::Field)
        return change.row < change.list->size() ? &change.list->at(change.row) : nullptr;
    return nullptr;
}

QString nameOf(ListRank rank, const Json* record)
{
    if (!record)
        return {};
    if (rank == Athletes)
        return athleteNameOf(*record);
    return textOf(*record, "label").trimmed();
}

// The message key of a member's column title; empty for a member no view shows.
QString fieldKeyOf(ListRank rank, const std::string& field)
{
    static const char* const athleteFields[] = {"lastName", "firstName", "sex", "yearOfBirth", "weight", "team"};
    static const char* const teamFields[] = {"label", "country", "state"};
    static const char* const ageFields[] = {"label", "max", "fightTime", "injuryTime", "osaekomiTime"};
    static const char* const weightFields[] = {"label", "sex", "max"};
    const auto known = [&field](const auto& fields) {
        return std::any_of(std::begin(fields), std::end(fields), [&](const char* f) { return field == f; });
    };
    const QString name = QString::fromStdString(field);
    switch (rank) {
    case Athletes: return known(athleteFields) ? QStringLiteral("ATHLETES.col.") + name : QString();
    case Teams: return known(teamFields) ? QStringLiteral("TEAMS.col.") + name : QString();
    case AgeClasses: return known(ageFields) ? QStringLiteral("CLASSES.ageClasses.col.") + name : QString();
    case WeightClasses:
        // The member holds a uuid, but its column title goes by another key.
        if (field == "ageClassUuid")
            return QStringLiteral("CLASSES.weightClasses.col.ageClass");
        return known(weightFields) ? QStringLiteral("CLASSES.weightClasses.col.") + name : QString();
    case Pools:
    case Other: return {};
    }
    return {};
}

// Message keys by list: rows added (one, several), rows removed (one, several),
// the whole list changed.
struct ListKeys {
    const char* addOne;
    const char* addMany;
    const char* removeOne;
    const char* removeMany;
    const char* whole;
};

const ListKeys& keysOf(ListRank rank)
{
    // One entry per ListRank value, in the same order; a change to the enum must be made here too.
    static const std::array<ListKeys, 6> keys{{
        {"UNDO.step.addAthlete", "UNDO.step.addAthletes", "UNDO.step.removeAthlete", "UNDO.step.removeAthletes",
         "UNDO.step.changeAthletes"},
        {"UNDO.step.addAgeClass", "UNDO.step.changeClasses", "UNDO.step.removeAgeClass", "UNDO.step.changeClasses",
         "UNDO.step.changeClasses"},
        {"UNDO.step.changePools", "UNDO.step.changePools", "UNDO.step.changePools", "UNDO.step.changePools",
         "UNDO.step.changePools"},
        {"UNDO.step.addTeam", "UNDO.step.addTeams", "UNDO.step.removeTeam", "UNDO.step.removeTeams",
         "UNDO.step.changeTeams"},
        {"UNDO.step.addWeightClass", "UNDO.step.changeClasses", "UNDO.step.removeWeightClass",
         "UNDO.step.changeClasses", "UNDO.step.changeClasses"},
        {"UNDO.step.change", "UNDO.step.change", "UNDO.step.change", "UNDO.step.change", "UNDO.step.change"},
    }};
    return keys[static_cast<size_t>(rank)];
}

} // namespace

QString athleteNameOf(const Json& athlete)
{
    const QString first = textOf(athlete, "firstName").trimmed();
    const QString last = textOf(athlete, "lastName").trimmed();
    return (first.isEmpty() || last.isEmpty()) ? first + last : first + u' ' + last;
}

StepLabel describeChanges(const std::vector<ListChange>& changes)
{
    const ListChange* main = nullptr;
    ListRank best = Other;
    for (const ListChange& change : changes) {
        const ListRank rank = rankOf(change.list);
        // Strictly less, so the first change wins among equals; an added team followed by an added
        // athlete is named after the athlete.
        if (!main || rank < best) {
            main = &change;
            best = rank;
        }
    }
    if (!main)
        return {};
    const ListKeys& keys = keysOf(best);
    StepLabel label;
    label.name = nameOf(best, subject(*main));
    switch (main->kind) {
    case ListChange::Kind::Rows: {
        // A step may add or remove several runs of rows; they count together.
        qsizetype rows = 0;
        for (const ListChange& change : changes) {
            // Only rows of the same list going the same way count: runs of 2 and 3 added athletes
            // give 5 and the "several" key, while removed ones are left out.
            if (change.list == main->list && change.kind == ListChange::Kind::Rows
                && change.rowsInList == main->rowsInList)
                rows += change.count;
        }
        label.count = rows;
        const bool added = main->rowsInList;
        label.key = QString::fromLatin1(rows == 1 ? (added ? keys.addOne : keys.removeOne)
                                                  : (added ? keys.addMany : keys.removeMany));
        break;
    }
    case ListChange::Kind::Field:
        // Handled before fieldKeyOf(), which has no titles for pools and would lead to the general
        // record label.
        if (best == Pools && main->field == "ageClassUuid") {
            label.key = QStringLiteral("UNDO.step.poolAgeClass");
            break;
        }
        label.fieldKey = fieldKeyOf(best, main->field);
        label.key = label.fieldKey.isEmpty() ? QStringLiteral("UNDO.step.editRecord") : QStringLiteral("UNDO.step.edit");
        break;
    case ListChange::Kind::Whole:
        label.key = QString::fromLatin1(keys.whole);
        label.name.clear();
        break;
    }
    return label;
}

} // namespace kivora
