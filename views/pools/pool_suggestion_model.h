#pragma once
// The "Suggest pools" dialog of the pools view: the size range, the preview of
// what the suggestion would do (counts, one row per age class and sex, the
// predicted violations and why pools are virtual, the athletes left unassigned
// with their reasons, those left alone without an opponent within 5 kg) and
// applying it as one change of the pools list. The preview is computed afresh
// whenever the range or an input of the analysis changes, so what is applied is
// always what is shown.
#include "pools/pool_suggestion.h"
#include "views/pools/pool_card_models.h"

#include <QAbstractListModel>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace kivora {

class L10nInstance;
class PoolAnalysis;
class WorkingCopy;

// Rows of plain values for the preview's small tables; refilled as a whole with
// every new preview (the whole preview changes with the range).
class PreviewRowsModel final : public QAbstractListModel {
    Q_OBJECT
public:
    PreviewRowsModel(QList<QByteArray> roleNames, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(std::vector<QVariantList> rows);
    // The value of a role by its name (tests).
    QVariant value(int row, const QByteArray& roleName) const;

private:
    QList<QByteArray> m_roleNames;
    std::vector<QVariantList> m_rows;
};

class PoolSuggestionModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the pools view model")

    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(int minSize READ minSize WRITE setMinSize NOTIFY previewChanged)
    Q_PROPERTY(int maxSize READ maxSize WRITE setMaxSize NOTIFY previewChanged)
    Q_PROPERTY(int lowestSize READ lowestSize CONSTANT)
    Q_PROPERTY(int highestSize READ highestSize CONSTANT)
    // In official mode the weight classes decide the pools, the range only cuts
    // lanes without weight classes.
    Q_PROPERTY(bool officialMode READ officialMode NOTIFY previewChanged)
    Q_PROPERTY(int newPools READ newPools NOTIFY previewChanged)
    Q_PROPERTY(int grownPools READ grownPools NOTIFY previewChanged)
    Q_PROPERTY(int placed READ placed NOTIFY previewChanged)
    Q_PROPERTY(int unplacedCount READ unplacedCount NOTIFY previewChanged)
    Q_PROPERTY(bool canApply READ canApply NOTIFY previewChanged)
    // Rows: name ("U12 · m"), newPools, grownPools, placed, unplaced, hard, soft (pools with such violations).
    Q_PROPERTY(QAbstractItemModel* groups READ groups CONSTANT)
    // Rows: text, pools, hard — the predicted violations over the suggested pools, hard ones first.
    Q_PROPERTY(QAbstractItemModel* violations READ violations CONSTANT)
    // Rows: uuid, name, team, reason — the athletes the suggestion leaves unassigned.
    Q_PROPERTY(QAbstractItemModel* unplaced READ unplaced CONSTANT)
    // Rows: uuid, name, weight ("40.5 kg"), team, group ("U12 · m") — the athletes
    // the suggestion puts into a pool of their own: nobody within 5 kg.
    Q_PROPERTY(QAbstractItemModel* alone READ alone CONSTANT)
    // Rows: text — why some suggested pools are virtual ("No weight classes defined for U8 · m").
    Q_PROPERTY(QAbstractItemModel* notes READ notes CONSTANT)

public:
    explicit PoolSuggestionModel(QObject* parent = nullptr);

    void attach(WorkingCopy& copy, PoolAnalysis& analysis, L10nInstance* texts);
    void setUuidSource(UuidSource source) { m_newUuid = std::move(source); }
    void setTexts(PoolTexts texts) { m_texts = std::move(texts); }

    bool isOpen() const { return m_open; }
    int minSize() const { return m_range.min; }
    int maxSize() const { return m_range.max; }
    static int lowestSize() { return PoolSizeRange::kLowest; }
    static int highestSize() { return PoolSizeRange::kHighest; }
    bool officialMode() const;
    int newPools() const { return m_suggestion.newPools; }
    int grownPools() const { return m_suggestion.grownPools; }
    int placed() const { return m_suggestion.placed; }
    int unplacedCount() const { return static_cast<int>(m_suggestion.unplaced.size()); }
    bool canApply() const { return m_open && !m_suggestion.empty(); }
    QAbstractItemModel* groups() const { return m_groups; }
    QAbstractItemModel* violations() const { return m_violations; }
    QAbstractItemModel* unplaced() const { return m_unplaced; }
    QAbstractItemModel* alone() const { return m_alone; }
    QAbstractItemModel* notes() const { return m_notes; }
    PreviewRowsModel& groupRows() const { return *m_groups; }
    PreviewRowsModel& violationRows() const { return *m_violations; }
    PreviewRowsModel& unplacedRows() const { return *m_unplaced; }
    PreviewRowsModel& aloneRows() const { return *m_alone; }
    PreviewRowsModel& noteRows() const { return *m_notes; }
    const PoolSuggestion& suggestion() const { return m_suggestion; }

    // Opens the dialog with a fresh preview; the range is kept from the last time.
    Q_INVOKABLE void show();
    // Appends the shown suggestion to the pools list in one change and closes.
    Q_INVOKABLE void apply();
    // Closes without changing anything.
    Q_INVOKABLE void cancel();
    // The ends of the range: the other end follows when they would cross.
    void setMinSize(int size);
    void setMaxSize(int size);

signals:
    void openChanged();
    void previewChanged();
    // The suggestion was applied; `firstNewRow` is the first new pool's row in the list (-1 when none).
    void applied(int firstNewRow);

private:
    // Normalised; an open preview is worked out again only when the range changed.
    void setRange(PoolSizeRange range);
    void recompute();
    void fillRows();
    QString text(const QString& key, const Json& data = Json::object()) const;

    QPointer<WorkingCopy> m_copy;
    QPointer<PoolAnalysis> m_analysis;
    PoolTexts m_texts;
    QString m_language; // how weights show
    UuidSource m_newUuid = newUuid;
    PoolSizeRange m_range;
    PoolSuggestion m_suggestion;
    PreviewRowsModel* m_groups;
    PreviewRowsModel* m_violations;
    PreviewRowsModel* m_unplaced;
    PreviewRowsModel* m_alone;
    PreviewRowsModel* m_notes;
    bool m_open = false;
    bool m_applying = false;
};

} // namespace kivora
