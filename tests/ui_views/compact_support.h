#pragma once
// A tournament as an organiser brings it to a small laptop: 150 athletes with
// umlauts, teams with long names, the official classes and the suggested pools;
// and the filters of every route set at once.
#include "athletes_fixture.h"
#include "model/view_filters.h"
#include "views_support.h"

namespace kivora::test {

inline const char* const kLongTeams[] = {"Judo-Gemeinschaft Freiburg-Breisgau-Hochschwarzwald",
                                         "Sportfreunde Lößnitz", "PSV Mönchengladbach"};

// Loaded into the window's working copy, no pools yet.
inline void loadTournamentAthletes(ViewsUi& ui)
{
    WorkingCopy& copy = ui.copy();
    Json athletes = realisticAthletes(150);
    for (std::size_t i = 0; i < athletes.size(); i += 7)
        athletes[i]["team"] = kLongTeams[(i / 7) % 3];
    // A long name at the top of the unassigned list: a boy of ten without weight.
    athletes[3]["lastName"] = "Schneider-Wöllner";
    athletes[3]["firstName"] = "Maximilian";
    athletes[3]["yearOfBirth"] = 2016;
    athletes[3]["weight"] = nullptr;
    copy.fighters().clear();
    copy.classes().resetToDefaults();
    for (const char* team : kTeams)
        copy.teams().ensureTeam(QString::fromUtf8(team));
    for (const char* team : kLongTeams)
        copy.teams().addTeam(QString::fromUtf8(team), QStringLiteral("Deutschland"), QStringLiteral("Nordrhein-Westfalen"));
    copy.fighters().replaceAll(std::move(athletes));
    copy.flushMirrors();
    copy.markSaved();
}

// With the pools the suggestion makes, through its dialog.
inline void loadTournament(ViewsUi& ui)
{
    loadTournamentAthletes(ui);
    ui.navigate("/pools");
    ui.click("suggest-pools-btn", 300);
    ui.click("suggest-pools-apply", 300);
    ui.copy().markSaved();
    ui.navigate("/");
}

// Every filter the header offers, on whatever route: a search, a sex, a team,
// an age class, and the weight classes hidden.
inline void setEveryFilter(ViewsUi& ui)
{
    ViewFilters& filters = *ui.scope().get<ViewFilters>();
    filters.setSearchText(QStringLiteral("ö"));
    filters.setSexFilter(QStringLiteral("female"));
    filters.setTeamFilter(QString::fromUtf8(kLongTeams[1]));
    const Json& ages = ui.copy().classes().ageClasses();
    if (!ages.empty())
        filters.setAgeClassFilter(QString::fromStdString(ages[ages.size() / 2].value("uuid", std::string())));
    filters.setShowWeightClasses(false);
    ViewsUi::settle(50);
}

} // namespace kivora::test
