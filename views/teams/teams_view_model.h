#pragma once
// The teams table: the teams in collection order as a table model over the teams
// store, narrowed by the frame's search text; the writes of its cells, the add
// row with its rules, the leave guard over a half-typed team, the keys of the
// table, and for each team how many athletes carry its label. One instance per
// showing of the view.
#include "views/table/table_view_model.h"

#include <QtQml/qqmlregistration.h>
#include <optional>
#include <string>
#include <unordered_map>

namespace kivora {

// Rows: roles uuid, label, country, state and athleteCount. The add row: label,
// country and state as typed.
class TeamsViewModel : public kivora::RecordTableViewModel {
    Q_OBJECT
    QML_ELEMENT
    // The question before a team that athletes still name is removed.
    Q_PROPERTY(bool removeQuestionOpen READ removeQuestionOpen NOTIFY removeQuestionChanged)
    Q_PROPERTY(QString removeQuestionTeam READ removeQuestionTeam NOTIFY removeQuestionChanged)
    Q_PROPERTY(int removeQuestionCount READ removeQuestionCount NOTIFY removeQuestionChanged)
    // "TEAMS.confirmRemove.one" or ".other"; "" while no question is open.
    Q_PROPERTY(QString removeQuestionKey READ removeQuestionKey NOTIFY removeQuestionChanged)

public:
    enum Column { Label, Country, State, ColumnCount };
    Q_ENUM(Column)

    explicit TeamsViewModel(QObject* parent = nullptr);
    ~TeamsViewModel() override;

    // Cells commit the text as typed, the empty text too.

    // Removes the team shown at `row`; its athletes keep their team text.
    Q_INVOKABLE void remove(int row);
    // The remove button: a team no athlete names goes at once; otherwise the
    // question opens, and confirmRemove() removes it (undo as for any removal).
    Q_INVOKABLE void requestRemove(int row);
    Q_INVOKABLE void confirmRemove();
    Q_INVOKABLE void cancelRemove();
    bool removeQuestionOpen() const { return m_asked.has_value(); }
    QString removeQuestionTeam() const { return m_asked ? m_asked->label : QString(); }
    int removeQuestionCount() const { return m_asked ? m_asked->athletes : 0; }
    QString removeQuestionKey() const;
    // Adds the add row's team unless its name is blank, with every field as
    // typed; the entry then starts afresh. True when a team was added.
    bool add() override;

    // How many athletes carry exactly this label as their team text.
    int athleteCount(const QString& label) const;
    // The message key for a count shown beside a team ("" for none).
    Q_INVOKABLE static QString athleteCountKey(int count);

    // LeaveGuard
    bool hasContent() const override;

signals:
    void removeQuestionChanged();

protected:
    std::unique_ptr<RecordTableModel> makeTable(WorkingCopy& copy) override;
    void followSources(WorkingCopy& copy) override;
    void applyFilters() override;
    QString focusPath() const override { return QStringLiteral("/teams"); }

private:
    // One pass over the athletes; the shown teams whose count changed are announced.
    void recountAthletes();

    // Team text (UTF-8) → athletes carrying it. Outlives the table, which reads it.
    std::unordered_map<std::string, int> m_athleteCounts;
    int m_countRole = -1;
    struct AskedRemoval {
        const void* record; // the team asked about (compared, never read); the list is unchanged while asked
        QString label;
        int athletes;
    };
    std::optional<AskedRemoval> m_asked;
};

} // namespace kivora
