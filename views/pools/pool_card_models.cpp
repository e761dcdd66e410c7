/*
 * Builds the cards shown for pools and athletes and serves them to QML through two list models.
 * poolCardOf condenses a pool's analysis into a PoolCard, and the text helpers turn cards into
 * display strings when a role is read, so the language and texts in force at that moment apply.
 * Both models get athlete values from athleteCardData, directly for unassigned athletes and as a
 * list of maps inside each pool card. The cards point to athlete and class records they do not
 * own, so those records must outlive them.
 */
#include "views/pools/pool_card_models.h"

#include "model/json/json_access.h"
#include "model/record_list.h"
#include "model/value_text.h"

namespace kivora {
namespace {

const QString kNone = QStringLiteral("\u2014");

// The view refers to the string uuidOf found and copies nothing, so it must not outlive that
// string. A record without an id gives an empty view.
std::string_view uuidView(const Json& record)
{
    const std::string* id = uuidOf(record);
    return id ? std::string_view(*id) : std::string_view();
}

bool dividerAbove(const AthleteCard* before, const AthleteCard& card)
{
    // Age classes are compared by address, not by label, and the first card never gets a divider.
    // Cards must come grouped by age class, or a class that returns later gets another divider.
    return before && before->ageClass != card.ageClass;
}

// Blank parts are dropped, so an athlete without a team does not leave two commas in a row.
QString joinedParts(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(QStringLiteral(", "));
}

} // namespace

PoolCard poolCardOf(const PoolAssociation& pool, const PoolAnalysisResult& result, const AgeClassLookup& ageClassOf)
{
    PoolCard card;
    card.uuid = std::string(pool.uuid);
    card.ageClass = pool.effectiveAgeClass;
    if (pool.effectiveAgeClassUuid)
        card.ageClassValue = std::string(*pool.effectiveAgeClassUuid);
    // The age class can be chosen only outside official mode, and only for a pool that mixes age
    // classes.
    card.ageSelect = !result.officialMode() && pool.hasMixedAgeClass;
    card.definedClass = pool.definedClass;
    if (pool.virtualClass) {
        card.isVirtual = true;
        card.virtualLabel = pool.virtualClass->label;
        if (pool.virtualClass->sex)
            card.virtualSex = std::string(*pool.virtualClass->sex);
    }
    card.hard = pool.hardViolations;
    card.soft = pool.softViolations;
    card.athletes.reserve(pool.athletes.size());
    // Ids matter only for the two per-athlete sets; when both are empty, the lookup is skipped for
    // every athlete.
    const bool byId = !pool.olderThanAssigned.empty() || !pool.weightViolators.empty();
    for (const Json* a : pool.athletes) {
        // An empty ageClassOf is allowed: the analysis result then matches the class itself.
        AthleteCard c{a, ageClassOf ? ageClassOf(a) : result.matchAgeClass(*a), 0};
        const std::string_view id = byId ? uuidView(*a) : std::string_view();
        if (pool.hasMixedSex)
            c.highlights |= HighlightSex;
        // A mix of age classes marks every athlete of the pool, while being older than the
        // assigned class marks only the athletes concerned. Sex is marked for the whole pool,
        // weight for single athletes.
        if (pool.hasMixedAgeClass || (byId && pool.olderThanAssigned.contains(id)))
            c.highlights |= HighlightAge;
        if (byId && pool.weightViolators.contains(id))
            c.highlights |= HighlightWeight;
        card.athletes.push_back(c);
    }
    return card;
}

QString athleteName(const Json& athlete)
{
    return textOf(athlete, "lastName") + QStringLiteral(", ") + textOf(athlete, "firstName");
}

QString athleteWeightText(const Json& athlete, QStringView language)
{
    return shownWeight(athlete, language);
}

QString ageClassText(const Json* ageClass)
{
    // An athlete or pool without an age class shows a dash. It is not blank, so joinedParts keeps
    // it in the accessible name.
    return ageClass ? textOf(*ageClass, "label") : kNone;
}

QString poolClassLabel(const PoolCard& card, const PoolTexts& texts)
{
    QString label, sex;
    // A defined class takes precedence over a virtual one; a pool with neither has an empty label.
    if (card.definedClass) {
        label = textOf(*card.definedClass, "label");
        if (const auto s = stringOf(*card.definedClass, "sex"))
            sex = *s;
    } else if (card.isVirtual) {
        label = QString::fromStdString(card.virtualLabel);
        sex = QString::fromStdString(card.virtualSex);
    } else {
        return {};
    }
    if (sex == u"male" || sex == u"female" || sex == u"mixed") {
        const QString key = QStringLiteral("COMMON.sexShort.") + sex;
        const QString shortForm = texts ? texts(key, Json::object()) : QString();
        // A lookup that returns nothing or the key itself counts as untranslated, and the label
        // then stands without a prefix. If the short form for "male" is "m", a class labelled
        // "-66" reads "m -66"; any sex other than the three listed gets no prefix either.
        if (!shortForm.isEmpty() && shortForm != key)
            return shortForm + QLatin1Char(' ') + label;
    }
    return label;
}

QString violationText(const PoolCard& card, const PoolTexts& texts)
{
    QStringList messages;
    // Hard violations come before soft ones, each list in its own order. Without a text lookup the
    // message keys themselves are joined.
    for (const ViolationList* list : {&card.hard, &card.soft})
        for (Violation v : *list) {
            const QString key = QStringLiteral("POOLS.violations.") + QString::fromLatin1(violationCode(v));
            messages << (texts ? texts(key, Json::object()) : key);
        }
    return messages.join(QStringLiteral(" \u00b7 "));
}

// The divider is passed in because it depends on the preceding card, which a single card does not
// know.
QVariant athleteCardData(const AthleteCard& card, bool divider, int role, QStringView language)
{
    const Json& a = *card.athlete;
    switch (role) {
    case UuidRole:
        return QString::fromStdString(std::string(uuidView(a)));
    case NameRole:
        return athleteName(a);
    case TeamRole:
        return textOf(a, "team");
    case AgeClassRole:
        return ageClassText(card.ageClass);
    case WeightRole:
        return athleteWeightText(a, language);
    case MaleRole:
        // A missing or different sex also answers false, so false does not by itself mean female.
        return textOf(a, "sex") == u"male";
    case DividerRole:
        return divider;
    case HighlightSexRole:
        return bool(card.highlights & HighlightSex);
    case HighlightAgeRole:
        return bool(card.highlights & HighlightAge);
    case HighlightWeightRole:
        return bool(card.highlights & HighlightWeight);
    case AccessibleNameRole:
        return joinedParts({athleteName(a), textOf(a, "team"), ageClassText(card.ageClass), athleteWeightText(a, language)});
    default:
        return {};
    }
}

namespace {

QHash<int, QByteArray> athleteRoleNames()
{
    return {{UuidRole, "uuid"},
            {NameRole, "name"},
            {TeamRole, "team"},
            {AgeClassRole, "ageClass"},
            {WeightRole, "weight"},
            {MaleRole, "male"},
            {DividerRole, "divider"},
            {HighlightSexRole, "highlightSex"},
            {HighlightAgeRole, "highlightAge"},
            {HighlightWeightRole, "highlightWeight"},
            {AccessibleNameRole, "accessibleName"}};
}

} // namespace

// Taking the keys from athleteRoleNames gives a pool's athletes the same property names as the
// rows of UnassignedModel. A role added there, and to athleteCardData, appears in both places.
QVariantMap athleteCardMap(const AthleteCard& card, bool divider, QStringView language)
{
    QVariantMap map;
    const auto names = athleteRoleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        map.insert(QString::fromLatin1(it.value()), athleteCardData(card, divider, it.key(), language));
    return map;
}

// ---- UnassignedModel

UnassignedModel::UnassignedModel(QObject* parent) : CardListModel(parent) {}

QHash<int, QByteArray> UnassignedModel::roleNames() const
{
    return athleteRoleNames();
}

QVariant UnassignedModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto r = static_cast<std::size_t>(index.row());
    return athleteCardData(m_rows[r], dividerAbove(r > 0 ? &m_rows[r - 1] : nullptr, m_rows[r]), role, language());
}

