// Arcs: compass angles, the clockwise sweep from the first angle to the second, the
// whole ellipse when the two meet, and pen widths.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include "DrawingFixture.h"

namespace tarvik::gfxtest {
namespace {

// Quadrants of the circle in the box (0, 0)-(100, 100) as seen on the screen.
enum Quadrant : unsigned {
    kUpperRight = 1,
    kUpperLeft = 2,
    kLowerLeft = 4,
    kLowerRight = 8,
    kAll = 15,
};

struct ArcCase {
    const char* name;
    int from;  // compass degrees: 0 up, 90 right
    int to;
    unsigned quadrants;  // the quadrants that hold lit pixels, and no others
};

const ArcCase kArcCases[] = {
    {.name = "NorthToEast", .from = 0, .to = 90, .quadrants = kUpperRight},
    {.name = "EastToNorth",
     .from = 90,
     .to = 0,
     .quadrants = kUpperLeft | kLowerLeft | kLowerRight},
    {.name = "EastToSouth", .from = 90, .to = 180, .quadrants = kLowerRight},
    {.name = "SouthToWest", .from = 180, .to = 270, .quadrants = kLowerLeft},
    {.name = "WestToNorth", .from = 270, .to = 0, .quadrants = kUpperLeft},
    {.name = "WestToEast", .from = 270, .to = 90, .quadrants = kUpperLeft | kUpperRight},
    {.name = "EastToWest", .from = 90, .to = 270, .quadrants = kLowerLeft | kLowerRight},
    {.name = "SameAngle", .from = 0, .to = 0, .quadrants = kAll},
    {.name = "FullTurn", .from = 0, .to = 360, .quadrants = kAll},
    {.name = "NegativeAngles", .from = -90, .to = 0, .quadrants = kUpperLeft},
    {.name = "ManyTurns", .from = 720, .to = 810, .quadrants = kUpperRight},
};

unsigned quadrantOf(int x, int y) {
    if (x > 50 && y < 50) return kUpperRight;
    if (x < 50 && y < 50) return kUpperLeft;
    if (x < 50 && y > 50) return kLowerLeft;
    if (x > 50 && y > 50) return kLowerRight;
    return 0;  // on an axis
}

// Failures name the case rather than dump its bytes.
void PrintTo(const ArcCase& c, std::ostream* os) {
    *os << c.name;
}

class ArcTable : public ::testing::TestWithParam<ArcCase> {};

TEST_P(ArcTable, DrawsTheQuadrantsOfTheSweepOnTheCircle) {
    const ArcCase& c = GetParam();
    Drawing d;
    d.run({"ARC 0,0,100,100," + std::to_string(c.from) + "," + std::to_string(c.to)});
    unsigned seen = 0;
    int count[16] = {};
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 640; ++x) {
            if (!d.lit(x, y)) continue;
            EXPECT_EQ(d.px(x, y), d.pen());
            const double r = std::hypot(x - 50.0, y - 50.0);
            EXPECT_NEAR(r, 50.0, 1.0) << "(" << x << ", " << y << ") off the circle";
            seen |= quadrantOf(x, y);
            ++count[quadrantOf(x, y)];
        }
    }
    EXPECT_EQ(seen, c.quadrants);
    // Every quadrant of the sweep is drawn all the way round, not touched at one end.
    for (const unsigned q : {kUpperRight, kUpperLeft, kLowerLeft, kLowerRight}) {
        if (c.quadrants & q) {
            EXPECT_GE(count[q], 60) << "quadrant " << q;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Gfx, ArcTable, ::testing::ValuesIn(kArcCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

// The outline of a whole ellipse has no gap: each point of it has a lit pixel next to it.
TEST(OverlayArc, WholeEllipseIsClosed) {
    struct Box {
        int x1, y1, x2, y2;
    };
    for (const Box box : {Box{0, 0, 100, 100}, Box{10, 20, 311, 61}, Box{300, 10, 320, 280},
                          Box{5, 5, 6, 200}, Box{-50, -50, 700, 350}}) {
        Drawing d;
        d.layer.arc(box.x1, box.y1, box.x2, box.y2, 0, 0);
        const double cx = (box.x1 + box.x2) / 2.0;
        const double cy = (box.y1 + box.y2) / 2.0;
        const double a = (box.x2 - box.x1) / 2.0;
        const double b = (box.y2 - box.y1) / 2.0;
        for (int step = 0; step < 3600; ++step) {
            const double t = step * std::numbers::pi / 1800;
            const int x = static_cast<int>(std::lround(cx + a * std::cos(t)));
            const int y = static_cast<int>(std::lround(cy + b * std::sin(t)));
            if (x < 0 || y < 0 || x >= 640 || y >= 288) continue;
            bool near = false;
            for (int ny = std::max(y - 1, 0); ny <= std::min(y + 1, 287); ++ny) {
                for (int nx = std::max(x - 1, 0); nx <= std::min(x + 1, 639); ++nx) {
                    near = near || d.lit(nx, ny);
                }
            }
            ASSERT_TRUE(near) << "gap near (" << x << ", " << y << ") of box " << box.x1 << ","
                              << box.y1 << "," << box.x2 << "," << box.y2;
        }
    }
}

TEST(OverlayArc, CornersInEitherOrderBoundTheSameEllipse) {
    Drawing forward;
    Drawing reversed;
    forward.layer.arc(10, 20, 110, 90, 0, 90);
    reversed.layer.arc(110, 90, 10, 20, 0, 90);
    int lit = 0;
    for (int y = 0; y < 288; ++y) {
        for (int x = 0; x < 640; ++x) {
            ASSERT_EQ(forward.px(x, y), reversed.px(x, y)) << x << "," << y;
            lit += forward.lit(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 0);
}

TEST(OverlayArc, WidePenPaintsARingOfItsWidth) {
    Drawing d;
    d.run({"INK 0,255,255,5", "ARC 10,10,110,110,0,0"});
    // Along each axis the ring covers radii 48..52 around the centre (60, 60).
    for (int r = 48; r <= 52; ++r) {
        EXPECT_EQ(d.px(60 + r, 60), d.pen()) << r;
        EXPECT_EQ(d.px(60 - r, 60), d.pen()) << r;
        EXPECT_EQ(d.px(60, 60 - r), d.pen()) << r;
        EXPECT_EQ(d.px(60, 60 + r), d.pen()) << r;
    }
    for (const int r : {0, 30, 47, 53}) {
        EXPECT_EQ(d.px(60 + r, 60), kBlackPixel) << r;
        EXPECT_EQ(d.px(60, 60 - r), kBlackPixel) << r;
    }

    // An even width is as many pixels across, and nothing sticks out past the ring.
    Drawing even;
    even.run({"INK 0,255,255,4", "ARC 10,10,110,110,0,0"});
    int across = 0;
    for (int y = 0; y < 60; ++y) across += even.lit(60, y) ? 1 : 0;
    EXPECT_EQ(across, 4);
    for (int x = 0; x < 640; ++x) {
        ASSERT_FALSE(even.lit(x, 7)) << x;
        ASSERT_FALSE(even.lit(x, 112)) << x;
    }
    for (int y = 0; y < 288; ++y) {
        ASSERT_FALSE(even.lit(7, y)) << y;
        ASSERT_FALSE(even.lit(112, y)) << y;
    }

    // A quarter with the wide pen stays in its quarter.
    Drawing q;
    q.run({"INK 0,255,255,7", "ARC 10,10,110,110,0,90"});
    EXPECT_EQ(q.px(60 + 35, 60 - 35), q.pen());
    EXPECT_EQ(q.px(60 - 35, 60 - 35), kBlackPixel);
    EXPECT_EQ(q.px(60 + 35, 60 + 35), kBlackPixel);
}

TEST(OverlayArc, OddBoxesDoNotCrashOrStray) {
    Drawing d;
    d.layer.arc(20, 20, 20, 20, 0, 0);  // a point
    EXPECT_TRUE(d.lit(20, 20));
    d.layer.arc(30, 10, 30, 40, 0, 0);  // a vertical segment
    EXPECT_TRUE(d.lit(30, 25));
    EXPECT_FALSE(d.lit(31, 25));
    d.layer.arc(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 0, 0);
    d.layer.ink(255, 255, 255, 2147483647);
    d.layer.arc(-2147483647 - 1, -2147483647 - 1, 2147483647, 2147483647, 45, 46);
    d.layer.arc(0, 0, 10, 10, -2147483647 - 1, 2147483647);
    SUCCEED();
}

}  // namespace
}  // namespace tarvik::gfxtest
