/*
 * Presents the class catalog as a Qt list model and keeps the view in step with two record lists
 * through small row changes. Structural changes in either list and changed options lead to
 * refresh, which lists the rows anew and has applyByRows turn the difference into removals, moves
 * and insertions, or else resets. Rows are matched between listings by m_keys, which runs parallel
 * to m_rows. Field values are not stored but read from the record lists when data is called, so a
 * changed field needs its own dataChanged. Typed entries and label editing are held by uuid, apart
 * from the rows.
 */
#include "views/classes/class_rows_model.h"
#include "model/value_text.h"
#include "model/json/json_access.h"

#include <algorithm>
#include <utility>
#include <unordered_map>

namespace kivora {
namespace {

// More steps than this (row runs removed or inserted, blocks moved) and a reset
// is cheaper for the view than hearing them one by one.
constexpr int kMaxSteps = 256;

// Indexed by the value of ClassRowKind, so the order has to follow the enum.
const char* const kKindNames[] = {"add", "section", "empty", "ageClass", "weightClass", "addWeight"};

// Positions (into `seq`) of a longest strictly increasing subsequence.
std::vector<bool> longestIncreasing(const std::vector<int>& seq)
{
    // For each length, tails holds the position of the smallest value that ends a run of that
    // length, and before links a position to its predecessor. For {2, 0, 1}, 0 replaces 2 as the
    // tail of length one, 1 extends it, and positions 1 and 2 are marked.
    std::vector<int> tails;       // positions of the smallest tail of each length
    std::vector<int> before(seq.size(), -1);
    for (int i = 0; i < static_cast<int>(seq.size()); ++i) {
        // lower_bound finds the first tail not below the value, so an equal value replaces it and
        // the run stays strictly increasing.
        auto it = std::lower_bound(tails.begin(), tails.end(), seq[static_cast<size_t>(i)],
                                   [&](int pos, int value) { return seq[static_cast<size_t>(pos)] < value; });
        if (it != tails.begin())
            before[static_cast<size_t>(i)] = *(it - 1);
        if (it == tails.end())
            tails.push_back(i);
        else
            *it = i;
    }
    std::vector<bool> in(seq.size(), false);
    // Follows the links back from the end of the longest run; -1 stops it, at once for an empty
    // sequence.
    for (int i = tails.empty() ? -1 : tails.back(); i >= 0; i = before[static_cast<size_t>(i)])
        in[static_cast<size_t>(i)] = true;
    return in;
}

// Moves in place by one rotation. In a b c d, moving one from 3 behind 0 gives a d b c, and moving
// one from 0 behind 2 gives b c a d. Both first and after count before the move, and after must
// lie outside the block.
template <typename T>
void moveBlock(std::vector<T>& v, int first, int count, int after)
{
    // Puts v[first, first + count) right behind v[after] (-1: at the front).
    if (first > after)
        std::rotate(v.begin() + after + 1, v.begin() + first, v.begin() + first + count);
    else
        std::rotate(v.begin() + first, v.begin() + first + count, v.begin() + after + 1);
}

} // namespace

ClassRowsModel::ClassRowsModel(RecordList& ageClasses, RecordList& weightClasses, QObject* parent)
    : QAbstractListModel(parent), m_ages(ageClasses), m_weights(weightClasses)
{
    // Rows hold store positions, and an insertion or removal shifts those, so both lead to a new
    // listing. A replaced list may have nothing in common with the old one and gets a reset.
    for (RecordList* list : {&m_ages, &m_weights}) {
        connect(list, &RecordList::rowsInserted, this, [this] { refresh(); });
        connect(list, &RecordList::rowsRemoved, this, [this] { refresh(); });
        connect(list, &RecordList::replaced, this, [this] { refresh(true); });
    }
    connect(&m_ages, &RecordList::rowUpdated, this, &ClassRowsModel::ageRowUpdated);
    connect(&m_weights, &RecordList::rowUpdated, this, &ClassRowsModel::weightRowUpdated);
    // The first listing is set directly, as there is no earlier state to compare with and no view
    // to tell.
    m_index = ClassCatalogIndex(m_ages.records(), m_weights.records());
    m_rows = listClassRows(m_index, m_options);
    m_keys = keysOf(m_rows);
}

int ClassRowsModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QHash<int, QByteArray> ClassRowsModel::roleNames() const
{
    return {
        {KindRole, "kind"},
        {SectionRole, "section"},
        {SexRole, "sex"},
        {UuidRole, "uuid"},
        {AgeClassUuidRole, "ageClassUuid"},
        {LabelRole, "label"},
        {MaxRole, "max"},
        {FightTimeRole, "fightTime"},
        {InjuryTimeRole, "injuryTime"},
        {OsaekomiTimeRole, "osaekomiTime"},
        {CollapsedRole, "collapsed"},
        {EditingLabelRole, "editingLabel"},
        {EntryRole, "entry"},
        {MaxEditRole, "maxEdit"},
        {FightTimeEditRole, "fightTimeEdit"},
        {InjuryTimeEditRole, "injuryTimeEdit"},
        {OsaekomiTimeEditRole, "osaekomiTimeEdit"},
    };
}

// Null outside the rows. The pointer leads into m_rows and is no longer good after a refresh.
const ClassRow* ClassRowsModel::rowAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_rows.size()))
        return nullptr;
    return &m_rows[static_cast<size_t>(row)];
}

