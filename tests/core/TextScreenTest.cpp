/*
 * Feeds bytes to a text screen and checks what they leave: the character grid, the pixels behind
 * it, the cursor, the captured text and the history of scrolled-off lines. The fixture joins a
 * screen to a synthetic font, attributes, a text layer and a recording host. Rows and columns
 * count from 1, and column 81 stands for the wrap still pending after a full row. The history
 * tests at the end check which scrolls keep a line and which lines are dropped when it is full.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "core/SyntheticGlyphs.h"
#include "core/TextScreen.h"
#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

// One text screen on a synthetic font, with a recorder for what it reports.
class TextScreenTest : public ::testing::Test {
  protected:
    // The recorder also serves as the capture, so the tests can read the bytes passed on in
    // host.captured.
    TextScreenTest() { screen.setCapture(&host); }

    void feed(std::string_view bytes) {
        for (char c : bytes) screen.put(static_cast<std::uint8_t>(c));
    }
    // What ESC [top;bottom r leaves: the region set, the cursor home.
    void region(int top, int bottom) {
        screen.setMargins(top, bottom);
        screen.setCursor(1, 1);
    }
    // The cursor at (col, row); col kCols + 1 is the pending wrap after the last column,
    // reached by writing that column and blanking it again, unseen by the capture.
    void placeCursor(int col, int row) {
        screen.setCursor(std::min(col, kCols), row);
        if (col > kCols) {
            // The helper x must not show up in host.captured, so the capture is off while it is
            // written and erased.
            screen.setCapture(nullptr);
            screen.putPrintable('x');
            screen.erase(kCols, row, kCols, row);
            screen.setCapture(&host);
        }
    }
    std::string row(int r) const {
        std::string s;
        for (int c = 1; c <= kCols; ++c) s.push_back(static_cast<char>(screen.cell(r, c)));
        // On a blank row nothing is found, npos + 1 is 0, and the whole string is erased, which
        // gives "".
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    int col() const { return screen.cursorCol(); }
    int line() const { return screen.cursorRow(); }
    Pixel cellBackground(int c, int r) const {
        // Reads the top left pixel of the cell, turning 1-based cells into 0-based pixels. It
        // shows the background as long as no glyph inks that corner.
        return layer.pixel((c - 1) * glyphs.cellWidth(), (r - 1) * glyphs.cellHeight());
    }

    SyntheticGlyphs glyphs;
    Attributes attrs;
    TextLayer layer{glyphs.cellWidth(), glyphs.cellHeight()};
    RecordingHost host;
    // Stays last, since its initialiser uses the four objects above it.
    TextScreen screen{attrs, layer, glyphs, host};
};

TEST_F(TextScreenTest, TabBlanksEveryCellItPassesInTheCurrentColours) {
    feed("ABCDEFGHIJ\r");
    attrs.applySgr(44);
    placeCursor(3, 1);
    feed("\t");
    EXPECT_EQ(row(1), "AB      IJ");
    for (int c = 3; c <= 8; ++c) EXPECT_EQ(cellBackground(c, 1), kPalette[4]) << c;
    EXPECT_EQ(cellBackground(9, 1), kPalette[0]);
}

TEST_F(TextScreenTest, WrapOnTheBottomMarginScrollsTheRegion) {
    region(5, 10);
    feed("top");
    screen.setCursor(1, 10);
    // Eighty letters fill the bottom row without scrolling it. The b then brings the wrap, which
    // moves the full row up to row 9 before b is written.
    feed(std::string(80, 'a'));
    feed("b");
    EXPECT_EQ(row(1), "top");
    EXPECT_EQ(row(9), std::string(80, 'a'));
    EXPECT_EQ(row(10), "b");
    EXPECT_EQ(line(), 10);
    EXPECT_EQ(col(), 2);
}

TEST_F(TextScreenTest, LineFeedScrollsOnlyTheRegionAndBlanksItsLastRow) {
    // Row r gets the r-th letter, A to X, so a row that moved can be told from one that stayed.
    for (int r = 1; r <= 24; ++r) {
        screen.setCursor(1, r);
        feed(std::string(1, static_cast<char>('A' + r - 1)));
    }
    region(5, 10);
    attrs.applySgr(44);
    screen.setCursor(1, 10);
    feed("\n");
    for (int r = 1; r <= 4; ++r) EXPECT_EQ(row(r), std::string(1, 'A' + r - 1));
    // Each row now has the letter of the row below it: row 5 shows F, where E stood.
    for (int r = 5; r <= 9; ++r) EXPECT_EQ(row(r), std::string(1, 'A' + r));
    EXPECT_EQ(row(10), "");
    // The new blank row takes the background set just before, while row 9 keeps the one it was
    // written with.
    EXPECT_EQ(cellBackground(40, 10), kPalette[4]);
    EXPECT_EQ(cellBackground(40, 9), kPalette[0]);
    for (int r = 11; r <= 24; ++r) EXPECT_EQ(row(r), std::string(1, 'A' + r - 1));
}

TEST_F(TextScreenTest, BelowTheRegionLineFeedStopsAtTheLastRowWithoutScrolling) {
    region(1, 20);
    feed("keep");
    screen.setCursor(1, 24);
    feed("\n\n");
    EXPECT_EQ(line(), 24);
    EXPECT_EQ(row(1), "keep");
    // The wrap has no row to go to and no region to scroll here, so z lands in column 1 of the
    // same row.
    placeCursor(81, 24);
    feed("z");
    EXPECT_EQ(row(24), "z");
    EXPECT_EQ(line(), 24);
}

TEST_F(TextScreenTest, BellBeepsAndIsNeitherCapturedNorMarked) {
    // Clears the mark left by earlier work, so that it would be the bell's if it were set
    // afterwards.
    screen.takeCursorDirty();
    feed("\a");
    EXPECT_EQ(host.bells, 1);
    EXPECT_FALSE(screen.cursorDirty());
    EXPECT_EQ(host.captured, "");
    EXPECT_EQ(screen.lastShownChar(), 7);
}

TEST_F(TextScreenTest, CaptureGetsTextAndLayoutControlsOnly) {
    feed(std::string("a\b\t\n\r\x01\x0c\xff", 8));
    // The bytes 0x01 and 0x0C are missing, while 0xFF counts as text.
    EXPECT_EQ(host.captured, std::string("a\b\t\n\r\xff", 6));
    EXPECT_EQ(screen.lastShownChar(), 0xFF);
}

TEST_F(TextScreenTest, EraseOrdersCornersAndClipsToTheGrid) {
    for (int r = 1; r <= 3; ++r) {
        screen.setCursor(1, r);
        feed(std::string(80, 'x'));
    }
    // The corners come in the wrong order: sorted and clipped they are columns 79 to 80 of rows 1
    // to 2, which leaves 78 letters in each.
    screen.erase(81, 2, 79, 1);  // column 81 is the pending-wrap column
    EXPECT_EQ(row(1), std::string(78, 'x'));
    EXPECT_EQ(row(2), std::string(78, 'x'));
    EXPECT_EQ(row(3), std::string(80, 'x'));
    screen.erase(-5, -5, 200, 200);
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), "");
}

TEST_F(TextScreenTest, ScrollWithABadDirectionSaysSoAndChangesNothing) {
    feed("stay");
    screen.scroll(1, 1, 80, 24, 2);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "invalid scroll value (+1,-1 required)");
    EXPECT_EQ(row(1), "stay");
}

// The history's line `i` with its trailing blanks removed.
std::string historyLine(const TextScreen& screen, std::size_t i) {
    const auto line = screen.history().line(i);
    std::string s(line.begin(), line.end());
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

TEST_F(TextScreenTest, RowsScrolledOffTheWholeScreenAreKeptInOrder) {
    for (int n = 1; n <= 30; ++n) feed("line " + std::to_string(n) + "\r\n");
    // 30 lines and the empty one the cursor stands on: the first seven went off the top.
    ASSERT_EQ(screen.history().size(), 7u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(historyLine(screen, i), "line " + std::to_string(i + 1));
    EXPECT_EQ(row(1), "line 8");

    // A full line that wraps into the scroll keeps all its 80 bytes.
    screen.setCursor(1, 24);
    feed(std::string(79, 'w') + "!" + "x");
    ASSERT_EQ(screen.history().size(), 8u);
    EXPECT_EQ(historyLine(screen, 7), "line 8");
    EXPECT_EQ(row(23), std::string(79, 'w') + "!");
}

// A screen of its own for each case of a table.
struct LoneScreen {
    void feed(std::string_view bytes) {
        for (char c : bytes) screen.put(static_cast<std::uint8_t>(c));
    }
    SyntheticGlyphs glyphs;
    Attributes attrs;
    TextLayer layer{glyphs.cellWidth(), glyphs.cellHeight()};
    RecordingHost host;
    TextScreen screen{attrs, layer, glyphs, host};
};

TEST(ScrollHistory, KeepsOnlyWhatLeavesTheWholeScreenUpwards) {
    // Forty line feeds at the bottom of a region.
    const auto feedsIn = [](int top, int bottom) {
        // The bounds are captured by value because the inner function is called after feedsIn has
        // returned.
        return [top, bottom](LoneScreen& t) {
            t.screen.setMargins(top, bottom);
            t.screen.setCursor(1, bottom);
            t.feed(std::string(40, '\n'));
        };
    };
    struct Case {
        const char* name;
        std::function<void(LoneScreen&)> act;
        // Zero unless a case says otherwise, so the first case alone expects lines to be kept.
        std::size_t kept = 0;
    };
    const Case cases[] = {
        {"the whole screen", feedsIn(1, kRows), 40},
        {"a region of rows 5 to 10", feedsIn(5, 10)},
        {"a region without the first row", feedsIn(2, kRows)},
        {"a region without the last row", feedsIn(1, kRows - 1)},
        {"the screen scrolled down",
         [](LoneScreen& t) { t.screen.scroll(1, 1, kCols, kRows, -1); }},
        {"part of the width scrolled up",
         [](LoneScreen& t) { t.screen.scroll(1, 1, kCols - 1, kRows, 1); }},
        {"the screen erased", [](LoneScreen& t) { t.screen.erase(1, 1, kCols, kRows); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new screen for each case starts with an empty history, so the size counts what this
        // case added.
        LoneScreen t;
        t.feed("top\r\n");
        c.act(t);
        EXPECT_EQ(t.screen.history().size(), c.kept);
    }
}

TEST_F(TextScreenTest, HistoryHoldsTheNewestTenThousandLines) {
    constexpr std::size_t kLines = ScrollHistory::kCapacity + 1234;
    screen.setCursor(1, kRows);
    for (std::size_t n = 1; n <= kLines; ++n) feed(std::to_string(n) + "\r\n");
    ASSERT_EQ(screen.history().size(), ScrollHistory::kCapacity);
    // The 23 newest stand on the screen with the empty row under the cursor.
    const std::size_t oldest = kLines - 23 - ScrollHistory::kCapacity + 1;
    EXPECT_EQ(historyLine(screen, 0), std::to_string(oldest));
    EXPECT_EQ(historyLine(screen, ScrollHistory::kCapacity - 1), std::to_string(kLines - 23));
    EXPECT_EQ(row(1), std::to_string(kLines - 22));
}

TEST_F(TextScreenTest, PartialWidthScrollMovesOnlyThoseColumns) {
    for (int r = 1; r <= 3; ++r) {
        screen.setCursor(1, r);
        feed(std::string(10, static_cast<char>('0' + r)));
    }
    // Moves columns 3 to 5 of rows 1 to 3 up by one, so row 1 gets 222 in its middle and row 3
    // gets three blanks.
    screen.scroll(3, 1, 5, 3, 1);
    EXPECT_EQ(row(1), "1122211111");
    EXPECT_EQ(row(2), "2233322222");
    EXPECT_EQ(row(3), "33   33333");
    // The pixels follow grid: the glyph of '2' now stands in row 1, column 3.
    const std::uint32_t* two = glyphs.glyph('2', 0);
    for (int y = 0; y < glyphs.cellHeight(); ++y)
        for (int x = 0; x < glyphs.cellWidth(); ++x)
            EXPECT_EQ(layer.pixel(2 * 8 + x, y), two[y * 8 + x] ? kPalette[15] : kPalette[0]);
}

}  // namespace
}  // namespace tarvik::testing
