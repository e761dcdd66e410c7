/*
 * Groups pools and unassigned athletes into weight lanes and offers them as a flat list model,
 * with the texts for their bars. buildWeightLanes gathers lanes by key, first from the pools and
 * then from the unassigned athletes, sorts lanes and bars, and adds the weight classes. Its result
 * has the form that WeightLanesModel::update takes, which matches new rows to old ones by lane
 * key. The text methods work on a lane or pool handed to them, with the texts from setTexts and
 * the model's language. Lanes point to JSON records they do not own, so those records must outlive
 * the rows.
 */
#include "views/pools/weight_lanes_model.h"

#include "model/json/json_access.h"
#include "model/record_list.h"
#include "model/value_text.h"
#include "pools/analysis_fields.h"
#include "pools/pool_sort.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kivora {
namespace {

// The view borrows the characters stored in the record, so it is valid only while that record
// stays unchanged. A null record and a record without a uuid both give nothing.
std::optional<std::string_view> uuidIn(const Json* record)
{
    if (!record)
        return std::nullopt;
    const std::string* id = uuidOf(*record);
    return id ? std::optional<std::string_view>(*id) : std::nullopt;
}

} // namespace

// Uses the same function that fills the weights in buildWeightLanes, so a value from here compares
// directly with a lane's numbers.
double laneWeightOf(const Json& athlete)
{
    return pool_detail::weightOf(athlete);
}

std::vector<WeightLane> buildWeightLanes(const PoolAnalysisResult& result, const std::vector<PoolCard>& cards,
                                         const std::vector<AthleteCard>& unassigned)
{
    const std::vector<PoolAssociation>& pools = result.associations();
    const PoolSortKeys sortKeys(result);
    struct Slot {
        WeightLane lane;
        PoolSortKey key;
        std::optional<std::string_view> ageClassUuid;
        std::vector<std::size_t> order;  // pools-list positions, for ties
    };
    std::vector<Slot> laneSlots;
    // Maps a lane key to a position in laneSlots. Positions stay right when the vector grows, and
    // the keys are only views, so the strings behind them must live until the last lookup.
    std::unordered_map<std::string_view, std::size_t> byKey;
    // Finds the slot of a key or creates it. The first pool or athlete with the key fixes the
    // lane's age class, sex and sort key; later ones only add to it. The returned reference holds
    // until the next call, because a new slot may reallocate laneSlots.
    const auto slotFor = [&](std::string_view key, const Json* ageClass, std::optional<std::string_view> ageClassUuid,
                             std::optional<std::string_view> sex) -> Slot& {
        const auto [it, added] = byKey.try_emplace(key, laneSlots.size());
        if (added) {
            Slot s;
            s.lane.key = std::string(key);
            s.lane.ageClass = ageClass;
            if (sex)
                s.lane.sex = std::string(*sex);
            s.key = sortKeys.of(ageClassUuid, sex, 0);
            s.ageClassUuid = ageClassUuid;
            laneSlots.push_back(std::move(s));
        }
        return laneSlots[it->second];
    };

    // Pools and cards are paired by position; a surplus in the longer list is ignored.
    const std::size_t n = std::min(pools.size(), cards.size());
    for (std::size_t p = 0; p < n; ++p) {
        const PoolAssociation& a = pools[p];
        // A pool without athletes makes neither a lane nor a bar, so placeOf answers {-1, -1} for
        // it.
        if (a.athletes.empty())
            continue;
        Slot& slot = slotFor(a.laneKey, a.effectiveAgeClass, a.effectiveAgeClassUuid, a.sex);
        LanePool lp;
        lp.card = cards[p];
        lp.min = a.minWeight;
        lp.max = a.maxWeight;
        lp.weights.reserve(lp.card.athletes.size());
        for (const AthleteCard& c : lp.card.athletes)
            lp.weights.push_back(pool_detail::weightOf(*c.athlete));
        slot.lane.pools.push_back(std::move(lp));
        slot.order.push_back(p);
    }
    // Lane keys of the unassigned athletes point into this list.
    std::vector<std::string> keys;
    // The reservation is needed for correctness, not just speed: byKey holds views into these
    // strings, and a reallocation in push_back would leave them dangling.
    keys.reserve(unassigned.size());
    for (const AthleteCard& c : unassigned) {
        // The lane and sex queries take a group, so the athlete is passed as a group of one. If
        // the key matches a pool's lane the athlete joins it; otherwise a lane without pools
        // arises.
        const Json* alone[] = {c.athlete};
        keys.push_back(result.laneOf(alone, std::nullopt));
        const std::optional<std::string> sex = result.sexOfAthletes(alone);
        Slot& slot = slotFor(keys.back(), c.ageClass, uuidIn(c.ageClass),
                             sex ? std::optional<std::string_view>(*sex) : std::nullopt);
        slot.lane.unassigned.push_back({c.athlete, c.ageClass, 0});
        slot.lane.unassignedWeights.push_back(pool_detail::weightOf(*c.athlete));
    }

    std::vector<std::size_t> order(laneSlots.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Sorts positions, not slots. Lanes with equal age class and sex keys keep the order in which
    // they were first met, so lanes that have pools precede those with unassigned athletes only.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const PoolSortKey &x = laneSlots[a].key, &y = laneSlots[b].key;
        return x.ageClass != y.ageClass ? x.ageClass < y.ageClass : x.sex < y.sex;
    });
    std::vector<WeightLane> lanes;
    lanes.reserve(laneSlots.size());
    for (std::size_t i : order) {
        Slot& s = laneSlots[i];
        // Bars from left to right; ties by the heavier end, then the pools list.
        std::vector<std::size_t> byWeight(s.lane.pools.size());
        std::iota(byWeight.begin(), byWeight.end(), std::size_t(0));
        // For example, pools of 29–31.5, 28–33 and 29–30 kg end up as 28–33, 29–30, 29–31.5. The
        // position in this order is the bar index that placeOf returns.
        std::stable_sort(byWeight.begin(), byWeight.end(), [&](std::size_t a, std::size_t b) {
            const LanePool &x = s.lane.pools[a], &y = s.lane.pools[b];
            return x.min != y.min ? x.min < y.min : x.max < y.max;
        });
        WeightLane lane;
        lane.key = std::move(s.lane.key);
        lane.ageClass = s.lane.ageClass;
        lane.sex = std::move(s.lane.sex);
        lane.pools.reserve(byWeight.size());
        for (std::size_t k : byWeight)
            lane.pools.push_back(std::move(s.lane.pools[k]));
        lane.unassigned = std::move(s.lane.unassigned);
        lane.unassignedWeights = std::move(s.lane.unassignedWeights);
        // Reads the sex from the new lane, since the slot's own copy has been moved from by now.
        for (const LaneBand& b : result.laneBands(s.ageClassUuid, lane.sex))
            lane.classes.push_back({b.lower, b.upper, b.weightClass});
        lanes.push_back(std::move(lane));
    }
    return lanes;
}

