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

TEST(CellRule, DimmingOptionsTable) {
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
        a.DimOption = c.dimOption;
        a.CurrentFg = c.fg;
        a.CurrentBg = c.bg;
        a.DimFlag = c.dim;
        a.ReverseFlag = c.reverse;
        const CellColours got = a.CellRule();
        EXPECT_EQ(got.textIndex, c.text) << c.dimOption << " fg" << c.fg << " bg" << c.bg << " dim"
                                         << c.dim << " rev" << c.reverse;
        EXPECT_EQ(got.backIndex, c.back) << c.dimOption << " fg" << c.fg << " bg" << c.bg << " dim"
                                         << c.dim << " rev" << c.reverse;
        // Erasing ignores dimming and reverse video.
        EXPECT_EQ(a.EraseColour(), kPalette[c.bg]);
    }
}

TEST(CellRule, PaletteHoldsTheExactColours) {
    EXPECT_EQ(kPalette[7], MakePixel(192, 192, 192));
    EXPECT_EQ(kPalette[9], MakePixel(255, 0, 0));
    EXPECT_EQ(kPalette[12], MakePixel(0, 0, 255));
    EXPECT_EQ(kPalette[15], MakePixel(255, 255, 255));
    EXPECT_EQ(kPalette[4], MakePixel(0, 0, 128));
}

TEST(Sgr, OnlyZeroClearsStylesDimAndReverse) {
    Attributes a;
    a.DefaultFg = 2;
    for (int v : {1, 4, 2, 7, 31, 44, 22, 24, 27, 38, 5}) a.ApplySgr(v);
    EXPECT_EQ(a.StyleFlags, kStyleBold | kStyleUnderline);
    EXPECT_TRUE(a.DimFlag);
    EXPECT_TRUE(a.ReverseFlag);
    EXPECT_EQ(a.CurrentFg, 1);
    EXPECT_EQ(a.CurrentBg, 4);
    a.ApplySgr(39);
    EXPECT_EQ(a.CurrentFg, 2);
    EXPECT_EQ(a.CurrentBg, 4);
    a.ApplySgr(49);
    EXPECT_EQ(a.CurrentBg, 0);
    a.ApplySgr(0);
    EXPECT_EQ(a.StyleFlags, 0);
    EXPECT_FALSE(a.DimFlag);
    EXPECT_FALSE(a.ReverseFlag);
    EXPECT_EQ(a.CurrentFg, 2);
}

}  // namespace
}  // namespace tarvik
