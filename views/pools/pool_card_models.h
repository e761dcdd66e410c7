#pragma once
// The two kinds of lists of the pools view as list models: the unassigned
// athletes, and the pool cards with their athletes. Each row keeps what its card
// shows (pointers into the athletes and the class catalog, the pool's derived
// values), so a change of the pools list is passed on as the rows that came, went
// or show something else — never as a reset, unless the order of the rows changed.
#include "model/json/json_writer.h"
#include "pools/pool_analysis_result.h"

#include <QAbstractListModel>
#include <QString>
#include <QVariantMap>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kivora {

// Looks a message key up in the current language.
using PoolTexts = std::function<QString(const QString& key, const Json& data)>;

enum AthleteHighlight : std::uint8_t { HighlightSex = 1, HighlightAge = 2, HighlightWeight = 4 };

// One athlete card.
struct AthleteCard {
    const Json* athlete = nullptr;
    const Json* ageClass = nullptr;  // matchAgeClass; nullptr when none
    std::uint8_t highlights = 0;     // AthleteHighlight bits; never set in the unassigned list
    friend bool operator==(const AthleteCard&, const AthleteCard&) = default;
};

// What one pool card shows.
struct PoolCard {
    std::string uuid;
    const Json* ageClass = nullptr;  // effectiveAgeClass
    std::string ageClassValue;       // effectiveAgeClassUuid; "" when none
    bool ageSelect = false;          // official mode off and the athletes span several age classes
    const Json* definedClass = nullptr;
    bool isVirtual = false;
    std::string virtualLabel;
    std::string virtualSex;
    ViolationList hard;
    ViolationList soft;
    std::vector<AthleteCard> athletes;
    friend bool operator==(const PoolCard&, const PoolCard&) = default;
};

// The card of one pool as the analysis derives it. `ageClassOf` gives an
// athlete's matchAgeClass (the view keeps them, since they change only with the
// athletes or the catalog); without it they are looked up.
using AgeClassLookup = std::function<const Json*(const Json* athlete)>;
PoolCard poolCardOf(const PoolAssociation& pool, const PoolAnalysisResult& result,
                    const AgeClassLookup& ageClassOf = {});

// The texts of a card, in the language of `texts`.
QString athleteName(const Json& athlete);
QString athleteWeightText(const Json& athlete, QStringView language);  // "63,1 kg", "—" when missing
QString ageClassText(const Json* ageClass);  // its label, "—" when none
// The short form of the class's sex, a blank and its label; the label alone when
// the sex has no short form; "" for a pool without class.
QString poolClassLabel(const PoolCard& card, const PoolTexts& texts);
// The messages of the hard, then the soft violations, joined by " · ".
QString violationText(const PoolCard& card, const PoolTexts& texts);

// Roles shared by athlete cards in both lists (the entries of a pool's "athletes" role carry these names).
enum AthleteRole {
    UuidRole = Qt::UserRole + 1,
    NameRole,
    TeamRole,
    AgeClassRole,
    WeightRole,
    MaleRole,
    DividerRole,        // a line above the card: its age class differs from the card before
    HighlightSexRole,
    HighlightAgeRole,
    HighlightWeightRole,
    AccessibleNameRole,
    AthleteRoleEnd
};

