/*
 * Connects the pools view to the working copy and its analysis. Edits change the pools list and
 * announce it; when the analysis reports a change, refresh() rebuilds the pool cards, the
 * unassigned athletes and, while shown, the weight lanes. Rows hold pointers into the athletes and
 * the catalog, so a change there sets m_needsReset and the next refresh replaces the rows instead
 * of updating them. Drags, keyboard moves and their previews share the same move and check
 * functions, and the step functions at the end compute keyboard navigation.
 */
#include "views/pools/pools_view_model.h"

#include "host/ui/content_scope.h"
#include "l10n/l10n_instance.h"
#include "l10n/l10n_module.h"
#include "model/json/json_access.h"
#include "views/navigation.h"
#include "model/record_list.h"
#include "model/prefs/preferences.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"
#include "pools/pool_moves.h"
#include "pools/pool_sort.h"

#include <QQmlEngine>
#include <algorithm>
#include <utility>

namespace kivora {
namespace {

// The result refers to the byte array's own memory, so callers keep the array in a named variable
// for as long as the view is used.
std::string_view view(const QByteArray& utf8)
{
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

} // namespace

PoolsViewModel::PoolsViewModel(QObject* parent)
    : QObject(parent),
      m_unassigned(new UnassignedModel(this)),
      m_pools(new PoolCardsModel(this)),
      m_drag(new PoolsDrag(
          [this](const QString& athlete, const QString& source, const QString& target, bool copy) {
              return moveAthlete(athlete, source, target, copy);
          },
          [this](const QString& athlete, const QString& source, const QString& target, bool copy) {
              return judgeDrop(athlete, source, target, copy);
          },
          this)),
      m_suggestion(new PoolSuggestionModel(this)),
      m_lanes(new WeightLanesModel(this))
{
    // These callbacks go through text(), which looks at m_texts on each call. They can therefore
    // be set before attach() and yield the bare key until texts are there.
    m_pools->setTexts([this](const QString& key, const Json& data) { return text(key, data); });
    m_lanes->setTexts([this](const QString& key, const Json& data) { return text(key, data); });
    m_suggestion->setTexts([this](const QString& key, const Json& data) { return text(key, data); });
    connect(m_suggestion, &PoolSuggestionModel::applied, this, [this](int row) {
        if (row >= 0 && row < poolCount())
            emit poolsAppended(row);
    });
}

PoolsViewModel::~PoolsViewModel() = default;

// Without a content scope the object stays unattached, and the methods that need data return
// early. The preferences come before attach() so that its first refresh already knows whether to
// build the lanes.
void PoolsViewModel::componentComplete()
{
    ContentScope* scope = ContentScope::of(qmlEngine(this));
    if (!scope)
        return;
    WorkingCopy* copy = scope->get<WorkingCopy>();
    PoolAnalysis* analysis = scope->get<PoolAnalysis>();
    L10nModule* l10n = scope->get<L10nModule>();
    setPreferences(scope->get<Preferences>());
    if (copy && analysis)
        attach(*copy, *analysis, l10n ? &l10n->useL10n() : nullptr, scope->implementation<Navigator>());
    if (RecordFocus* focus = scope->get<RecordFocus>())
        receiveFocus(*focus);
}

void PoolsViewModel::setPreferences(Preferences* prefs)
{
    m_prefs = nullptr;  // reading the choice writes nothing
    if (prefs)
        setLanesShown(prefs->poolsLayout() == QLatin1String("lanes"));
    m_prefs = prefs;
}

void PoolsViewModel::setLanesShown(bool shown)
{
    // Written even when the layout stays the same; the early return below concerns the rows and
    // the signal.
    if (m_prefs)
        m_prefs->setPoolsLayout(shown ? QStringLiteral("lanes") : QStringLiteral("cards"));
    if (shown == m_lanesShown)
        return;
    m_lanesShown = shown;
    // The lanes are built only while shown: the cards' drops stay as fast as they were.
    if (m_copy && m_analysis && !m_needsReset) {
        if (shown)
            m_lanes->resetRows(buildWeightLanes(m_analysis->result(), m_pools->rows(), m_unassigned->rows()));
        else
            m_lanes->resetRows({});
    }
    emit lanesShownChanged();
}

int PoolsViewModel::showPoolCard(const QString& poolUuid)
{
    setLanesShown(false);
    return m_pools->rowOf(poolUuid.toStdString());
}

void PoolsViewModel::receiveFocus(RecordFocus& focus)
{
    m_focusRequest = focus.take(QStringLiteral("/pools"));
}

int PoolsViewModel::takeFocusRow()
{
    // Taking the request out answers it once; a second call returns -1. A uuid, when present,
    // decides over the index.
    const std::optional<RecordFocus::Request> request = std::exchange(m_focusRequest, std::nullopt);
    if (!request)
        return -1;
    if (!request->uuid.isEmpty())
        return m_pools->rowOf(request->uuid.toStdString());
    // A pool without uuid: by its place, the cards being in list order.
    return request->index < poolCount() ? request->index : -1;
}

// The working copy and the analysis are kept as plain pointers, so both must outlive their use
// here. Texts and navigator may be null.
void PoolsViewModel::attach(WorkingCopy& copy, PoolAnalysis& analysis, L10nInstance* texts, Navigator* navigator)
{
    m_copy = &copy;
    m_analysis = &analysis;
    m_texts = texts;
    m_navigator = navigator;
    m_unassigned->setLanguage(texts ? texts->locale() : QString());
    m_pools->setLanguage(texts ? texts->locale() : QString());
    m_lanes->setLanguage(texts ? texts->locale() : QString());

    // Cards point into the athletes and the catalog: when those change shape the
    // lists start afresh. Changes of the pools list and of official mode go row by row.
    const auto reshaped = [this] { m_needsReset = true; };
    RecordList& athletes = copy.fighters().list();
    connect(&athletes, &RecordList::rowsInserted, this, reshaped);
    connect(&athletes, &RecordList::rowsRemoved, this, reshaped);
    connect(&athletes, &RecordList::rowUpdated, this, reshaped);
    connect(&athletes, &RecordList::replaced, this, reshaped);
    for (RecordList* list : {&copy.classes().ageClassList(), &copy.classes().weightClassList()})
        connect(list, &RecordList::changed, this, [this] {
            m_needsReset = true;
            emit ageClassOptionsChanged();
        });
    connect(&analysis, &PoolAnalysis::changed, this, &PoolsViewModel::refresh);
    if (texts) {
        connect(texts, &L10nInstance::localeChanged, this, &PoolsViewModel::retranslate);
        connect(texts, &L10nInstance::catalogChanged, this, &PoolsViewModel::retranslate);
    }
    m_suggestion->attach(copy, analysis, texts);
    // Athletes kept visible belong to the previous working copy, and its rows point into other
    // data, so the first refresh starts from nothing.
    m_keptVisible.clear();
    m_needsReset = true;
    refresh();
    emit ageClassOptionsChanged();
}

QAbstractItemModel* PoolsViewModel::unassigned() const
{
    return m_unassigned;
}

QAbstractItemModel* PoolsViewModel::pools() const
{
    return m_pools;
}

QAbstractItemModel* PoolsViewModel::lanesModel() const
{
    return m_lanes;
}

bool PoolsViewModel::officialOnlyHard() const
{
    return m_analysis && m_analysis->officialOnlyHard();
}

// True for an athlete the unassigned list goes on showing although a pool may name him;
// moveAthlete() maintains this set.
bool PoolsViewModel::keptVisible(const QString& athleteUuid) const
{
    return m_keptVisible.count(athleteUuid.toStdString()) > 0;
}

QString PoolsViewModel::text(const QString& key, const Json& data) const
{
    return m_texts ? m_texts->text(key, FormatData(data)) : key;
}

QVariantList PoolsViewModel::ageClassOptions() const
{
    // The first option has an empty value, which setPoolAgeClass() stores as null. Before attach()
    // it is the sole option.
    QVariantList options{QVariantMap{{QStringLiteral("value"), QString()}, {QStringLiteral("text"), QStringLiteral("\u2014")}}};
    if (!m_analysis)
        return options;
    for (const Json* ageClass : m_analysis->result().sortedAgeClasses())
        options.append(QVariantMap{{QStringLiteral("value"), textOf(*ageClass, "uuid")},
                                   {QStringLiteral("text"), textOf(*ageClass, "label")}});
    return options;
}

void PoolsViewModel::refresh()
{
    if (!m_copy || !m_analysis)
        return;
    const bool reset = m_needsReset;
    // Cleared before rebuild() runs, so a reset requested by a handler of its signals is kept for
    // the next refresh.
    m_needsReset = false;
    rebuild(reset);
}

// Works in a fixed order: age classes per athlete, pool cards, unassigned athletes, the two
// models, then the lanes, which read the models' new rows. The signals come last, when the lists
// agree with each other.
void PoolsViewModel::rebuild(bool reset)
{
    const PoolAnalysisResult& result = m_analysis->result();
    // Read before the models change, since both counts are compared with the new ones further
    // down.
    const int unassignedBefore = unassignedCount(), poolsBefore = poolCount();
    const Json& list = m_copy->fighters().fighters();
    const Json::array_t& all = list.get_ref<const Json::array_t&>();
    // Pointer subtraction gives the athlete's index, which holds only for pointers into this very
    // array: the record at all.data() + 3 has position 3.
    const auto position = [&all](const Json* athlete) { return static_cast<std::size_t>(athlete - all.data()); };
    // The cache is indexed like the athletes array and points into the catalog. It is kept between
    // plain pool changes, and a different size forces a new one even without a reset. Entries that
    // are not objects keep a null age class.
    if (reset || m_ageClassOf.size() != all.size()) {
        m_ageClassOf.assign(all.size(), nullptr);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i].is_object())
                m_ageClassOf[i] = result.matchAgeClass(all[i]);
    }
    const AgeClassLookup ageClassOf = [&](const Json* athlete) { return m_ageClassOf[position(athlete)]; };

