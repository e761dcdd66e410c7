#pragma once
// A tournament-sized working copy for benchmarks: 10,000 athletes of every age
// in 200 teams, pools of about five of similar weight within one age and sex,
// the official class set.
#include "model/working_copy.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace kivora {

constexpr int kAthletes = 10'000;
constexpr int kPoolSize = 5;

// Fills a working copy as an organiser's session would look: athletes of every
// age, pools of about five of similar weight within one age and sex.
inline void fillTournament(WorkingCopy& copy)
{
    std::mt19937 rng(20260301);
    std::uniform_int_distribution<int> age(6, 40);
    std::normal_distribution<double> spread(0, 4);
    std::uniform_int_distribution<int> team(0, 199);

    copy.classes().resetToDefaults();
    Json teams = Json::array();
    for (int t = 0; t < 200; ++t)
        teams.push_back({{"uuid", newUuid().toStdString()}, {"label", "Judo-Club " + std::to_string(t)},
                         {"country", "DE"}, {"state", ""}});
    copy.teams().loadSession(teams);

    struct Entry {
        int year;
        bool female;
        double weight;
        std::string uuid;
    };
    std::vector<Entry> entries;
    Json athletes = Json::array();
    for (int i = 0; i < kAthletes; ++i) {
        const int a = age(rng);
        const bool female = rng() % 2;
        const double weight = std::round((std::min(a, 18) * 3.2 + 12 + spread(rng)) * 10) / 10;
        Entry e{2025 - a, female, weight, newUuid().toStdString()};
        athletes.push_back({{"lastName", "Nachname-" + std::to_string(i)}, {"firstName", "Vorname"},
                            {"sex", female ? "female" : "male"}, {"yearOfBirth", e.year}, {"weight", e.weight},
                            {"team", "Judo-Club " + std::to_string(team(rng))}, {"uuid", e.uuid}});
        entries.push_back(std::move(e));
    }
    copy.fighters().replaceAll(std::move(athletes));

    std::sort(entries.begin(), entries.end(), [](const Entry& x, const Entry& y) {
        return std::tie(x.year, x.female, x.weight) < std::tie(y.year, y.female, y.weight);
    });
    Json pools = Json::array();
    for (size_t i = 0; i < entries.size(); i += kPoolSize) {
        Json members = Json::array();
        for (size_t j = i; j < std::min(entries.size(), i + kPoolSize); ++j)
            members.push_back(entries[j].uuid);
        pools.push_back({{"uuid", newUuid().toStdString()}, {"athleteUuids", std::move(members)},
                         {"ageClassUuid", nullptr}});
    }
    copy.pools().setPools(std::move(pools));
    copy.flushMirrors();
}

} // namespace kivora