void UnassignedModel::update(std::vector<AthleteCard> cards)
{
    // The address of the athlete's record is the row's key. The comparison also looks at the
    // preceding cards, because a new neighbour can add or remove a row's divider while the card
    // itself stays equal.
    updateRows<const Json*>(
        std::move(cards), [](const AthleteCard& c) { return c.athlete; },
        [](const AthleteCard& old, const AthleteCard& now, const AthleteCard* oldBefore, const AthleteCard* nowBefore) {
            return old == now && dividerAbove(oldBefore, old) == dividerAbove(nowBefore, now);
        });
}

int UnassignedModel::rowOf(std::string_view athleteUuid) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (uuidView(*m_rows[r].athlete) == athleteUuid)
            return static_cast<int>(r);
    return -1;
}

// ---- PoolCardsModel

PoolCardsModel::PoolCardsModel(QObject* parent) : CardListModel(parent) {}

QHash<int, QByteArray> PoolCardsModel::roleNames() const
{
    return {{PoolUuidRole, "poolUuid"},
            {AgeClassLabelRole, "ageClassLabel"},
            {AgeSelectRole, "ageSelect"},
            {AgeClassValueRole, "ageClassValue"},
            {ClassLabelRole, "classLabel"},
            {ClassVirtualRole, "classVirtual"},
            {ViolationLevelRole, "violationLevel"},
            {ViolationTextRole, "violationText"},
            {CountRole, "count"},
            {AthletesRole, "athletes"},
            {PoolAccessibleNameRole, "accessibleName"}};
}