    std::vector<PoolCard> cards;
    cards.reserve(result.associations().size());
    std::vector<char> inPool(all.size(), 0);
    for (const PoolAssociation& pool : result.associations()) {
        cards.push_back(poolCardOf(pool, result, ageClassOf));
        for (const Json* athlete : pool.athletes)
            inPool[position(athlete)] = 1;
    }

    // Unassigned: no pool names the athlete's uuid, or the view keeps him visible.
    // A pool names the first athlete with a uuid; a later one with the same uuid
    // counts as named too.
    std::vector<const Json*> shown;
    int unpooled = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Json& athlete = all[i];
        if (!athlete.is_object())
            continue;
        bool named = inPool[i];
        // The uuid is looked up only where it can matter: for an athlete no pool names directly,
        // or when some athletes are kept visible. An athlete without a uuid stays unnamed and is
        // listed as unassigned.
        const std::string* id = (named && m_keptVisible.empty()) ? nullptr : uuidOf(athlete);
        // If rows 2 and 5 share a uuid and a pool names it, inPool is set for row 2 alone. Row 5
        // finds row 2 as the first holder and counts as named too.
        if (!named && id) {
            const Json* first = result.athleteByUuid(*id);
            named = first && first != &athlete && inPool[position(first)];
        }
        if (!named || (id && m_keptVisible.count(*id)))
            shown.push_back(&athlete);
        // Counts athletes outside the pools, not rows shown. With three athletes, one of them
        // pooled but kept visible, three rows are shown and unpooled is 2.
        unpooled += named ? 0 : 1;
    }
    std::vector<AthleteCard> athletes;
    athletes.reserve(shown.size());
    for (const Json* a : result.sortAthletes(shown))
        athletes.push_back({a, m_ageClassOf[position(a)], 0});

    // A reset drops the old rows, whose pointers may no longer be valid; otherwise update() takes
    // the new rows over the existing ones.
    if (reset) {
        m_pools->resetRows(std::move(cards));
        m_unassigned->resetRows(std::move(athletes));
    } else {
        m_pools->update(std::move(cards));
        m_unassigned->update(std::move(athletes));
    }
    if (m_lanesShown) {
        // Built from the rows the two models now own, because the local vectors were moved into
        // them above.
        std::vector<WeightLane> lanes = buildWeightLanes(result, m_pools->rows(), m_unassigned->rows());
        if (reset)
            m_lanes->resetRows(std::move(lanes));
        else
            m_lanes->update(std::move(lanes));
    }
    if (unassignedBefore != unassignedCount() || poolsBefore != poolCount())
        emit countsChanged();
    // Compared while m_unpooled still holds the old count. The new count is stored before the
    // signal so that handlers read the new state.
    if ((unpooled > 0) != canSuggest()) {
        m_unpooled = unpooled;
        emit canSuggestChanged();
    }
    m_unpooled = unpooled;
    emit analysisChanged();
}

