// The whole receive road: text, escape sequences and graphics lines in one stream,
// through the ring and the drain of a terminal.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GfxTestSupport.h"
#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/Terminal.h"

namespace tarvik::gfxtest {
namespace {

class GraphicsRoad : public ::testing::Test {
  protected:
    GraphicsRoad() {
        terminal.startUp();
        terminal.log().setVisible(true);
        terminal.setCapture(&host);
    }

    // As the read step and the next drain tick would take it.
    void receive(const std::string& bytes) {
        terminal.receive({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        terminal.drain();
    }

    std::string row(int r) const {
        std::string s;
        for (int c = 1; c <= kCols; ++c)
            s.push_back(static_cast<char>(terminal.screen().cell(r, c)));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> out;
        for (const std::string& l : terminal.log().lines()) out.push_back(l.substr(8));
        return out;
    }

    Pixel overlay(int x, int y) const { return terminal.overlay().bitmap().at(x, y); }

    SyntheticGlyphs glyphs;
    FakeClock clock{5000};
    RecordingHost host;
    Terminal terminal{glyphs, clock, host};
};

TEST_F(GraphicsRoad, TextEscapesAndCommandLinesInterleave) {
    EXPECT_FALSE(terminal.overlayVisible());
    receive("Hi\r\n" + Cmd("INK 0,255,0,1") + "\n" + "\x1b[3;5H" + "ab" + Cmd("PLOT 3,4") +
            Cmd("bad 1") + "\x1b[2K" + "z\r\n" + "\n" + Cmd("?") + "\r\n" + "\x05" + "end");

    EXPECT_EQ(row(1), "Hi");
    // The LF after INK was swallowed, so ESC [3;5H alone moved the cursor.
    EXPECT_EQ(row(2), "");
    // "bad 1" came back as text after "ab" and its CR went home; ESC [2K blanked the row
    // and z was written at column 1. The LF after it was the one PLOT swallows.
    EXPECT_EQ(row(3), "z");
    // The next LF went through; the one after "?" was swallowed again.
    EXPECT_EQ(row(4), "end");
    EXPECT_EQ(terminal.screen().cursorRow(), 4);
    EXPECT_EQ(terminal.screen().cursorCol(), 4);

    EXPECT_EQ(overlay(3, 4), makePixel(0, 255, 0));
    EXPECT_TRUE(terminal.overlayVisible());
    EXPECT_EQ(host.writes, (std::vector<std::string>{"640, 288\r", "\x06"}));
    EXPECT_EQ(host.captured, "Hi\r\nabbad 1\rz\r\n\rend");

    EXPECT_EQ(entries(), (std::vector<std::string>{"PASS: <DLE>INK 0,255,0,1", "PASS: <ESC>[3;5H",
                                                   "PASS: <DLE>PLOT 3,4", "FAIL: <DLE>bad 1",
                                                   "PASS: <ESC>[2K", "PASS: <DLE>?"}));
}

TEST_F(GraphicsRoad, RejectedLineIsShownAsText) {
    receive("12" + Cmd("C0,0,10,10") + "\n");
    // The line's text follows "12", its CR goes home, and the LF is not swallowed.
    EXPECT_EQ(row(1), "12C0,0,10,10");
    EXPECT_EQ(terminal.screen().cursorRow(), 2);
    EXPECT_EQ(terminal.screen().cursorCol(), 1);
    EXPECT_FALSE(terminal.overlayVisible());
    EXPECT_EQ(host.captured, "12C0,0,10,10\r\n");
}

TEST_F(GraphicsRoad, LineSplitAcrossTicksAndReads) {
    const std::string line = Cmd("LINE 0,0,10,0");
    receive(line.substr(0, 5));
    EXPECT_TRUE(terminal.inCommand());
    receive(line.substr(5));
    EXPECT_EQ(overlay(9, 0), pixelFromColourRef(Overlay::kDefaultPenColour));
    EXPECT_EQ(overlay(10, 0), kBlackPixel);
    EXPECT_EQ(row(1), "");
}

TEST_F(GraphicsRoad, EscapeSequenceInsideALineIsInterpretedFirst) {
    // The escape filter sits first: ESC [1m inside the line is carried out and removed
    // before the graphics filter sees the bytes around it.
    receive("\x10PLOT 7\x1b[1m 8\r");
    EXPECT_EQ(overlay(7, 8), pixelFromColourRef(Overlay::kDefaultPenColour));
    EXPECT_EQ(entries(), (std::vector<std::string>{"PASS: <ESC>[1m", "PASS: <DLE>PLOT 7 8"}));
}

TEST_F(GraphicsRoad, EnqInsideARejectedLineIsAnswered) {
    receive("\x10Q\x05\r");
    EXPECT_EQ(host.writes, std::vector<std::string>{"\x06"});
    EXPECT_EQ(entries(), std::vector<std::string>{"FAIL: <DLE>Q\x05"});
}

}  // namespace
}  // namespace tarvik::gfxtest
