#pragma once
// The day plan view's logic: the plan of the working copy's pools under the
// stored day-plan settings, as list models the view binds to: one row per mat
// (its name, end, fights and its bars, pools and pauses in running order, each
// with its share of the day for the time line) and one row per pool for the
// list below, grouped by mat. The settings are edited here and kept in the
// preferences. The plan is made again once per event-loop turn after any change
// of the pools, the athletes, the classes, official mode, the settings or the
// language, never while the user's event runs.
#include "pools/day_plan.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlparserstatus.h>
#include <QtQml/qqmlregistration.h>
#include <memory>

class QAbstractItemModel;

namespace kivora {

class L10nInstance;
class Navigator;
class PlanRowsModel;
class PoolAnalysis;
class Preferences;

class DayPlanViewModel : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT

    // Rows: name, endText, fightsText, note ("Pools: 12 · 42 Kämpfe · Ende 12:40"), bars.
    Q_PROPERTY(QAbstractItemModel* mats READ mats CONSTANT)
    // Rows: section (the mat's name), startText, endText, label, athletesText, names,
    // fightsText, hard, accessibleName.
    Q_PROPERTY(QAbstractItemModel* pools READ pools CONSTANT)
    // Full hours of the day as {position (0 … 1 of the day's length), text}.
    Q_PROPERTY(QVariantList ticks READ ticks NOTIFY planChanged)
    Q_PROPERTY(int totalFights READ totalFights NOTIFY planChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY planChanged)
    Q_PROPERTY(QString hardNote READ hardNote NOTIFY planChanged)
    Q_PROPERTY(bool hasPools READ hasPools NOTIFY planChanged)

    Q_PROPERTY(int matCount READ matCount WRITE setMatCount NOTIFY settingsChanged)
    Q_PROPERTY(QString startText READ startText NOTIFY settingsChanged)
    Q_PROPERTY(int changeoverSeconds READ changeoverSeconds WRITE setChangeoverSeconds NOTIFY settingsChanged)
    Q_PROPERTY(bool pairsBestOfThree READ pairsBestOfThree WRITE setPairsBestOfThree NOTIFY settingsChanged)
    Q_PROPERTY(int pauseEveryMinutes READ pauseEveryMinutes WRITE setPauseEveryMinutes NOTIFY settingsChanged)
    Q_PROPERTY(int pauseMinutes READ pauseMinutes WRITE setPauseMinutes NOTIFY settingsChanged)
    Q_PROPERTY(int minMats READ minMats CONSTANT)
    Q_PROPERTY(int maxMats READ maxMats CONSTANT)

public:
    explicit DayPlanViewModel(QObject* parent = nullptr);
    ~DayPlanViewModel() override;

    void classBegin() override {}
    void componentComplete() override;
    // For use outside QML; texts and navigator may be null.
    void attach(PoolAnalysis& analysis, Preferences& prefs, L10nInstance* texts, Navigator* navigator);

    QAbstractItemModel* mats() const;
    QAbstractItemModel* pools() const;
    PlanRowsModel& matRows() const { return *m_mats; }
    PlanRowsModel& poolRows() const { return *m_pools; }
    QVariantList ticks() const { return m_ticks; }
    int totalFights() const { return m_plan.totalFights; }
    QString summary() const { return m_summary; }
    QString hardNote() const { return m_hardNote; }
    bool hasPools() const { return !m_plan.pools.empty() || !m_plan.withoutFights.empty(); }
    const DayPlan& plan() const { return m_plan; }

    int matCount() const { return settings().mats; }
    void setMatCount(int mats);
    QString startText() const;
    int changeoverSeconds() const { return settings().changeoverSeconds; }
    void setChangeoverSeconds(int seconds);
    bool pairsBestOfThree() const { return settings().pairsBestOfThree; }
    void setPairsBestOfThree(bool on);
    int pauseEveryMinutes() const { return settings().pauseEveryMinutes; }
    void setPauseEveryMinutes(int minutes);
    int pauseMinutes() const { return settings().pauseMinutes; }
    void setPauseMinutes(int minutes);
    static int minMats() { return DayPlanSettings::kMinMats; }
    static int maxMats() { return DayPlanSettings::kMaxMats; }

    // "HH:MM" as typed; false (and nothing changed) for anything else.
    Q_INVOKABLE bool setStartText(const QString& text);
    // Back to the pools view.
    Q_INVOKABLE void back();
    // Makes the plan now instead of at the next turn (tests, benchmarks).
    void refreshNow();

signals:
    void planChanged();
    void settingsChanged();

private:
    DayPlanSettings settings() const;
    void change(void (*edit)(DayPlanSettings&, int), int value);
    void scheduleRefresh();
    QString text(const QString& key, const Json& data = Json::object()) const;

    QPointer<PoolAnalysis> m_analysis;
    QPointer<Preferences> m_prefs;
    QPointer<L10nInstance> m_texts;
    Navigator* m_navigator = nullptr;
    PlanRowsModel* m_mats;
    PlanRowsModel* m_pools;
    std::vector<PlanRowsModel*> m_bars; // one per mat, owned by this
    DayPlan m_plan;
    QVariantList m_ticks;
    QString m_summary;
    QString m_hardNote;
    bool m_refreshPending = false;
};

} // namespace kivora
