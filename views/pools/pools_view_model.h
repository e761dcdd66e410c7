#pragma once
// The pools view's logic: the unassigned athletes and the pool cards as list
// models that follow the pool analysis row by row, the drops (moveAthlete with
// the set of athletes kept visible in the unassigned list), the sort, the
// per-pool age class, and the targets offered to a keyboard user. One instance
// per showing of the view; the kept-visible set lives and dies with it.
#include "model/change_history.h"
#include "views/pools/pool_card_models.h"
#include "views/pools/pool_suggestion_model.h"
#include "views/pools/pools_drag.h"
#include "views/pools/weight_lanes_model.h"
#include "views/record_focus.h"

#include <QAbstractItemModel>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <unordered_set>

namespace kivora {

class L10nInstance;
class Navigator;
class PoolAnalysis;
class Preferences;
class WorkingCopy;

class PoolsViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    Q_PROPERTY(QAbstractItemModel* unassigned READ unassigned CONSTANT)
    Q_PROPERTY(QAbstractItemModel* pools READ pools CONSTANT)
    // The pools as weight lanes; filled while lanesShown.
    Q_PROPERTY(QAbstractItemModel* lanes READ lanesModel CONSTANT)
    // The right column shows the weight lanes instead of the cards; remembered in the preferences.
    Q_PROPERTY(bool lanesShown READ lanesShown WRITE setLanesShown NOTIFY lanesShownChanged)
    // The drag of the moment; its drop runs moveAthlete.
    Q_PROPERTY(kivora::PoolsDrag* drag READ drag CONSTANT)
    Q_PROPERTY(int unassignedCount READ unassignedCount NOTIFY countsChanged)
    Q_PROPERTY(int poolCount READ poolCount NOTIFY countsChanged)
    // Some athlete sits in no pool: the suggestion has someone to place.
    Q_PROPERTY(bool canSuggest READ canSuggest NOTIFY canSuggestChanged)
    // The "Suggest pools" dialog.
    Q_PROPERTY(kivora::PoolSuggestionModel* suggestion READ suggestion CONSTANT)
    // Official mode is on and some pool breaks a rule that switching it off would soften.
    Q_PROPERTY(bool officialOnlyHard READ officialOnlyHard NOTIFY analysisChanged)
    // The age-class select's options: {value, text}; "—" (value "") first, then
    // the sorted age classes.
    Q_PROPERTY(QVariantList ageClassOptions READ ageClassOptions NOTIFY ageClassOptionsChanged)

public:
    explicit PoolsViewModel(QObject* parent = nullptr);
    ~PoolsViewModel() override;

    void classBegin() override {}
    // Attaches to the content scope's working copy, analysis, texts and navigator.
    void componentComplete() override;
    // For use outside QML; texts and navigator may be null (keys are shown, no navigation).
    void attach(WorkingCopy& copy, PoolAnalysis& analysis, L10nInstance* texts, Navigator* navigator);
    // Where the choice of cards or lanes is remembered (none: not remembered).
    void setPreferences(Preferences* prefs);
    // Where new pool identifiers come from (tests).
    void setUuidSource(UuidSource source)
    {
        m_newUuid = source;
        m_suggestion->setUuidSource(std::move(source));
    }

    QAbstractItemModel* unassigned() const;
    QAbstractItemModel* pools() const;
    PoolsDrag* drag() const { return m_drag; }
    UnassignedModel& unassignedModel() const { return *m_unassigned; }
    PoolCardsModel& poolCards() const { return *m_pools; }
    WeightLanesModel* lanes() const { return m_lanes; }
    QAbstractItemModel* lanesModel() const;
    bool lanesShown() const { return m_lanesShown; }
    void setLanesShown(bool shown);
    int unassignedCount() const { return m_unassigned->rowCount(); }
    int poolCount() const { return m_pools->rowCount(); }
    bool canSuggest() const { return m_unpooled > 0; }
    PoolSuggestionModel* suggestion() const { return m_suggestion; }
    bool officialOnlyHard() const;
    QVariantList ageClassOptions() const;
    bool keptVisible(const QString& athleteUuid) const;

