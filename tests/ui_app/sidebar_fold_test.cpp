// The sidebar's fold by width class: what a narrow window does by itself, what a
// choice by hand overrides and for how long, and what the preference keeps.
#include "app/sidebar_fold.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace kivora;

namespace {

// A step: a window width, or 't' for a collapse or expansion by hand.
struct Step {
    double width; // < 0: a toggle by hand
    bool collapsed;
    bool stored; // the preference after the step
};
constexpr double kToggle = -1;

struct Case {
    const char* name;
    bool stored;
    std::vector<Step> steps;
};

} // namespace

TEST(SidebarFold, FollowsTheWidthClassUnlessChosenByHand)
{
    const Case cases[] = {
        {"narrow folds, wide unfolds", false,
         {{1280, false, false}, {1099, true, false}, {800, true, false}, {1100, false, false}}},
        {"the preference is the wide state", true,
         {{1280, true, true}, {800, true, true}, {1920, true, true}}},
        {"expanded by hand while narrow: wins within the class, not stored", false,
         {{800, true, false}, {kToggle, false, false}, {1000, false, false}, {1099.5, false, false},
          {1366, false, false}, {900, true, false}}},
        {"collapsed by hand while narrow after expanding", true,
         {{800, true, true}, {kToggle, false, true}, {kToggle, true, true}, {1280, true, true}}},
        {"a choice while wide is the preference and comes back after a narrow spell", false,
         {{1280, false, false}, {kToggle, true, true}, {800, true, true}, {kToggle, false, true},
          {1280, true, true}, {kToggle, false, false}}},
        {"before any width the window counts as wide", true, {{kToggle, false, false}, {1024, true, false}}},
    };
    for (const Case& c : cases) {
        SidebarFold fold(c.stored);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            bool stored = fold.wideCollapsed();
            if (step.width == kToggle) {
                const bool write = fold.toggle();
                EXPECT_EQ(write, !fold.narrow()) << c.name << ", step " << i;
                if (write)
                    stored = fold.wideCollapsed();
            } else {
                fold.setWidth(step.width);
            }
            EXPECT_EQ(fold.collapsed(), step.collapsed) << c.name << ", step " << i;
            EXPECT_EQ(stored, step.stored) << c.name << ", step " << i;
        }
    }
}
