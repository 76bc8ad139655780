// The rectangle each drawing operation reports as changed: what the window converts and
// repaints. It must hold every pixel the operation changed, and should not be much more.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

#include "graphics/Overlay.h"

namespace tarvik {

// Runs drawing operations on an overlay and compares the rectangle it reports as changed with an
// exact expected one, then checks that no pixel outside it differs from a copy taken before.
// Changes gather in the overlay until takeChanged hands them over and clears them, so the setup's
// share has to be taken before the operation under test. A second test follows when the overlay
// starts to hold pixels of its own and when a resize drops them.
std::ostream& operator<<(std::ostream& os, const PixelRect& r) {
    return os << "[" << r.left << ", " << r.right << ") x [" << r.top << ", " << r.bottom << ")";
}

namespace {

using Op = std::function<void(Overlay&)>;

struct ChangedCase {
    const char* name;
    Op before;  // drawn first; its change is taken before the operation
    Op op;
    // Ordered left, top, right, bottom, with right and bottom exclusive: clearing 10..30 by 20..40
    // with both corners included gives {10, 20, 31, 41}. An empty {} means that nothing changed.
    PixelRect changed;
};

// A 10..20 square outline in the pen colour.
void square(Overlay& o) {
    // drawTo leaves out its end point, but the next side starts there, and (10, 10) was painted as
    // the start of the first side. The inside is therefore 11..19 both ways, which the fill case
    // expects as {11, 11, 20, 20}.
    o.moveTo(10, 10);
    o.drawTo(20, 10);
    o.drawTo(20, 20);
    o.drawTo(10, 20);
    o.drawTo(10, 10);
}

void nothing(Overlay&) {}

// Lines and arcs report their box with one pixel of slack on each side: 10..50 by 10..20 becomes
// {9, 9, 52, 22}. A pen of width 5 adds 5 / 2 = 2 more, so a line from x = 100 to 120 reports 97
// up to, but not including, 124. The rectangles are compared exactly, so a change to the slack
// must be made here too.
const ChangedCase kCases[] = {
    {"ClearIsItsRectangleBothCornersIncluded",
     nothing,
     [](Overlay& o) { o.clear(10, 20, 30, 40); },
     {10, 20, 31, 41}},
    {"InvertedClearChangesNothing", nothing, [](Overlay& o) { o.clear(30, 20, 10, 40); }, {}},
    {"HugeClearIsClippedToTheBitmap",
     nothing,
     [](Overlay& o) { o.clear(-2000000000, -5, 2000000000, 2000000000); },
     {0, 0, 640, 288}},
    {"PlotIsOnePixel", nothing, [](Overlay& o) { o.plot(5, 6); }, {5, 6, 6, 7}},
    {"PlotOutsideChangesNothing", nothing, [](Overlay& o) { o.plot(-1, 300); }, {}},
    {"ThinLineIsItsBoxAndAPixelOfSlack",
     nothing,
     [](Overlay& o) { o.line(50, 20, 10, 10); },
     {9, 9, 52, 22}},
    {"WideLineReachesHalfThePenFurther",
     [](Overlay& o) { o.ink(255, 0, 0, 5); },
     [](Overlay& o) { o.line(100, 100, 120, 100); },
     {97, 97, 124, 104}},
    {"LineOffTheBitmapChangesNothing",
     nothing,
     [](Overlay& o) { o.line(-500, -40, -100, -10); },
     {}},
    {"ArcIsItsEllipsesBox",
     nothing,
     [](Overlay& o) { o.arc(200, 50, 260, 90, 0, 0); },
     {199, 49, 262, 92}},
    {"FillInsideASquareIsItsInside", square, [](Overlay& o) { o.fill(15, 15); }, {11, 11, 20, 20}},
    {"FillOnThePenColourChangesNothing", square, [](Overlay& o) { o.fill(10, 10); }, {}},
    {"FillOfTheOpenBitmapIsAllOfIt",
     nothing,
     [](Overlay& o) { o.fill(300, 100); },
     {0, 0, 640, 288}},
    {"ScrollIsItsRegion",
     nothing,
     [](Overlay& o) { o.scroll(0, 0, 99, 49, 5, -3); },
     {0, 0, 100, 50}},
    {"ScrollByNothingChangesNothing",
     nothing,
     [](Overlay& o) { o.scroll(0, 0, 99, 49, 0, 0); },
     {}},
    {"PenMovesAndInkChangeNothing",
     nothing,
     [](Overlay& o) {
         o.moveTo(3, 3);
         o.ink(0, 255, 0, 3);
         o.resetTools();
     },
     {}},
    {"ChangesAddUpUntilTaken",
     nothing,
     [](Overlay& o) {
         // The report is one box around both pixels, {1, 2, 2, 3} and {10, 20, 11, 21}, and so
         // includes the untouched area between them.
         o.plot(1, 2);
         o.plot(10, 20);
     },
     {1, 2, 11, 21}},
    {"ResizeIsTheWholeNewBitmap",
     nothing,
     [](Overlay& o) { o.resize(720, 336); },
     {0, 0, 720, 336}},
};

class OverlayChangedRect : public ::testing::TestWithParam<ChangedCase> {};

TEST_P(OverlayChangedRect, HoldsEveryChangedPixel) {
    const ChangedCase& c = GetParam();
    Overlay overlay;
    c.before(overlay);
    // Discards what the setup changed; otherwise the square's outline would be added to the fill's
    // rectangle.
    overlay.takeChanged();
    // Kept as an object of its own, because the operation is about to change the overlay's pixels.
    const Bitmap before = overlay.bitmap();
    c.op(overlay);
    const PixelRect r = overlay.takeChanged();
    EXPECT_EQ(r, c.changed);
    EXPECT_TRUE(overlay.takeChanged().empty()) << "taking it clears it";

    if (before.width() != overlay.width()) return;  // a resize has no old pixels
    for (int y = 0; y < overlay.height(); ++y) {
        for (int x = 0; x < overlay.width(); ++x) {
            const bool inside = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            if (!inside) {
                // Only pixels outside the rectangle are compared, as those inside may or may not
                // have changed. ASSERT stops at the first difference instead of reporting up to
                // 640 * 288 of them.
                ASSERT_EQ(overlay.bitmap().at(x, y), before.at(x, y)) << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ops, OverlayChangedRect, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tarvik

namespace tarvik {
namespace {

// An overlay that nothing has been drawn on is all black without holding its pixels:
// clearing and scrolling it keep it so (and report their rectangles as ever), the first
// drawing makes the picture, and a resize lets it go again.
TEST(OverlayPixels, AreHeldFromTheFirstDrawingOnly) {
    // draws tells whether the operation alone, on a new overlay, makes it hold pixels. Clearing
    // and scrolling do not, because black stays black.
    const struct {
        const char* name;
        Op op;
        bool draws;
    } cases[] = {
        {"clear", [](Overlay& o) { o.clear(0, 0, 639, 287); }, false},
        {"scroll", [](Overlay& o) { o.scroll(0, 0, 639, 287, 5, 5); }, false},
        {"tools and pen",
         [](Overlay& o) {
             o.ink(0, 255, 0, 3);
             o.moveTo(5, 5);
         },
         false},
        {"plot", [](Overlay& o) { o.plot(3, 4); }, true},
        {"line", [](Overlay& o) { o.line(1, 1, 9, 1); }, true},
        {"arc", [](Overlay& o) { o.arc(10, 10, 30, 30, 0, 0); }, true},
        {"fill", [](Overlay& o) { o.fill(3, 3); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new overlay for each case, since one drawing would leave drawnOn true for the cases
        // after it.
        Overlay o;
        EXPECT_FALSE(o.drawnOn());
        c.op(o);
        EXPECT_EQ(o.drawnOn(), c.draws);
        EXPECT_EQ(o.width(), 640);
        EXPECT_EQ(o.height(), 288);
    }

    Overlay o;
    o.ink(0, 0, 255, 1);
    o.plot(3, 4);
    EXPECT_EQ(o.bitmap().at(3, 4), makePixel(0, 0, 255));
    EXPECT_EQ(o.bitmap().at(4, 4), kBlackPixel);
    // Moves the picture one pixel to the right, so the blue pixel from (3, 4) is expected at (4,
    // 4), which was black just before.
    o.scroll(0, 0, 639, 287, 1, 0);
    EXPECT_EQ(o.bitmap().at(4, 4), makePixel(0, 0, 255));
    o.resize(800, 360);
    EXPECT_FALSE(o.drawnOn());
    // Read before any drawing: the whole picture, black.
    const Bitmap& fresh = o.bitmap();
    EXPECT_EQ(fresh.width(), 800);
    EXPECT_EQ(fresh.height(), 360);
    // Walks the bitmap as one run of 800 * 360 pixels, which relies on the rows following each
    // other without padding.
    EXPECT_TRUE(std::all_of(fresh.data(), fresh.data() + 800 * 360,
                            [](Pixel p) { return p == kBlackPixel; }));
}

}  // namespace
}  // namespace tarvik