// Also answers for weight-class and add-weight rows, which carry the position of their age class.
// The position is checked against the store as well, because the list may have shrunk before the
// rows follow.
const Json* ClassRowsModel::ageClassAt(int row) const
{
    const ClassRow* r = rowAt(row);
    if (!r || r->ageRow < 0 || r->ageRow >= m_ages.size())
        return nullptr;
    return &m_ages.at(r->ageRow);
}

// The kind is checked, so an add-weight row gets null although it stands among the weight classes.
const Json* ClassRowsModel::weightClassAt(int row) const
{
    const ClassRow* r = rowAt(row);
    if (!r || r->kind != ClassRowKind::WeightClass || r->weightRow < 0 || r->weightRow >= m_weights.size())
        return nullptr;
    return &m_weights.at(r->weightRow);
}

QVariant ClassRowsModel::textRole(const Json* record, std::string_view field) const
{
    return record ? textOf(*record, field) : QString();
}

QVariant ClassRowsModel::numberRole(const Json* record, std::string_view field, bool edited) const
{
    // Rows the role does not apply to give an empty string.
    if (!record)
        return QString();
    return edited ? editedValue(*record, field, m_language) : shownValue(*record, field, m_language);
}

void ClassRowsModel::setLanguage(const QString& language)
{
    if (language == m_language)
        return;
    m_language = language;
    // Only the numbers depend on the language, so no row moves and just these roles are announced.
    if (!m_rows.empty())
        emit dataChanged(index(0), index(rowCount() - 1),
                         {MaxRole, FightTimeRole, InjuryTimeRole, OsaekomiTimeRole, MaxEditRole, FightTimeEditRole,
                          InjuryTimeEditRole, OsaekomiTimeEditRole});
}

QVariant ClassRowsModel::data(const QModelIndex& index, int role) const
{
    const ClassRow* row = index.isValid() ? rowAt(index.row()) : nullptr;
    if (!row)
        return {};
    const bool isAge = row->kind == ClassRowKind::AgeClass;
    // Null for rows without a record of their own; the text and number roles below then come out
    // empty.
    const Json* own = isAge ? ageClassAt(index.row()) : weightClassAt(index.row());
    switch (role) {
    case KindRole: return QString::fromLatin1(kKindNames[static_cast<int>(row->kind)]);
    case SectionRole: return row->section;
    case SexRole: return row->section >= 0 ? QString::fromLatin1(kClassSectionSexes[static_cast<size_t>(row->section)]) : QString();
    case UuidRole: return qstring(recordUuid(*row));
    // For a weight class this is its owner, where UuidRole gives its own uuid.
    case AgeClassUuidRole: {
        const Json* age = ageClassAt(index.row());
        return age ? textOf(*age, "uuid") : QString();
    }
    case Qt::DisplayRole:
    case LabelRole: return textRole(own, "label");
    case MaxRole: return numberRole(own, "max", false);
    // The times belong to age classes alone, so a weight class passes null even if its record has
    // such a field.
    case FightTimeRole: return numberRole(isAge ? own : nullptr, "fightTime", false);
    case InjuryTimeRole: return numberRole(isAge ? own : nullptr, "injuryTime", false);
    case OsaekomiTimeRole: return numberRole(isAge ? own : nullptr, "osaekomiTime", false);
    case MaxEditRole: return numberRole(own, "max", true);
    case FightTimeEditRole: return numberRole(isAge ? own : nullptr, "fightTime", true);
    case InjuryTimeEditRole: return numberRole(isAge ? own : nullptr, "injuryTime", true);
    case OsaekomiTimeEditRole: return numberRole(isAge ? own : nullptr, "osaekomiTime", true);
    // The kind is tested first: the add row has section -1, which must not reach the array.
    case CollapsedRole: return row->kind == ClassRowKind::Section && m_options.collapsed[static_cast<size_t>(row->section)];
    case EditingLabelRole: return isEditingLabel(index.row());
    case EntryRole: return entryAt(index.row());
    default: return {};
    }
}

