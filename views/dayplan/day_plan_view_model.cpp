/*
 * Builds the day plan that a QML view shows. componentComplete finds the services and hands them
 * to attach, which connects their signals to scheduleRefresh; that queues one refreshNow, which
 * plans the day and fills the models, ticks and texts. The setters leave the plan alone: they
 * write to the preferences, whose dayPlanChanged signal leads back to scheduleRefresh. Until
 * attach has run, the getters answer with default settings and an empty plan.
 */
#include "views/dayplan/day_plan_view_model.h"

#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "l10n/message_format.h"
#include "model/prefs/preferences.h"
#include "pools/pool_analysis.h"
#include "print/mat_plan.h"
#include "views/dayplan/plan_rows_model.h"
#include "views/navigation.h"

#include <QQmlEngine>

namespace kivora {
namespace {

// The maps built in refreshNow must use these names as keys: a role without its key reads as an
// invalid QVariant, and a key without a role can't be reached from QML.
const QList<QByteArray> kMatRoles = {"name", "endText", "fightsText", "note", "bars"};
const QList<QByteArray> kBarRoles = {"label", "startText", "endText", "fightsText", "athletesText",
                                     "accessibleName", "share", "hard", "pause"};
const QList<QByteArray> kPoolRoles = {"section", "startText", "endText", "label", "athletesText",
                                      "names", "fightsText", "hard", "pause", "accessibleName"};

QString span(std::int64_t start, std::int64_t end)
{
    return clockText(start) + QStringLiteral("–") + clockText(end);
}

} // namespace

// Both models are created once and refilled, since the mats and pools properties are CONSTANT and
// a view would not hear of a new pointer.
DayPlanViewModel::DayPlanViewModel(QObject* parent)
    : QObject(parent), m_mats(new PlanRowsModel(kMatRoles, this)), m_pools(new PlanRowsModel(kPoolRoles, this))
{
}

DayPlanViewModel::~DayPlanViewModel() = default;

void DayPlanViewModel::componentComplete()
{
    ContentScope* scope = ContentScope::of(qmlEngine(this));
    if (!scope)
        return;
    PoolAnalysis* analysis = scope->get<PoolAnalysis>();
    Preferences* prefs = scope->get<Preferences>();
    L10nModule* l10n = scope->get<L10nModule>();
    if (analysis && prefs)
        attach(*analysis, *prefs, l10n ? &l10n->useL10n() : nullptr, scope->implementation<Navigator>());
}

// Meant for one call per object: connections of an earlier call are not undone. The navigator is
// held as a plain pointer, so it must still exist whenever back() runs.
void DayPlanViewModel::attach(PoolAnalysis& analysis, Preferences& prefs, L10nInstance* texts, Navigator* navigator)
{
    m_analysis = &analysis;
    m_prefs = &prefs;
    m_texts = texts;
    m_navigator = navigator;
    connect(&analysis, &PoolAnalysis::changed, this, &DayPlanViewModel::scheduleRefresh);
    connect(&prefs, &Preferences::dayPlanChanged, this, [this] {
        emit settingsChanged();
        scheduleRefresh();
    });
    if (texts) {
        connect(texts, &L10nInstance::localeChanged, this, &DayPlanViewModel::scheduleRefresh);
        connect(texts, &L10nInstance::catalogChanged, this, &DayPlanViewModel::scheduleRefresh);
    }
    emit settingsChanged();
    refreshNow();
}

QAbstractItemModel* DayPlanViewModel::mats() const
{
    return m_mats;
}

QAbstractItemModel* DayPlanViewModel::pools() const
{
    return m_pools;
}

DayPlanSettings DayPlanViewModel::settings() const
{
    return m_prefs ? m_prefs->dayPlan() : DayPlanSettings();
}

// startMinute counts minutes from midnight while clockText takes seconds: 540 becomes 32400, nine
// o'clock.
QString DayPlanViewModel::startText() const
{
    return clockText(std::int64_t(settings().startMinute) * 60);
}

// Edits a copy of the settings and stores it whole. edit is a plain function pointer, so the
// setters' lambdas can't capture and get their value as the int argument. When the preferences
// keep something other than asked, settingsChanged goes out from here too: they may see no change
// to report, yet the field must drop the typed value.
void DayPlanViewModel::change(void (*edit)(DayPlanSettings&, int), int value)
{
    if (!m_prefs)
        return;
    DayPlanSettings s = settings();
    edit(s, value);
    m_prefs->setDayPlan(s);
    // A value kept in range shows as kept.
    if (m_prefs->dayPlan() != s)
        emit settingsChanged();
}

void DayPlanViewModel::setMatCount(int mats)
{
    change([](DayPlanSettings& s, int v) { s.mats = v; }, mats);
}

void DayPlanViewModel::setChangeoverSeconds(int seconds)
{
    change([](DayPlanSettings& s, int v) { s.changeoverSeconds = v; }, seconds);
}

void DayPlanViewModel::setPairsBestOfThree(bool on)
{
    change([](DayPlanSettings& s, int v) { s.pairsBestOfThree = v != 0; }, on ? 1 : 0);
}

void DayPlanViewModel::setPauseEveryMinutes(int minutes)
{
    change([](DayPlanSettings& s, int v) { s.pauseEveryMinutes = v; }, minutes);
}

void DayPlanViewModel::setPauseMinutes(int minutes)
{
    change([](DayPlanSettings& s, int v) { s.pauseMinutes = v; }, minutes);
}

// parseClockMinutes marks unreadable text with a negative number, so 0, midnight, is a valid
// start.
bool DayPlanViewModel::setStartText(const QString& text)
{
    const int minutes = parseClockMinutes(text.trimmed().toStdString());
    if (minutes < 0) {
        emit settingsChanged(); // the field shows the time in force again
        return false;
    }
    change([](DayPlanSettings& s, int v) { s.startMinute = v; }, minutes);
    return true;
}

void DayPlanViewModel::back()
{
    if (m_navigator)
        m_navigator->navigate(QStringLiteral("/pools"));
}

QString DayPlanViewModel::text(const QString& key, const Json& data) const
{
    return m_texts ? m_texts->text(key, FormatData(data)) : key;
}

// Joins a burst of changes into one plan: the first call queues the refresh, later ones find the
// flag set and return. If this object is destroyed before its turn comes, Qt drops the queued
// call.
void DayPlanViewModel::scheduleRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, so that a change arriving during the refresh queues another one
            // instead of being lost.
            m_refreshPending = false;
            refreshNow();
        },
        Qt::QueuedConnection);
}

