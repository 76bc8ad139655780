#include <gtest/gtest.h>

#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

class TextScreenTest : public TerminalTest {
  protected:
    TextScreen& screen() { return terminal->screen; }
};

// Cursor movement by the layout controls, from a given start.
struct ControlCase {
    const char* name;
    int startCol, startRow;
    std::string bytes;
    int col, row;
};

class ControlBytes : public TextScreenTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlBytes, MoveTheCursor) {
    const ControlCase& c = GetParam();
    screen().cursorCol = c.startCol;
    screen().cursorRow = c.startRow;
    feed(c.bytes);
    EXPECT_EQ(col(), c.col) << c.name;
    EXPECT_EQ(line(), c.row) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ControlBytes,
    ::testing::Values(
        ControlCase{"80 bytes leave a pending wrap", 1, 1, std::string(80, 'x'), 81, 1},
        ControlCase{"81st byte wraps to the next row", 1, 1, std::string(81, 'x'), 2, 2},
        ControlCase{"BS at column 1 stays", 1, 3, "\b", 1, 3},
        ControlCase{"BS from a pending wrap reaches 80", 81, 3, "\b", 80, 3},
        ControlCase{"CR from a pending wrap", 81, 3, "\r", 1, 3},
        ControlCase{"HT from column 1", 1, 1, "\t", 9, 1},
        ControlCase{"HT from column 8", 8, 1, "\t", 9, 1},
        ControlCase{"HT from column 76 leaves a pending wrap", 76, 1, "\t", 81, 1},
        ControlCase{"HT from a pending wrap starts a new line", 81, 1, "\t", 9, 2},
        ControlCase{"LF keeps the column", 17, 1, "\n", 17, 2},
        ControlCase{"LF on row 24 stays on 24", 5, 24, "\n", 5, 24},
        ControlCase{"NUL VT FF and ESC-less controls do nothing", 5, 5,
                    std::string("\0\x0b\x0c\x01\x1f", 5), 5, 5}),
    [](const auto& p) { return std::to_string(p.index); });

TEST_F(TextScreenTest, TabBlanksEveryCellItPassesInTheCurrentColours) {
    feed("ABCDEFGHIJ\r");
    feed(esc("[44m"));
    screen().cursorCol = 3;
    feed("\t");
    EXPECT_EQ(row(1), "AB      IJ");
    for (int c = 3; c <= 8; ++c) EXPECT_EQ(cellBackground(c, 1), kPalette[4]) << c;
    EXPECT_EQ(cellBackground(9, 1), kPalette[0]);
}

TEST_F(TextScreenTest, WrapOnTheBottomMarginScrollsTheRegion) {
    feed(esc("[5;10r"));
    feed("top");
    screen().setCursor(1, 10);
    feed(std::string(80, 'a'));
    feed("b");
    EXPECT_EQ(row(1), "top");
    EXPECT_EQ(row(9), std::string(80, 'a'));
    EXPECT_EQ(row(10), "b");
    EXPECT_EQ(line(), 10);
    EXPECT_EQ(col(), 2);
}

TEST_F(TextScreenTest, LineFeedScrollsOnlyTheRegionAndBlanksItsLastRow) {
    for (int r = 1; r <= 24; ++r) {
        screen().setCursor(1, r);
        feed(std::string(1, static_cast<char>('A' + r - 1)));
    }
    feed(esc("[5;10r"));
    feed(esc("[44m"));
    screen().setCursor(1, 10);
    feed("\n");
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(r), std::string(1, 'A' + r - 1));
    for (int r = 5; r <= 9; ++r) EXPECT_EQ(row(r), std::string(1, 'A' + r));
    EXPECT_EQ(row(10), "");
    EXPECT_EQ(cellBackground(40, 10), kPalette[4]);
    EXPECT_EQ(cellBackground(40, 9), kPalette[0]);
    for (int r = 11; r <= 24; ++r) EXPECT_EQ(row(r), std::string(1, 'A' + r - 1));
}

TEST_F(TextScreenTest, BelowTheRegionLineFeedStopsAtTheLastRowWithoutScrolling) {
    feed(esc("[1;20r"));
    feed("keep");
    screen().setCursor(1, 24);
    feed("\n\n");
    EXPECT_EQ(line(), 24);
    EXPECT_EQ(row(1), "keep");
    screen().cursorCol = 81;
    feed("z");
    EXPECT_EQ(row(24), "z");
    EXPECT_EQ(line(), 24);
}

TEST_F(TextScreenTest, ReverseIndexAtTheTopMarginScrollsDown) {
    feed(esc("[3;6r"));
    for (int r = 3; r <= 6; ++r) {
        screen().setCursor(1, r);
        feed(std::to_string(r));
    }
    screen().setCursor(1, 3);
    feed(esc("M"));
    EXPECT_EQ(row(3), "");
    EXPECT_EQ(row(4), "3");
    EXPECT_EQ(row(6), "5");
    EXPECT_EQ(line(), 3);
}

TEST_F(TextScreenTest, BellBeepsAndIsNeitherCapturedNorMarked) {
    screen().cursorDirty = false;
    feed("\a");
    ASSERT_EQ(host.beeps.size(), 1u);
    EXPECT_EQ(host.beeps[0], std::make_pair(440, 250));
    EXPECT_FALSE(screen().cursorDirty);
    EXPECT_EQ(host.captured, "");
    EXPECT_EQ(screen().lastShownChar, 7);
}

TEST_F(TextScreenTest, CaptureGetsTextAndLayoutControlsOnly) {
    feed(std::string("a\b\t\n\r\x01\x0c\xff", 8));
    EXPECT_EQ(host.captured, std::string("a\b\t\n\r\xff", 6));
    EXPECT_EQ(screen().lastShownChar, 0xFF);
}

TEST_F(TextScreenTest, EraseRectOrdersCornersAndClipsToTheGrid) {
    for (int r = 1; r <= 3; ++r) {
        screen().setCursor(1, r);
        feed(std::string(80, 'x'));
    }
    screen().erase(81, 2, 79, 1);  // column 81 is the pending-wrap column
    EXPECT_EQ(row(1), std::string(78, 'x'));
    EXPECT_EQ(row(2), std::string(78, 'x'));
    EXPECT_EQ(row(3), std::string(80, 'x'));
    screen().erase(-5, -5, 200, 200);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), "");
}

TEST_F(TextScreenTest, ScrollWithABadDirectionSaysSoAndChangesNothing) {
    feed("stay");
    screen().scroll(1, 1, 80, 24, 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "invalid scroll value (+1,-1 required)");
    EXPECT_EQ(row(1), "stay");
}

TEST_F(TextScreenTest, PartialWidthScrollMovesOnlyThoseColumns) {
    for (int r = 1; r <= 3; ++r) {
        screen().setCursor(1, r);
        feed(std::string(10, static_cast<char>('0' + r)));
    }
    screen().scroll(3, 1, 5, 3, 1);
    EXPECT_EQ(row(1), "1122211111");
    EXPECT_EQ(row(2), "2233322222");
    EXPECT_EQ(row(3), "33   33333");
    // The pixels follow grid: the glyph of '2' now stands in row 1, column 3.
    const TextLayer& layer = terminal->textLayer;
    const std::uint32_t* two = glyphs.glyph('2', 0);
    for (int y = 0; y < glyphs.cellHeight(); ++y)
        for (int x = 0; x < glyphs.cellWidth(); ++x)
            EXPECT_EQ(layer.pixel(2 * 8 + x, y), two[y * 8 + x] ? kPalette[15] : kPalette[0]);
}

}  // namespace
}  // namespace tarvik::testing