// The identity of a row's record. An add-weight row goes by its age class; a row without a record,
// or whose uuid is missing or no string, gets an empty string.
std::string ClassRowsModel::recordUuid(const ClassRow& row) const
{
    switch (row.kind) {
    case ClassRowKind::AgeClass:
    case ClassRowKind::AddWeight:
        if (row.ageRow >= 0 && row.ageRow < m_ages.size()) {
            const Json* uuid = member(m_ages.at(row.ageRow), "uuid");
            if (const auto* text = uuid ? uuid->get_ptr<const std::string*>() : nullptr)
                return *text;
        }
        return {};
    case ClassRowKind::WeightClass:
        if (row.weightRow >= 0 && row.weightRow < m_weights.size()) {
            const Json* uuid = member(m_weights.at(row.weightRow), "uuid");
            if (const auto* text = uuid ? uuid->get_ptr<const std::string*>() : nullptr)
                return *text;
        }
        return {};
    default:
        return {};
    }
}

// Builds one key per row from kind, section and uuid. An age class in section 0 with uuid X gets
// "dbX" and a second one like it "dbX#1"; the add row, with section -1, gets "aa". applyByRows
// needs distinct keys, since it maps them to positions.
std::vector<std::string> ClassRowsModel::keysOf(const std::vector<ClassRow>& rows) const
{
    std::vector<std::string> keys;
    keys.reserve(rows.size());
    std::unordered_map<std::string, int> seen;
    for (const ClassRow& row : rows) {
        std::string key;
        key += static_cast<char>('a' + static_cast<int>(row.kind));
        key += static_cast<char>('a' + row.section + 1);
        key += recordUuid(row);
        // Records sharing a uuid (a hand-made file) still give distinct rows.
        if (const int n = seen[key]++; n > 0)
            key += '#' + std::to_string(n);
        keys.push_back(std::move(key));
    }
    return keys;
}

int ClassRowsModel::rowOf(ClassRowKind kind, int section, const QString& uuid) const
{
    const std::string id = uuid.toStdString();
    // The first match wins when records share a uuid; section headers are found with an empty
    // uuid.
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const ClassRow& row = m_rows[static_cast<size_t>(r)];
        if (row.kind == kind && row.section == section && recordUuid(row) == id)
            return r;
    }
    return -1;
}

void ClassRowsModel::setSearchText(const QString& text)
{
    // An equal value ends here, as in the setters below, which spares a new listing.
    if (text == m_options.search)
        return;
    m_options.search = text;
    refresh();
}

void ClassRowsModel::setAgeClassFilter(const QString& uuid)
{
    std::string id = uuid.toStdString();
    if (id == m_options.ageClassUuid)
        return;
    m_options.ageClassUuid = std::move(id);
    refresh();
}

void ClassRowsModel::setShowWeightClasses(bool show)
{
    if (show == m_options.showWeightClasses)
        return;
    m_options.showWeightClasses = show;
    refresh();
}

void ClassRowsModel::setCollapsed(int section, bool collapsed)
{
    // The range is tested before the array is read.
    if (section < 0 || section >= kClassSectionCount || m_options.collapsed[static_cast<size_t>(section)] == collapsed)
        return;
    m_options.collapsed[static_cast<size_t>(section)] = collapsed;
    refresh();
    // The header keeps its key, so a refresh by steps announces nothing for it although its
    // collapsed state changed.
    const int header = rowOf(ClassRowKind::Section, section, QString());
    if (header >= 0)
        emit dataChanged(index(header), index(header), {CollapsedRole});
}

bool ClassRowsModel::isEditingLabel(int row) const
{
    const ClassRow* r = rowAt(row);
    // Remembered by uuid, so the state follows the record when its row moves.
    return r && r->kind == ClassRowKind::WeightClass && m_editing.contains(qstring(recordUuid(*r)));
}

