// Straight lines with the pen: a one-pixel Bresenham line that leaves out its end point,
// and, for wider pens, the shape a round pen sweeps along the segment.
#include <algorithm>
#include <cmath>
#include <limits>

#include "graphics/Overlay.h"

namespace tarvik {

namespace {

// Wide enough for 2 * step * minor + major with 33-bit steps.
__extension__ typedef __int128 Wide;

constexpr double kEdgeSlack = 1e-6;

struct Interval {
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
    bool empty() const { return lo > hi; }
};

Interval intersect(Interval a, Interval b) {
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

Interval hull(Interval a, Interval b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    return {std::min(a.lo, b.lo), std::max(a.hi, b.hi)};
}

// The x for which alpha * x + beta lies in [lo, hi].
Interval solveLinear(double alpha, double beta, double lo, double hi) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    if (alpha == 0) return (beta >= lo && beta <= hi) ? Interval{-inf, inf} : Interval{};
    double a = (lo - beta) / alpha;
    double b = (hi - beta) / alpha;
    if (a > b) std::swap(a, b);
    return {a, b};
}

// The part of row y inside the disc of radius r around (cx, cy).
Interval discRow(double cx, double cy, double r, double y) {
    const double d = y - cy;
    const double q = r * r - d * d;
    if (q < 0) return {};
    const double h = std::sqrt(q);
    return {cx - h, cx + h};
}

}  // namespace

void Overlay::thinLine(std::int64_t x1, std::int64_t y1, std::int64_t x2, std::int64_t y2,
                       Pixel p) {
    const std::int64_t dx = x2 - x1;
    const std::int64_t dy = y2 - y1;
    const std::int64_t adx = dx < 0 ? -dx : dx;
    const std::int64_t ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0) return;

    // Step along the major axis; point i sits at major = m1 + i * ms and
    // minor = n1 + ns * floor((2 * i * minorLen + majorLen) / (2 * majorLen)), i from 0 up
    // to but not including the end point.
    const bool xMajor = adx >= ady;
    const std::int64_t majorLen = xMajor ? adx : ady;
    const std::int64_t minorLen = xMajor ? ady : adx;
    const std::int64_t m1 = xMajor ? x1 : y1;
    const std::int64_t n1 = xMajor ? y1 : x1;
    const std::int64_t ms = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t ns = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t majorLimit = xMajor ? bitmap_.width() : bitmap_.height();
    const std::int64_t minorLimit = xMajor ? bitmap_.height() : bitmap_.width();

    // Only the steps whose major coordinate lies on the bitmap are walked.
    std::int64_t first = ms > 0 ? -m1 : m1 - (majorLimit - 1);
    std::int64_t last = ms > 0 ? majorLimit - 1 - m1 : m1;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, majorLen - 1);
    if (first > last) return;

    const Wide denom = Wide{2} * majorLen;
    const Wide num = Wide{2} * first * minorLen + majorLen;
    std::int64_t q = static_cast<std::int64_t>(num / denom);
    std::int64_t rem = static_cast<std::int64_t>(num % denom);
    const std::int64_t step = 2 * minorLen;
    const std::int64_t wrap = 2 * majorLen;
    for (std::int64_t i = first; i <= last; ++i) {
        const std::int64_t major = m1 + ms * i;
        const std::int64_t minor = n1 + ns * q;
        if (minor >= 0 && minor < minorLimit) {
            if (xMajor) {
                bitmap_.row(static_cast<int>(minor))[major] = p;
            } else {
                bitmap_.row(static_cast<int>(major))[minor] = p;
            }
        }
        rem += step;
        if (rem >= wrap) {
            rem -= wrap;
            ++q;
        }
    }
}

void Overlay::wideLine(double ax, double ay, double bx, double by, double radius, Pixel p) {
    const int height = bitmap_.height();
    const int width = bitmap_.width();
    const double top = std::max(std::ceil(std::min(ay, by) - radius - kEdgeSlack), 0.0);
    const double bottom = std::min(std::floor(std::max(ay, by) + radius + kEdgeSlack),
                                   static_cast<double>(height - 1));
    if (top > bottom) return;

    const double ux = bx - ax;
    const double uy = by - ay;
    const double len2 = ux * ux + uy * uy;
    const double reach = radius * std::sqrt(len2);
    // Each row of the swept shape is one interval: it is convex, the union of the two end
    // discs and the band between them.
    for (int y = static_cast<int>(top); y <= static_cast<int>(bottom); ++y) {
        const double fy = y;
        Interval row = hull(discRow(ax, ay, radius, fy), discRow(bx, by, radius, fy));
        // Band: the projection onto the segment falls inside it and the distance from
        // the segment's line is at most the radius.
        const Interval along = solveLinear(ux, (fy - ay) * uy - ax * ux, 0, len2);
        const Interval across = solveLinear(-uy, ux * (fy - ay) + uy * ax, -reach, reach);
        row = hull(row, intersect(along, across));
        if (row.empty()) continue;
        const double left = std::max(std::ceil(row.lo - kEdgeSlack), 0.0);
        const double right =
            std::min(std::floor(row.hi + kEdgeSlack), static_cast<double>(width - 1));
        if (left > right) continue;
        Pixel* line = bitmap_.row(y);
        std::fill(line + static_cast<int>(left), line + static_cast<int>(right) + 1, p);
    }
}

void Overlay::drawLine(int x1, int y1, int x2, int y2) {
    willDraw();
    if (x1 == x2 && y1 == y2) return;
    noteChangedAround(x1, y1, x2, y2);
    const int w = drawWidth();
    if (w == 1) {
        thinLine(x1, y1, x2, y2, penPixel());
        return;
    }
    // A disc of diameter w: centred on the pixel for odd widths, on the pixel corner up
    // and to the left for even ones, so that it covers exactly w pixels across.
    const double shift = (w % 2 == 0) ? 0.5 : 0.0;
    wideLine(x1 - shift, y1 - shift, x2 - shift, y2 - shift, w / 2.0, penPixel());
}

void Overlay::line(int x1, int y1, int x2, int y2) {
    drawLine(x1, y1, x2, y2);
    penX_ = x2;
    penY_ = y2;
}

void Overlay::drawTo(int x, int y) {
    line(penX_, penY_, x, y);
}

}  // namespace tarvik