// The rows stay as they are and only their text roles are announced again. The language is set
// first, so that whoever rereads a role gets it in the new locale.
void PoolsViewModel::retranslate()
{
    const QString language = m_texts ? m_texts->locale() : QString();
    m_unassigned->setLanguage(language);
    m_pools->setLanguage(language);
    m_unassigned->retranslate({WeightRole, AccessibleNameRole});
    m_pools->retranslate(PoolCardsModel::textRoles());
    m_lanes->setLanguage(language);
    m_lanes->retranslate();
}

// Edits the pools list quietly and announces it once at the end, so a refused move returns without
// any announcement. The history step lives until the function returns and so spans the edit and
// the announcement.
bool PoolsViewModel::moveAthlete(const QString& athleteUuid, const QString& source, const QString& target, bool copy)
{
    if (!m_copy || !m_analysis)
        return false;
    const QByteArray athlete = athleteUuid.toUtf8(), from = source.toUtf8(), to = target.toUtf8();
    RecordList& list = m_copy->pools().list();
    ChangeHistory::Step step(&m_copy->history(), moveLabel(athleteUuid, target, copy));
    // The qualified name is needed here and in similar calls below: inside the class the member of
    // the same name hides the free function.
    const MoveOutcome outcome = kivora::moveAthlete(list.editQuietly(), m_analysis->result(), view(athlete),
                                                    view(from), view(to), copy, m_newUuid);
    if (!outcome.applied)
        return false;
    // The created pool and the kept-visible set are stored before the announcement, because the
    // rebuild it leads to reads that set.
    m_lastCreatedPool = outcome.createdPool;
    if (outcome.kept == KeptVisible::Enter)
        m_keptVisible.insert(athlete.toStdString());
    else if (outcome.kept == KeptVisible::Leave)
        m_keptVisible.erase(athlete.toStdString());
    // One change of the pools list: mirrored, marked unsaved, analysed, shown.
    list.announceReplaced();
    if (!outcome.createdPool.empty()) {
        // The new pool has a card only after the announcement has brought the list up to date, so
        // its row is looked up here and not earlier.
        const int row = m_pools->rowOf(outcome.createdPool);
        if (row >= 0)
            emit poolCreated(row);
    }
    return true;
}

