/*
 * Holds records as a JSON array and turns each edit into up to three things: the change itself, an
 * entry in the history while one is recording, and the signals. Edits are recorded before they are
 * signalled, so a listener finds the history up to date. Quiet edits split this in two: the caller
 * edits first and announces afterwards. For undo and redo, apply flips a recorded change to its
 * other state, using the same signals but recording nothing.
 */
#include "model/record_list.h"
#include "model/change_history.h"
#include "model/text_reading.h"

#include <algorithm>

namespace kivora {

// The pointer leads into the record itself and is valid only until that record is changed, moved
// or destroyed.
const std::string* uuidOf(const Json& record)
{
    if (!record.is_object())
        return nullptr;
    auto it = record.find("uuid");
    if (it == record.end() || !it->is_string())
        return nullptr;
    return it->get_ptr<const std::string*>();
}

qsizetype indexOfUuid(const Json& list, std::string_view uuid)
{
    if (!list.is_array())
        return -1;
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string* id = uuidOf(list[i]);
        if (id && *id == uuid)
            return static_cast<qsizetype>(i);
    }
    return -1;
}

// A missing member differs from one holding null: setting null on a record without the field adds
// the member and returns true.
bool setField(Json& record, std::string_view field, Json value)
{
    if (!record.is_object())
        return false;
    auto it = record.find(field);
    if (it != record.end()) {
        if (*it == value)
            return false;
        *it = std::move(value);
        return true;
    }
    record[std::string(field)] = std::move(value);
    return true;
}

Json textJson(QStringView text)
{
    // The value must be a string before get_ref may be called, so an empty one is made first and
    // then filled in place.
    Json value = Json::string_t();
    assignUtf8(value.get_ref<std::string&>(), text);
    return value;
}

void setText(Json& slot, QStringView text)
{
    if (slot.is_string())
        assignUtf8(slot.get_ref<std::string&>(), text);
    else
        slot = textJson(text);
}

Json arrayOrEmpty(const Json& value)
{
    return value.is_array() ? value : Json::array();
}

Json arrayOrEmpty(Json&& value)
{
    return value.is_array() ? std::move(value) : Json::array();
}

RecordList::RecordList(QObject* parent) : QObject(parent) {}

qsizetype RecordList::indexOf(std::string_view uuid) const
{
    return indexOfUuid(m_records, uuid);
}

qsizetype RecordList::indexOf(const QString& uuid) const
{
    // The temporary string lives until the end of the full expression, so the view stays valid
    // throughout the search.
    return indexOf(std::string_view(utf8String(uuid)));
}

void RecordList::restore(Json records)
{
    m_records = arrayOrEmpty(std::move(records));
}

namespace {

ListChange changeOf(ListChange::Kind kind, qsizetype row = 0, qsizetype count = 0, bool rowsInList = true)
{
    ListChange change;
    change.kind = kind;
    change.row = row;
    change.count = count;
    change.rowsInList = rowsInList;
    return change;
}

} // namespace

bool RecordList::recording() const
{
    return m_history && m_history->recording();
}

// Call this only when recording() is true, as m_history is used here without a null check.
void RecordList::record(ListChange&& change)
{
    change.list = this;
    m_history->record(std::move(change));
}

void RecordList::append(Json record)
{
    // A copy left from an earlier quiet edit would no longer describe the list before the next
    // change, so it is dropped.
    m_before.reset();
    m_records.push_back(std::move(record));
    if (recording())
        this->record(changeOf(ListChange::Kind::Rows, size() - 1, 1));
    emit rowsInserted(size() - 1, 1);
    emit changed();
}

// Copies the whole list while recording, because edits made through the returned reference cannot
// be traced later. appendQuietly avoids that cost, since a row number and a count are enough to
// undo appended rows.
Json::array_t& RecordList::editQuietly()
{
    if (recording())
        m_before = m_records;
    else
        m_before.reset();
    return m_records.get_ref<Json::array_t&>();
}

void RecordList::appendQuietly(Json record)
{
    m_records.push_back(std::move(record));
}

// The caller notes size() before appending and passes it here. With 10 records before and 3
// appended, first is 10 and the signal says row 10, count 3; when nothing was appended, the call
// stays silent.
void RecordList::announceAppended(qsizetype first)
{
    m_before.reset();
    if (first >= size())
        return;
    if (recording())
        record(changeOf(ListChange::Kind::Rows, first, size() - first));
    emit rowsInserted(first, size() - first);
    emit changed();
}

qsizetype RecordList::removeUuid(std::string_view uuid)
{
    return removeIf([uuid](const Json& r) {
        const std::string* id = uuidOf(r);
        return id && *id == uuid;
    });
}

