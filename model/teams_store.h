#pragma once
#include "model/mirrored_collection.h"
#include "model/record_list.h"
#include "model/text_index.h"

#include <QStringList>
#include <optional>
#include <string_view>

namespace kivora {

// The teams store "teams": a JSON array of Team records
// ({uuid, label, country, state}; further members kept as they are).
// Athletes name their team by label; nothing here touches athletes.
class TeamsStore final : public MirroredCollection {
    Q_OBJECT
    Q_PROPERTY(QStringList sortedLabels READ sortedLabels NOTIFY changed)
public:
    static constexpr const char* id = "teams";

    // Restores the list from session storage (absent or unreadable → empty),
    // without marking the working copy.
    TeamsStore(TextStorage& session, UnsavedMark& mark, QObject* parent = nullptr);
    ~TeamsStore() override;

    const Json& teams() const { return m_list.records(); }
    // The teams with their row signals; the teams view's cells edit through it.
    RecordList& list() { return m_list; }
    const RecordList& list() const { return m_list; }

    // Labels of all teams sorted by the collation of the default locale (QLocale()),
    // where accents and case weigh less than letters; equal labels all appear, in
    // list order. A label that is no string counts as its text form ("" when missing).
    QStringList sortedLabels() const;

    // Appends {uuid, label, country "", state ""} unless the label is blank (only
    // white space) or a team with exactly this label exists (case-sensitive,
    // untrimmed). The label is stored as given.
    void ensureTeam(const QString& label);

    // Appends a copy of `team` with a new uuid (an input uuid is replaced) when its
    // `label` is a non-blank string; duplicate labels are allowed. Returns the new
    // uuid, or "" when nothing was added.
    QString addTeam(const Json& team);
    // Same, with the fields in the order label, country, state, uuid.
    QString addTeam(const QString& label, const QString& country, const QString& state);

    // Removes every team with this uuid. Always counts as a change.
    void remove(const QString& uuid);

    // The list becomes `value` when it is an array, else empty; records as they are.
    void loadSession(Json value);

protected:
    std::string mirrorText() const override;

private:
    friend class FightersStore; // the CSV import ensures many teams in one go

    // ensureTeam for a label already known to be non-blank, appended without a
    // signal (the import announces its new teams at its end). True when a team
    // was appended.
    bool ensureTeamQuiet(std::string_view label);
    void indexLabel(size_t row);

    RecordList m_list;
    mutable std::optional<QStringList> m_sortedLabels;
    // String labels → position, for ensureTeam.
    TextIndex m_labels;
    size_t m_indexedRows = 0; // list rows [0, m_indexedRows) are in m_labels
    bool m_labelsValid = false;
};

} // namespace kivora
