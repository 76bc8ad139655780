// The drawing operations, driven by the command lines the host sends: which pixels each
// one paints in the pen colour and which it must leave black.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "DrawingFixture.h"

namespace tarvik::gfxtest {
namespace {

struct Pt {
    int x;
    int y;
};

struct DrawCase {
    const char* name;
    std::vector<std::string> lines;
    std::vector<Pt> painted;  // in the pen colour in force at the end
    std::vector<Pt> black;
};

// A 10..20 square outline, corners closed: each side starts where the last one ended.
const std::vector<std::string> kSquare = {"MOVETO 10,10", "DRAWTO 20,10", "DRAWTO 20,20",
                                          "DRAWTO 10,20", "DRAWTO 10,10"};

std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const DrawCase kDrawCases[] = {
    // Lines: the start is drawn, the end left out, and DRAWTO goes on from the end.
    {"LineLeavesOutItsEnd", {"LINE 0,0,10,0"}, {{0, 0}, {5, 0}, {9, 0}}, {{10, 0}, {0, 1}}},
    {"DrawToContinuesFromLineEnd",
     {"LINE 0,0,10,0", "DRAWTO 10,10"},
     {{9, 0}, {10, 0}, {10, 9}},
     {{10, 10}, {11, 0}}},
    {"BackwardLine", {"LINE 10,0,0,0"}, {{10, 0}, {1, 0}}, {{0, 0}}},
    {"Diagonal", {"LINE 0,0,5,5"}, {{0, 0}, {2, 2}, {4, 4}}, {{5, 5}, {1, 0}, {0, 1}}},
    {"ClippedAtBothEdges", {"LINE -100,5,700,5"}, {{0, 5}, {320, 5}, {639, 5}}, {{0, 4}}},
    {"FarEndsStillExact",
     {"LINE -2147483648,-2147483648,2147483647,2147483647"},
     {{0, 0}, {100, 100}, {287, 287}},
     {{1, 0}, {0, 1}, {101, 100}}},
    {"WidthZeroDrawsLikeOne", {"INK 255,0,0,0", "LINE 0,5,10,5"}, {{5, 5}}, {{5, 4}, {5, 6}}},
    {"OddWidthCentred",
     {"INK 255,0,0,3", "LINE 10,10,30,10"},
     {{20, 9}, {20, 10}, {20, 11}},
     {{20, 8}, {20, 12}}},
    {"EvenWidthCoversItsWidth",
     {"INK 255,0,0,4", "LINE 10,10,30,10"},
     {{20, 8}, {20, 9}, {20, 10}, {20, 11}},
     {{20, 7}, {20, 12}}},
    {"WidePenOnSteepLine",
     {"INK 0,0,255,5", "LINE 50,10,50,60"},
     {{48, 30}, {52, 30}},
     {{47, 30}, {53, 30}}},
    {"HugeWidthCoversEverything",
     {"INK 255,255,255,2147483647", "LINE 0,0,1,0"},
     {{0, 0}, {639, 287}},
     {}},
    {"ZeroLengthLineDrawsNothing", {"INK 255,0,0,5", "LINE 20,20,20,20"}, {}, {{20, 20}}},
    {"PlotIgnoresWidthAndPen",
     {"INK 255,0,0,9", "MOVETO 3,3", "PLOT 50,50", "DRAWTO 3,4"},
     {{50, 50}, {3, 3}},
     {{51, 50}, {50, 51}, {49, 49}}},
    {"PlotOutsideIsIgnored", {"PLOT -1,0", "PLOT 640,0", "PLOT 0,288"}, {}, {{0, 0}}},

    // Clear: both corners inclusive, clipped, nothing for inverted corners.
    {"ClearOnePixel",
     {"FILL 0,0", "CLEAR 10,10,10,10"},
     {{9, 10}, {11, 10}, {10, 9}, {10, 11}},
     {{10, 10}}},
    {"ClearWholeOverlay", {"FILL 0,0", "CLEAR 0,0,639,287"}, {}, {{0, 0}, {639, 287}, {320, 100}}},
    {"ClearToFarCorners",
     {"FILL 0,0", "CLEAR -2147483648,-2147483648,2147483647,2147483647"},
     {},
     {{0, 0}, {639, 287}}},
    {"ClearInvertedClearsNothing", {"FILL 0,0", "CLEAR 20,20,10,10"}, {{15, 15}, {20, 20}}, {}},
    {"DrawingBlackErases",
     {"LINE 0,0,10,0", "INK 0,0,0,1", "LINE 3,0,6,0", "INK 255,0,0,1"},
     {{2, 0}, {6, 0}, {9, 0}},
     {{3, 0}, {4, 0}, {5, 0}}},

    // Fill: bounded by exactly the pen colour and the edges.
    {"FillStopsAtOutline", with(kSquare, {"FILL 15,15"}), {{15, 15}, {11, 19}}, {{5, 5}, {25, 15}}},
    {"FillLeaksPastOutlineOfOldInk",
     with(kSquare, {"INK 0,255,0,1", "FILL 15,15"}),
     {{15, 15}, {0, 0}, {639, 287}},
     {}},
    {"FillStartingOnPenColourDoesNothing", {"LINE 0,0,10,0", "FILL 5,0"}, {{5, 0}}, {{5, 1}}},
    {"FillOutsideDoesNothing", {"FILL -1,-1", "FILL 640,0"}, {}, {{0, 0}, {639, 0}}},
    {"FillKeepsInsideDiagonalEdges",
     {"LINE 10,10,50,10", "LINE 50,10,10,50", "LINE 10,50,10,10", "FILL 15,15"},
     {{15, 15}, {29, 29}},
     {{40, 40}, {5, 5}, {31, 31}}},
    {"FillRoundArea",
     {"ARC 100,100,200,200,0,0", "FILL 150,150"},
     {{150, 150}, {110, 150}},
     {{100, 100}, {99, 150}}},

    // Scroll: source, destination and vacated bands.
    {"ScrollRight",
     {"PLOT 100,150", "PLOT 189,150", "PLOT 99,150", "PLOT 200,150", "PLOT 150,99",
      "SCROLL 100,100,199,199,10,0"},
     {{110, 150}, {199, 150}, {99, 150}, {200, 150}, {150, 99}},
     {{100, 150}, {189, 150}}},
    {"ScrollUpWholeOverlay",
     {"PLOT 5,20", "PLOT 5,280", "PLOT 600,287", "SCROLL 0,0,639,287,0,-16"},
     {{5, 4}, {5, 264}, {600, 271}},
     {{5, 20}, {5, 280}, {600, 287}}},
    {"ScrollDiagonal",
     {"PLOT 10,10", "PLOT 97,50", "PLOT 120,20", "SCROLL 0,0,99,99,5,5"},
     {{15, 15}, {120, 20}},
     {{10, 10}, {2, 55}, {97, 50}}},
    {"ScrollLeftAndDown",
     {"PLOT 50,50", "PLOT 100,50", "SCROLL 0,0,99,99,-10,3"},
     {{40, 53}, {100, 50}},
     {{50, 50}, {95, 53}}},
    {"ScrollZeroDoesNothing", {"PLOT 5,5", "SCROLL 0,0,639,287,0,0"}, {{5, 5}}, {}},
    {"ScrollBeyondRegionBlanksOnlyRegion",
     {"PLOT 15,15", "PLOT 25,15", "PLOT 5,15", "SCROLL 10,10,19,19,50,0"},
     {{25, 15}, {5, 15}},
     {{15, 15}}},
    {"ScrollBeyondRegionLeftAndUp",
     {"PLOT 15,15", "PLOT 5,15", "PLOT 15,5", "SCROLL 10,10,19,19,-50,-10"},
     {{5, 15}, {15, 5}},
     {{15, 15}}},
    {"ScrollInvertedRegionDoesNothing", {"PLOT 15,15", "SCROLL 19,19,10,10,1,0"}, {{15, 15}}, {}},
    {"ScrollFarCorners",
     {"PLOT 5,5", "SCROLL -2147483648,-2147483648,2147483647,2147483647,-2147483648,0"},
     {},
     {{5, 5}}},
};

// Failures name the case rather than dump its bytes.
void PrintTo(const DrawCase& c, std::ostream* os) {
    *os << c.name;
}

class DrawTable : public ::testing::TestWithParam<DrawCase> {};

TEST_P(DrawTable, PaintsAndLeaves) {
    const DrawCase& c = GetParam();
    Drawing d;
    for (const std::string& l : c.lines) d.run({l});
    for (const Pt p : c.painted) {
        EXPECT_EQ(d.px(p.x, p.y), d.pen()) << "(" << p.x << ", " << p.y << ") not painted";
    }
    for (const Pt p : c.black) {
        EXPECT_EQ(d.px(p.x, p.y), kBlackPixel) << "(" << p.x << ", " << p.y << ") not black";
    }
}

INSTANTIATE_TEST_SUITE_P(Gfx, DrawTable, ::testing::ValuesIn(kDrawCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(ink, ClampsComponentsAndKeepsWidthWhenNegative) {
    Drawing d;
    EXPECT_EQ(d.layer.penColour(), 0x0000FFu);
    EXPECT_EQ(d.layer.penWidth(), 1);
    d.run({"INK 300,-5,128,3"});
    EXPECT_EQ(d.layer.penColour(), 255u + 65536u * 128u);
    EXPECT_EQ(d.layer.penWidth(), 3);
    d.run({"INK 0,255,0,-1"});
    EXPECT_EQ(d.layer.penColour(), 256u * 255u);
    EXPECT_EQ(d.layer.penWidth(), 3);
    d.run({"PLOT 1,1"});
    EXPECT_EQ(d.px(1, 1), makePixel(0, 255, 0));

    d.layer.resetTools();
    EXPECT_EQ(d.layer.penColour(), 0x0000FFu);
    EXPECT_EQ(d.layer.penWidth(), 1);
}

TEST(line, SteepAndShallowLinesHaveOnePixelPerMajorStep) {
    struct Case {
        int x1, y1, x2, y2;
    };
    for (const Case c :
         {Case{0, 0, 2, 10}, Case{30, 40, 3, 1}, Case{5, 100, 200, 60}, Case{600, 0, 639, 287}}) {
        Drawing d;
        d.layer.line(c.x1, c.y1, c.x2, c.y2);
        const bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
        const int steps = xMajor ? std::abs(c.x2 - c.x1) : std::abs(c.y2 - c.y1);
        int total = 0;
        for (int y = 0; y < 288; ++y) {
            for (int x = 0; x < 640; ++x) total += d.lit(x, y) ? 1 : 0;
        }
        EXPECT_EQ(total, steps) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
        // The pixels form an unbroken chain from the start towards the end.
        int x = c.x1;
        int y = c.y1;
        ASSERT_TRUE(d.lit(x, y));
        for (int i = 1; i < steps; ++i) {
            bool moved = false;
            for (int ny = y - 1; ny <= y + 1 && !moved; ++ny) {
                for (int nx = x - 1; nx <= x + 1 && !moved; ++nx) {
                    const bool forward = xMajor ? nx == x + (c.x2 > c.x1 ? 1 : -1)
                                                : ny == y + (c.y2 > c.y1 ? 1 : -1);
                    if (forward && nx >= 0 && ny >= 0 && nx < 640 && ny < 288 && d.lit(nx, ny)) {
                        x = nx;
                        y = ny;
                        moved = true;
                    }
                }
            }
            ASSERT_TRUE(moved) << "chain broken after (" << x << ", " << y << ")";
        }
        // The last pixel drawn is one step short of the end point.
        EXPECT_LE(std::max(std::abs(x - c.x2), std::abs(y - c.y2)), 1);
    }
}

TEST(line, PenPositionFollowsLineAndDrawTo) {
    Drawing d;
    d.run({"LINE 1,2,3,4"});
    EXPECT_EQ(d.layer.penX(), 3);
    EXPECT_EQ(d.layer.penY(), 4);
    d.run({"DRAWTO -7,9"});
    EXPECT_EQ(d.layer.penX(), -7);
    EXPECT_EQ(d.layer.penY(), 9);
    d.run({"PLOT 100,100", "ARC 0,0,10,10,0,0", "FILL 200,200"});
    EXPECT_EQ(d.layer.penX(), -7);
    EXPECT_EQ(d.layer.penY(), 9);
}

}  // namespace
}  // namespace tarvik::gfxtest
