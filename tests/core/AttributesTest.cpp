// How the rendition picks a cell's colours, and what SGR values change.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/Attributes.h"
#include "core/GlyphSource.h"

namespace tarvik {
namespace {

// The palette indexes of a cell's text and background under each dimming mode, from the
// rendition (default colours unless given).
struct RuleCase {
    const char* name;
    DimMode mode;
    int fg = 7;
    int bg = 0;
    bool dim = false;
    bool reverse = false;
    // The two expected indexes have no default of their own, so a row that left one out would
    // expect 0.
    int text;
    int back;
};

// Text is brightened by 8, so 7 becomes 15, except when dim is set under Enabled, which leaves it
// at 7. Reverse swaps the two results after that: EnabledReverseDim expects text 0 on 7. Under
// Bright2 a background of 4 becomes 12, but background 0 stays 0, although text colour 0 still
// becomes 8.
const RuleCase kRules[] = {
    {.name = "EnabledPlain", .mode = DimMode::Enabled, .text = 15, .back = 0},
    {.name = "EnabledDim", .mode = DimMode::Enabled, .dim = true, .text = 7, .back = 0},
    {.name = "EnabledReverse", .mode = DimMode::Enabled, .reverse = true, .text = 0, .back = 15},
    {.name = "EnabledReverseDim",
     .mode = DimMode::Enabled,
     .dim = true,
     .reverse = true,
     .text = 0,
     .back = 7},
    {.name = "Bright1Plain", .mode = DimMode::Bright1, .text = 15, .back = 0},
    {.name = "Bright1Dim", .mode = DimMode::Bright1, .dim = true, .text = 15, .back = 0},
    {.name = "Bright1Reverse", .mode = DimMode::Bright1, .reverse = true, .text = 0, .back = 15},
    {.name = "Bright1ReverseDim",
     .mode = DimMode::Bright1,
     .dim = true,
     .reverse = true,
     .text = 0,
     .back = 15},
    {.name = "Bright2Plain", .mode = DimMode::Bright2, .text = 15, .back = 0},
    {.name = "Bright2Dim", .mode = DimMode::Bright2, .dim = true, .text = 15, .back = 0},
    {.name = "Bright2Reverse", .mode = DimMode::Bright2, .reverse = true, .text = 0, .back = 15},
    {.name = "Bright2ReverseDim",
     .mode = DimMode::Bright2,
     .dim = true,
     .reverse = true,
     .text = 0,
     .back = 15},
    // A background colour brightens only under Bright2.
    {.name = "EnabledFg7Bg4", .mode = DimMode::Enabled, .bg = 4, .text = 15, .back = 4},
    {.name = "Bright1Fg7Bg4", .mode = DimMode::Bright1, .bg = 4, .text = 15, .back = 4},
    {.name = "Bright2Fg7Bg4", .mode = DimMode::Bright2, .bg = 4, .text = 15, .back = 12},
    {.name = "Bright2Fg1Bg1", .mode = DimMode::Bright2, .fg = 1, .bg = 1, .text = 9, .back = 9},
    {.name = "Bright2Fg0Bg0", .mode = DimMode::Bright2, .fg = 0, .text = 8, .back = 0},
};

// GoogleTest finds this by its parameter type and prints the case's name in a failure, where it
// would otherwise dump the struct's bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

class DimmingOptions : public ::testing::TestWithParam<RuleCase> {};

// Sets the rendition fields directly, without SGR values, so a failure here points at the choice
// of colours and not at the parsing of codes.
TEST_P(DimmingOptions, PickTheCellColours) {
    const RuleCase& c = GetParam();
    Attributes a;
    a.dimMode = c.mode;
    a.currentFg = c.fg;
    a.currentBg = c.bg;
    a.dim = c.dim;
    a.reverse = c.reverse;
    const CellColours got = a.cellColours();
    EXPECT_EQ(got.textIndex, c.text);
    EXPECT_EQ(got.backIndex, c.back);
    // Erasing ignores dimming and reverse video.
    EXPECT_EQ(a.eraseColour(), kPalette[c.bg]);
}

// GoogleTest accepts only letters, digits and underscores in these names and wants each one
// unique, which is why the rows are named without spaces.
INSTANTIATE_TEST_SUITE_P(cellColours, DimmingOptions, ::testing::ValuesIn(kRules),
                         [](const auto& tp) { return std::string(tp.param.name); });

// A dark colour and its bright partner lie 8 apart: 4 is blue at 128 and 12 is blue at 255. The
// rules above rely on that distance.
TEST(cellColours, PaletteHoldsTheExactColours) {
    EXPECT_EQ(kPalette[7], makePixel(192, 192, 192));
    EXPECT_EQ(kPalette[9], makePixel(255, 0, 0));
    EXPECT_EQ(kPalette[12], makePixel(0, 0, 255));
    EXPECT_EQ(kPalette[15], makePixel(255, 255, 255));
    EXPECT_EQ(kPalette[4], makePixel(0, 0, 128));
}

TEST(Sgr, OnlyZeroClearsStylesDimAndReverse) {
    Attributes a;
    // A default unlike the 1 that code 31 sets makes the return to it visible.
    a.defaultFg = 2;
    // 1, 4, 2 and 7 switch on bold, underline, dim and reverse; 31 gives text colour 1 and 44
    // gives background 4. The codes after them must change nothing, not even 22, 24 and 27, which
    // standard SGR uses to switch these styles off.
    for (int v : {1, 4, 2, 7, 31, 44, 22, 24, 27, 38, 5}) a.applySgr(v);
    EXPECT_EQ(a.styleFlags, kStyleBold | kStyleUnderline);
    EXPECT_TRUE(a.dim);
    EXPECT_TRUE(a.reverse);
    EXPECT_EQ(a.currentFg, 1);
    EXPECT_EQ(a.currentBg, 4);
    // 39 brings back the default text colour alone; the background stays 4 until 49 sets it to 0.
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
