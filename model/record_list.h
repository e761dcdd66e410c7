#pragma once
// A collection of the working copy held as a JSON array of records, with the row
// signals the views follow, and small helpers on such arrays. Records of an
// unexpected type are skipped, never read with get<T>().
#include "model/json/json_writer.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringView>
#include <functional>
#include <optional>
#include <string_view>

namespace kivora {

class ChangeHistory;
struct ListChange;

// The `uuid` member of a record when it is a string, else nullptr.
const std::string* uuidOf(const Json& record);

// Position of the first record whose `uuid` is exactly `uuid`; -1 when none.
qsizetype indexOfUuid(const Json& list, std::string_view uuid);

// Sets record[field] = value; false (and nothing written) when the record is no
// object or already holds an equal value. A new member goes to the end.
bool setField(Json& record, std::string_view field, Json value);

// A JSON string holding the UTF-8 form of `text`.
Json textJson(QStringView text);
// Sets `slot` to the text, reusing its string storage when it holds a string.
void setText(Json& slot, QStringView text);

// `value` when it is an array, else an empty array.
Json arrayOrEmpty(const Json& value);
Json arrayOrEmpty(Json&& value);

// One list of records (athletes, teams, age classes, weight classes, pools).
// Every change says what happened — rows inserted, rows removed, one row updated,
// or the whole list replaced — and then emits changed(). The row signals come
// after the change, with positions valid in the list as it then is. With a
// history set, every change is also recorded there, so it can be taken back.
class RecordList final : public QObject {
    Q_OBJECT
public:
    explicit RecordList(QObject* parent = nullptr);

    // Always an array.
    const Json& records() const { return m_records; }
    qsizetype size() const { return static_cast<qsizetype>(m_records.size()); }
    bool empty() const { return m_records.empty(); }
    const Json& at(qsizetype row) const { return m_records[static_cast<size_t>(row)]; }

    // Position of the first record with this uuid; -1 when none.
    qsizetype indexOf(std::string_view uuid) const;
    qsizetype indexOf(const QString& uuid) const;

    // Sets the records without any signal: restoring what was stored. Not recorded.
    void restore(Json records);

    // Where changes are recorded; null for none. The objectName() names the list
    // in the labels of its steps ("fighters", "teams", "ageClasses", …).
    void setHistory(ChangeHistory* history) { m_history = history; }
    // Turns the list into the change's other state, with the row signals and
    // changed() (the history's undo and redo).
    void apply(ListChange& change);

    // Appends one record: rowsInserted.
    void append(Json record);

    // Removes every record whose uuid is exactly `uuid` / that `remove` picks:
    // one rowsRemoved per run of neighbouring records. Returns how many went;
    // nothing is signalled when none did.
    qsizetype removeUuid(std::string_view uuid);
    qsizetype removeIf(const std::function<bool(const Json&)>& remove);

    // Sets one member of one record: rowUpdated. False (and no signal) when the
    // row does not exist, holds no object, or already has an equal value.
    bool setField(qsizetype row, std::string_view field, Json value);
    // The same for the first record with this uuid.
    bool setFieldOf(std::string_view uuid, std::string_view field, Json value);

    // The list becomes `records` (an empty one when it is no array): replaced.
    void replace(Json records);

    // For an operation that changes many records while it reads the list (the CSV
    // import): it edits here without signals and announces what it did before it
    // returns — records appended from `first` on, or the whole list replaced.
    // While a history records, the list as it was is kept from here on.
    Json::array_t& editQuietly();
    // Appends without a signal and without keeping the list; announceAppended follows.
    void appendQuietly(Json record);
    void announceAppended(qsizetype first);
    void announceReplaced();

signals:
    void rowsInserted(qsizetype first, qsizetype count);
    void rowsRemoved(qsizetype first, qsizetype count);
    // `field` is the member that changed.
    void rowUpdated(qsizetype row, const QByteArray& field);
    void replaced();
    // After every change, once, following its row signals.
    void changed();

private:
    bool recording() const;
    void record(ListChange&& change);

    Json m_records = Json::array();
    ChangeHistory* m_history = nullptr;
    // The list before a quiet edit, while a history records.
    std::optional<Json> m_before;
};

} // namespace kivora
