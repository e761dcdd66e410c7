#pragma once
// The filter values the data views share: the header's search field and filter
// menus write them, the athletes, teams and classes views read them. An empty
// value means no filter. The frame resets them whenever the route changes, so
// every view opens unfiltered.
#include <QObject>
#include <QString>

namespace kivora {

class ViewFilters final : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // "", "male" or "female".
    Q_PROPERTY(QString sexFilter READ sexFilter WRITE setSexFilter NOTIFY sexFilterChanged)
    // "" or a team label.
    Q_PROPERTY(QString teamFilter READ teamFilter WRITE setTeamFilter NOTIFY teamFilterChanged)
    // "" or the uuid of an age class.
    Q_PROPERTY(QString ageClassFilter READ ageClassFilter WRITE setAgeClassFilter NOTIFY ageClassFilterChanged)
    Q_PROPERTY(bool showWeightClasses READ showWeightClasses WRITE setShowWeightClasses NOTIFY showWeightClassesChanged)
    // Search text, sex, team or age class set; the weight-class flag does not count.
    Q_PROPERTY(bool active READ active NOTIFY changed)

public:
    explicit ViewFilters(QObject* parent = nullptr);

    QString searchText() const { return m_search; }
    QString sexFilter() const { return m_sex; }
    QString teamFilter() const { return m_team; }
    QString ageClassFilter() const { return m_ageClass; }
    bool showWeightClasses() const { return m_showWeight; }
    bool active() const;

    void setSearchText(const QString& text);
    void setSexFilter(const QString& value);
    void setTeamFilter(const QString& value);
    void setAgeClassFilter(const QString& value);
    void setShowWeightClasses(bool show);

    // Empties the four filters; the weight-class flag stays.
    Q_INVOKABLE void clear();
    // The start state: no filter, weight classes shown.
    void reset();

signals:
    void searchTextChanged();
    void sexFilterChanged();
    void teamFilterChanged();
    void ageClassFilterChanged();
    void showWeightClassesChanged();
    // Once per operation that changed any value, after its own signals.
    void changed();

private:
    // Sets every value, then signals what differs; false when nothing did.
    bool assign(const QString& search, const QString& sex, const QString& team, const QString& ageClass,
                bool showWeight);

    QString m_search, m_sex, m_team, m_ageClass;
    bool m_showWeight = true;
};

} // namespace kivora