// ---- WeightLanesModel

WeightLanesModel::WeightLanesModel(QObject* parent) : CardListModel(parent) {}

QHash<int, QByteArray> WeightLanesModel::roleNames() const
{
    return {{LaneKeyRole, "laneKey"}, {LabelRole, "label"}, {PoolCountRole, "poolCount"},
            {AthleteCountRole, "athleteCount"}};
}

// Without a text function the key itself comes back, which laneLabel uses to recognise a missing
// translation.
QString WeightLanesModel::text(const QString& key, const Json& data) const
{
    return m_texts ? m_texts(key, data) : key;
}

QString WeightLanesModel::laneLabel(const WeightLane& lane) const
{
    QString sex;
    // Only these three values have a translated short form. If the lookup returns the bare key,
    // the sex is dropped from the label rather than showing the key; any other value appears as
    // stored.
    if (lane.sex && (*lane.sex == "male" || *lane.sex == "female" || *lane.sex == "mixed")) {
        const QString key = QStringLiteral("COMMON.sexShort.") + QString::fromStdString(*lane.sex);
        sex = text(key);
        if (sex == key)
            sex.clear();
    } else if (lane.sex) {
        sex = QString::fromStdString(*lane.sex);
    }
    const QString age = ageClassText(lane.ageClass);
    return sex.isEmpty() ? age : age + QStringLiteral(" \u00b7 ") + sex;
}

QString WeightLanesModel::weightText(double kg) const
{
    // A number on the axis, so 0 is "0" here, not the missing value's dash.
    return kg == 0 ? QStringLiteral("0") : shownNumber(kg, language());
}