// Asks the predicate about all records before the first one goes, so it sees the list unchanged.
// Picking rows 1, 2 and 4 of five signals row 4, count 1, and then row 1, count 2; going from the
// back keeps the lower row numbers right.
qsizetype RecordList::removeIf(const std::function<bool(const Json&)>& remove)
{
    auto& items = m_records.get_ref<Json::array_t&>();
    std::vector<char> picked(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        picked[i] = remove(items[i]);
    const bool keep = recording();
    // Several runs are one change.
    ChangeHistory::Step step(keep ? m_history : nullptr);
    qsizetype removed = 0;
    // From the back, one run of neighbours at a time, so every signal's rows
    // are where the list then has them.
    size_t end = items.size();
    while (end > 0) {
        if (!picked[end - 1]) {
            --end;
            continue;
        }
        size_t begin = end - 1;
        while (begin > 0 && picked[begin - 1])
            --begin;
        const auto from = items.begin() + static_cast<std::ptrdiff_t>(begin);
        const auto to = items.begin() + static_cast<std::ptrdiff_t>(end);
        if (keep) {
            // The removed records move into the change, which is why rowsInList is false. The
            // erase below then drops just their emptied places.
            ListChange change = changeOf(ListChange::Kind::Rows, static_cast<qsizetype>(begin),
                                         static_cast<qsizetype>(end - begin), false);
            change.records.assign(std::make_move_iterator(from), std::make_move_iterator(to));
            record(std::move(change));
        }
        items.erase(from, to);
        removed += static_cast<qsizetype>(end - begin);
        emit rowsRemoved(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
        end = begin;
    }
    if (removed > 0) {
        m_before.reset();
        emit changed();
    }
    return removed;
}

bool RecordList::setField(qsizetype row, std::string_view field, Json value)
{
    if (row < 0 || row >= size())
        return false;
    Json& record = m_records[static_cast<size_t>(row)];
    if (!record.is_object())
        return false;
    auto it = record.find(field);
    if (it != record.end() && *it == value)
        return false;
    const bool had = it != record.end();
    // The swap puts the new value into the record and leaves the old one in `value`, where the
    // history entry picks it up without a copy.
    if (had)
        std::swap(*it, value);
    else
        record[std::string(field)] = std::move(value);
    // Recorded once the record holds its new value, which names the step.
    if (recording()) {
        ListChange change = changeOf(ListChange::Kind::Field, row);
        change.field.assign(field);
        // Lets undo tell a member that held a value, which is put back, from one that was not
        // there, which is erased.
        change.hasValue = had;
        if (had)
            change.value = std::move(value);
        this->record(std::move(change));
    }
    m_before.reset();
    emit rowUpdated(row, QByteArray(field.data(), static_cast<qsizetype>(field.size())));
    emit changed();
    return true;
}

bool RecordList::setFieldOf(std::string_view uuid, std::string_view field, Json value)
{
    return setField(indexOf(uuid), field, std::move(value));
}

void RecordList::replace(Json records)
{
    m_before.reset();
    Json previous = std::exchange(m_records, arrayOrEmpty(std::move(records)));
    if (recording()) {
        ListChange change = changeOf(ListChange::Kind::Whole);
        change.value = std::move(previous);
        record(std::move(change));
    }
    emit replaced();
    emit changed();
}

// Needs the copy taken by editQuietly; if none was kept, the signals still go out but no history
// entry is made.
void RecordList::announceReplaced()
{
    if (m_before && recording()) {
        ListChange change = changeOf(ListChange::Kind::Whole);
        change.value = std::move(*m_before);
        record(std::move(change));
    }
    m_before.reset();
    emit replaced();
    emit changed();
}

// Each branch leaves in the change what is needed to go back, so the same object serves undo and
// redo in turn. Rows and positions fit only the list as it stood around that change, so changes
// must be undone newest first and redone in their original order.
void RecordList::apply(ListChange& change)
{
    m_before.reset();
    auto& items = m_records.get_ref<Json::array_t&>();
    switch (change.kind) {
    case ListChange::Kind::Rows: {
        const auto at = items.begin() + static_cast<std::ptrdiff_t>(change.row);
        // rowsInList says where the records are now: in the list, from which they are taken out,
        // or in the change, from which they are put back at the same row.
        if (change.rowsInList) {
            const auto to = at + static_cast<std::ptrdiff_t>(change.count);
            change.records.assign(std::make_move_iterator(at), std::make_move_iterator(to));
            items.erase(at, to);
            change.rowsInList = false;
            emit rowsRemoved(change.row, change.count);
        } else {
            items.insert(at, std::make_move_iterator(change.records.begin()),
                         std::make_move_iterator(change.records.end()));
            change.records.clear();
            change.records.shrink_to_fit();
            change.rowsInList = true;
            emit rowsInserted(change.row, change.count);
        }
        break;
    }
    case ListChange::Kind::Field: {
        Json& record = items[static_cast<size_t>(change.row)];
        auto it = record.find(change.field);
        const bool had = it != record.end();
        // The present value is saved before the member is overwritten or erased; it becomes the
        // change's value for the way back.
        Json current = had ? std::move(*it) : Json();
        if (!change.hasValue)
            record.erase(change.field);
        else if (had)
            *it = std::move(change.value);
        else
            record[change.field] = std::move(change.value);
        change.value = std::move(current);
        change.hasValue = had;
        emit rowUpdated(change.row, QByteArray::fromStdString(change.field));
        break;
    }
    case ListChange::Kind::Whole:
        // After the swap the change holds the list that was just current, ready for the opposite
        // step.
        std::swap(m_records, change.value);
        emit replaced();
        break;
    }
    emit changed();
}

} // namespace kivora
