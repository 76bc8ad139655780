/*
 * Pins down the texts and colours of the status line and the command window, and the times at
 * which they change. The formatters are checked with tables of inputs on both sides of a bound.
 * The functions that say how long to wait are checked against the formatters themselves: the
 * result must still be the old one a millisecond before the promised moment and differ at it.
 */
#include <gtest/gtest.h>

#include "core/StatusText.h"

namespace tarvik {
namespace {

TEST(StatusText, ElapsedTimeCutsDigitsOutWithoutRounding) {
    // Below a second the text counts milliseconds, then tenths: 12345 is cut to 12.3 and 59999 to
    // 59.9. The step to >1min comes at 60999, not at 60000.
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "000ms"},     {7, "007ms"},     {999, "999ms"},
        {1000, "01.0s"},  {12345, "12.3s"}, {59999, "59.9s"},
        {60998, "60.9s"}, {60999, ">1min"}, {4294967295u, ">1min"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(elapsedText(ms), text) << ms;
}

// The status line wakes when a text or colour is next due to change: that moment must be
// the first one at which the text itself differs, never one before it and never one after.
TEST(StatusText, TheNextChangeIsTheFirstMomentTheTextOrColourDiffers) {
    // Mostly values on or beside a change, such as 999 and 1000 or 1099 and 1100, and the last two
    // before the 32-bit counter wraps.
    const std::uint32_t durations[] = {0,     1,     998,       999,         1000,       1001,
                                       1099,  1100,  12345,     60899,       60900,      60998,
                                       60999, 61000, 86400000u, 4294967294u, 4294967295u};
    for (const std::uint32_t d : durations) {
        SCOPED_TRACE(d);
        const std::uint32_t n = msUntilElapsedTextChanges(d);
        ASSERT_GT(n, 0u);
        // The sums wrap like the counter does. From 61000 the text next changes when the count is
        // back at 0, so n is 4294906296 and d + n is 0, which shows 000ms.
        EXPECT_EQ(elapsedText(d + n - 1), elapsedText(d));
        EXPECT_NE(elapsedText(d + n), elapsedText(d));
        const std::uint32_t c = msUntilPasteModeColourChanges(d);
        ASSERT_GT(c, 0u);
        EXPECT_EQ(pasteModeColour(d + c - 1), pasteModeColour(d));
        EXPECT_NE(pasteModeColour(d + c), pasteModeColour(d));
        // As a tick: at the counter's wrap the phase stays (2^32 is no whole number of
        // seconds), so a wake there is early by one phase, never late.
        const std::uint32_t b = msUntilBlinkPhaseTurns(d);
        ASSERT_GT(b, 0u);
        EXPECT_EQ(blinkPhase(d + b - 1), blinkPhase(d));
        // A sum that is not above d has wrapped, and there the phase need not differ.
        if (d + b > d) {
            EXPECT_NE(blinkPhase(d + b), blinkPhase(d));
        }
    }
    EXPECT_EQ(msUntilElapsedTextChanges(1050), 50u);
    EXPECT_EQ(msUntilElapsedTextChanges(60950), 49u) << "60.9s turns to >1min at 60,999 ms";
    // The phase turns at 1500, one millisecond on.
    EXPECT_EQ(msUntilBlinkPhaseTurns(1499), 1u);
}

TEST(StatusText, LabelFormats) {
    EXPECT_EQ(cursorStatusText(0x41, 5, 81, 0x0D), "41  row=05  col=81  key=0D");
    // Hex digits come out in capitals, and row and column are padded to two digits.
    EXPECT_EQ(cursorStatusText(0xFF, 24, 1, 0xab), "FF  row=24  col=01  key=AB");
    EXPECT_EQ(ringFillText(0), "00%");
    EXPECT_EQ(ringFillText(99), "99%");
    EXPECT_EQ(mouseCellText(-1, -1), "(01,01)");
    // Cells outside the grid are pulled to its edge: 95 becomes 80 and 30 becomes 24.
    EXPECT_EQ(mouseCellText(95, 30), "(80,24)");
    EXPECT_EQ(mouseCellText(7, 12), "(07,12)");
}

TEST(StatusText, PasteQueueIsClampedToItsField) {
    EXPECT_EQ(pasteQueueText(0, 0), "[000000]");
    // 10 - 25 would be negative and shows as zero.
    EXPECT_EQ(pasteQueueText(10, 25), "[000000]");
    EXPECT_EQ(pasteQueueText(1234, 1), "[001233]");
    EXPECT_EQ(pasteQueueText(2000000, 1), "[999999]");
    // 1000001 - 1 is the first count too long for six digits and is held at 999999; with 2 the
    // same text is the exact count.
    EXPECT_EQ(pasteQueueText(1000001, 1), "[999999]");
    EXPECT_EQ(pasteQueueText(1000001, 2), "[999999]");
    EXPECT_EQ(pasteQueueText(1000001, 3), "[999998]");
}

TEST(StatusText, MarkerColoursChangeAtTheirBounds) {
    // Each pair of neighbours at a colour change, 9 and 10, 39 and 40, 69 and 70, fixes the bound
    // from both sides.
    const std::pair<int, std::uint32_t> fill[] = {
        {0, 0xC0C0C0},  {9, 0xC0C0C0},  {10, 0x00FFFF}, {39, 0x00FFFF},
        {40, 0xFFFF00}, {69, 0xFFFF00}, {70, 0xFF0000}, {99, 0xFF0000},
    };
    for (const auto& [percent, colour] : fill)
        EXPECT_EQ(ringFillColour(percent), colour) << percent;
    EXPECT_EQ(pasteModeColour(500), 0x00FFFFu);
    EXPECT_EQ(pasteModeColour(501), 0x00FF00u);
}

TEST(StatusText, CommandWindowStatusNamesTheMouseEncoding) {
    // With the flag false the encoding is left out, although one is passed.
    EXPECT_EQ(commandStatusText(7, 0, 1, 24, false, MouseEncoding::Sgr),
              "FG=7  BG=0  TM=01  BM=24");
    EXPECT_EQ(commandStatusText(3, 4, 2, 20, true, MouseEncoding::X10),
              "FG=3  BG=4  TM=02  BM=20  X10");
    EXPECT_EQ(commandStatusText(3, 4, 2, 20, true, MouseEncoding::Sgr),
              "FG=3  BG=4  TM=02  BM=20  SGR");
    EXPECT_EQ(commandStatusText(3, 4, 2, 20, true, MouseEncoding::Urxvt),
              "FG=3  BG=4  TM=02  BM=20  URXVT");
    // A value that is none of the three above gives question marks instead of a name.
    EXPECT_EQ(commandStatusText(3, 4, 2, 20, true, static_cast<MouseEncoding>(7)),
              "FG=3  BG=4  TM=02  BM=20  ???");
}

TEST(StatusText, Captions) {
    EXPECT_EQ(offlineCaption(), "Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(onlineCaption("ttyUSB0", 115200),
              "ttyUSB0:115200   Quenlin   (build: 25-nov-2017)      *** TEST VERSION ***");
    EXPECT_EQ(onlineTitle("COM3", 115200), "COM3:115200");
}

}  // namespace
}  // namespace tarvik
