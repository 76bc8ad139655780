// Elliptical arcs. The host names the arc by compass angles; they become two direction
// points far out from the centre, and the arc runs counterclockwise on the screen from
// the radial through the first point to the radial through the second. The pixels drawn
// are those of the ellipse inscribed in the rectangle whose angle from the centre lies
// on that sweep.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/Overlay.h"

namespace tarvik {

namespace {

struct Point64 {
    std::int64_t x;
    std::int64_t y;
    bool operator==(const Point64&) const = default;
};

// The point 1000 pixels from (cx, cy) in compass direction `degrees` (0 up, 90 right).
// The angle is held in single precision and the offsets are truncated toward zero: hosts
// rely on exactly where these points fall, since they decide where an arc starts and ends.
Point64 directionPoint(std::int64_t cx, std::int64_t cy, int degrees) {
    const float theta =
        static_cast<float>(degrees * std::numbers::pi / 180.0 - std::numbers::pi / 2.0);
    return {cx + static_cast<std::int64_t>(std::trunc(1000.0 * std::cos(double{theta}))),
            cy + static_cast<std::int64_t>(std::trunc(1000.0 * std::sin(double{theta})))};
}

// Which directions lie on the counterclockwise sweep from one radial to another.
// Vectors are in the usual mathematical orientation (y up), so counterclockwise on the
// screen is counterclockwise here.
class Sweep {
  public:
    Sweep(double sx, double sy, double ex, double ey) : sx_(sx), sy_(sy), ex_(ex), ey_(ey) {
        const double c = cross(sx, sy, ex, ey);
        const double d = sx * ex + sy * ey;
        if (c == 0 && d >= 0) {
            kind_ = Kind::Full;  // one radial: the whole ellipse
        } else if (c > 0) {
            kind_ = Kind::Narrow;
        } else if (c < 0) {
            kind_ = Kind::Wide;
        } else {
            kind_ = Kind::Half;
        }
    }

    bool full() const { return kind_ == Kind::Full; }

    bool contains(double vx, double vy) const {
        const bool afterStart = cross(sx_, sy_, vx, vy) >= 0;
        const bool beforeEnd = cross(vx, vy, ex_, ey_) >= 0;
        switch (kind_) {
            case Kind::Full:
                return true;
            case Kind::Narrow:
                return afterStart && beforeEnd;
            case Kind::Wide:
                return afterStart || beforeEnd;
            case Kind::Half:
                return afterStart;
        }
        return false;
    }

  private:
    enum class Kind { Full, Narrow, Wide, Half };
    static double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

    double sx_, sy_, ex_, ey_;
    Kind kind_ = Kind::Full;
};

struct Ellipse {
    double cx, cy;  // centre, possibly on a half pixel
    double a, b;    // semi-axes, >= 0
    std::int64_t left, top, right, bottom;
};

double roundHalfUp(double v) {
    return std::floor(v + 0.5);
}

// The integer range [lo, hi] clipped to [0, limit), as ints; empty when lo > hi.
bool clipRange(double lo, double hi, int limit, int& outLo, int& outHi) {
    lo = std::max(std::ceil(lo), 0.0);
    hi = std::min(std::floor(hi), static_cast<double>(limit - 1));
    if (lo > hi) return false;
    outLo = static_cast<int>(lo);
    outHi = static_cast<int>(hi);
    return true;
}

// Paints the pixels of the sweep, with the sweep measured from the ellipse's centre.
class ArcPainter {
  public:
    ArcPainter(Bitmap& bitmap, const Sweep& sweep, const Ellipse& e, Pixel p)
        : bitmap_(bitmap), sweep_(sweep), cx_(e.cx), cy_(e.cy), p_(p) {}
    void operator()(int x, int y) const {
        if (sweep_.contains(x - cx_, cy_ - y)) bitmap_.row(y)[x] = p_;
    }