// Chooses the undo text from the target and the copy flag: a copy onto the new-pool target gives
// UNDO.step.copyToNewPool. Moving to the unassigned list has one text and ignores the flag. An
// unknown athlete leaves the name empty.
StepLabel PoolsViewModel::moveLabel(const QString& athleteUuid, const QString& target, bool copy) const
{
    const RecordList& athletes = m_copy->fighters().list();
    const qsizetype row = athletes.indexOf(athleteUuid);
    StepLabel label;
    label.name = row >= 0 ? athleteNameOf(athletes.at(row)) : QString();
    if (target == QLatin1String(kUnassignedList.data(), qsizetype(kUnassignedList.size())))
        label.key = QStringLiteral("UNDO.step.moveOutOfPool");
    else if (target == QLatin1String(kNewPoolList.data(), qsizetype(kNewPoolList.size())))
        label.key = copy ? QStringLiteral("UNDO.step.copyToNewPool") : QStringLiteral("UNDO.step.moveToNewPool");
    else
        label.key = copy ? QStringLiteral("UNDO.step.copyToPool") : QStringLiteral("UNDO.step.moveToPool");
    return label;
}

// Returns the list the athlete ended up in, or an empty string when nothing changed. The new-pool
// target is a placeholder and not a list, so the uuid of the pool that moveAthlete() just created
// is returned in its place.
QString PoolsViewModel::keyboardMove(const QString& athleteUuid, const QString& source, const QString& target,
                                     bool copy)
{
    if (!moveAthlete(athleteUuid, source, target, copy))
        return {};
    if (target == QLatin1String(kNewPoolList.data(), qsizetype(kNewPoolList.size())))
        return QString::fromStdString(m_lastCreatedPool);
    return target;
}

// The meaning of the row depends on the list: for the unassigned list it is the athlete's row, for
// a pool it is the row of the pool's card, whichever athlete is asked for.
int PoolsViewModel::rowInList(const QString& list, const QString& athleteUuid) const
{
    if (list == QLatin1String(kUnassignedList.data(), qsizetype(kUnassignedList.size())))
        return m_unassigned->rowOf(athleteUuid.toStdString());
    return list.isEmpty() ? -1 : m_pools->rowOf(list.toStdString());
}

