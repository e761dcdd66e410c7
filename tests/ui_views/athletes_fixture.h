/*
 * Builds athlete records by index arithmetic and loads them into a working copy for tests. Nothing
 * is random, so a given count yields the same list on each run. The loader registers the teams,
 * stores the records and ends by marking the session saved.
 */
#pragma once
// Athletes as an organiser would have them: German names with umlauts, several
// teams, a few without weight or year.
#include "model/json/json_writer.h"
#include "model/working_copy.h"

#include <QString>

namespace kivora::test {

// The `i % 5` in realisticAthletes() relies on there being five entries here.
inline const char* const kTeams[] = {"JC Rüsselsheim", "Budokan München", "TSV Großhadern", "Judo-Club Köln",
                                     "SC Berlin-Süd"};

// Athlete i of `count`, uuid "athlete-<i>".
inline Json realisticAthletes(int count)
{
    static const char* const lastNames[] = {"Müller", "Schäfer", "Weiß", "Böhm", "Köhler", "Krüger", "Groß",
                                            "Jäger", "Günther", "Fuchs", "Vogel", "Hoffmann", "Schröder",
                                            "Neumann", "Zimmermann", "Öztürk", "Lehmann", "Schmitz", "Wöhler",
                                            "Dörfler", "Kaya", "Brückner", "Nowak", "Faßbender"};
    static const char* const male[] = {"Lukas", "Jonas", "Jürgen", "Felix", "Maximilian", "Björn", "Sören",
                                       "Emre", "Paul", "Emil", "Malte", "Lennart"};
    static const char* const female[] = {"Anna", "Zoë", "Mia", "Jördis", "Hannah", "Lea", "Emilia", "Käthe",
                                         "Greta", "Leonie", "Selin", "Frieda"};
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const bool isFemale = i % 3 == 1;
        // 7 and 24 share no factor, so 24 athletes in a row use each last name once. The year
        // depends on i % 3, as the sex does: 2008, 2011, 2014 in turn. Weights lie between 26.0
        // and 67.9, for example 29.7 for i = 1.
        Json athlete = {{"lastName", lastNames[(i * 7) % 24]},
                        {"firstName", isFemale ? female[(i * 5 + i / 12) % 12] : male[(i * 5 + i / 12) % 12]},
                        {"sex", isFemale ? "female" : "male"},
                        {"yearOfBirth", 2008 + (i * 3) % 9},
                        {"weight", 26 + ((i * 37) % 420) / 10.0},
                        {"team", kTeams[i % 5]},
                        {"uuid", "athlete-" + std::to_string(i)}};
        // Hits i = 6, 19, 32 and so on; the key stays, holding null.
        if (i % 13 == 6)
            athlete["weight"] = nullptr;
        if (i % 17 == 9)
            athlete["yearOfBirth"] = nullptr;
        list.push_back(std::move(athlete));
    }
    return list;
}

// An active session with `count` athletes and their teams, marked saved.
inline void loadAthletes(WorkingCopy& copy, int count)
{
    copy.fighters().clear();
    for (const char* team : kTeams)
        copy.teams().ensureTeam(QString::fromUtf8(team));
    copy.fighters().replaceAll(realisticAthletes(count));
    copy.flushMirrors();
    // Comes last, so that the loading itself does not count as an unsaved change.
    copy.markSaved();
}

} // namespace kivora::test
