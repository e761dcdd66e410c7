/*
 * Works out a pool suggestion for a size range, shows it as five small tables and writes it to the
 * working copy on request. A change of the range or of the analysis leads through recompute(),
 * which replaces m_suggestion, to fillRows(), which turns it into display rows; a language change
 * runs only fillRows(). The tables, the counts and apply() read the same m_suggestion, so it must
 * be replaced before the rows are filled and previewChanged is emitted. attach() has to come
 * first, since show() does nothing without a working copy and an analysis.
 */
#include "views/pools/pool_suggestion_model.h"

#include "l10n/l10n_instance.h"
#include "l10n/message_format.h"
#include "model/change_history.h"
#include "model/json/json_access.h"
#include "model/working_copy.h"
#include "pools/pool_analysis.h"

namespace kivora {
namespace {

QString fromStd(std::string_view s)
{
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

PreviewRowsModel::PreviewRowsModel(QList<QByteArray> roleNames, QObject* parent)
    : QAbstractListModel(parent), m_roleNames(std::move(roleNames))
{
}

int PreviewRowsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant PreviewRowsModel::data(const QModelIndex& index, int role) const
{
    // Past this check the row lies within m_rows; the column still needs its own check below,
    // since nothing forces a row to hold a value for each role.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // Roles count up from Qt::UserRole + 1 in the order of m_roleNames, so Qt::UserRole + 3 reads
    // column 2. Built-in roles give a negative column and end as an empty QVariant, except
    // DisplayRole, which shows the first column.
    const int column = role - (Qt::UserRole + 1);
    const QVariantList& row = m_rows[static_cast<std::size_t>(index.row())];
    if (role == Qt::DisplayRole)
        return row.value(0);
    return column >= 0 && column < row.size() ? row[column] : QVariant();
}

QHash<int, QByteArray> PreviewRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + 1 + i, m_roleNames[i]);
    return names;
}

void PreviewRowsModel::setRows(std::vector<QVariantList> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

QVariant PreviewRowsModel::value(int row, const QByteArray& roleName) const
{
    // An unknown name gives -1 here and so an empty QVariant below.
    const int column = static_cast<int>(m_roleNames.indexOf(roleName));
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    return m_rows[static_cast<std::size_t>(row)].value(column);
}

// The order of the names in each list is the column order: fillRows() must push its values in
// exactly this order, or the roles show each other's values. The tables are children of this
// object and live as long as it does.
PoolSuggestionModel::PoolSuggestionModel(QObject* parent)
    : QObject(parent),
      m_groups(new PreviewRowsModel({"name", "newPools", "grownPools", "placed", "unplaced", "hard", "soft"}, this)),
      m_violations(new PreviewRowsModel({"text", "pools", "hard"}, this)),
      m_unplaced(new PreviewRowsModel({"uuid", "name", "team", "reason"}, this)),
      m_alone(new PreviewRowsModel({"uuid", "name", "weight", "team", "group"}, this)),
      m_notes(new PreviewRowsModel({"text"}, this))
{
}

void PoolSuggestionModel::attach(WorkingCopy& copy, PoolAnalysis& analysis, L10nInstance* texts)
{
    m_copy = &copy;
    m_analysis = &analysis;
    // Another change of the inputs while the dialog is open (none is expected:
    // the dialog is modal) gives a new preview, never a stale apply.
    connect(&analysis, &PoolAnalysis::changed, this, [this] {
        // Applying changes the pools list itself. Without the m_applying check, a changed signal
        // arriving in the middle of apply() would replace the suggestion whose pools are being
        // moved out.
        if (m_open && !m_applying)
            recompute();
    });
    m_language = texts ? texts->locale() : QString();
    if (texts) {
        connect(texts, &L10nInstance::localeChanged, this, [this, texts] {
            // Stored before the rows are refilled, because the weights are formatted with it. The
            // suggestion itself is kept; only its wording is built again.
            m_language = texts->locale();
            fillRows();
        });
        connect(texts, &L10nInstance::catalogChanged, this, &PoolSuggestionModel::fillRows);
    }
}

bool PoolSuggestionModel::officialMode() const
{
    return m_analysis && m_analysis->officialMode();
}

QString PoolSuggestionModel::text(const QString& key, const Json& data) const
{
    // Without a lookup the key itself is shown.
    return m_texts ? m_texts(key, data) : key;
}

void PoolSuggestionModel::show()
{
    if (!m_copy || !m_analysis)
        return;
    recompute();
    if (!m_open) {
        m_open = true;
        emit openChanged();
        // Emitted again after recompute() did so, because canApply also depends on m_open, which
        // was still false at that time.
        emit previewChanged();
    }
}

void PoolSuggestionModel::cancel()
{
    if (!m_open)
        return;
    m_open = false;
    m_suggestion = PoolSuggestion();
    // With the empty suggestion this clears all five tables, so a closed dialog keeps no old rows.
    fillRows();
    emit openChanged();
    emit previewChanged();
}

void PoolSuggestionModel::apply()
{
    if (!canApply() || !m_copy)
        return;
    // Read now, since cancel() below resets the suggestion before the row is reported.
    const int firstNew = m_suggestion.newPools > 0 ? static_cast<int>(m_suggestion.firstNewPool) : -1;
    m_applying = true;
    {
        // The whole list in one change: mirrored once, marked unsaved, one step to undo.
        ChangeHistory::Step step(&m_copy->history(), {QStringLiteral("UNDO.step.suggestPools")});
        // Moves the list out of m_suggestion, which is unusable as a preview until cancel() resets
        // it. The enclosing braces end the undo step before m_applying is cleared.
        m_copy->pools().setPools(std::move(m_suggestion.pools));
    }
    m_applying = false;
    cancel();
    // Comes last, so receivers find the dialog closed and the new list in place.
    emit applied(firstNew);
}

void PoolSuggestionModel::setMinSize(int size)
{
    // With a range of 3 to 5, a minimum of 6 gives 6 to 6 before normalising; in setMaxSize a
    // maximum of 2 likewise gives 2 to 2.
    setRange({size, std::max(size, m_range.max)});
}

void PoolSuggestionModel::setMaxSize(int size)
{
    setRange({std::min(size, m_range.min), size});
}

void PoolSuggestionModel::setRange(PoolSizeRange range)
{
    range = range.normalised();
    // Compared after normalising, so a value that is brought back to the current range causes
    // neither a new computation nor a signal.
    if (range.min == m_range.min && range.max == m_range.max)
        return;
    m_range = range;
    if (m_open)
        recompute();
    else
        emit previewChanged();
}

void PoolSuggestionModel::recompute()
{
    if (!m_analysis)
        return;
    m_suggestion = suggestPools(m_analysis->result().inputs(), m_range, m_newUuid);
    fillRows();
    emit previewChanged();
}

void PoolSuggestionModel::fillRows()
{
    const auto groupName = [this](const QString& ageClassLabel, std::string_view sex) {
        const QString age = ageClassLabel.isEmpty() ? QStringLiteral("\u2014") : ageClassLabel;
        return age + QStringLiteral(" \u00b7 ") + text(QStringLiteral("COMMON.sexShort.") + fromStd(sex));
    };
    std::vector<QVariantList> groups;
    std::vector<QVariantList> notes;
    for (const SuggestionGroup& g : m_suggestion.groups) {
        const QString name = groupName(g.ageClassLabel, g.sex);
        groups.push_back({name, g.newPools, g.grownPools, g.placed, g.unplaced, g.poolsWithHard, g.poolsWithSoft});
        // Said only where the group gets pools: they are virtual for this reason.
        if (g.noWeightClasses && g.newPools + g.grownPools > 0)
            notes.push_back({text(QStringLiteral("POOLS.suggest.noWeightClasses"), {{"group", name.toStdString()}})});
    }
    m_groups->setRows(std::move(groups));
    m_notes->setRows(std::move(notes));

    std::vector<QVariantList> violations;
    const auto addViolations = [&](const std::vector<ViolationCount>& counts, bool hard) {
        for (const ViolationCount& c : counts)
            violations.push_back(
                {text(QStringLiteral("POOLS.violations.") + fromStd(violationCode(c.violation))), c.pools, hard});
    };
    addViolations(m_suggestion.hardViolations, true);
    addViolations(m_suggestion.softViolations, false);
    m_violations->setRows(std::move(violations));

    std::vector<QVariantList> unplaced;
    unplaced.reserve(m_suggestion.unplaced.size());
    // Both are needed: the athletes' names come from the working copy, the pools that hold them
    // back from the analysis result.
    if (m_copy && m_analysis) {
        const Json& athletes = m_copy->fighters().fighters();
        const PoolAnalysisResult& result = m_analysis->result();
        const PoolTexts texts = [this](const QString& k, const Json& d) { return text(k, d); };
        for (const UnplacedAthlete& u : m_suggestion.unplaced) {
            // An index outside the list or an entry that is no object still gives a row, with
            // empty name and team, so the table keeps one row per unplaced athlete. The table of
            // lone athletes below skips such entries instead.
            const Json* athlete = u.athleteIndex < athletes.size() ? &athletes[u.athleteIndex] : nullptr;
            Json data = Json::object();
            if (u.poolIndex != UnplacedAthlete::kNoPool) {
                // The pool that holds the athlete back, named as its card names it.
                QString pool = QStringLiteral("\u2014");
                const auto& pools = result.associations();
                if (const PoolAssociation* full = u.poolIndex < pools.size() ? &pools[u.poolIndex] : nullptr) {
                    const PoolCard card = poolCardOf(*full, result);
                    pool = ageClassText(card.ageClass);
                    // A pool without class has an empty label; the check avoids a trailing blank
                    // after the age class.
                    if (const QString label = poolClassLabel(card, texts); !label.isEmpty())
                        pool += QLatin1Char(' ') + label;
                }
                data["pool"] = pool.toStdString();
            }
            unplaced.push_back({fromStd(u.uuid), athlete && athlete->is_object() ? athleteName(*athlete) : QString(),
                                athlete && athlete->is_object() ? textOf(*athlete, "team") : QString(),
                                text(QStringLiteral("POOLS.suggest.reason.") + fromStd(unplacedReasonCode(u.reason)),
                                     data)});
        }
    }
    m_unplaced->setRows(std::move(unplaced));

    std::vector<QVariantList> alone;
    alone.reserve(m_suggestion.alone.size());
    if (m_copy) {
        const Json& athletes = m_copy->fighters().fighters();
        for (const AloneAthlete& a : m_suggestion.alone) {
            const Json* athlete = a.athleteIndex < athletes.size() ? &athletes[a.athleteIndex] : nullptr;
            if (!athlete || !athlete->is_object())
                continue;
            // The new pools follow the grown ones, in list order.
            const std::size_t k = static_cast<std::size_t>(m_suggestion.grownPools) + a.poolIndex
                                  - m_suggestion.firstNewPool;
            // k turns a position in the whole pools list into one in `suggested`, where the grown
            // pools come first. With 2 grown pools and the first new pool at 10, pool 11 gives 2 +
            // 11 - 10 = 3, the second new one. An index beyond the end leaves the group text
            // empty.
            const SuggestedPool* pool = k < m_suggestion.suggested.size() ? &m_suggestion.suggested[k] : nullptr;
            alone.push_back({fromStd(a.uuid), athleteName(*athlete), athleteWeightText(*athlete, m_language),
                             textOf(*athlete, "team"),
                             pool ? groupName(pool->ageClassLabel, pool->sex) : QString()});
        }
    }
    m_alone->setRows(std::move(alone));
}

} // namespace kivora