bool PoolsViewModel::canCopyInto(const QString& athleteUuid, const QString& target) const
{
    if (!m_analysis)
        return false;
    const QByteArray athlete = athleteUuid.toUtf8(), to = target.toUtf8();
    return kivora::canCopyInto(m_analysis->result(), view(athlete), view(to));
}

// Runs the rule check on the current analysis without changing anything and words the refusal.
// Without an analysis the verdict is the default one: not accepted, no reason.
PoolsDrag::Verdict PoolsViewModel::judgeDrop(const QString& athleteUuid, const QString& source,
                                             const QString& target, bool copy) const
{
    if (!m_analysis)
        return {};
    const PoolAnalysisResult& result = m_analysis->result();
    const QByteArray athlete = athleteUuid.toUtf8(), from = source.toUtf8(), to = target.toUtf8();
    const DropCheck check = kivora::checkDrop(result, view(athlete), view(from), view(to), copy);
    PoolsDrag::Verdict verdict{check.accepted(), {}};
    const Json* record = result.athleteByUuid(view(athlete));
    const QString name = record ? athleteNameOf(*record) : QString();
    switch (check.verdict) {
    case DropVerdict::SameLane: {
        QString pool;
        // The conflicting pool is named by its age class and, if it has one, its class label after
        // a space. Without a conflict the pool's name stays empty in the text.
        if (check.conflict) {
            const PoolCard card = poolCardOf(*check.conflict, result);
            pool = ageClassText(card.ageClass);
            if (const QString label = kivora::poolClassLabel(card, [this](const QString& k, const Json& d) {
                    return text(k, d);
                });
                !label.isEmpty())
                pool += QLatin1Char(' ') + label;
        }
        verdict.refusal = text(QStringLiteral("POOLS.refusal.sameLane"),
                               {{"name", name.toStdString()}, {"pool", pool.toStdString()}});
        break;
    }
    case DropVerdict::OtherSex:
        verdict.refusal = text(QStringLiteral("POOLS.refusal.otherSex"));
        break;
    case DropVerdict::AlreadyThere:
        verdict.refusal = text(QStringLiteral("POOLS.refusal.alreadyThere"), {{"name", name.toStdString()}});
        break;
    default:
        // Onto its own list, nowhere, or a list that is gone: nothing to explain.
        break;
    }
    return verdict;
}

// Wraps judgeDrop() in a map, so callers get the same answer a running drag shows.
QVariantMap PoolsViewModel::checkDrop(const QString& athleteUuid, const QString& source, const QString& target,
                                      bool copy) const
{
    const PoolsDrag::Verdict verdict = judgeDrop(athleteUuid, source, target, copy);
    return {{QStringLiteral("accepted"), verdict.accepted}, {QStringLiteral("refusal"), verdict.refusal}};
}

void PoolsViewModel::sortPools()
{
    if (!m_copy || !m_analysis)
        return;
    // Reordered in place (the records move, nothing is copied), then announced as one replacement.
    const std::vector<std::size_t> order = sortedPoolOrder(m_analysis->result());
    RecordList& list = m_copy->pools().list();
    ChangeHistory::Step step(&m_copy->history(), {QStringLiteral("UNDO.step.sortPools")});
    Json::array_t& pools = list.editQuietly();
    // Each index in the order says which record comes next: {2, 0, 1} turns A, B, C into C, A, B.
    // An index must not occur twice, as its record has been moved out by then. If the sizes
    // differ, the records keep their order.
    if (order.size() == pools.size()) {
        Json::array_t sorted;
        sorted.reserve(pools.size());
        for (std::size_t i : order)
            sorted.push_back(std::move(pools[i]));
        pools.swap(sorted);
    }
    list.announceReplaced();
}

// An unknown pool is left alone. An empty age class is stored as null and not as an empty string.
void PoolsViewModel::setPoolAgeClass(const QString& poolUuid, const QString& ageClassUuid)
{
    if (!m_copy)
        return;
    RecordList& list = m_copy->pools().list();
    const qsizetype row = list.indexOf(poolUuid);
    if (row < 0)
        return;
    list.setField(row, "ageClassUuid", ageClassUuid.isEmpty() ? Json(nullptr) : jsonString(ageClassUuid));
}

