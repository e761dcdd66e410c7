#pragma once
// The undo history of the working copy. The record lists report every change to
// it as it happens; it keeps them as steps that can be taken back and done again.
// A change holds only what it altered (one member's other value, the rows it
// inserted or removed) or, for a list edited as a whole, the list before it.
#include "model/json/json_writer.h"

#include <QObject>
#include <QString>
#include <deque>
#include <string>
#include <vector>

namespace kivora {

class RecordList;

// What a step did, for the undo and redo buttons: a message key with the name of
// the record it concerns (an athlete, team or class), a count, and the message
// key of the changed member's title.
struct StepLabel {
    StepLabel() = default;
    StepLabel(QString key, QString name = {}) : key(std::move(key)), name(std::move(name)) {}

    QString key;
    QString name;
    QString fieldKey;
    qsizetype count = 0;
    bool operator==(const StepLabel&) const = default;
};

// One change of one list. Applying it turns the list into its other state and
// leaves the state it replaced in the change, so the same call undoes and redoes.
struct ListChange {
    enum class Kind {
        Rows,  // rows [row, row + count) are in the list, or held in `records`
        Field, // member `field` of row `row`; the other state is `value`/`hasValue`
        Whole, // the whole list; the other state is `value`
    };
    Kind kind = Kind::Rows;
    RecordList* list = nullptr;
    qsizetype row = 0;
    qsizetype count = 0;
    bool rowsInList = true;
    std::vector<Json> records;
    std::string field;
    Json value;
    bool hasValue = true;
};

class ChangeHistory final : public QObject {
    Q_OBJECT
public:
    // Older steps are dropped beyond this many.
    static constexpr std::size_t maxSteps = 200;

    explicit ChangeHistory(QObject* parent = nullptr);
    ~ChangeHistory() override;

    bool canUndo() const { return m_done > 0; }
    bool canRedo() const { return m_done < m_steps.size(); }
    std::size_t undoCount() const { return m_done; }
    std::size_t redoCount() const { return m_steps.size() - m_done; }
    // The step the next undo / redo takes; empty when there is none.
    StepLabel undoLabel() const;
    StepLabel redoLabel() const;

    // Takes back the last done step / does the last undone one again; false when
    // there is none or a step is still being recorded.
    bool undo();
    bool redo();
    // Forgets every step.
    void clear();

    // For the record lists: whether a change is kept now (lists keep a copy of
    // what a whole-list edit replaces only then), and the change itself.
    bool recording() const { return m_suspended == 0 && !m_applying; }
    void record(ListChange change);

    // Everything recorded while an instance lives is one step (the outermost
    // instance decides). `label` names it (else a label is made from its
    // changes). A step with a `mergeKey` equal to the last step's, recorded right
    // after it, joins that step; `closesMerge` ends such a run, so the next step
    // with the key stands alone.
    class Step {
    public:
        explicit Step(ChangeHistory* history, StepLabel label = {}, std::string mergeKey = {},
                      bool closesMerge = false);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        ChangeHistory* m_history;
    };

    // A change that cannot be taken back (a new session over the working copy):
    // nothing is recorded while an instance lives, and the history starts afresh
    // when it goes.
    class Fresh {
    public:
        explicit Fresh(ChangeHistory* history);
        ~Fresh();
        // Nothing changed after all: the history stays as it was.
        void keepHistory() { m_keep = true; }
        Fresh(const Fresh&) = delete;
        Fresh& operator=(const Fresh&) = delete;

    private:
        ChangeHistory* m_history;
        bool m_keep = false;
    };

signals:
    // After every step recorded, undone, redone, and after clear().
    void changed();

private:
    struct HistoryStep {
        std::vector<ListChange> changes;
        StepLabel label;
        std::string mergeKey;
    };

    void open(StepLabel label, std::string mergeKey, bool closesMerge);
    void close();
    void commit(HistoryStep step, bool closesMerge);
    void apply(HistoryStep& step, bool forward);

    std::deque<HistoryStep> m_steps;
    std::size_t m_done = 0; // steps [0, m_done) are done
    bool m_mergeOpen = false; // the last step may still take a step with its key

    int m_depth = 0; // open Step instances
    HistoryStep m_pending;
    bool m_pendingNamed = false;
    bool m_pendingCloses = false;
    int m_suspended = 0;
    bool m_applying = false;
};

// "First Last" of an athlete record, trimmed; the one that is set when the other is blank.
QString athleteNameOf(const Json& athlete);

// The label a step gets from its changes: the change of the list that says most
// (athletes before age classes, pools, teams and weight classes) names it.
StepLabel describeChanges(const std::vector<ListChange>& changes);

} // namespace kivora
