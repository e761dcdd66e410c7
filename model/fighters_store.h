#pragma once
#include "model/athlete_csv.h"
#include "model/mirrored_collection.h"
#include "model/record_list.h"

namespace kivora {

class TeamsStore;

// The athlete record the import makes of a row: its seven members in order.
Json::object_t athleteRecordOf(const csv_detail::RowView& row, Json::string_t uuid);

// What a user typed into the athletes view's add row; numbers still as text.
struct FighterEntry {
    QString lastName;
    QString firstName;
    QString sex;
    QString yearOfBirth;
    QString weight;
    QString team;
};

// The athletes store "fighters": a JSON array of Athlete records with the members
// lastName, firstName, sex, yearOfBirth, weight, team, uuid (further members and
// values of other types are kept as they are). Also holds sessionActive.
class FightersStore final : public MirroredCollection {
    Q_OBJECT
    Q_PROPERTY(bool sessionActive READ sessionActive NOTIFY sessionActiveChanged)
public:
    static constexpr const char* id = "fighters";

    // Restores the list and sessionActive from session storage without marking
    // the working copy. `teams` receives the teams of imported and added athletes.
    FightersStore(TextStorage& session, UnsavedMark& mark, TeamsStore& teams,
                  QObject* parent = nullptr);
    ~FightersStore() override;

    const Json& fighters() const { return m_list.records(); }
    // The athletes with their row signals; in-place edits (the athletes view's
    // cells, the sex toggle) go through setField there. The caller of an edit of
    // `team` ensures a new team label itself.
    RecordList& list() { return m_list; }
    const RecordList& list() const { return m_list; }

    // True once a session was started in this window (kept under
    // keys::sessionActive() as "1"). Nothing makes it false again.
    bool sessionActive() const { return m_sessionActive; }
    // Sets sessionActive and stores "1"; does not mark the working copy.
    void setSessionActive();

    // Merges the athletes of a CSV text: a row whose UUID names an athlete
    // (also one created earlier in the same import) updates it in place, every
    // other row appends one. Ensures every row's team and activates the session,
    // also when no row was read. On an error nothing changes. New teams are
    // announced as inserted rows, the athletes as a replaced list.
    CsvImportResult importCSV(const QString& text);
    // The same for text already in UTF-8 (the file's own bytes, when they are).
    CsvImportResult importCsvUtf8(std::string_view text);

    // Removes every athlete with this uuid. Pools keep the uuid. Always a change.
    void remove(const QString& uuid);
    // Empties the list and activates the session. Teams, classes, pools stay.
    void clear();

    // Ensures the entry's team, then appends an athlete with a new uuid. Year and
    // weight are read as numbers (white space around ignored; for the weight the
    // first "," counts as "."); empty, unreadable or 0 gives null. Returns the uuid.
    QString addFighter(const FighterEntry& entry);

    // Replaces the whole list (the session load); a non-array gives an empty list.
    // Records are taken as they are. Counts as a change; sessionActive is left to
    // the caller (setSessionActive()).
    void replaceAll(Json athletes);

signals:
    void sessionActiveChanged();

protected:
    std::string mirrorText() const override;

private:
    TeamsStore& m_teams;
    RecordList m_list;
    bool m_sessionActive = false;
};

} // namespace kivora