QString PoolsViewModel::poolClassLabel(const QString& poolUuid) const
{
    const PoolCard* card = m_pools->cardOf(poolUuid.toStdString());
    return card ? kivora::poolClassLabel(*card, [this](const QString& k, const Json& d) { return text(k, d); })
                : QString();
}

QString PoolsViewModel::violationText(const QString& poolUuid) const
{
    const PoolCard* card = m_pools->cardOf(poolUuid.toStdString());
    return card ? kivora::violationText(*card, [this](const QString& k, const Json& d) { return text(k, d); })
                : QString();
}

void PoolsViewModel::openSettings()
{
    if (m_navigator)
        m_navigator->navigate(QStringLiteral("/settings"));
}

void PoolsViewModel::openDayPlan()
{
    if (m_navigator)
        m_navigator->navigate(QStringLiteral("/pools/day-plan"));
}

// Lists the pools an athlete can be sent to, without the source. Pools in the athlete's own lane
// come first and the others follow, both in analysis order: with lanes x, y, x and an athlete of
// lane y, the second pool leads, then the first and the third.
QVariantList PoolsViewModel::targets(const QString& athleteUuid, const QString& source, bool copyOnly) const
{
    QVariantList own, others;
    if (!m_analysis)
        return own;
    const PoolAnalysisResult& result = m_analysis->result();
    const QByteArray id = athleteUuid.toUtf8(), from = source.toUtf8();
    const Json* athlete = result.athleteByUuid(view(id));
    if (!athlete)
        return own;
    const Json* alone[] = {athlete};
    // The lane the athlete has when considered alone, which is compared with each pool's lane key
    // below.
    const std::string lane = result.laneOf(alone, std::nullopt);
    const PoolTexts texts = [this](const QString& k, const Json& d) { return text(k, d); };
    for (std::size_t r = 0; r < result.associations().size(); ++r) {
        const PoolAssociation& pool = result.associations()[r];
        if (pool.uuid == view(from))
            continue;
        // Copies are offered only where the drop check accepts them; moves are listed without
        // asking it.
        if (copyOnly && !kivora::checkDrop(result, view(id), view(from), pool.uuid, true).accepted())
            continue;
        const PoolCard card = poolCardOf(pool, result);
        QString name = ageClassText(card.ageClass);
        if (const QString label = kivora::poolClassLabel(card, texts); !label.isEmpty())
            name += QLatin1Char(' ') + label;
        name += QStringLiteral(" (%1)").arg(card.athletes.size());
        const QVariantMap entry{{QStringLiteral("target"), QString::fromUtf8(pool.uuid.data(), qsizetype(pool.uuid.size()))},
                                {QStringLiteral("text"), name}};
        (pool.laneKey == lane ? own : others).append(entry);
    }
    return own + others;
}

QVariantList PoolsViewModel::moveTargets(const QString& athleteUuid, const QString& source) const
{
    return targets(athleteUuid, source, false);
}

QVariantList PoolsViewModel::copyTargets(const QString& athleteUuid, const QString& source) const
{
    return targets(athleteUuid, source, true);
}

// Predicts the athlete's row in the target before the move is made. A new pool, an unknown athlete
// and an unknown list give 0.
int PoolsViewModel::landingRow(const QString& athleteUuid, const QString& target) const
{
    if (!m_analysis || target == QLatin1String(kNewPoolList.data(), qsizetype(kNewPoolList.size())))
        return 0;
    const PoolAnalysisResult& result = m_analysis->result();
    const QByteArray id = athleteUuid.toUtf8(), to = target.toUtf8();
    const Json* athlete = result.athleteByUuid(view(id));
    if (!athlete)
        return 0;
    std::vector<const Json*> members;
    if (to == QByteArrayView(kUnassignedList.data(), qsizetype(kUnassignedList.size()))) {
        // The athlete is skipped if already listed and added once afterwards, so he is not counted
        // twice. If the others sort as A, C and he belongs between them, the result is 1.
        for (const AthleteCard& c : m_unassigned->rows())
            if (c.athlete != athlete)
                members.push_back(c.athlete);
    } else if (const PoolCard* card = m_pools->cardOf(view(to))) {
        for (const AthleteCard& c : card->athletes)
            if (c.athlete != athlete)
                members.push_back(c.athlete);
    } else {
        return 0;
    }
    members.push_back(athlete);
    const auto sorted = result.sortAthletes(members);
    return static_cast<int>(std::find(sorted.begin(), sorted.end(), athlete) - sorted.begin());
}

} // namespace kivora