QString WeightLanesModel::rangeText(const LanePool& pool) const
{
    // A pool whose athletes all weigh the same shows one number: 30 and 30 give "30 kg", 29 and
    // 31.5 give a range.
    if (pool.min == pool.max)
        return shownNumber(pool.min, language()) + QStringLiteral(" kg");
    return shownNumber(pool.min, language()) + QStringLiteral("\u2013") + shownNumber(pool.max, language()) +
           QStringLiteral(" kg");
}

QString WeightLanesModel::classLabel(const LanePool& pool) const
{
    if (pool.card.definedClass)
        return textOf(*pool.card.definedClass, "label");
    return QString::fromStdString(pool.card.virtualLabel);
}

QString WeightLanesModel::classText(const LaneClass& c) const
{
    return c.weightClass ? textOf(*c.weightClass, "label") : QString();
}

// The range and the athlete count are turned into text first and then inserted into the sentence.
// The count picks the singular form for exactly 1, and the sentence with violations is used only
// when there are some.
QString WeightLanesModel::barName(const LanePool& pool) const
{
    const int count = static_cast<int>(pool.card.athletes.size());
    Json values = Json::object();
    values["classLabel"] = classLabel(pool).toStdString();
    values["range"] = rangeText(pool).toStdString();
    values["athletes"] = text(count == 1 ? QStringLiteral("POOLS.lanes.athletes.one")
                                         : QStringLiteral("POOLS.lanes.athletes.other"),
                              Json{{"count", count}})
                             .toStdString();
    const QString violations = violationText(pool.card, m_texts);
    values["violations"] = violations.toStdString();
    return text(violations.isEmpty() ? QStringLiteral("POOLS.lanes.bar") : QStringLiteral("POOLS.lanes.barWithViolations"),
                values);
}

QString WeightLanesModel::barTip(const LanePool& pool) const
{
    QStringList lines;
    const QString label = classLabel(pool);
    // Without a class label the range stands alone, so the line never starts with a colon.
    lines << (label.isEmpty() ? rangeText(pool) : label + QStringLiteral(": ") + rangeText(pool));
    for (std::size_t k = 0; k < pool.card.athletes.size(); ++k)
        lines << athleteName(*pool.card.athletes[k].athlete) + QStringLiteral(" (") +
                     athleteWeightText(*pool.card.athletes[k].athlete, language()) + QStringLiteral(")");
    if (const QString violations = violationText(pool.card, m_texts); !violations.isEmpty())
        lines << violations;
    return lines.join(QLatin1Char('\n'));
}

QVariantMap WeightLanesModel::athleteMap(const AthleteCard& card) const
{
    return athleteCardMap(card, false, language());
}

QVariant WeightLanesModel::data(const QModelIndex& index, int role) const
{
    // Rejects indexes out of range and those with a parent, which makes the unchecked access to
    // m_rows below valid.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const WeightLane& lane = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case LaneKeyRole:
        return QString::fromStdString(lane.key);
    case LabelRole:
        return laneLabel(lane);
    case PoolCountRole:
        return static_cast<int>(lane.pools.size());
    case AthleteCountRole: {
        // Two pools of 3 and 4 athletes plus 1 unassigned athlete count as 8.
        std::size_t count = lane.unassigned.size();
        for (const LanePool& p : lane.pools)
            count += p.card.athletes.size();
        return static_cast<int>(count);
    }
    default:
        return {};
    }
}

void WeightLanesModel::update(std::vector<WeightLane> lanes)
{
    // A row counts as unchanged only if the whole lane compares equal, including cards and
    // weights. The age class and weight class pointers are compared by address, not by the records
    // behind them.
    updateRows<std::string_view>(
        std::move(lanes), [](const WeightLane& l) { return std::string_view(l.key); },
        [](const WeightLane& old, const WeightLane& now, const WeightLane*, const WeightLane*) { return old == now; });
}

void WeightLanesModel::retranslate()
{
    // The label is the only role made from translated text; the key and the counts do not depend
    // on the language.
    CardListModel::retranslate({LabelRole});
}

int WeightLanesModel::rowOfLane(std::string_view key) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].key == key)
            return static_cast<int>(r);
    return -1;
}

// The bar index is valid only until the next update, since changed weights can reorder a lane's
// pools.
std::pair<int, int> WeightLanesModel::placeOf(std::string_view poolUuid) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        for (std::size_t b = 0; b < m_rows[r].pools.size(); ++b)
            if (m_rows[r].pools[b].card.uuid == poolUuid)
                return {static_cast<int>(r), static_cast<int>(b)};
    return {-1, -1};
}

} // namespace kivora
