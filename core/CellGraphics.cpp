#include "core/CellGraphics.h"

#include <algorithm>
#include <array>

namespace tarvik {

namespace {

constexpr std::uint32_t kInk = 0xFFFFFFFFu;

// How a line leaves the cell centre towards one edge.
enum Arm : std::uint8_t { kNone = 0, kSingle = 1, kDouble = 2 };

struct Arms {
    Arm up, down, left, right;
};

struct BoxChar {
    char32_t cp;
    Arms arms;
};

constexpr Arm N = kNone, S = kSingle, D = kDouble;

// The light and double lines: up, down, left, right.
constexpr std::array<BoxChar, 44> kBoxChars = {{
    {0x2500, {N, N, S, S}}, {0x2502, {S, S, N, N}}, {0x250C, {N, S, N, S}}, {0x2510, {N, S, S, N}},
    {0x2514, {S, N, N, S}}, {0x2518, {S, N, S, N}}, {0x251C, {S, S, N, S}}, {0x2524, {S, S, S, N}},
    {0x252C, {N, S, S, S}}, {0x2534, {S, N, S, S}}, {0x253C, {S, S, S, S}}, {0x2550, {N, N, D, D}},
    {0x2551, {D, D, N, N}}, {0x2552, {N, S, N, D}}, {0x2553, {N, D, N, S}}, {0x2554, {N, D, N, D}},
    {0x2555, {N, S, D, N}}, {0x2556, {N, D, S, N}}, {0x2557, {N, D, D, N}}, {0x2558, {S, N, N, D}},
    {0x2559, {D, N, N, S}}, {0x255A, {D, N, N, D}}, {0x255B, {S, N, D, N}}, {0x255C, {D, N, S, N}},
    {0x255D, {D, N, D, N}}, {0x255E, {S, S, N, D}}, {0x255F, {D, D, N, S}}, {0x2560, {D, D, N, D}},
    {0x2561, {S, S, D, N}}, {0x2562, {D, D, S, N}}, {0x2563, {D, D, D, N}}, {0x2564, {N, S, D, D}},
    {0x2565, {N, D, S, S}}, {0x2566, {N, D, D, D}}, {0x2567, {S, N, D, D}}, {0x2568, {D, N, S, S}},
    {0x2569, {D, N, D, D}}, {0x256A, {S, S, D, D}}, {0x256B, {D, D, S, S}}, {0x256C, {D, D, D, D}},
    {0x2574, {N, N, S, N}}, {0x2575, {S, N, N, N}}, {0x2576, {N, N, N, S}}, {0x2577, {N, S, N, N}},
}};

class Canvas {
  public:
    Canvas(int width, int height, std::uint32_t* mask) : w_(width), h_(height), mask_(mask) {}

    int width() const { return w_; }
    int height() const { return h_; }

    // Inks [x0, x1) x [y0, y1), clipped to the cell.
    void fill(int x0, int x1, int y0, int y1) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, w_);
        y1 = std::min(y1, h_);
        if (x0 >= x1) return;
        for (int y = y0; y < y1; ++y) std::fill(mask_ + y * w_ + x0, mask_ + y * w_ + x1, kInk);
    }
    void set(int x, int y) { mask_[y * w_ + x] = kInk; }

  private:
    int w_, h_;
    std::uint32_t* mask_;
};

// Lines are `t` pixels thick; a single line starts at the centre coordinate c, the two
// strokes of a double line at c - d and c + d. Every cell of one size uses the same
// numbers, which is what makes neighbouring cells join.
struct Metrics {
    int t, d, cx, cy;
};

Metrics metricsFor(int w, int h) {
    const int small = std::min(w, h);
    const int t = std::max(1, small / 12);
    const int d = std::max(t, small / 5);
    return {t, d, (w - t) / 2, (h - t) / 2};
}

