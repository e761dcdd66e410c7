/*
 * Checks that changing the view filters emits a signal for each value that really changed, plus
 * one general changed signal, and that active() follows the text filters but not the weight class
 * flag. A table drives most of this: each row prepares a fresh ViewFilters, attaches the spies,
 * runs one operation and compares the signal counts as a string of digits. The last test reads the
 * filters from inside a signal handler to prove that a reset is complete before the search signal
 * goes out.
 */
#include "model/view_filters.h"

#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

using namespace kivora;

namespace {

// Which of the filter signals fired, in a fixed order: search, sex, team, age class, weight, changed.
struct Spies {
    // The spies count from this point on, so a Spies object has to be built after the start state
    // is set and before the operation under test.
    explicit Spies(ViewFilters& f)
        : search(&f, &ViewFilters::searchTextChanged), sex(&f, &ViewFilters::sexFilterChanged),
          team(&f, &ViewFilters::teamFilterChanged), ageClass(&f, &ViewFilters::ageClassFilterChanged),
          weight(&f, &ViewFilters::showWeightClassesChanged), changed(&f, &ViewFilters::changed)
    {
    }
    std::string fired() const
    {
        // Each digit is a count, not a flag: "100001" means search and changed fired once each,
        // and a signal sent twice would show as 2.
        std::string s;
        for (const QSignalSpy* spy : {&search, &sex, &team, &ageClass, &weight, &changed})
            s += std::to_string(spy->count());
        return s;
    }
    QSignalSpy search, sex, team, ageClass, weight, changed;
};

// Moves each value away from its default, so that a following clear or reset has something to
// change everywhere. The flag starts as true, hence false here.
void fill(ViewFilters& f)
{
    f.setSearchText("kim");
    f.setSexFilter("female");
    f.setTeamFilter("JC Nord");
    f.setAgeClassFilter("u15");
    f.setShowWeightClasses(false);
}

} // namespace

TEST(ViewFilters, StartsUnfilteredWithWeightClassesShown)
{
    ViewFilters f;
    EXPECT_EQ(f.searchText(), "");
    EXPECT_EQ(f.sexFilter(), "");
    EXPECT_EQ(f.teamFilter(), "");
    EXPECT_EQ(f.ageClassFilter(), "");
    EXPECT_TRUE(f.showWeightClasses());
    EXPECT_FALSE(f.active());
}

TEST(ViewFilters, EachChangeSignalsWhatChangedAndActiveFollows)
{
    const struct {
        const char* name;
        std::function<void(ViewFilters&)> start; // state before the operation
        std::function<void(ViewFilters&)> op;
        const char* fired; // search, sex, team, age class, weight, changed
        bool active;
    } cases[] = {
        {"search", {}, [](ViewFilters& f) { f.setSearchText("m"); }, "100001", true},
        {"sex", {}, [](ViewFilters& f) { f.setSexFilter("male"); }, "010001", true},
        {"team", {}, [](ViewFilters& f) { f.setTeamFilter("JC Nord"); }, "001001", true},
        {"age class", {}, [](ViewFilters& f) { f.setAgeClassFilter("u15"); }, "000101", true},
        {"weight flag alone is no filter", {}, [](ViewFilters& f) { f.setShowWeightClasses(false); }, "000011", false},
        {"same search again", [](ViewFilters& f) { f.setSearchText("m"); },
         [](ViewFilters& f) { f.setSearchText("m"); }, "000000", true},
        {"clear keeps the weight flag", fill, [](ViewFilters& f) { f.clear(); }, "111101", false},
        {"clear when nothing is set", {}, [](ViewFilters& f) { f.clear(); }, "000000", false},
        {"reset restores the weight flag", fill, [](ViewFilters& f) { f.reset(); }, "111111", false},
        {"reset with only the flag off", [](ViewFilters& f) { f.setShowWeightClasses(false); },
         [](ViewFilters& f) { f.reset(); }, "000011", false},
    };
    for (const auto& c : cases) {
        ViewFilters f;
        // An empty start means the default state. It has to be tested first, because calling an
        // empty std::function throws.
        if (c.start)
            c.start(f);
        Spies spies(f);
        c.op(f);
        EXPECT_EQ(spies.fired(), c.fired) << c.name;
        EXPECT_EQ(f.active(), c.active) << c.name;
    }
}

TEST(ViewFilters, ReadersSeeTheWholeResetFromTheFirstSignal)
{
    // A view refilters on the search signal; it must not see the old team filter then.
    ViewFilters f;
    fill(f);
    QStringList seen;
    QObject::connect(&f, &ViewFilters::searchTextChanged, [&] {
        seen << f.searchText() << f.sexFilter() << f.teamFilter() << f.ageClassFilter()
             << (f.showWeightClasses() ? "shown" : "hidden");
    });
    f.reset();
    // Five entries also prove that the search signal came exactly once; a second one would append
    // five more.
    EXPECT_EQ(seen, (QStringList{"", "", "", "", "shown"}));
}