  private:
    Bitmap& bitmap_;
    const Sweep& sweep_;
    double cx_, cy_;
    Pixel p_;
};

// The ellipse inscribed in the rectangle; corners in either order bound the same one.
Ellipse inscribed(int x1, int y1, int x2, int y2) {
    Ellipse e{};
    e.left = std::min(x1, x2);
    e.right = std::max(x1, x2);
    e.top = std::min(y1, y2);
    e.bottom = std::max(y1, y2);
    e.cx = (e.left + e.right) / 2.0;
    e.cy = (e.top + e.bottom) / 2.0;
    e.a = (e.right - e.left) / 2.0;
    e.b = (e.bottom - e.top) / 2.0;
    return e;
}

// The sweep from compass angle a to b; the direction points start from the centre in
// whole pixels, truncated toward zero.
Sweep arcSweep(const Ellipse& e, int x1, int y1, int x2, int y2, int a, int b) {
    const std::int64_t icx = (std::int64_t{x1} + x2) / 2;
    const std::int64_t icy = (std::int64_t{y1} + y2) / 2;
    const Point64 start = directionPoint(icx, icy, b);
    const Point64 end = directionPoint(icx, icy, a);
    if (start == end) return Sweep(1, 0, 1, 0);
    return Sweep(start.x - e.cx, e.cy - start.y, end.x - e.cx, e.cy - end.y);
}

// A one-pixel pen walks the outline one pixel per column where it is flatter than 45
// degrees and one per row where it is steeper, so that it is closed and one pixel thin.
void thinArc(const Ellipse& e, const ArcPainter& plot, int width, int height) {
    const double diag = std::sqrt(e.a * e.a + e.b * e.b);
    const double xReach = e.a * e.a / diag;
    const double yReach = e.b * e.b / diag;
    constexpr double slack = 1e-9;
    int lo = 0;
    int hi = 0;
    if (clipRange(std::max(e.cx - xReach - slack, static_cast<double>(e.left)),
                  std::min(e.cx + xReach + slack, static_cast<double>(e.right)), width, lo, hi)) {
        for (int x = lo; x <= hi; ++x) {
            const double u = e.a == 0 ? 0 : (x - e.cx) / e.a;
            const double v = e.b * std::sqrt(std::max(0.0, 1 - u * u));
            for (const double y : {roundHalfUp(e.cy - v), roundHalfUp(e.cy + v)}) {
                if (y >= 0 && y < height) plot(x, static_cast<int>(y));
            }
        }
    }
    if (clipRange(std::max(e.cy - yReach - slack, static_cast<double>(e.top)),
                  std::min(e.cy + yReach + slack, static_cast<double>(e.bottom)), height, lo, hi)) {
        for (int y = lo; y <= hi; ++y) {
            const double u = e.b == 0 ? 0 : (y - e.cy) / e.b;
            const double v = e.a * std::sqrt(std::max(0.0, 1 - u * u));
            for (const double x : {roundHalfUp(e.cx - v), roundHalfUp(e.cx + v)}) {
                if (x >= 0 && x < width) plot(static_cast<int>(x), y);
            }
        }
    }
}

// A wide pen paints the ring between the ellipses half a pen width inside and outside
// the outline; each row of it is at most two spans. `e` is centred as the pen draws it.
void wideArc(const Ellipse& e, const ArcPainter& plot, int w, int width, int height) {
    const double r = w / 2.0;
    const double outerA = e.a + r;
    const double outerB = e.b + r;
    const double innerA = e.a - r;
    const double innerB = e.b - r;
    const bool hole = innerA > 0 && innerB > 0;
    int top = 0;
    int bottom = 0;
    if (!clipRange(e.cy - outerB, e.cy + outerB, height, top, bottom)) return;
    for (int y = top; y <= bottom; ++y) {
        const double dy = y - e.cy;
        const double t = dy / outerB;
        if (t * t > 1) continue;
        const double outerHalf = outerA * std::sqrt(1 - t * t);
        // Pixels with |x - cx| <= innerHalf lie inside the hole.
        double innerHalf = -1;
        if (hole && std::abs(dy) < innerB) {
            const double s = dy / innerB;
            innerHalf = innerA * std::sqrt(1 - s * s);
        }
        int lo = 0;
        int hi = 0;
        if (!clipRange(e.cx - outerHalf, e.cx + outerHalf, width, lo, hi)) continue;
        for (int x = lo; x <= hi; ++x) {
            const double dx = x - e.cx;
            if (std::abs(dx) <= innerHalf) {
                // Jump over the hole in one step.
                x = std::max(x, static_cast<int>(std::min(std::floor(e.cx + innerHalf),
                                                          static_cast<double>(hi))));
                continue;
            }
            plot(x, y);
        }
    }
}

}  // namespace

void Overlay::arc(int x1, int y1, int x2, int y2, int a, int b) {
    willDraw();
    noteChangedAround(x1, y1, x2, y2);
    Ellipse e = inscribed(x1, y1, x2, y2);
    const Sweep sweep = arcSweep(e, x1, y1, x2, y2, a, b);
    const int w = drawWidth();
    if (w == 1) {
        const ArcPainter plot(bitmap_, sweep, e, penPixel());
        if (e.a == 0 && e.b == 0) {
            if (bitmap_.contains(x1, y1)) plot(x1, y1);
            return;
        }
        thinArc(e, plot, bitmap_.width(), bitmap_.height());
        return;
    }
    // For even widths the ring is centred half a pixel up and to the left, as a wide line
    // is, so that its edges fall between pixels: it is then exactly w pixels across on the
    // axes, and no lone pixel sticks out where the outer edge would touch a row or column.
    // The sweep is measured from the same centre.
    if (w % 2 == 0) {
        e.cx -= 0.5;
        e.cy -= 0.5;
    }
    const ArcPainter plot(bitmap_, sweep, e, penPixel());
    wideArc(e, plot, w, bitmap_.width(), bitmap_.height());
}

}  // namespace tarvik
