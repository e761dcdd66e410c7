#pragma once
// One weight lane drawn as plain numbers: the axis over the lane's athletes
// with a margin, the weight classes' limit marks and labels, each pool as a
// bar from its lightest to its heaviest athlete (bars that would touch go on
// tracks of their own), a dot per athlete (stacked on equal weights), the
// unassigned athletes under the axis, and which of these lies under a point.
// No Qt here: the item that paints a lane and the tests share it.
#include <optional>
#include <vector>

namespace kivora {

// Sizes in pixels.
struct LaneMetrics {
    double header = 24;          // the lane's label
    double bandLabels = 16;      // the class labels above the tracks
    double track = 14;           // a bar's height
    double trackGap = 4;
    double dot = 8;              // a dot's diameter
    double stackStep = 6;        // the rise of each further dot of an equal weight
    double barGap = 3;           // bars closer than this go on separate tracks
    double minBar = 10;          // a bar is never narrower (a single athlete)
    double axisGap = 6;          // from the last track to the axis line
    double tickLabels = 14;      // the numbers under the axis
    double unassigned = 14;      // the row of hollow dots; kept as a drop zone when empty
    double bottom = 10;
    double side = 14;            // left and right of the axis
    double minTickSpacing = 44;
    double labelPadding = 6;     // around a class label in its band
};

struct LaneShape {
    struct Pool {
        double min = 0;
        double max = 0;
        std::vector<double> weights;  // one per athlete, any order
    };
    struct Band {
        double lower = 0;             // exclusive
        std::optional<double> upper;  // inclusive; none for an open class
        double labelWidth = 0;        // of its label, in pixels
    };
    std::vector<Pool> pools;
    std::vector<double> unassigned;
    std::vector<Band> bands;          // in fitting order
};

struct LaneLayout {
    double lo = 0, hi = 1;        // the weights at the axis's ends
    double left = 0, right = 1;   // their x
    double height = 0;
    double tracksTop = 0;         // the first track's top
    double axisY = 0;             // the axis line
    double unassignedTop = 0;     // the hollow dots' zone, to the bottom padding
    double unassignedBottom = 0;
    int tracks = 0;

    struct Label {
        int band;
        double centre;
    };
    struct Tick {
        double x;
        double kg;
    };
    struct Bar {
        int track = 0;
        double left = 0, right = 0;  // the bar
        double top = 0, bottom = 0;  // the bar; its track's cell reaches up to cellTop for stacked dots
        double cellTop = 0;
    };
    struct Dot {
        int pool;    // -1: an unassigned athlete
        int member;  // index into the pool's weights, or into the unassigned list
        double x, y;
    };
    std::vector<double> marks;   // x of each class limit inside the axis
    std::vector<Label> labels;   // class labels that fit their band's visible part
    std::vector<Tick> ticks;
    std::vector<Bar> bars;       // one per pool, in the shape's order
    std::vector<Dot> dots;       // pools' dots first, then the unassigned ones

    double xOf(double kg) const;
};

// Lays a lane out in an item `width` pixels wide.
LaneLayout layoutLane(const LaneShape& shape, double width, const LaneMetrics& m = {});

struct LaneHit {
    enum Kind { Nothing, Dot, Bar, Axis, Unassigned };
    Kind kind = Nothing;
    int pool = -1;    // Dot (-1 for an unassigned dot) and Bar
    int member = -1;  // Dot
    friend bool operator==(const LaneHit&, const LaneHit&) = default;
};

// What lies under a point: a dot (the nearest within reach), else a bar (its
// whole track cell), else the axis's free space (a drop there makes a new
// pool), the unassigned zone, or nothing (the lane's label).
LaneHit hitLane(const LaneLayout& layout, double x, double y, const LaneMetrics& m = {});

} // namespace kivora
