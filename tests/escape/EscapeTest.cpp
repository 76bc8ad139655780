/*
 * Feeds escape sequences to a terminal and checks what they leave behind: row text, cell
 * backgrounds, cursor, attributes, bytes sent to the host, and log entries with their PASS or FAIL
 * verdict. The parameter helpers come first, tested as plain functions on strings. The later tests
 * use a fixture, except the split test, which builds its own terminals to rerun one stream. Log
 * numbers count the sequences a test has fed, so a sequence added ahead of a log check shifts the
 * number expected there.
 */
#include <gtest/gtest.h>

#include "escape/EscapeParams.h"
#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

TEST(ParamHelpers, CountValueAndSingle) {
    EXPECT_EQ(paramCount(""), 0);
    EXPECT_EQ(paramCount("5"), 1);
    // A separator makes a parameter on both sides, even an empty one; only the empty string counts
    // as none.
    EXPECT_EQ(paramCount(";"), 2);
    EXPECT_EQ(paramCount("5;"), 2);
    EXPECT_EQ(paramCount("?5"), -1);
    EXPECT_EQ(paramValue("5;;7", 1), 5);
    // Positions start at 1. Empty, absent and overflowing parameters all read as 0, so paramValue
    // alone cannot tell them from a written 0.
    EXPECT_EQ(paramValue("5;;7", 2), 0);
    EXPECT_EQ(paramValue("5;;7", 3), 7);
    EXPECT_EQ(paramValue("5;;7", 4), 0);
    EXPECT_EQ(paramValue("0007", 1), 7);
    EXPECT_EQ(paramValue("2147483647", 1), 2147483647);
    EXPECT_EQ(paramValue("2147483648", 1), 0);
    EXPECT_EQ(singleParam(""), 0);
    EXPECT_EQ(singleParam("2147483647"), 2147483647);
    // Unlike paramValue, singleParam reports overflow as no value.
    EXPECT_EQ(singleParam("2147483648"), std::nullopt);
    EXPECT_EQ(singleParam("1;1"), std::nullopt);
    EXPECT_EQ(singleParam("?6"), std::nullopt);
}

class EscapeTest : public TerminalTest {
  protected:
    Attributes& a() { return terminal->attributes(); }
    // Row 1 gets a, row 5 e, row 24 x, so a misplaced row shows by its letter. The 80th letter
    // leaves a wrap pending, so filling row 24 does not scroll.
    void fillScreen() {
        for (int r = 1; r <= 24; ++r) {
            placeCursor(1, r);
            feed(std::string(80, static_cast<char>('a' + (r - 1) % 26)));
        }
    }
};

TEST_F(EscapeTest, EraseInDisplayBelowAndAbove) {
    fillScreen();
    placeCursor(10, 5);
    feed(esc("[J"));
    EXPECT_EQ(row(4), std::string(80, 'd'));
    // The cursor's own cell goes too: columns 10 to 80 are erased, leaving 9 letters. Upwards,
    // columns 1 to 10 go, leaving 70.
    EXPECT_EQ(row(5), std::string(9, 'e'));
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(24), "");
    fillScreen();
    placeCursor(10, 5);
    feed(esc("[1J"));
    EXPECT_EQ(row(4), "");
    EXPECT_EQ(row(5), std::string(10, ' ') + std::string(70, 'e'));
    EXPECT_EQ(row(6), std::string(80, 'f'));
    EXPECT_EQ(col(), 10);
    EXPECT_EQ(line(), 5);
}

TEST_F(EscapeTest, EraseWholeScreenInTheBackgroundColourAndNothingReachesTheScreen) {
    fillScreen();
    feed(esc("[44m") + esc("[2J"));
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), "");
    EXPECT_EQ(cellBackground(80, 24), kPalette[4]);
    // The fill is lowercase, so a J could only be the final byte of the erase sequence.
    EXPECT_EQ(host.captured.find('J'), std::string::npos);
}

TEST_F(EscapeTest, EraseInLineWithAPendingWrapTakesColumn80) {
    fillScreen();
    // Column 81 stands for a wrap still pending after column 80. Erasing to the end from there
    // takes column 80 alone, and erasing from the start takes the whole line.
    placeCursor(81, 3);
    feed(esc("[K"));
    EXPECT_EQ(row(3), std::string(79, 'c'));
    feed(esc("[1K"));
    EXPECT_EQ(row(3), "");
    placeCursor(5, 4);
    feed(esc("[2K"));
    EXPECT_EQ(row(4), "");
}