void ClassRowsModel::setEditingLabel(int row, bool editing)
{
    const ClassRow* r = rowAt(row);
    if (!r || r->kind != ClassRowKind::WeightClass || isEditingLabel(row) == editing)
        return;
    const QString uuid = qstring(recordUuid(*r));
    if (editing)
        m_editing.insert(uuid);
    else
        m_editing.remove(uuid);
    emit dataChanged(index(row), index(row), {EditingLabelRole});
}

QString ClassRowsModel::entryKey(int section, const QString& ageClassUuid) const
{
    // The section is a plain number, so the first bar ends it, whatever the uuid holds.
    return QString::number(section) + QLatin1Char('|') + ageClassUuid;
}

QString ClassRowsModel::entryAt(int row) const
{
    const ClassRow* r = rowAt(row);
    if (!r || r->kind != ClassRowKind::AddWeight)
        return {};
    return m_entries.value(entryKey(r->section, qstring(recordUuid(*r))));
}

void ClassRowsModel::setEntry(int row, const QString& text)
{
    const ClassRow* r = rowAt(row);
    if (!r || r->kind != ClassRowKind::AddWeight || entryAt(row) == text)
        return;
    // Section and uuid are copied out first, as r points into m_rows and the loop below emits
    // signals.
    const int section = r->section;
    const std::string age = recordUuid(*r);
    const QString key = entryKey(section, qstring(age));
    // An emptied field is removed, so entries lists just those with text.
    if (text.isEmpty())
        m_entries.remove(key);
    else
        m_entries.insert(key, text);
    // Every row of this entry (two age classes may share a uuid).
    for (int other = 0; other < static_cast<int>(m_rows.size()); ++other) {
        const ClassRow& o = m_rows[static_cast<size_t>(other)];
        if (o.kind == ClassRowKind::AddWeight && o.section == section && recordUuid(o) == age)
            emit dataChanged(index(other), index(other), {EntryRole});
    }
}

std::vector<ClassRowsModel::Entry> ClassRowsModel::entries() const
{
    std::vector<Entry> out;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // Undoes entryKey: "1|abc" gives section 1 and uuid "abc".
        const qsizetype bar = it.key().indexOf(QLatin1Char('|'));
        out.push_back({it.key().left(bar).toInt(), it.key().mid(bar + 1), it.value()});
    }
    // In table order, so a save adds them as the user sees them.
    std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) { return a.section < b.section; });
    return out;
}

void ClassRowsModel::clearEntries()
{
    // Asked before clearing; with nothing stored no row needs telling.
    const bool had = !m_entries.isEmpty();
    m_entries.clear();
    if (!had)
        return;
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        if (m_rows[static_cast<size_t>(r)].kind == ClassRowKind::AddWeight)
            emit dataChanged(index(r), index(r), {EntryRole});
    }
}

void ClassRowsModel::ageRowUpdated(qsizetype position, const QByteArray& field)
{
    // The times move no row; a label or limit may reorder, show or hide rows.
    const bool relist = field != "fightTime" && field != "injuryTime" && field != "osaekomiTime";
    // Between beginFieldEdits and endFieldEdits the change is just noted; one field that needs a
    // new listing is enough to set the flag for the batch.
    if (m_fieldEdits > 0) {
        m_refreshDue = m_refreshDue || relist;
        m_editedRecords.emplace_back(ClassRowKind::AgeClass, static_cast<int>(position));
        return;
    }
    // The listing comes first, so announceRecord looks for the record among the new rows. The
    // announcement is still needed, since a row that keeps its place gets no signal from a refresh
    // by steps.
    if (relist)
        refresh();
    announceRecord(ClassRowKind::AgeClass, static_cast<int>(position), {});
}

void ClassRowsModel::weightRowUpdated(qsizetype position, const QByteArray&)
{
    // Unlike the times of an age class, a changed weight-class field leads to a new listing
    // whatever its name.
    if (m_fieldEdits > 0) {
        m_refreshDue = true;
        m_editedRecords.emplace_back(ClassRowKind::WeightClass, static_cast<int>(position));
        return;
    }
    refresh();
    announceRecord(ClassRowKind::WeightClass, static_cast<int>(position), {});
}

void ClassRowsModel::beginFieldEdits()
{
    // Counted, so batches may be nested. Only field updates are held back; inserted, removed or
    // replaced records still refresh at once.
    ++m_fieldEdits;
}

