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

// Sends command lines to a new overlay and checks chosen points, some of which must have the pen
// colour and others must be black. A table holds the cases that can be stated as such points, and
// one parameterised test runs them. Separate tests cover what points alone can't show: the pen's
// colour value and width, the number and linkage of the pixels in a line, and the pen position
// left behind. Lines in a case build on the pen, ink and pixels left by those before them, so
// their order is part of the case.
struct Pt {
    int x;
    int y;
};

struct DrawCase {
    const char* name;
    std::vector<std::string> lines;
    // Since the comparison uses the final ink, a case that changes colour on the way must end on
    // the colour it wants to check. The case that erases with black returns to red for this
    // reason.
    std::vector<Pt> painted = {};  // in the pen colour in force at the end
    std::vector<Pt> black = {};
};

// A 10..20 square outline, corners closed: each side starts where the last one ended.
const std::vector<std::string> kSquare = {"MOVETO 10,10", "DRAWTO 20,10", "DRAWTO 20,20",
                                          "DRAWTO 10,20", "DRAWTO 10,10"};

// Takes the first list by value and appends to that copy, so the shared square outline stays as it
// is for the other cases.
std::vector<std::string> with(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// An even pen width reaches one pixel further up than down: width 4 on row 10 paints rows 8 to 11,
// while width 3 paints 9 to 11. The diagonal in the triangle case has pixels that touch only at
// their corners, and (31, 31) beyond it must stay black, so a fill may not step diagonally.
// Scrolling moves pixels within the region only: with 100..199 moved by 10, x = 189 arrives at
// 199, while 99 and 200 stay put.
const DrawCase kDrawCases[] = {
    // Lines: the start is drawn, the end left out, and DRAWTO goes on from the end.
    {.name = "LineLeavesOutItsEnd",
     .lines = {"LINE 0,0,10,0"},
     .painted = {{0, 0}, {5, 0}, {9, 0}},
     .black = {{10, 0}, {0, 1}}},
    {.name = "DrawToContinuesFromLineEnd",
     .lines = {"LINE 0,0,10,0", "DRAWTO 10,10"},
     .painted = {{9, 0}, {10, 0}, {10, 9}},
     .black = {{10, 10}, {11, 0}}},
    {.name = "BackwardLine",
     .lines = {"LINE 10,0,0,0"},
     .painted = {{10, 0}, {1, 0}},
     .black = {{0, 0}}},
    {.name = "Diagonal",
     .lines = {"LINE 0,0,5,5"},
     .painted = {{0, 0}, {2, 2}, {4, 4}},
     .black = {{5, 5}, {1, 0}, {0, 1}}},
    {.name = "ClippedAtBothEdges",
     .lines = {"LINE -100,5,700,5"},
     .painted = {{0, 5}, {320, 5}, {639, 5}},
     .black = {{0, 4}}},
    {.name = "FarEndsStillExact",
     .lines = {"LINE -2147483648,-2147483648,2147483647,2147483647"},
     .painted = {{0, 0}, {100, 100}, {287, 287}},
     .black = {{1, 0}, {0, 1}, {101, 100}}},
    {.name = "WidthZeroDrawsLikeOne",
     .lines = {"INK 255,0,0,0", "LINE 0,5,10,5"},
     .painted = {{5, 5}},
     .black = {{5, 4}, {5, 6}}},
    {.name = "OddWidthCentred",
     .lines = {"INK 255,0,0,3", "LINE 10,10,30,10"},
     .painted = {{20, 9}, {20, 10}, {20, 11}},
     .black = {{20, 8}, {20, 12}}},
    {.name = "EvenWidthCoversItsWidth",
     .lines = {"INK 255,0,0,4", "LINE 10,10,30,10"},
     .painted = {{20, 8}, {20, 9}, {20, 10}, {20, 11}},
     .black = {{20, 7}, {20, 12}}},
    {.name = "WidePenOnSteepLine",
     .lines = {"INK 0,0,255,5", "LINE 50,10,50,60"},
     .painted = {{48, 30}, {52, 30}},
     .black = {{47, 30}, {53, 30}}},
    {.name = "HugeWidthCoversEverything",
     .lines = {"INK 255,255,255,2147483647", "LINE 0,0,1,0"},
     .painted = {{0, 0}, {639, 287}}},
    {.name = "ZeroLengthLineDrawsNothing",
     .lines = {"INK 255,0,0,5", "LINE 20,20,20,20"},
     .black = {{20, 20}}},
    {.name = "PlotIgnoresWidthAndPen",
     .lines = {"INK 255,0,0,9", "MOVETO 3,3", "PLOT 50,50", "DRAWTO 3,4"},
     .painted = {{50, 50}, {3, 3}},
     .black = {{51, 50}, {50, 51}, {49, 49}}},
    {.name = "PlotOutsideIsIgnored",
     .lines = {"PLOT -1,0", "PLOT 640,0", "PLOT 0,288"},
     .black = {{0, 0}}},

    // Clear: both corners inclusive, clipped, nothing for inverted corners.
    {.name = "ClearOnePixel",
     .lines = {"FILL 0,0", "CLEAR 10,10,10,10"},
     .painted = {{9, 10}, {11, 10}, {10, 9}, {10, 11}},
     .black = {{10, 10}}},
    {.name = "ClearWholeOverlay",
     .lines = {"FILL 0,0", "CLEAR 0,0,639,287"},
     .black = {{0, 0}, {639, 287}, {320, 100}}},
    {.name = "ClearToFarCorners",
     .lines = {"FILL 0,0", "CLEAR -2147483648,-2147483648,2147483647,2147483647"},
     .black = {{0, 0}, {639, 287}}},
    {.name = "ClearInvertedClearsNothing",
     .lines = {"FILL 0,0", "CLEAR 20,20,10,10"},
     .painted = {{15, 15}, {20, 20}}},
    {.name = "DrawingBlackErases",
     .lines = {"LINE 0,0,10,0", "INK 0,0,0,1", "LINE 3,0,6,0", "INK 255,0,0,1"},
     .painted = {{2, 0}, {6, 0}, {9, 0}},
     .black = {{3, 0}, {4, 0}, {5, 0}}},

    // Fill: bounded by exactly the pen colour and the edges.
    {.name = "FillStopsAtOutline",
     .lines = with(kSquare, {"FILL 15,15"}),
     .painted = {{15, 15}, {11, 19}},
     .black = {{5, 5}, {25, 15}}},
    {.name = "FillLeaksPastOutlineOfOldInk",
     .lines = with(kSquare, {"INK 0,255,0,1", "FILL 15,15"}),
     .painted = {{15, 15}, {0, 0}, {639, 287}}},
    {.name = "FillStartingOnPenColourDoesNothing",
     .lines = {"LINE 0,0,10,0", "FILL 5,0"},
     .painted = {{5, 0}},
     .black = {{5, 1}}},
    {.name = "FillOutsideDoesNothing",
     .lines = {"FILL -1,-1", "FILL 640,0"},
     .black = {{0, 0}, {639, 0}}},
    {.name = "FillKeepsInsideDiagonalEdges",
     .lines = {"LINE 10,10,50,10", "LINE 50,10,10,50", "LINE 10,50,10,10", "FILL 15,15"},
     .painted = {{15, 15}, {29, 29}},
     .black = {{40, 40}, {5, 5}, {31, 31}}},
    {.name = "FillRoundArea",
     .lines = {"ARC 100,100,200,200,0,0", "FILL 150,150"},
     .painted = {{150, 150}, {110, 150}},
     .black = {{100, 100}, {99, 150}}},

    // Scroll: source, destination and vacated bands.
    {.name = "ScrollRight",
     .lines = {"PLOT 100,150", "PLOT 189,150", "PLOT 99,150", "PLOT 200,150", "PLOT 150,99",
               "SCROLL 100,100,199,199,10,0"},
     .painted = {{110, 150}, {199, 150}, {99, 150}, {200, 150}, {150, 99}},
     .black = {{100, 150}, {189, 150}}},
    {.name = "ScrollUpWholeOverlay",
     .lines = {"PLOT 5,20", "PLOT 5,280", "PLOT 600,287", "SCROLL 0,0,639,287,0,-16"},
     .painted = {{5, 4}, {5, 264}, {600, 271}},
     .black = {{5, 20}, {5, 280}, {600, 287}}},
    {.name = "ScrollDiagonal",
     .lines = {"PLOT 10,10", "PLOT 97,50", "PLOT 120,20", "SCROLL 0,0,99,99,5,5"},
     .painted = {{15, 15}, {120, 20}},
     .black = {{10, 10}, {2, 55}, {97, 50}}},
    {.name = "ScrollLeftAndDown",
     .lines = {"PLOT 50,50", "PLOT 100,50", "SCROLL 0,0,99,99,-10,3"},
     .painted = {{40, 53}, {100, 50}},
     .black = {{50, 50}, {95, 53}}},
    {.name = "ScrollZeroDoesNothing",
     .lines = {"PLOT 5,5", "SCROLL 0,0,639,287,0,0"},
     .painted = {{5, 5}}},
    {.name = "ScrollBeyondRegionBlanksOnlyRegion",
     .lines = {"PLOT 15,15", "PLOT 25,15", "PLOT 5,15", "SCROLL 10,10,19,19,50,0"},
     .painted = {{25, 15}, {5, 15}},
     .black = {{15, 15}}},
    {.name = "ScrollBeyondRegionLeftAndUp",
     .lines = {"PLOT 15,15", "PLOT 5,15", "PLOT 15,5", "SCROLL 10,10,19,19,-50,-10"},
     .painted = {{5, 15}, {15, 5}},
     .black = {{15, 15}}},
    {.name = "ScrollInvertedRegionDoesNothing",
     .lines = {"PLOT 15,15", "SCROLL 19,19,10,10,1,0"},
     .painted = {{15, 15}}},
    {.name = "ScrollFarCorners",
     .lines = {"PLOT 5,5", "SCROLL -2147483648,-2147483648,2147483647,2147483647,-2147483648,0"},
     .black = {{5, 5}}},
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
        // Read after the last line has run, so pen() is the ink in force at the end and not the
        // one a pixel was drawn with.
        EXPECT_EQ(d.px(p.x, p.y), d.pen()) << "(" << p.x << ", " << p.y << ") not painted";
    }
    for (const Pt p : c.black) {
        // A point counts as black whether it was never painted, was cleared or was vacated by a
        // scroll.
        EXPECT_EQ(d.px(p.x, p.y), kBlackPixel) << "(" << p.x << ", " << p.y << ") not black";
    }
}