namespace kivora {

// Computes the next row for a key; -1 means that the list is empty or the key is not handled. A
// negative row stands for no current row, from which Down and Page Down go to row 0.
int PoolsViewModel::unassignedStep(int row, int key, int page) const
{
    const int count = unassignedCount();
    if (count == 0)
        return -1;
    // A page of 0 or less would leave Page Up and Page Down standing still or reverse them.
    page = std::max(1, page);
    int next = 0;
    switch (key) {
    case Qt::Key_Up: next = row - 1; break;
    case Qt::Key_Down: next = row < 0 ? 0 : row + 1; break;
    case Qt::Key_PageUp: next = row - page; break;
    case Qt::Key_PageDown: next = row < 0 ? 0 : row + page; break;
    case Qt::Key_Home: next = 0; break;
    case Qt::Key_End: next = count - 1; break;
    // Key 0 makes no step but brings the current row back into range: row 12 of 10 rows becomes 9.
    case 0: next = std::max(row, 0); break;
    default: return -1;
    }
    // Steps past an end stop there: with 10 rows, Page Down by 5 from row 8 gives 13 and lands on
    // 9.
    return std::clamp(next, 0, count - 1);
}

// Moves a place, given as pool and member index, across the pool cards and skips empty pools. When
// no pool has athletes, or the key is not handled, both indexes are -1.
QVariantMap PoolsViewModel::poolsStep(int pool, int member, int key) const
{
    const auto& cards = m_pools->rows();
    const int pools = static_cast<int>(cards.size());
    const auto size = [&](int p) { return static_cast<int>(cards[static_cast<std::size_t>(p)].athletes.size()); };
    const auto place = [](int p, int m) {
        return QVariantMap{{QStringLiteral("pool"), p}, {QStringLiteral("member"), m}};
    };
    // The next pool with cards from `p` on in direction `dir`; -1 when none.
    const auto filled = [&](int p, int dir) {
        for (; p >= 0 && p < pools; p += dir)
            if (size(p) > 0)
                return p;
        return -1;
    };
    // If the forward search finds a pool, the backward search finds one too, so last needs no
    // check of its own.
    const int first = filled(0, 1), last = filled(pools - 1, -1);
    if (first < 0)
        return place(-1, -1);
    // A place that has gone (the pool emptied or left) starts over at the first card.
    if (pool < 0 || pool >= pools || size(pool) == 0) {
        pool = first;
        // With -1 as the member, Down lands on the first card instead of passing over it.
        member = -1;
    }
    // After a pool has shrunk, the place moves to its last card: member 6 in a pool of 4 becomes
    // 3.
    member = std::min(member, size(pool) - 1);
    switch (key) {
    case Qt::Key_Down:
        if (member + 1 < size(pool))
            return place(pool, member + 1);
        // With pool sizes 2, 0, 3, Down from the second card of pool 0 goes to the first card of
        // pool 2, and Up from there leads back. At the very end the place stays put.
        if (const int next = filled(pool + 1, 1); next >= 0)
            return place(next, 0);
        return place(pool, member);
    case Qt::Key_Up:
        if (member > 0)
            return place(pool, member - 1);
        if (const int previous = filled(pool - 1, -1); previous >= 0)
            return place(previous, size(previous) - 1);
        return place(pool, 0);
    // Goes to the first card of the next filled pool, or to the last card when there is no further
    // pool.
    case Qt::Key_PageDown:
        if (const int next = filled(pool + 1, 1); next >= 0)
            return place(next, 0);
        return place(last, size(last) - 1);
    // Goes first to the top of the current pool, and from there to the top of the previous filled
    // one.
    case Qt::Key_PageUp:
        if (member > 0)
            return place(pool, 0);
        if (const int previous = filled(pool - 1, -1); previous >= 0)
            return place(previous, 0);
        return place(pool, 0);
    case Qt::Key_Home:
        return place(first, 0);
    case Qt::Key_End:
        return place(last, size(last) - 1);
    // Key 0 returns the place after the corrections above, with a missing member becoming the
    // first card.
    case 0:
        return place(pool, std::max(member, 0));
    default:
        return place(-1, -1);
    }
}

} // namespace kivora