// One arm, described along its own axis so that horizontal and vertical arms share the
// code. `towardsHigh`: the arm runs to the right (or down) edge. `sideLow` / `sideHigh`:
// the perpendicular arms on either side of it (up / down for a horizontal arm, left /
// right for a vertical one); `opposite`: the arm continuing on the other side.
void drawArm(Canvas& canvas, bool horizontal, bool towardsHigh, Arm type, Arm sideLow, Arm sideHigh,
             Arm opposite, const Metrics& m) {
    if (type == kNone) return;
    const int length = horizontal ? canvas.width() : canvas.height();
    const int centre = horizontal ? m.cx : m.cy;
    const int across = horizontal ? m.cy : m.cx;
    const int s = towardsHigh ? 1 : -1;
    const int nearLine = centre + s * m.d;  // the stroke of a double line on this arm's side
    const int farLine = centre - s * m.d;

    // A stroke along the arm at `acrossPos` from the edge to the line at `end`, that
    // line included.
    auto stroke = [&](int acrossPos, int end) {
        const int lo = towardsHigh ? end : 0;
        const int hi = towardsHigh ? length : end + m.t;
        if (horizontal) {
            canvas.fill(lo, hi, acrossPos, acrossPos + m.t);
        } else {
            canvas.fill(acrossPos, acrossPos + m.t, lo, hi);
        }
    };

    if (type == kSingle) {
        int end = centre;
        if (sideLow == kDouble || sideHigh == kDouble) {
            if (opposite != kNone) {
                end = centre;  // crossing a double line: straight through
            } else if (sideLow == kDouble && sideHigh == kDouble) {
                end = nearLine;  // a double line passes: stop at its near stroke
            } else {
                end = farLine;  // a corner: reach the far stroke
            }
        }
        stroke(across, end);
        return;
    }

    // Double: each stroke ends according to the perpendicular arm on its own side.
    auto endFor = [&](Arm ownSide, Arm otherSide) {
        if (ownSide == kDouble) return nearLine;
        if (ownSide == kSingle) return centre;
        return otherSide == kDouble ? farLine : centre;
    };
    stroke(across - m.d, endFor(sideLow, sideHigh));
    stroke(across + m.d, endFor(sideHigh, sideLow));
}

void drawBox(Canvas& canvas, const Arms& a, const Metrics& m) {
    drawArm(canvas, true, false, a.left, a.up, a.down, a.right, m);
    drawArm(canvas, true, true, a.right, a.up, a.down, a.left, m);
    drawArm(canvas, false, false, a.up, a.left, a.right, a.down, m);
    drawArm(canvas, false, true, a.down, a.left, a.right, a.up, m);
}

// Shades are patterns of period two in both directions, so they tile seamlessly over
// cells of even size.
void drawShade(Canvas& canvas, int level) {
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            const bool ink = level == 1   ? (x % 2 == 0 && y % 2 == 0)
                             : level == 2 ? ((x + y) % 2 == 0)
                                          : !(x % 2 == 1 && y % 2 == 1);
            if (ink) canvas.set(x, y);
        }
    }
}

// `eighths` of the cell's height or width, rounded to whole pixels.
int part(int size, int eighths) {
    return (size * eighths + 4) / 8;
}

bool drawBlock(Canvas& canvas, char32_t cp) {
    const int w = canvas.width(), h = canvas.height();
    if (cp == 0x2580) {
        canvas.fill(0, w, 0, h - part(h, 4));
    } else if (cp >= 0x2581 && cp <= 0x2588) {
        canvas.fill(0, w, h - part(h, static_cast<int>(cp - 0x2580)), h);
    } else if (cp >= 0x2589 && cp <= 0x258F) {
        canvas.fill(0, part(w, static_cast<int>(0x2590 - cp)), 0, h);
    } else if (cp == 0x2590) {
        canvas.fill(part(w, 4), w, 0, h);
    } else if (cp >= 0x2591 && cp <= 0x2593) {
        drawShade(canvas, static_cast<int>(cp - 0x2590));
    } else if (cp == 0x2594) {
        canvas.fill(0, w, 0, part(h, 1));
    } else if (cp == 0x2595) {
        canvas.fill(w - part(w, 1), w, 0, h);
    } else if (cp >= 0x2596 && cp <= 0x259F) {
        // Quadrants: bit 0 upper left, 1 upper right, 2 lower left, 3 lower right.
        static constexpr std::array<std::uint8_t, 10> kQuadrants = {4, 8,  1, 13, 9,
                                                                    7, 11, 2, 6,  14};
        const int q = kQuadrants[cp - 0x2596];
        const int mx = part(w, 4), my = part(h, 4);
        if (q & 1) canvas.fill(0, mx, 0, my);
        if (q & 2) canvas.fill(mx, w, 0, my);
        if (q & 4) canvas.fill(0, mx, my, h);
        if (q & 8) canvas.fill(mx, w, my, h);
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool drawCellGraphic(char32_t cp, int width, int height, std::uint32_t* mask) {
    if (width <= 0 || height <= 0) return false;
    Canvas canvas(width, height, mask);
    if (cp >= 0x2580 && cp <= 0x259F) return drawBlock(canvas, cp);
    for (const BoxChar& box : kBoxChars) {
        if (box.cp == cp) {
            drawBox(canvas, box.arms, metricsFor(width, height));
            return true;
        }
    }
    return false;
}

}  // namespace tarvik
