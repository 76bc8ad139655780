#include <gtest/gtest.h>

#include "core/Attributes.h"
#include "core/GlyphSource.h"

namespace tarvik {
namespace {

struct RuleCase {
    int dimOption;
    int fg, bg;
    bool dim, reverse;
    int text, back;  // palette indexes
};

TEST(cellColours, DimmingOptionsTable) {
    const RuleCase cases[] = {
        // plain, dim, reverse, reverse+dim for each option, default colours
        {0, 7, 0, false, false, 15, 0},
        {0, 7, 0, true, false, 7, 0},
        {0, 7, 0, false, true, 0, 15},
        {0, 7, 0, true, true, 0, 7},
        {1, 7, 0, false, false, 15, 0},
        {1, 7, 0, true, false, 15, 0},
        {1, 7, 0, false, true, 0, 15},
        {1, 7, 0, true, true, 0, 15},
        {2, 7, 0, false, false, 15, 0},
        {2, 7, 0, true, false, 15, 0},
        {2, 7, 0, false, true, 0, 15},
        {2, 7, 0, true, true, 0, 15},
        // a background colour brightens only under option 2
        {0, 7, 4, false, false, 15, 4},
        {1, 7, 4, false, false, 15, 4},
        {2, 7, 4, false, false, 15, 12},
        {2, 1, 1, false, false, 9, 9},
        {2, 0, 0, false, false, 8, 0},
    };
    for (const RuleCase& c : cases) {
        Attributes a;
        a.dimMode = static_cast<DimMode>(c.dimOption);
        a.currentFg = c.fg;
        a.currentBg = c.bg;
        a.dim = c.dim;
        a.reverse = c.reverse;
        const CellColours got = a.cellColours();
        EXPECT_EQ(got.textIndex, c.text) << c.dimOption << " fg" << c.fg << " bg" << c.bg << " dim"
                                         << c.dim << " rev" << c.reverse;
        EXPECT_EQ(got.backIndex, c.back) << c.dimOption << " fg" << c.fg << " bg" << c.bg << " dim"
                                         << c.dim << " rev" << c.reverse;
        // Erasing ignores dimming and reverse video.
        EXPECT_EQ(a.eraseColour(), kPalette[c.bg]);
    }
}

TEST(cellColours, PaletteHoldsTheExactColours) {
    EXPECT_EQ(kPalette[7], makePixel(192, 192, 192));
    EXPECT_EQ(kPalette[9], makePixel(255, 0, 0));
    EXPECT_EQ(kPalette[12], makePixel(0, 0, 255));
    EXPECT_EQ(kPalette[15], makePixel(255, 255, 255));
    EXPECT_EQ(kPalette[4], makePixel(0, 0, 128));
}

TEST(Sgr, OnlyZeroClearsStylesDimAndReverse) {
    Attributes a;
    a.defaultFg = 2;
    for (int v : {1, 4, 2, 7, 31, 44, 22, 24, 27, 38, 5}) a.applySgr(v);
    EXPECT_EQ(a.styleFlags, kStyleBold | kStyleUnderline);
    EXPECT_TRUE(a.dim);
    EXPECT_TRUE(a.reverse);
    EXPECT_EQ(a.currentFg, 1);
    EXPECT_EQ(a.currentBg, 4);
    a.applySgr(39);
    EXPECT_EQ(a.currentFg, 2);
    EXPECT_EQ(a.currentBg, 4);
    a.applySgr(49);
    EXPECT_EQ(a.currentBg, 0);
    a.applySgr(0);
    EXPECT_EQ(a.styleFlags, 0);
    EXPECT_FALSE(a.dim);
    EXPECT_FALSE(a.reverse);
    EXPECT_EQ(a.currentFg, 2);
}

}  // namespace
}  // namespace tarvik
