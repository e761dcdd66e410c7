#pragma once
// The pools as weight lanes: one row per lane (effective age class and sex, in
// the order of the pool sort), holding the lane's weight classes, its pools
// (left to right by weight) and the athletes of its age class and sex who sit
// in no pool. Rows follow the pool cards row by row: a change of one pool
// changes its lane's row only.
#include "views/pools/lane_geometry.h"
#include "views/pools/pool_card_models.h"

#include <QString>
#include <optional>
#include <string>
#include <vector>

namespace kivora {

struct LanePool {
    PoolCard card;
    double min = 0, max = 0;
    std::vector<double> weights;  // per athlete of the card, in the card's order
    friend bool operator==(const LanePool&, const LanePool&) = default;
};

struct LaneClass {
    double lower = 0;
    std::optional<double> upper;  // none: open
    const Json* weightClass = nullptr;
    friend bool operator==(const LaneClass&, const LaneClass&) = default;
};

struct WeightLane {
    std::string key;                   // laneKey
    const Json* ageClass = nullptr;    // the effective age class; nullptr when none
    std::optional<std::string> sex;
    std::vector<LaneClass> classes;    // in fitting order
    std::vector<LanePool> pools;       // by lightest, then heaviest athlete, then list order
    std::vector<AthleteCard> unassigned;
    std::vector<double> unassignedWeights;
    friend bool operator==(const WeightLane&, const WeightLane&) = default;
};

// The lanes of the pools whose cards are `cards` (one per association of
// `result`, in its order) and of the unassigned athletes shown.
std::vector<WeightLane> buildWeightLanes(const PoolAnalysisResult& result, const std::vector<PoolCard>& cards,
                                         const std::vector<AthleteCard>& unassigned);

// An athlete's weight as the analysis counts it (missing: 0).
double laneWeightOf(const Json& athlete);

class WeightLanesModel final : public CardListModel<WeightLane> {
    Q_OBJECT
public:
    enum Role {
        LaneKeyRole = Qt::UserRole + 1,
        LabelRole,        // "U12 · m"
        PoolCountRole,
        AthleteCountRole,  // in pools and unassigned
    };
    Q_ENUM(Role)

    explicit WeightLanesModel(QObject* parent = nullptr);
    void setTexts(PoolTexts texts) { m_texts = std::move(texts); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(std::vector<WeightLane> lanes);
    int rowOfLane(std::string_view key) const;
    // The lane and the bar of a pool; {-1, -1} when it shows in none.
    std::pair<int, int> placeOf(std::string_view poolUuid) const;

    // Texts of a lane and its bars.
    QString laneLabel(const WeightLane& lane) const;
    QString weightText(double kg) const;   // "31,5" / "31.5" in the interface language (setLanguage)
    QString rangeText(const LanePool& pool) const;  // "29–31,5 kg"; "30 kg" for one weight
    QString classLabel(const LanePool& pool) const;  // "-32kg", the sex being the lane's
    QString classText(const LaneClass& c) const;     // a weight class's label
    // "-32kg: 29–31,5 kg, 3 Athleten, Gewichtsunterschied übersteigt 5 kg"
    QString barName(const LanePool& pool) const;
    // Label and range, then one line per athlete, then the violations.
    QString barTip(const LanePool& pool) const;
    // The athlete roles of a dot's card, for a drag's floating card.
    QVariantMap athleteMap(const AthleteCard& card) const;

    // Every row's texts changed (the language).
    void retranslate();

private:
    QString text(const QString& key, const Json& data = Json::object()) const;
    PoolTexts m_texts;
};

// The shape the geometry lays out, with the class labels' widths from `labelWidth`.
template <class LabelWidth>
LaneShape laneShapeOf(const WeightLane& lane, const WeightLanesModel& texts, LabelWidth labelWidth)
{
    LaneShape shape;
    shape.pools.reserve(lane.pools.size());
    for (const LanePool& p : lane.pools)
        shape.pools.push_back({p.min, p.max, p.weights});
    shape.unassigned = lane.unassignedWeights;
    for (const LaneClass& c : lane.classes)
        shape.bands.push_back({c.lower, c.upper, labelWidth(texts.classText(c))});
    return shape;
}

} // namespace kivora
