// The terminal's own controls: the reset and the clears of the menu and the shortcuts,
// and a change of cell font.
#include <gtest/gtest.h>

#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

class ResetTest : public TerminalTest {
  protected:
    void receive(std::string_view s) {
        terminal->receive({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    }

    // Everything a reset puts back, in a state other than the start's: text and a shown
    // overlay, colours and bold, margins, SGR mouse reports, the pen moved and red no
    // more, a saved cursor, and a sequence half received.
    void dirty() {
        feed("\x10INK 0,255,0,3\r\x10PLOT 5,6\r\x10MOVETO 5,6\r");
        feed(esc("[31;44;1m") + "coloured" + esc("[3;5H") + esc("7") + esc("[5;10r"));
        feed(esc("[?1006h") + esc("[?9h") + esc("[7;20H") + esc("[3"));
        receive("not yet drained");
    }
};

TEST_F(ResetTest, PutsTheTerminalBackInOrderAndKeepsWhatItMust) {
    dirty();
    const SavedCursorState saved = terminal->savedCursor();
    const std::size_t logged = terminal->log().lines().size();
    ASSERT_TRUE(terminal->overlayVisible());
    ASSERT_TRUE(terminal->inSequence());
    ASSERT_TRUE(terminal->mouseReporting());
    host.writes.clear();

    terminal->reset();

    const Attributes& a = terminal->attributes();
    EXPECT_EQ(a.currentFg, 7);
    EXPECT_EQ(a.currentBg, 0);
    EXPECT_EQ(a.styleFlags, 0);
    EXPECT_EQ(terminal->overlay().penColour(), Overlay::kDefaultPenColour);
    EXPECT_EQ(terminal->overlay().penWidth(), 1);
    EXPECT_EQ(screen().marginTop(), 1);
    EXPECT_EQ(screen().marginBottom(), 24);
    EXPECT_FALSE(terminal->mouseReporting());
    EXPECT_EQ(terminal->mouseEncoding(), MouseEncoding::X10);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(cellBackground(1, 1), kPalette[0]);
    EXPECT_EQ(terminal->overlay().bitmap().at(5, 6), kBlackPixel);
    EXPECT_FALSE(terminal->overlayVisible());
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(line(), 1);

    // Kept: the bytes not yet drained (the session's part of a reset drops them), the
    // pen's position, the saved cursor, the log and the sequence half received, which
    // completes with what comes next. Nothing went to the device.
    EXPECT_EQ(terminal->ring().waiting(), 15u);
    EXPECT_EQ(terminal->overlay().penX(), 5);
    EXPECT_EQ(terminal->overlay().penY(), 6);
    EXPECT_EQ(terminal->savedCursor().col, saved.col);
    EXPECT_EQ(terminal->savedCursor().row, saved.row);
    EXPECT_EQ(terminal->log().lines().size(), logged);
    EXPECT_TRUE(host.writes.empty());
    feed("2mX");
    EXPECT_EQ(row(1), "X");
    EXPECT_EQ(terminal->attributes().currentFg, 2);
}

TEST_F(ResetTest, ClearsActOnOneLayerEach) {
    dirty();
    feed("m");  // the half sequence ends
    const int c = col(), r = line();
    terminal->clearText();
    EXPECT_EQ(row(1), "");
    // Erased in the background in use (blue), the cursor left where it was.
    EXPECT_EQ(cellBackground(1, 1), kPalette[4]);
    EXPECT_EQ(col(), c);
    EXPECT_EQ(line(), r);
    EXPECT_TRUE(terminal->overlayVisible());

    terminal->clearOverlay();
    EXPECT_EQ(terminal->overlay().bitmap().at(5, 6), kBlackPixel);
    EXPECT_FALSE(terminal->overlayVisible());
    // The next command that succeeds shows it again.
    feed("\x10PLOT 1,1\r");
    EXPECT_TRUE(terminal->overlayVisible());

    EXPECT_FALSE(terminal->ring().empty());
    terminal->discardReceived();
    EXPECT_TRUE(terminal->ring().empty());
}

TEST_F(ResetTest, ANewCellResizesBothLayersClearsThemAndHomesTheCursor) {
    dirty();
    SyntheticGlyphs bigger(12, 16);
    terminal->setGlyphs(bigger);
    EXPECT_EQ(terminal->textLayer().width(), 960);
    EXPECT_EQ(terminal->textLayer().height(), 384);
    EXPECT_EQ(terminal->overlay().width(), 960);
    EXPECT_EQ(terminal->overlay().height(), 384);
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(terminal->overlay().bitmap().at(5, 6), kBlackPixel);
    // The overlay keeps its visibility; the cursor goes home.
    EXPECT_TRUE(terminal->overlayVisible());
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(line(), 1);
    feed("m" + esc("[0m") + "A");
    EXPECT_EQ(row(1), "A");
}

}  // namespace
}  // namespace tarvik::testing
