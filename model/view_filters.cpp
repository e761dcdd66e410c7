/*
 * Holds the shared filter values and sends each change through assign(). A setter passes its new
 * value along with the other current ones, while clear() and reset() pass empty texts. One
 * comparison therefore decides which signals go out, and writing equal values stays silent.
 */
#include "model/view_filters.h"

namespace kivora {

ViewFilters::ViewFilters(QObject* parent) : QObject(parent) {}

bool ViewFilters::active() const
{
    // The property notifies through changed(), so bindings may re-read it although the result is
    // the same, as after toggling the weight classes.
    return !m_search.isEmpty() || !m_sex.isEmpty() || !m_team.isEmpty() || !m_ageClass.isEmpty();
}

void ViewFilters::setSearchText(const QString& text)
{
    assign(text, m_sex, m_team, m_ageClass, m_showWeight);
}

void ViewFilters::setSexFilter(const QString& value)
{
    assign(m_search, value, m_team, m_ageClass, m_showWeight);
}

void ViewFilters::setTeamFilter(const QString& value)
{
    assign(m_search, m_sex, value, m_ageClass, m_showWeight);
}

void ViewFilters::setAgeClassFilter(const QString& value)
{
    assign(m_search, m_sex, m_team, value, m_showWeight);
}

void ViewFilters::setShowWeightClasses(bool show)
{
    assign(m_search, m_sex, m_team, m_ageClass, show);
}

void ViewFilters::clear()
{
    assign({}, {}, {}, {}, m_showWeight);
}

void ViewFilters::reset()
{
    assign({}, {}, {}, {}, true);
}

bool ViewFilters::assign(const QString& search, const QString& sex, const QString& team,
                         const QString& ageClass, bool showWeight)
{
    // Every value is in place before the first signal, so a reader never sees half a reset.
    const bool searchDiffers = search != m_search;
    // Compared before anything is assigned: arguments a setter leaves alone refer to the members
    // themselves, and after the assignments no difference would be left to find.
    const bool sexDiffers = sex != m_sex;
    const bool teamDiffers = team != m_team;
    const bool ageClassDiffers = ageClass != m_ageClass;
    const bool weightDiffers = showWeight != m_showWeight;
    m_search = search;
    m_sex = sex;
    m_team = team;
    m_ageClass = ageClass;
    m_showWeight = showWeight;
    if (searchDiffers)
        emit searchTextChanged();
    if (sexDiffers)
        emit sexFilterChanged();
    if (teamDiffers)
        emit teamFilterChanged();
    if (ageClassDiffers)
        emit ageClassFilterChanged();
    if (weightDiffers)
        emit showWeightClassesChanged();
    // Clearing a set search text and team emits searchTextChanged(), teamFilterChanged() and then
    // a single changed().
    const bool any = searchDiffers || sexDiffers || teamDiffers || ageClassDiffers || weightDiffers;
    if (any)
        emit changed();
    return any;
}

} // namespace kivora