TEST_F(EscapeTest, ReverseVideoTextAndErase) {
    feed(esc("[7m") + "R" + esc("[K"));
    // Text in reverse: black on bright white. The erased rest of the line stays plain.
    EXPECT_EQ(cellBackground(1, 1), kPalette[15]);
    EXPECT_EQ(cellBackground(2, 1), kPalette[0]);
}

TEST_F(EscapeTest, DefaultForegroundFollowsTheSetting) {
    terminal->setDefaultColour(2);
    // Red is set first so that both 39 and the plain reset have a colour to undo; each must return
    // to 2, not to the usual 7.
    feed(esc("[31m") + esc("[39m"));
    EXPECT_EQ(a().currentFg, 2);
    feed(esc("[31m") + esc("[m") + "g");
    EXPECT_EQ(a().currentFg, 2);
    // Drawn as bright green (10) under "enabled".
    const std::uint32_t* g = glyphs.glyph('g', 0);
    // Finds the glyph's first ink pixel, so the glyph must have one. Glyphs are 8 pixels wide and
    // this one sits in the top left cell, so index 19 would be x 3, y 2.
    int inkAt = 0;
    while (!g[inkAt]) ++inkAt;
    EXPECT_EQ(terminal->textLayer().pixel(inkAt % 8, inkAt / 8), kPalette[10]);
}

TEST_F(EscapeTest, ReverseIndexAtTheTopMarginScrollsDown) {
    setRegion(3, 6);
    for (int r = 3; r <= 6; ++r) {
        placeCursor(1, r);
        feed(std::to_string(r));
    }
    placeCursor(1, 3);
    feed(esc("M"));
    // Rows 3 to 5 move down one and the old row 6 drops out of the region, while the cursor stays
    // on the margin.
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "3");
    EXPECT_EQ(row(6), "5");
    EXPECT_EQ(line(), 3);
}

TEST_F(EscapeTest, SaveAndRestoreCarryPositionAndRenditionOnce) {
    placeCursor(7, 6);
    feed(esc("[33;44;1;2m") + esc("7") + esc("[0m") + esc("[H") + esc("8"));
    EXPECT_EQ(col(), 7);
    EXPECT_EQ(line(), 6);
    EXPECT_EQ(a().currentFg, 3);
    EXPECT_EQ(a().currentBg, 4);
    EXPECT_EQ(a().styleFlags, kStyleBold);
    EXPECT_TRUE(a().dim);
    // The first restore used up the saved state, so this one leaves the cursor at home and still
    // logs PASS. It is the seventh sequence fed; placeCursor adds no entry.
    feed(esc("[H") + esc("8"));
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(logLines().back(), "000007  PASS: <ESC>8");
}

TEST_F(EscapeTest, RestoreBeforeAnySaveChangesNothing) {
    placeCursor(4, 4);
    feed(esc("8"));
    EXPECT_EQ(col(), 4);
    EXPECT_EQ(a().currentFg, 7);
}

TEST_F(EscapeTest, CursorReportGoesToTheHostAsIs) {
    placeCursor(12, 3);
    feed(esc("[6n"));
    placeCursor(81, 3);
    feed(esc("[6n"));
    // Reports give the row before the column, the reverse of placeCursor, and a pending wrap is
    // reported as 81 rather than cut to 80.
    EXPECT_EQ(host.sent, esc("[3;12R") + esc("[3;81R"));
}

TEST_F(EscapeTest, CursorReportWithoutALinkIsLostButPasses) {
    host.online = false;
    feed(esc("[6n"));
    EXPECT_EQ(host.sent, "");
    EXPECT_EQ(logLines().back(), "000001  PASS: <ESC>[6n");
}

TEST_F(EscapeTest, MouseSwitches) {
    const Terminal& t = *terminal;
    feed(esc("[?1006h"));
    EXPECT_FALSE(t.mouseReporting());
    EXPECT_EQ(t.mouseEncoding(), MouseEncoding::Sgr);
    feed(esc("[?9h"));
    EXPECT_TRUE(t.mouseReporting());
    feed(esc("[?1015h"));
    EXPECT_EQ(t.mouseEncoding(), MouseEncoding::Urxvt);
    // Switching off 1006 returns to X10 even though 1015 was the encoding in force. Encoding and
    // reporting are separate: neither encoding switch changes whether the mouse is reported.
    feed(esc("[?1006l"));
    EXPECT_EQ(t.mouseEncoding(), MouseEncoding::X10);
    feed(esc("[?1015h") + esc("[?1015l") + esc("[?9l"));
    EXPECT_EQ(t.mouseEncoding(), MouseEncoding::X10);
    EXPECT_FALSE(t.mouseReporting());
    feed(esc("[?1000h"));
    EXPECT_EQ(logLines().back(), "000008  FAIL: <ESC>[?1000h");
}