// These are the roles whose values go through m_texts or language(). A role that starts to use
// either belongs in this list; the age class label does not, as it comes straight from the record.
QList<int> PoolCardsModel::textRoles()
{
    return {ClassLabelRole, ViolationTextRole, AthletesRole, PoolAccessibleNameRole};
}

QVariant PoolCardsModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const PoolCard& card = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case PoolUuidRole:
        return QString::fromStdString(card.uuid);
    case AgeClassLabelRole:
        return ageClassText(card.ageClass);
    case AgeSelectRole:
        return card.ageSelect;
    case AgeClassValueRole:
        return QString::fromStdString(card.ageClassValue);
    case ClassLabelRole:
        return poolClassLabel(card, m_texts);
    case ClassVirtualRole:
        return card.isVirtual;
    case ViolationLevelRole:
        // 2 stands for at least one hard violation, 1 for soft ones only, and 0 for none.
        return !card.hard.empty() ? 2 : !card.soft.empty() ? 1 : 0;
    case ViolationTextRole:
        return violationText(card, m_texts);
    case CountRole:
        return static_cast<int>(card.athletes.size());
    case AthletesRole: {
        // The athletes are handed out as a freshly built list, not as a model of their own, so a
        // change to one athlete means reading the whole list again. Dividers are worked out within
        // the card, and its first athlete has none.
        QVariantList list;
        list.reserve(static_cast<qsizetype>(card.athletes.size()));
        for (std::size_t i = 0; i < card.athletes.size(); ++i)
            list.append(athleteCardMap(card.athletes[i], dividerAbove(i > 0 ? &card.athletes[i - 1] : nullptr,
                                                                      card.athletes[i]),
                                      language()));
        return list;
    }
    case PoolAccessibleNameRole: {
        Json values = Json::object();
        values["ageClass"] = ageClassText(card.ageClass).toStdString();
        values["classLabel"] = poolClassLabel(card, m_texts).toStdString();
        values["count"] = static_cast<int>(card.athletes.size());
        const QString violations = violationText(card, m_texts);
        // The key depends on whether there are violations, so a pool without them is not read out
        // with an empty ending. The values are filled in either way, and without a text lookup the
        // key is returned.
        const QString key = violations.isEmpty() ? QStringLiteral("POOLS.a11y.pool")
                                                 : QStringLiteral("POOLS.a11y.poolWithViolations");
        values["violations"] = violations.toStdString();
        return m_texts ? m_texts(key, values) : key;
    }
    default:
        return {};
    }
}

// Pools are matched by uuid, not by position or address, so a rebuilt card still belongs to its
// earlier row. The keys are views into the cards' own strings and hold only while those cards stay
// in place.
void PoolCardsModel::update(std::vector<PoolCard> cards)
{
    // A card's dividers depend only on its own athletes.
    updateRows<std::string_view>(
        std::move(cards), [](const PoolCard& c) { return std::string_view(c.uuid); },
        [](const PoolCard& old, const PoolCard& now, const PoolCard*, const PoolCard*) { return old == now; });
}

int PoolCardsModel::rowOf(std::string_view poolUuid) const
{
    for (std::size_t r = 0; r < m_rows.size(); ++r)
        if (m_rows[r].uuid == poolUuid)
            return static_cast<int>(r);
    return -1;
}

// Gives nullptr for an unknown pool. The pointer leads into the model's own rows, so use it at
// once and do not keep it across an update.
const PoolCard* PoolCardsModel::cardOf(std::string_view poolUuid) const
{
    const int r = rowOf(poolUuid);
    return r < 0 ? nullptr : &m_rows[static_cast<std::size_t>(r)];
}

} // namespace kivora