INSTANTIATE_TEST_SUITE_P(Gfx, DrawTable, ::testing::ValuesIn(kDrawCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Overlay, InkClampsComponentsAndKeepsWidthWhenNegative) {
    Drawing d;
    // The colour value holds red in the lowest byte, then green, then blue, so a new overlay
    // starts with a red pen.
    EXPECT_EQ(d.layer.penColour(), 0x0000FFu);
    EXPECT_EQ(d.layer.penWidth(), 1);
    d.run({"INK 300,-5,128,3"});
    // 300 is clamped to 255 and -5 to 0, while 128 is kept and lands in the third byte.
    EXPECT_EQ(d.layer.penColour(), 255u + 65536u * 128u);
    EXPECT_EQ(d.layer.penWidth(), 3);
    // A negative width leaves the width at 3, but the colour on the same line still takes effect.
    d.run({"INK 0,255,0,-1"});
    EXPECT_EQ(d.layer.penColour(), 256u * 255u);
    EXPECT_EQ(d.layer.penWidth(), 3);
    d.run({"PLOT 1,1"});
    // Checks that the pen's colour value is converted to the bitmap's pixel format on drawing, by
    // comparing with a pixel built from its components.
    EXPECT_EQ(d.px(1, 1), makePixel(0, 255, 0));

    // Brings back the starting red and width 1, both of which were changed above.
    d.layer.resetTools();
    EXPECT_EQ(d.layer.penColour(), 0x0000FFu);
    EXPECT_EQ(d.layer.penWidth(), 1);
}

TEST(Overlay, SteepAndShallowLinesHaveOnePixelPerMajorStep) {
    struct Case {
        int x1, y1, x2, y2;
    };
    // The four lines cover both major axes and steps in either direction. They lie wholly on the
    // overlay, so no pixel is lost to clipping and the count can be exact.
    for (const Case c :
         {Case{0, 0, 2, 10}, Case{30, 40, 3, 1}, Case{5, 100, 200, 60}, Case{600, 0, 639, 287}}) {
        Drawing d;
        d.layer.line(c.x1, c.y1, c.x2, c.y2);
        // The major axis is the one with the larger distance, with x taking a tie. From (30, 40)
        // to (3, 1) the distances are 27 and 39, so y leads.
        const bool xMajor = std::abs(c.x2 - c.x1) >= std::abs(c.y2 - c.y1);
        // A line has one pixel for each step along the major axis. Its end is left out, so the
        // count is the distance itself and not one more: 39 pixels in the example above.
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
        // The start is already checked, so steps - 1 moves lead to the last pixel.
        for (int i = 1; i < steps; ++i) {
            bool moved = false;
            // Both loops must end as soon as a neighbour is found, because their bounds are worked
            // out from x and y, which have just been moved on to it.
            for (int ny = y - 1; ny <= y + 1 && !moved; ++ny) {
                for (int nx = x - 1; nx <= x + 1 && !moved; ++nx) {
                    // Accepts only a neighbour one step on along the major axis. The other
                    // coordinate may stay or shift by one, so a gap or a larger jump breaks the
                    // chain, and the walk can't turn back.
                    const bool forward = xMajor ? nx == x + (c.x2 > c.x1 ? 1 : -1)
                                                : ny == y + (c.y2 > c.y1 ? 1 : -1);
                    // The bounds are tested before lit, so the lookup is never made with a point
                    // off the overlay.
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

TEST(Overlay, PenPositionFollowsLineAndDrawTo) {
    Drawing d;
    d.run({"LINE 1,2,3,4"});
    // The pen stands on the end point (3, 4) even though the line leaves that pixel unpainted,
    // which lets a following DRAWTO start there without a gap.
    EXPECT_EQ(d.layer.penX(), 3);
    EXPECT_EQ(d.layer.penY(), 4);
    d.run({"DRAWTO -7,9"});
    // The position is not clipped to the overlay, so -7 is kept as given.
    EXPECT_EQ(d.layer.penX(), -7);
    EXPECT_EQ(d.layer.penY(), 9);
    d.run({"PLOT 100,100", "ARC 0,0,10,10,0,0", "FILL 200,200"});
    // Plotting, arcs and fills take their own coordinates and leave the pen where DRAWTO put it.
    EXPECT_EQ(d.layer.penX(), -7);
    EXPECT_EQ(d.layer.penY(), 9);
}

}  // namespace
}  // namespace tarvik::gfxtest