TEST_F(EscapeTest, AnEscInsideASequenceRejectsItAndTheRestIsText) {
    fillScreen();
    placeCursor(1, 1);
    feed(esc("[1") + esc("[2J"));
    // The second ESC is rejected along with the first sequence and starts no new one, so [2J is
    // printed instead of erasing. The ESC bytes take no cells: five characters replace five of the
    // 80 letters.
    EXPECT_EQ(row(1), "[1[2J" + std::string(75, 'a'));
    EXPECT_EQ(row(2), std::string(80, 'b'));
    EXPECT_EQ(logLines(), std::vector<std::string>{"000001  FAIL: <ESC>[1\x1b"});
}

TEST_F(EscapeTest, ACarriageReturnInsideASequenceEndsItAndStillActs) {
    placeCursor(5, 2);
    feed(esc("[1\r"));
    EXPECT_EQ(row(2), "    [1");
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(logLines().back(), "000001  FAIL: <ESC>[1\r");
}

TEST_F(EscapeTest, TheLongestSequenceIs250Bytes) {
    // 247 digits make a 250-byte sequence with its final: carried out.
    feed(esc("[" + std::string(247, '0') + "m"));
    EXPECT_EQ(logLines().back().substr(0, 19), "000001  PASS: <ESC>");
    // 249 digits: the 251st byte rejects it, whatever it is, and all 251 go on.
    placeCursor(1, 1);
    // With ESC and the bracket this makes 251 bytes. ESC takes no cell, so 250 characters are
    // printed: three full rows of 80, then 10 on row 4, leaving the cursor at column 11.
    feed(esc("[" + std::string(249, '1')));
    EXPECT_FALSE(terminal->inSequence());
    const std::string entry = logLines().back();
    EXPECT_EQ(entry, "000002  FAIL: <ESC>[" + std::string(249, '1'));
    EXPECT_EQ(row(1), "[" + std::string(79, '1'));
    EXPECT_EQ(line(), 4);
    EXPECT_EQ(col(), 11);
}

// Feeding a stream split anywhere gives what feeding it whole gives: the interpreter's
// state carries over between calls and drain ticks.
TEST(EscapeSplit, EverySplitPointGivesTheSameState) {
    const std::string stream = esc("[2J") + esc("[5;20r") + "Hello" + esc("[31;1m") + "red" +
                               esc("[10;5H") + esc("7") + esc("[44m") + "x\ty" + esc("8") +
                               esc("[?25l") + esc("[6n") + "\x05" + esc("M") + esc("[K") +
                               std::string(90, 'w') + "\r\n" + esc("c") + "end";
    // Runs the stream on a fresh terminal, draining after each part, so a sequence cut by the
    // split has to survive both a drain and a new receive.
    auto run = [&](std::size_t split) {
        SyntheticGlyphs glyphs;
        FakeClock clock;
        RecordingHost host;
        auto t = std::make_unique<Terminal>(glyphs, clock, host);
        t->startUp();
        t->log().setVisible(true);
        auto part = [&](std::string_view p) {
            t->receive({reinterpret_cast<const std::uint8_t*>(p.data()), p.size()});
            t->drain();
        };
        part(std::string_view(stream).substr(0, split));
        part(std::string_view(stream).substr(split));
        Bitmap picture;
        t->textLayer().copyTo(picture);
        const TextScreen& screen = t->screen();
        // The grid, log and pixels are copied because the terminal and bitmap are gone once the
        // lambda returns.
        return std::make_tuple(
            std::vector<std::uint8_t>(screen.grid().begin(), screen.grid().end()),
            screen.cursorCol(), screen.cursorRow(), t->attributes().currentFg,
            t->attributes().currentBg, host.sent,
            std::vector<std::string>(t->log().lines().begin(), t->log().lines().end()),
            std::vector<Pixel>(picture.data(),
                               picture.data() + picture.width() * picture.height()));
    };
    // Splitting at the full length leaves the second part empty, which makes this the unsplit
    // reference.
    const auto whole = run(stream.size());
    for (std::size_t split = 0; split < stream.size(); ++split) {
        ASSERT_TRUE(run(split) == whole) << "split at " << split;
    }
}

}  // namespace
}  // namespace tarvik::testing