// Shared by both models: rows replaced as a whole (reset) or brought to a new
// state by removals, insertions and dataChanged of the rows whose content differs.
template <class Row>
class CardListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }
    const std::vector<Row>& rows() const { return m_rows; }
    const Row& rowAt(int row) const { return m_rows[static_cast<std::size_t>(row)]; }

    void resetRows(std::vector<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    // The interface language, in which the cards show numbers.
    void setLanguage(const QString& language) { m_language = language; }
    const QString& language() const { return m_language; }

    // Every row's texts changed (the language).
    void retranslate(const QList<int>& roles)
    {
        if (!m_rows.empty())
            emit dataChanged(index(0), index(rowCount() - 1), roles);
    }

protected:
    // Brings the rows to `next`; `keyOf` names a row across the change.
    // sameShown(old, new, oldBefore, newBefore) tells whether a row that stays
    // shows the same, given the rows before it in the old and the new list (for
    // what depends on the neighbour, such as a divider). Falls back to a reset
    // when rows that stay change their order.
    template <class Key, class KeyOf, class SameShown>
    void updateRows(std::vector<Row> next, KeyOf keyOf, SameShown sameShown)
    {
        const std::size_t n = m_rows.size(), m = next.size();
        enum Step : std::uint8_t { Keep, KeepChanged, Remove, Insert };
        std::vector<Step> plan;
        plan.reserve(n + m);
        const auto keep = [&](std::size_t i, std::size_t j) {
            const bool same = sameShown(m_rows[i], next[j], i > 0 ? &m_rows[i - 1] : nullptr,
                                        j > 0 ? &next[j - 1] : nullptr);
            plan.push_back(same ? Keep : KeepChanged);
        };
        // A drop touches a few rows: the rows before and after them are matched
        // in place, only those between go through the maps.
        std::size_t head = 0;
        while (head < n && head < m && keyOf(m_rows[head]) == keyOf(next[head]))
            ++head;
        std::size_t tail = 0;
        while (tail < n - head && tail < m - head && keyOf(m_rows[n - 1 - tail]) == keyOf(next[m - 1 - tail]))
            ++tail;
        for (std::size_t k = 0; k < head; ++k)
            keep(k, k);

        std::unordered_map<Key, int> leftOld, leftNew;
        for (std::size_t k = head; k < n - tail; ++k)
            ++leftOld[keyOf(m_rows[k])];
        for (std::size_t k = head; k < m - tail; ++k)
            ++leftNew[keyOf(next[k])];
        std::size_t i = head, j = head;
        while (i < n - tail || j < m - tail) {
            if (i < n - tail && j < m - tail && keyOf(m_rows[i]) == keyOf(next[j])) {
                --leftOld[keyOf(m_rows[i])];
                --leftNew[keyOf(next[j])];
                keep(i, j);
                ++i;
                ++j;
            } else if (i < n - tail && leftNew[keyOf(m_rows[i])] == 0) {
                --leftOld[keyOf(m_rows[i])];
                plan.push_back(Remove);
                ++i;
            } else if (j < m - tail && leftOld[keyOf(next[j])] == 0) {
                --leftNew[keyOf(next[j])];
                plan.push_back(Insert);
                ++j;
            } else {
                resetRows(std::move(next));
                return;
            }
        }
        for (std::size_t k = 0; k < tail; ++k)
            keep(n - tail + k, m - tail + k);

        // Removals and insertions first; kept rows show their old content until
        // their dataChanged.
        std::vector<std::pair<int, std::size_t>> changed;  // (row now, row in next)
        int row = 0;
        j = 0;
        for (std::size_t s = 0; s < plan.size();) {
            std::size_t run = s;
            while (run < plan.size() && plan[run] == plan[s])
                ++run;
            const int count = static_cast<int>(run - s);
            const auto from = next.begin() + static_cast<std::ptrdiff_t>(j);
            switch (plan[s]) {
            case Remove:
                beginRemoveRows({}, row, row + count - 1);
                m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
                endRemoveRows();
                break;
            case Insert:
                beginInsertRows({}, row, row + count - 1);
                m_rows.insert(m_rows.begin() + row, std::make_move_iterator(from),
                              std::make_move_iterator(from + count));
                endInsertRows();
                row += count;
                j += static_cast<std::size_t>(count);
                break;
            case KeepChanged:
                for (int k = 0; k < count; ++k)
                    changed.emplace_back(row + k, j + static_cast<std::size_t>(k));
                [[fallthrough]];
            case Keep:
                row += count;
                j += static_cast<std::size_t>(count);
                break;
            }
            s = run;
        }

        for (const auto& [at, from] : changed)
            m_rows[static_cast<std::size_t>(at)] = std::move(next[from]);
        for (std::size_t c = 0; c < changed.size();) {
            std::size_t end = c + 1;
            while (end < changed.size() && changed[end].first == changed[end - 1].first + 1)
                ++end;
            emit dataChanged(index(changed[c].first), index(changed[end - 1].first));
            c = end;
        }
    }

    std::vector<Row> m_rows;
    QString m_language;
};

// The athletes shown in the left column.
class UnassignedModel final : public CardListModel<AthleteCard> {
    Q_OBJECT
public:
    explicit UnassignedModel(QObject* parent = nullptr);

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(std::vector<AthleteCard> cards);
    int rowOf(std::string_view athleteUuid) const;
};

// The pool cards of the right column.
class PoolCardsModel final : public CardListModel<PoolCard> {
    Q_OBJECT
public:
    enum Role {
        PoolUuidRole = AthleteRoleEnd + 1,
        AgeClassLabelRole,   // the effective age class's label, "—" when none
        AgeSelectRole,       // the age class is chosen in a select
        AgeClassValueRole,   // the select's value: effectiveAgeClassUuid or ""
        ClassLabelRole,
        ClassVirtualRole,
        ViolationLevelRole,  // 0 none, 1 soft only, 2 at least one hard
        ViolationTextRole,
        CountRole,
        AthletesRole,        // a list of maps with the athlete roles' names
        PoolAccessibleNameRole,
    };
    Q_ENUM(Role)

    explicit PoolCardsModel(QObject* parent = nullptr);
    void setTexts(PoolTexts texts) { m_texts = std::move(texts); }

    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void update(std::vector<PoolCard> cards);
    int rowOf(std::string_view poolUuid) const;
    const PoolCard* cardOf(std::string_view poolUuid) const;

    // The roles whose text follows the language.
    static QList<int> textRoles();

private:
    PoolTexts m_texts;
};

// The map of one athlete card (keys as the athlete roles' names).
QVariantMap athleteCardMap(const AthleteCard& card, bool divider, QStringView language);
QVariant athleteCardData(const AthleteCard& card, bool divider, int role, QStringView language);

} // namespace kivora