void ClassRowsModel::endFieldEdits()
{
    // An end without a begin is ignored, and inner ends just count down.
    if (m_fieldEdits == 0 || --m_fieldEdits > 0)
        return;
    // The flag is cleared before refresh sends signals, so a request noted by a listener meanwhile
    // is not lost.
    if (std::exchange(m_refreshDue, false))
        refresh();
    // Taken out before announcing, so changes noted by a listener do not get into this loop.
    const auto edited = std::exchange(m_editedRecords, {});
    // Looks for an earlier equal entry: edits of A, B, A announce A and B once each.
    for (size_t i = 0; i < edited.size(); ++i) {
        // One data change per record, however many of its fields changed.
        if (std::find(edited.begin(), edited.begin() + static_cast<std::ptrdiff_t>(i), edited[i]) ==
            edited.begin() + static_cast<std::ptrdiff_t>(i))
            announceRecord(edited[i].first, edited[i].second, {});
    }
}

void ClassRowsModel::announceRecord(ClassRowKind kind, int position, const QList<int>& roles)
{
    // Goes through all rows, because an age class can stand in up to three sections at once. An
    // empty role list tells the view that any role may have changed.
    for (int r = 0; r < static_cast<int>(m_rows.size()); ++r) {
        const ClassRow& row = m_rows[static_cast<size_t>(r)];
        if (row.kind == kind && (kind == ClassRowKind::AgeClass ? row.ageRow : row.weightRow) == position)
            emit dataChanged(index(r), index(r), roles);
    }
}

void ClassRowsModel::refresh(bool reset)
{
    // Rows and keys are made anew beside the old ones, as the comparison needs both.
    m_index = ClassCatalogIndex(m_ages.records(), m_weights.records());
    std::vector<ClassRow> next = listClassRows(m_index, m_options);
    std::vector<std::string> nextKeys = keysOf(next);
    // A false result comes before applyByRows has touched the rows or next, so the reset below can
    // still use them.
    if (!reset && applyByRows(next, nextKeys))
        return;
    beginResetModel();
    m_rows = std::move(next);
    m_keys = std::move(nextKeys);
    endResetModel();
}