void DayPlanViewModel::refreshNow()
{
    if (!m_analysis || !m_prefs)
        return;
    const PoolAnalysisResult& analysis = m_analysis->result();
    // The plan names pools by their index in associations(), so plan and associations must come
    // from the same analysis result.
    m_plan = planDay(analysis, m_prefs->dayPlan());
    const print::PrintLanguage language = m_texts ? print::PrintLanguage::current(*m_texts)
                                                  : print::PrintLanguage(QStringLiteral("de"), {});
    const auto& associations = analysis.associations();
    // At least 1, so that an empty plan does not divide by zero. Shares are fractions of the whole
    // day: a pool of 3600 s in a day of 28800 s gets 0.125.
    const double length = double(std::max<std::int64_t>(1, m_plan.end - m_plan.start));
    const QString pauseText = text(QStringLiteral("POOLS.dayPlan.pause"));

    // One bars model per mat, kept while the number of mats stays.
    while (m_bars.size() < m_plan.mats.size())
        m_bars.push_back(new PlanRowsModel(kBarRoles, this));

    QList<QVariantMap> matRows, poolRows;
    for (std::size_t k = 0; k < m_plan.mats.size(); ++k) {
        const MatPlan& mat = m_plan.mats[k];
        const QString name = print::matName(int(k), language);
        QList<QVariantMap> bars;
        std::size_t pause = 0;
        // Adds a pause twice: as a bar with its share of the day, and as a list row under the
        // mat's name.
        auto addPause = [&](const PlannedPause& p) {
            const QVariantMap row{{QStringLiteral("label"), pauseText},
                                  {QStringLiteral("startText"), clockText(p.start)},
                                  {QStringLiteral("endText"), clockText(p.end)},
                                  {QStringLiteral("fightsText"), QString()},
                                  {QStringLiteral("athletesText"), QString()},
                                  {QStringLiteral("accessibleName"),
                                   name + QStringLiteral(", ") + span(p.start, p.end) + QStringLiteral(", ") + pauseText},
                                  {QStringLiteral("share"), double(p.end - p.start) / length},
                                  {QStringLiteral("hard"), false},
                                  {QStringLiteral("pause"), true}};
            bars.append(row);
            QVariantMap listRow = row;
            listRow.remove(QStringLiteral("share"));
            listRow.insert(QStringLiteral("section"), name);
            listRow.insert(QStringLiteral("names"), QString());
            poolRows.append(listRow);
        };
        for (std::size_t i : mat.pools) {
            const PlannedPool& planned = m_plan.pools[i];
            // Merges the pauses into the pools by time, which needs both in running order. The
            // limit is inclusive: a pause ending at 36000 goes before a pool starting at 36000. A
            // pause after the mat's last pool gets no row.
            for (; pause < mat.pauses.size() && mat.pauses[pause].end <= planned.start; ++pause)
                addPause(mat.pauses[pause]);
            const PoolAssociation& pool = associations[planned.association];
            const QString athletes = text(QStringLiteral("POOLS.dayPlan.athleteCount"), {{"count", planned.athletes}});
            const QString accessible = print::plannedPoolName(planned, pool, language);
            QVariantMap row{{QStringLiteral("label"), print::poolLabel(pool, language)},
                            {QStringLiteral("startText"), clockText(planned.start)},
                            {QStringLiteral("endText"), clockText(planned.end)},
                            {QStringLiteral("fightsText"), print::fightCount(planned.fights, language)},
                            {QStringLiteral("athletesText"), athletes},
                            {QStringLiteral("accessibleName"), accessible},
                            {QStringLiteral("share"), double(planned.duration()) / length},
                            {QStringLiteral("hard"), planned.hardViolation},
                            {QStringLiteral("pause"), false}};
            bars.append(row);
            // The list has no share role. Left in, the value would also make setRows report a row
            // as changed when nothing but the day's length moved, since it compares whole maps.
            row.remove(QStringLiteral("share"));
            row.insert(QStringLiteral("section"), name);
            row.insert(QStringLiteral("names"), print::athleteNames(pool));
            poolRows.append(row);
        }
        // The pointer to a bars model stays the same across refreshes, so a mat row compares equal
        // when just its bars changed; the bars model reports those changes itself.
        m_bars[k]->setRows(std::move(bars));
        const QString end = clockText(mat.end);
        matRows.append(QVariantMap{
            {QStringLiteral("name"), name},
            {QStringLiteral("endText"), text(QStringLiteral("POOLS.dayPlan.matEnd"), {{"end", end.toStdString()}})},
            {QStringLiteral("fightsText"), print::fightCount(mat.fights, language)},
            {QStringLiteral("note"), text(QStringLiteral("POOLS.dayPlan.matNote"),
                                          {{"pools", mat.pools.size()},
                                           {"fights", print::fightCount(mat.fights, language).toStdString()},
                                           {"end", end.toStdString()}})},
            {QStringLiteral("bars"), QVariant::fromValue<QObject*>(m_bars[k])}});
    }
    const QString without = text(QStringLiteral("POOLS.dayPlan.withoutFights"));
    // These pools have no PlannedPool, so their times stay empty and the hard mark comes straight
    // from the association.
    for (std::size_t a : m_plan.withoutFights) {
        const PoolAssociation& pool = associations[a];
        const QString label = print::poolLabel(pool, language);
        const QString fights = print::fightCount(0, language);
        poolRows.append(QVariantMap{{QStringLiteral("section"), without},
                                    {QStringLiteral("startText"), QString()},
                                    {QStringLiteral("endText"), QString()},
                                    {QStringLiteral("label"), label},
                                    {QStringLiteral("athletesText"),
                                     text(QStringLiteral("POOLS.dayPlan.athleteCount"), {{"count", pool.athletes.size()}})},
                                    {QStringLiteral("names"), print::athleteNames(pool)},
                                    {QStringLiteral("fightsText"), fights},
                                    {QStringLiteral("hard"), !pool.hardViolations.empty()},
                                    {QStringLiteral("pause"), false},
                                    {QStringLiteral("accessibleName"),
                                     without + QStringLiteral(", ") + label + QStringLiteral(", ") + fights}});
    }
    m_mats->setRows(std::move(matRows));
    // Bars of mats no longer planned go once no row names them.
    while (m_bars.size() > m_plan.mats.size()) {
        // deleteLater keeps the model alive until the event loop runs again, so a delegate still
        // letting go of it meets no dangling pointer.
        m_bars.back()->deleteLater();
        m_bars.pop_back();
    }
    m_pools->setRows(std::move(poolRows));

    // Full hours for the time line; at most about a dozen of them.
    m_ticks.clear();
    // The length is rounded up to hours, then the step is chosen in whole hours: 9 hours give (9 +
    // 11) / 12 = 1, a tick per hour; 13 hours give 24 / 12 = 2, a tick every second hour.
    const std::int64_t hours = (m_plan.end - m_plan.start + 3599) / 3600;
    const std::int64_t step = std::max<std::int64_t>(1, (hours + 11) / 12) * 3600;
    // Begins at the first full hour not before the start: 30600 (8:30) gives 34199 / 3600 = 9, so
    // 32400. In a day of 28800 s that tick sits at 1800 / 28800 = 0.0625.
    for (std::int64_t t = (m_plan.start + 3599) / 3600 * 3600; t <= m_plan.end; t += step)
        m_ticks.append(QVariantMap{{QStringLiteral("position"), double(t - m_plan.start) / length},
                                   {QStringLiteral("text"), clockText(t)}});
    m_summary = print::fightCount(m_plan.totalFights, language) + QStringLiteral(" · ")
        + text(QStringLiteral("POOLS.dayPlan.daySpan"),
               {{"start", clockText(m_plan.start).toStdString()}, {"end", clockText(m_plan.end).toStdString()}});
    m_hardNote = m_plan.hardViolations > 0
        ? text(QStringLiteral("POOLS.dayPlan.hardCount"), {{"count", m_plan.hardViolations}})
        : QString();
    // Sent last, so that a reader finds models, ticks and texts of the same plan.
    emit planChanged();
}

} // namespace kivora
