/*
 * Turns a lane's weights, pools and class bands into pixel positions, and maps a point back to
 * what lies there. layoutLane fixes the axis first, because xOf, which places everything else
 * horizontally, reads lo, hi, left and right. Bars are then packed onto tracks, the dots stacked
 * on a track decide its height, and the axis line, ticks and unassigned zone follow below. hitLane
 * reads the finished layout and needs the same metrics it was laid out with.
 */
#include "views/pools/lane_geometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kivora {
namespace {

// The stack position of each weight: 0 for the first of its value, 1 for the
// second, ...; and the highest stack.
std::vector<int> stackOf(const std::vector<double>& weights, int& highest)
{
    std::vector<std::size_t> order(weights.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Sorting indices brings equal weights together while the result stays in the caller's order:
    // {60, 55, 60, 60} gives {0, 0, 1, 2} and highest 2. Stability makes a later athlete of the
    // same weight stand further along the stack.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return weights[a] < weights[b]; });
    std::vector<int> stack(weights.size(), 0);
    highest = 0;
    for (std::size_t k = 1; k < order.size(); ++k)
        if (weights[order[k]] == weights[order[k - 1]]) {
            stack[order[k]] = stack[order[k - 1]] + 1;
            highest = std::max(highest, stack[order[k]]);
        }
    return stack;
}

// 0.5, 1, 2, 5, 10, 20, 50, ... kg: the first at least `minimum`.
double tickStep(double minimum)
{
    double base = 0.5;
    for (int i = 0; i < 40; ++i) {
        for (double f : {1.0, 2.0, 5.0})
            if (base * f >= minimum)
                return base * f;
        base *= 10;
    }
    return base;
}

} // namespace

double LaneLayout::xOf(double kg) const
{
    // Linear and not clamped, so a weight outside the axis lands outside left and right. With 47
    // to 103 kg over x 14 to 294, a kilogram is 5 pixels and 60 kg lies at 79.
    return left + (kg - lo) / (hi - lo) * (right - left);
}

LaneLayout layoutLane(const LaneShape& shape, double width, const LaneMetrics& m)
{
    LaneLayout out;

    // The axis: every athlete's weight, with a margin each side (at least 1 kg,
    // so a single weight still has room); never below 0.
    double lightest = 0, heaviest = 0;
    bool any = false;
    const auto take = [&](double w) {
        // A NaN or infinite weight would spoil the limits and with them every x, so it has no say
        // in the axis.
        if (!std::isfinite(w))
            return;
        lightest = any ? std::min(lightest, w) : w;
        heaviest = any ? std::max(heaviest, w) : w;
        any = true;
    };
    for (const LaneShape::Pool& p : shape.pools)
        for (double w : p.weights)
            take(w);
    for (double w : shape.unassigned)
        take(w);
    // Weights from 50 to 100 get a margin of 3 and an axis from 47 to 103. Without any weight the
    // axis runs from 0 to 1, so the division in xOf still has a span.
    const double margin = std::max(1.0, (heaviest - lightest) * 0.06);
    out.lo = std::max(0.0, lightest - margin);
    out.hi = heaviest + margin;
    out.left = m.side;
    // In an item too narrow for both sides the axis keeps 10 pixels, so the scale stays positive
    // for the ticks.
    out.right = std::max(out.left + 10, width - m.side);

    // Class limits inside the axis, and each class's label centred in the
    // visible part of its band when it fits there and meets no other label.
    std::vector<std::pair<double, double>> placed;
    for (std::size_t b = 0; b < shape.bands.size(); ++b) {
        const LaneShape::Band& band = shape.bands[b];
        if (band.upper && *band.upper > out.lo && *band.upper < out.hi)
            out.marks.push_back(out.xOf(*band.upper));
        const double from = std::max(band.lower, out.lo);
        const double to = band.upper ? std::min(*band.upper, out.hi) : out.hi;
        if (to <= from)
            continue;
        const double a = out.xOf(from), z = out.xOf(to);
        const double need = band.labelWidth + m.labelPadding;
        if (z - a < need)
            continue;
        const double centre = (a + z) / 2;
        const double l = centre - need / 2, r = centre + need / 2;
        // Labels are placed in band order, so where two would overlap the earlier band keeps its
        // label and the later one goes without.
        if (std::any_of(placed.begin(), placed.end(), [&](const auto& p) { return l < p.second && p.first < r; }))
            continue;
        placed.emplace_back(l, r);
        out.labels.push_back({static_cast<int>(b), centre});
    }
    std::sort(out.marks.begin(), out.marks.end());
    // Classes that share an upper limit would otherwise leave several marks at the same x.
    out.marks.erase(std::unique(out.marks.begin(), out.marks.end()), out.marks.end());

    // Bars, from left to right, each on the first track where it keeps its gap.
    const std::size_t n = shape.pools.size();
    out.bars.resize(n);
    std::vector<int> highestStack(n, 0);
    std::vector<std::vector<int>> stacks(n);
    for (std::size_t p = 0; p < n; ++p) {
        const LaneShape::Pool& pool = shape.pools[p];
        LaneLayout::Bar& bar = out.bars[p];
        bar.left = out.xOf(pool.min);
        bar.right = out.xOf(pool.max);
        if (bar.right - bar.left < m.minBar) {
            const double centre = (bar.left + bar.right) / 2;
            bar.left = centre - m.minBar / 2;
            bar.right = centre + m.minBar / 2;
        }
        stacks[p] = stackOf(pool.weights, highestStack[p]);
    }
    std::vector<std::size_t> byLeft(n);
    std::iota(byLeft.begin(), byLeft.end(), std::size_t(0));
    std::stable_sort(byLeft.begin(), byLeft.end(),
                     [&](std::size_t a, std::size_t b) { return out.bars[a].left < out.bars[b].left; });
    std::vector<double> trackEnd;
    std::vector<int> trackStack;
    for (std::size_t p : byLeft) {
        LaneLayout::Bar& bar = out.bars[p];
        std::size_t t = 0;
        // Since bars come sorted by their left edge, comparing with the last bar's end on a track
        // is enough. With a gap of 3, bars 10-40, 42-60 and 50-70 go on tracks 0, 1 and 0.
        while (t < trackEnd.size() && trackEnd[t] + m.barGap > bar.left)
            ++t;
        if (t == trackEnd.size()) {
            trackEnd.push_back(bar.right);
            trackStack.push_back(highestStack[p]);
        } else {
            trackEnd[t] = bar.right;
            trackStack[t] = std::max(trackStack[t], highestStack[p]);
        }
        bar.track = static_cast<int>(t);
    }
    out.tracks = static_cast<int>(trackEnd.size());

    // Tracks from the top; a lane without pools keeps one empty track to drop on.
    out.tracksTop = m.header + m.bandLabels;
    std::vector<double> cellTop, barTop;
    double y = out.tracksTop;
    for (int t = 0; t < std::max(1, out.tracks); ++t) {
        // The tallest stack on a track pushes its bars down to make room for the dots above. With
        // the default sizes, a first track with highest stack 2 has its cell at 40, its bars at 52
        // and the next cell at 70.
        const double rise = t < out.tracks ? trackStack[static_cast<std::size_t>(t)] * m.stackStep : 0;
        cellTop.push_back(y);
        barTop.push_back(y + rise);
        y += rise + m.track + m.trackGap;
    }
    for (std::size_t p = 0; p < n; ++p) {
        LaneLayout::Bar& bar = out.bars[p];
        const auto t = static_cast<std::size_t>(bar.track);
        bar.cellTop = cellTop[t];
        bar.top = barTop[t];
        bar.bottom = bar.top + m.track;
        const double centre = (bar.top + bar.bottom) / 2;
        const LaneShape::Pool& pool = shape.pools[p];
        for (std::size_t k = 0; k < pool.weights.size(); ++k)
            out.dots.push_back({static_cast<int>(p), static_cast<int>(k), out.xOf(pool.weights[k]),
                                centre - stacks[p][k] * m.stackStep});
    }
    // The loop added a gap after the last track too; it is taken off before the axis gap.
    out.axisY = y - m.trackGap + m.axisGap;

    // Ticks at round weights, far enough apart to read.
    const double perKg = (out.right - out.left) / (out.hi - out.lo);
    const double step = tickStep(m.minTickSpacing / perKg);
    // Multiplying a whole k avoids the rounding that repeated adding would collect, and the small
    // tolerance keeps a tick that falls on the axis's end. At 5 pixels per kg, 44 pixels need 8.8
    // kg, so the step is 10 and an axis from 47 to 103 gets ticks from 50 to 100.
    for (long k = static_cast<long>(std::ceil(out.lo / step)); k * step <= out.hi + 1e-9; ++k)
        out.ticks.push_back({out.xOf(k * step), k * step});

    // The unassigned athletes under the axis and its numbers, stacked downwards.
    out.unassignedTop = out.axisY + m.tickLabels + 2;
    int highest = 0;
    const std::vector<int> stack = stackOf(shape.unassigned, highest);
    for (std::size_t k = 0; k < shape.unassigned.size(); ++k)
        out.dots.push_back({-1, static_cast<int>(k), out.xOf(shape.unassigned[k]),
                            out.unassignedTop + m.dot / 2 + 2 + stack[k] * m.stackStep});
    // The zone grows with its highest stack but never shrinks below the configured row, which
    // leaves somewhere to drop an athlete when the list is empty.
    out.unassignedBottom = out.unassignedTop + std::max(m.unassigned, m.dot + 4 + highest * m.stackStep);
    out.height = out.unassignedBottom + m.bottom;
    return out;
}

LaneHit hitLane(const LaneLayout& layout, double x, double y, const LaneMetrics& m)
{
    if (x < 0 || y < 0 || y >= layout.height)
        return {};
    // The nearest dot within reach; on a stack the one drawn on top (the last).
    const double reach = m.dot / 2 + 3;
    // Distances are compared squared. Starting at the squared reach, 7 pixels for the default dot,
    // rules out farther dots, and the <= below lets the later of two equally near dots win.
    double best = reach * reach;
    LaneHit hit;
    for (const LaneLayout::Dot& d : layout.dots) {
        const double dist = (d.x - x) * (d.x - x) + (d.y - y) * (d.y - y);
        if (dist <= best) {
            best = dist;
            hit = {LaneHit::Dot, d.pool, d.member};
        }
    }
    if (hit.kind == LaneHit::Dot)
        return hit;
    for (std::size_t p = 0; p < layout.bars.size(); ++p) {
        const LaneLayout::Bar& bar = layout.bars[p];
        // The test starts at cellTop, not at the bar's top, so the space beside stacked dots also
        // counts as the bar.
        if (x >= bar.left - 2 && x <= bar.right + 2 && y >= bar.cellTop && y <= bar.bottom + 2)
            return {LaneHit::Bar, static_cast<int>(p), -1};
    }
    if (y < m.header)
        return {};
    if (y >= layout.unassignedTop)
        return {LaneHit::Unassigned, -1, -1};
    // Everything left between the header and the unassigned zone counts as axis, including the
    // class labels and the tick numbers.
    return {LaneHit::Axis, -1, -1};
}

} // namespace kivora