    // One drop: source and target are "unassigned", "_virtual" (target only) or a
    // pool's uuid. False when nothing changed (a refused copy, a drop onto its
    // source, an unknown target).
    Q_INVOKABLE bool moveAthlete(const QString& athleteUuid, const QString& source, const QString& target, bool copy);
    Q_INVOKABLE bool canCopyInto(const QString& athleteUuid, const QString& target) const;
    // Whether that drop would be applied, and when a rule refuses it, why, in
    // the interface language: the check moveAthlete() makes. For QML as
    // {accepted, refusal}; the drag's feedback asks the same.
    PoolsDrag::Verdict judgeDrop(const QString& athleteUuid, const QString& source, const QString& target,
                                 bool copy) const;
    Q_INVOKABLE QVariantMap checkDrop(const QString& athleteUuid, const QString& source, const QString& target,
                                      bool copy) const;
    // A move from the card menu: moveAthlete, then the list the moved card now
    // shows in, for the focus to follow it: "unassigned" or a pool's uuid (the new
    // pool's for "_virtual"); "" when nothing changed.
    Q_INVOKABLE QString keyboardMove(const QString& athleteUuid, const QString& source, const QString& target,
                                     bool copy);
    // The row of a list in its view: the athlete's row in the unassigned list, or
    // the pool's row; -1 when not shown.
    Q_INVOKABLE int rowInList(const QString& list, const QString& athleteUuid) const;
    // Reorders the pools by age class, sex and heaviest weight (stable).
    Q_INVOKABLE void sortPools();
    // Stores the pool's age class; "" clears it.
    Q_INVOKABLE void setPoolAgeClass(const QString& poolUuid, const QString& ageClassUuid);
    Q_INVOKABLE QString poolClassLabel(const QString& poolUuid) const;
    Q_INVOKABLE QString violationText(const QString& poolUuid) const;
    // The official-mode hint: shows the settings.
    Q_INVOKABLE void openSettings();
    // Shows the day plan of these pools.
    Q_INVOKABLE void openDayPlan();
    // Takes up a request to show a pool in this view.
    void receiveFocus(RecordFocus& focus);
    // The row of the pool a request asked to show, once; -1 when none.
    Q_INVOKABLE int takeFocusRow();
    // A bar of the lanes chosen: the cards come back, and the pool's row is
    // returned (for the view to show and focus it); -1 when unknown.
    Q_INVOKABLE int showPoolCard(const QString& poolUuid);

    // The keyboard path. Targets as {target, text}: the pools other than the
    // source, those in the athlete's own lane first (each group in list order),
    // each named by age class, class label and count. copyTargets() keeps only
    // those canCopyInto() allows.
    Q_INVOKABLE QVariantList moveTargets(const QString& athleteUuid, const QString& source) const;
    Q_INVOKABLE QVariantList copyTargets(const QString& athleteUuid, const QString& source) const;
    // Keyboard steps through the cards; `key` is Qt::Key_Up, Key_Down, Key_PageUp,
    // Key_PageDown, Key_Home or Key_End, or 0 for the place itself (made valid:
    // the focus comes back to a list); any other key gives "not handled".
    // In the unassigned list: the row the focus goes to, `page` rows a page;
    // -1 when the key is not handled or the list is empty.
    Q_INVOKABLE int unassignedStep(int row, int key, int page) const;
    // In the pools column: {pool, member}. Up and Down walk every card from pool
    // to pool, the page keys go to the first card of the next or previous pool,
    // Home and End to the very first and last card; pools without cards are
    // passed over. member -1 stands before the pool's first card (the pool card
    // itself has the focus). {pool: -1} when not handled or no pool has a card.
    Q_INVOKABLE QVariantMap poolsStep(int pool, int member, int key) const;
    // The place a dropped card would take in a list: its row among the athletes
    // of the target ("unassigned" or a pool), 0 for the new-pool target.
    Q_INVOKABLE int landingRow(const QString& athleteUuid, const QString& target) const;

signals:
    void countsChanged();
    void canSuggestChanged();
    void analysisChanged();
    void ageClassOptionsChanged();
    void lanesShownChanged();
    // A drop appended this pool card (the view scrolls it into view).
    void poolCreated(int row);
    // Pools were appended from this row on (the view shows the first of them).
    void poolsAppended(int row);

private:
    // The name of a drop's step in the undo history.
    StepLabel moveLabel(const QString& athleteUuid, const QString& target, bool copy) const;
    void refresh();
    void rebuild(bool reset);
    void retranslate();
    QVariantList targets(const QString& athleteUuid, const QString& source, bool copyOnly) const;
    QString text(const QString& key, const Json& data = Json::object()) const;

    QPointer<WorkingCopy> m_copy;
    QPointer<PoolAnalysis> m_analysis;
    QPointer<L10nInstance> m_texts;
    Navigator* m_navigator = nullptr;
    UuidSource m_newUuid = newUuid;
    std::string m_lastCreatedPool;  // by the last applied drop; "" when it created none
    UnassignedModel* m_unassigned;
    PoolCardsModel* m_pools;
    PoolsDrag* m_drag;
    PoolSuggestionModel* m_suggestion;
    WeightLanesModel* m_lanes;
    QPointer<Preferences> m_prefs;
    bool m_lanesShown = false;
    // Athletes whom no pool names.
    int m_unpooled = 0;
    std::unordered_set<std::string> m_keptVisible;
    std::optional<RecordFocus::Request> m_focusRequest;
    // matchAgeClass of each athlete, by position in the athletes list; kept until
    // the athletes or the catalog change.
    std::vector<const Json*> m_ageClassOf;
    // The athletes or the catalog changed shape: cards point into them, so both lists start afresh.
    bool m_needsReset = true;
};

} // namespace kivora