// Counts the steps first, then removes, moves and inserts in that order: the rows shrink to the
// kept ones, those take their new order, and new rows fill the gaps. m_rows and m_keys change
// together between each begin and end call, because views may read the model as soon as the end
// call signals.
bool ClassRowsModel::applyByRows(std::vector<ClassRow>& next, std::vector<std::string>& nextKeys)
{
    const int oldCount = static_cast<int>(m_rows.size());
    const int newCount = static_cast<int>(next.size());
    // The keys are views into nextKeys, which must stay unchanged while this map is in use.
    std::unordered_map<std::string_view, int> nextAt;
    nextAt.reserve(nextKeys.size());
    for (int j = 0; j < newCount; ++j)
        nextAt.emplace(nextKeys[static_cast<size_t>(j)], j);

    // Where each row goes; the kept rows in their present order.
    std::vector<int> oldToNew(static_cast<size_t>(oldCount), -1);
    std::vector<bool> kept(static_cast<size_t>(newCount), false);
    std::vector<int> keptNew;
    int steps = 0;
    for (int i = 0; i < oldCount; ++i) {
        const auto it = nextAt.find(m_keys[static_cast<size_t>(i)]);
        if (it == nextAt.end()) {
            // Counted at the first row of a run, matching the single removal it becomes later.
            if (i == 0 || oldToNew[static_cast<size_t>(i - 1)] >= 0)
                ++steps; // a run of removed rows
            continue;
        }
        oldToNew[static_cast<size_t>(i)] = it->second;
        kept[static_cast<size_t>(it->second)] = true;
        keptNew.push_back(it->second);
    }
    // The longest run of kept rows already in order stays; the others move.
    const std::vector<bool> inOrder = longestIncreasing(keptNew);
    std::vector<bool> anchor(static_cast<size_t>(newCount), false);
    // Each moved row counts as one step, though neighbours may later go together, so the count is
    // never too low. Old rows A B C and new rows C A B give keptNew {1, 2, 0}: A and B stay and C
    // costs one step.
    for (size_t k = 0; k < keptNew.size(); ++k) {
        if (inOrder[k])
            anchor[static_cast<size_t>(keptNew[k])] = true;
        else
            ++steps;
    }
    for (int j = 0; j < newCount; ++j) {
        if (!kept[static_cast<size_t>(j)] && (j == 0 || kept[static_cast<size_t>(j - 1)]))
            ++steps; // a run of inserted rows
    }
    // No step means the same keys in the same order, so m_keys still holds and the view needs no
    // row signal.
    if (steps == 0) {
        m_rows = std::move(next); // positions in the store may have shifted
        return true;
    }
    // The last way out before anything changes, as a reset needs the old state whole.
    if (steps > kMaxSteps)
        return false;

    // Kept rows read the store as it is now, before the view hears of any step.
    for (int i = 0; i < oldCount; ++i) {
        // A removed row loses its positions, which may by now belong to another record; until it
        // goes, it reads as having none.
        const int j = oldToNew[static_cast<size_t>(i)];
        ClassRow& row = m_rows[static_cast<size_t>(i)];
        if (j >= 0)
            row = next[static_cast<size_t>(j)];
        else
            row.ageRow = row.weightRow = -1;
    }

    // From the bottom up, so rows above keep their index and oldToNew still fits them.
    for (int last = oldCount - 1; last >= 0;) {
        if (oldToNew[static_cast<size_t>(last)] >= 0) {
            --last;
            continue;
        }
        int first = last;
        while (first > 0 && oldToNew[static_cast<size_t>(first - 1)] < 0)
            --first;
        beginRemoveRows({}, first, last);
        m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
        m_keys.erase(m_keys.begin() + first, m_keys.begin() + last + 1);
        endRemoveRows();
        last = first - 1;
    }

    // Each moved row goes right behind the kept row before it in the new order;
    // neighbours that move together go as one block.
    std::vector<int> present = keptNew; // new index of each present row
    // New index of the kept row placed last, or -1 before the first. The kept rows up to it are
    // already in order among themselves.
    int previousKept = -1;
    for (int j = 0; j < newCount; ++j) {
        if (!kept[static_cast<size_t>(j)])
            continue;
        // Anchors are never moved; the others are arranged around them.
        if (anchor[static_cast<size_t>(j)]) {
            previousKept = j;
            continue;
        }
        const int from = static_cast<int>(std::find(present.begin(), present.end(), j) - present.begin());
        int count = 1;
        int lastOfBlock = j;
        // Extends the block while the next kept row is no anchor and already stands right behind
        // it. Rows still to be inserted are skipped, as they are not present yet.
        for (int k = j + 1; k < newCount && from + count < static_cast<int>(present.size()); ++k) {
            if (!kept[static_cast<size_t>(k)])
                continue;
            if (anchor[static_cast<size_t>(k)] || present[static_cast<size_t>(from + count)] != k)
                break;
            ++count;
            lastOfBlock = k;
        }
        const int after = previousKept < 0
            ? -1
            : static_cast<int>(std::find(present.begin(), present.end(), previousKept) - present.begin());
        // A block already in place is left alone, as beginMoveRows does not accept a move onto
        // itself.
        if (from != after + 1) {
            // Qt counts the destination before the move, as the row the block goes in front of, so
            // after + 1 fits upward and downward moves alike.
            const int destination = after + 1;
            beginMoveRows({}, from, from + count - 1, {}, destination);
            moveBlock(m_rows, from, count, after);
            moveBlock(m_keys, from, count, after);
            // present has to follow, because later rows are looked up in it.
            moveBlock(present, from, count, after);
            endMoveRows();
        }
        previousKept = lastOfBlock;
        // The loop goes on behind the block, whose rows are now placed.
        j = lastOfBlock;
    }

    // The kept rows now stand in their new order. Going upward, the rows before j are already
    // final, so j is the right place in m_rows as well as in next. With A and D kept and next
    // being A B C D, the run 1 to 2 goes in at 1.
    for (int j = 0; j < newCount;) {
        if (kept[static_cast<size_t>(j)]) {
            ++j;
            continue;
        }
        int last = j;
        while (last + 1 < newCount && !kept[static_cast<size_t>(last + 1)])
            ++last;
        beginInsertRows({}, j, last);
        m_rows.insert(m_rows.begin() + j, next.begin() + j, next.begin() + last + 1);
        m_keys.insert(m_keys.begin() + j, nextKeys.begin() + j, nextKeys.begin() + last + 1);
        endInsertRows();
        j = last + 1;
    }
    // The steps have to end exactly at the new listing; m_rows has gone through the same ones.
    Q_ASSERT(m_keys == nextKeys);
    return true;
}

} // namespace kivora
