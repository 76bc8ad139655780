#include <gtest/gtest.h>

#include "escape/EscapeInterpreter.h"
#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

TEST(ParamHelpers, CountValueAndSingle) {
    EXPECT_EQ(paramCount(""), 0);
    EXPECT_EQ(paramCount("5"), 1);
    EXPECT_EQ(paramCount(";"), 2);
    EXPECT_EQ(paramCount("5;"), 2);
    EXPECT_EQ(paramCount("?5"), -1);
    EXPECT_EQ(paramValue("5;;7", 1), 5);
    EXPECT_EQ(paramValue("5;;7", 2), 0);
    EXPECT_EQ(paramValue("5;;7", 3), 7);
    EXPECT_EQ(paramValue("5;;7", 4), 0);
    EXPECT_EQ(paramValue("0007", 1), 7);
    EXPECT_EQ(paramValue("2147483647", 1), 2147483647);
    EXPECT_EQ(paramValue("2147483648", 1), 0);
    EXPECT_EQ(singleParam(""), 0);
    EXPECT_EQ(singleParam("2147483647"), 2147483647);
    EXPECT_EQ(singleParam("2147483648"), std::nullopt);
    EXPECT_EQ(singleParam("1;1"), std::nullopt);
    EXPECT_EQ(singleParam("?6"), std::nullopt);
}

// One sequence from a known state: where the cursor ends, what the log says and what
// reaches the screen.
struct SeqCase {
    const char* name;
    int col, row;     // cursor before
    int top, bottom;  // margins before
    std::string bytes;
    int wantCol, wantRow;
    std::string logLine;  // the one entry recorded
    std::string shown;    // text from the cursor's start ("" when nothing reached the screen)
};

class Sequences : public TerminalTest, public ::testing::WithParamInterface<SeqCase> {};

TEST_P(Sequences, Table) {
    const SeqCase& c = GetParam();
    TextScreen& s = terminal->screen;
    s.marginTop = c.top;
    s.marginBottom = c.bottom;
    s.cursorCol = c.col;
    s.cursorRow = c.row;
    feed(c.bytes);
    if (c.shown.empty()) {
        EXPECT_EQ(col(), c.wantCol);
        EXPECT_EQ(line(), c.wantRow);
    }
    ASSERT_EQ(terminal->log.lines().size(), 1u);
    EXPECT_EQ(terminal->log.lines()[0], c.logLine);
    // A rejected sequence stands as text where the cursor was.
    const std::string text = row(c.row);
    EXPECT_EQ(text.size() > std::size_t(c.col - 1) ? text.substr(c.col - 1) : "", c.shown);
    EXPECT_FALSE(terminal->escape.inSequence);
}

const SeqCase kSequences[] = {
    {"home", 9, 9, 1, 24, esc("[H"), 1, 1, "000001  PASS: <ESC>[H", ""},
    {"row only", 9, 9, 1, 24, esc("[5H"), 1, 5, "000001  PASS: <ESC>[5H", ""},
    {"empty row", 9, 9, 1, 24, esc("[;7H"), 7, 1, "000001  PASS: <ESC>[;7H", ""},
    {"f like H", 9, 9, 1, 24, esc("[3;4f"), 4, 3, "000001  PASS: <ESC>[3;4f", ""},
    {"clamped", 9, 9, 1, 24, esc("[99;99H"), 80, 24, "000001  PASS: <ESC>[99;99H", ""},
    {"huge position", 9, 9, 1, 24, esc("[99999999999;5H"), 5, 1,
     "000001  PASS: <ESC>[99999999999;5H", ""},
    {"three fields", 9, 9, 1, 24, esc("[1;2;3H"), 0, 0, "000001  FAIL: <ESC>[1;2;3H", "[1;2;3H"},
    {"private H", 9, 9, 1, 24, esc("[?5H"), 0, 0, "000001  FAIL: <ESC>[?5H", "[?5H"},
    {"up zero is one", 9, 9, 1, 24, esc("[0A"), 9, 8, "000001  PASS: <ESC>[0A", ""},
    {"up stops at the top margin", 9, 5, 5, 20, esc("[3A"), 9, 5, "000001  PASS: <ESC>[3A", ""},
    {"up above the region", 9, 2, 5, 20, esc("[3A"), 9, 1, "000001  PASS: <ESC>[3A", ""},
    {"up with two fields", 9, 9, 1, 24, esc("[1;1A"), 0, 0, "000001  FAIL: <ESC>[1;1A", "[1;1A"},
    {"down stops at the bottom margin", 9, 18, 5, 20, esc("[9B"), 9, 20, "000001  PASS: <ESC>[9B",
     ""},
    {"down below the region", 9, 21, 5, 20, esc("[9B"), 9, 24, "000001  PASS: <ESC>[9B", ""},
    {"down by the most", 9, 1, 1, 24, esc("[2147483647B"), 9, 24, "000001  PASS: <ESC>[2147483647B",
     ""},
    {"right", 9, 9, 1, 24, esc("[C"), 10, 9, "000001  PASS: <ESC>[C", ""},
    {"right by the most", 9, 9, 1, 24, esc("[2147483647C"), 80, 9,
     "000001  PASS: <ESC>[2147483647C", ""},
    {"left from a pending wrap", 81, 9, 1, 24, esc("[D"), 80, 9, "000001  PASS: <ESC>[D", ""},
    {"left past column 1", 2, 9, 1, 24, esc("[3D"), 1, 9, "000001  PASS: <ESC>[3D", ""},
    {"report", 12, 3, 1, 24, esc("[6n"), 12, 3, "000001  PASS: <ESC>[6n", ""},
    {"report 5 rejected", 12, 3, 1, 24, esc("[5n"), 0, 0, "000001  FAIL: <ESC>[5n", "[5n"},
    {"report empty rejected", 12, 3, 1, 24, esc("[n"), 0, 0, "000001  FAIL: <ESC>[n", "[n"},
    {"region", 9, 9, 1, 24, esc("[5;20r"), 1, 1, "000001  PASS: <ESC>[5;20r", ""},
    {"region one field", 9, 9, 1, 24, esc("[5r"), 0, 0, "000001  FAIL: <ESC>[5r", "[5r"},
    {"erase mode 3", 9, 9, 1, 24, esc("[3J"), 0, 0, "000001  FAIL: <ESC>[3J", "[3J"},
    {"erase line mode 3", 9, 9, 1, 24, esc("[3K"), 0, 0, "000001  FAIL: <ESC>[3K", "[3K"},
    {"cursor hide is not known", 9, 9, 1, 24, esc("[?25l"), 0, 0, "000001  FAIL: <ESC>[?25l",
     "[?25l"},
    {"insert mode is not known", 9, 9, 1, 24, esc("[4h"), 0, 0, "000001  FAIL: <ESC>[4h", "[4h"},
    {"SGR with ?", 9, 9, 1, 24, esc("[?1m"), 0, 0, "000001  FAIL: <ESC>[?1m", "[?1m"},
    {"unknown ESC", 9, 9, 1, 24, esc("c"), 0, 0, "000001  FAIL: <ESC>c", "c"},
    {"unknown final", 9, 9, 1, 24, esc("[5x"), 0, 0, "000001  FAIL: <ESC>[5x", "[5x"},
    {"intermediate byte", 9, 9, 1, 24, esc("[ q"), 0, 0, "000001  FAIL: <ESC>[ ", "[ q"},
    {"index", 9, 9, 1, 24, esc("D"), 9, 10, "000001  PASS: <ESC>D", ""},
    {"next line", 9, 9, 1, 24, esc("E"), 1, 10, "000001  PASS: <ESC>E", ""},
    {"next line on the bottom margin", 9, 20, 5, 20, esc("E"), 1, 20, "000001  PASS: <ESC>E", ""},
    {"index below the region scrolls it", 9, 22, 5, 20, esc("D"), 9, 22, "000001  PASS: <ESC>D",
     ""},
    {"reverse index", 9, 9, 1, 24, esc("M"), 9, 8, "000001  PASS: <ESC>M", ""},
};

INSTANTIATE_TEST_SUITE_P(Escape, Sequences, ::testing::ValuesIn(kSequences),
                         [](const auto& p) { return std::to_string(p.index); });

class EscapeTest : public TerminalTest {
  protected:
    TextScreen& s() { return terminal->screen; }
    Attributes& a() { return terminal->attrs; }
    void fillScreen() {
        for (int r = 1; r <= 24; ++r) {
            s().setCursor(1, r);
            feed(std::string(80, static_cast<char>('a' + (r - 1) % 26)));
        }
    }
};

TEST_F(EscapeTest, EraseInDisplayBelowAndAbove) {
    fillScreen();
    s().setCursor(10, 5);
    feed(esc("[J"));
    EXPECT_EQ(row(4), std::string(80, 'd'));
    EXPECT_EQ(row(5), std::string(9, 'e'));
    EXPECT_EQ(row(6), "");
    EXPECT_EQ(row(24), "");
    fillScreen();
    s().setCursor(10, 5);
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
    EXPECT_EQ(host.captured.find('J'), std::string::npos);
}

TEST_F(EscapeTest, EraseInLineWithAPendingWrapTakesColumn80) {
    fillScreen();
    s().setCursor(1, 3);
    s().cursorCol = 81;
    feed(esc("[K"));
    EXPECT_EQ(row(3), std::string(79, 'c'));
    feed(esc("[1K"));
    EXPECT_EQ(row(3), "");
    s().setCursor(5, 4);
    feed(esc("[2K"));
    EXPECT_EQ(row(4), "");
}

TEST_F(EscapeTest, ReverseVideoTextAndErase) {
    feed(esc("[7m") + "R" + esc("[K"));
    // Text in reverse: black on bright white. The erased rest of the line stays plain.
    EXPECT_EQ(cellBackground(1, 1), kPalette[15]);
    EXPECT_EQ(cellBackground(2, 1), kPalette[0]);
}

struct SgrCase {
    std::string params;
    int fg, bg;
    std::uint8_t style;
    bool dim, reverse;
};

TEST_F(EscapeTest, SgrTable) {
    const SgrCase cases[] = {
        {"", 7, 0, 0, false, false},
        {"0", 7, 0, 0, false, false},
        {"31;1", 1, 0, kStyleBold, false, false},
        {"1;", 7, 0, 0, false, false},
        {"38;5;1", 7, 0, kStyleBold, false, false},
        {"1;4", 7, 0, kStyleBold | kStyleUnderline, false, false},
        {"1;22;24", 7, 0, kStyleBold, false, false},
        {"2;7;45", 7, 5, 0, true, true},
        {"99999999999", 7, 0, 0, false, false},
        {"32;41;39", 7, 1, 0, false, false},
    };
    for (const SgrCase& c : cases) {
        feed(esc("[36;43;1;4;2;7m"));  // something to reset from
        feed(esc("[0m") + esc("[" + c.params + "m"));
        EXPECT_EQ(a().currentFg, c.fg) << c.params;
        EXPECT_EQ(a().currentBg, c.bg) << c.params;
        EXPECT_EQ(a().styleFlags, c.style) << c.params;
        EXPECT_EQ(a().dim, c.dim) << c.params;
        EXPECT_EQ(a().reverse, c.reverse) << c.params;
    }
}

TEST_F(EscapeTest, DefaultForegroundFollowsTheSetting) {
    a().defaultFg = 2;
    a().currentFg = 2;
    feed(esc("[31m") + esc("[39m"));
    EXPECT_EQ(a().currentFg, 2);
    feed(esc("[31m") + esc("[m") + "g");
    EXPECT_EQ(a().currentFg, 2);
    // Drawn as bright green (10) under "enabled".
    const std::uint32_t* g = glyphs.glyph('g', 0);
    int inkAt = 0;
    while (!g[inkAt]) ++inkAt;
    EXPECT_EQ(terminal->textLayer.pixel(inkAt % 8, inkAt / 8), kPalette[10]);
}

TEST_F(EscapeTest, SaveAndRestoreCarryPositionAndRenditionOnce) {
    s().setCursor(7, 6);
    feed(esc("[33;44;1;2m") + esc("7") + esc("[0m") + esc("[H") + esc("8"));
    EXPECT_EQ(col(), 7);
    EXPECT_EQ(line(), 6);
    EXPECT_EQ(a().currentFg, 3);
    EXPECT_EQ(a().currentBg, 4);
    EXPECT_EQ(a().styleFlags, kStyleBold);
    EXPECT_TRUE(a().dim);
    feed(esc("[H") + esc("8"));
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(line(), 1);
    EXPECT_EQ(logLines().back(), "000007  PASS: <ESC>8");
}

TEST_F(EscapeTest, RestoreBeforeAnySaveChangesNothing) {
    s().setCursor(4, 4);
    feed(esc("8"));
    EXPECT_EQ(col(), 4);
    EXPECT_EQ(a().currentFg, 7);
}

TEST_F(EscapeTest, ScrollRegionRulesAlwaysHomeTheCursor) {
    const struct {
        std::string params;
        int top, bottom;
    } cases[] = {{"5;20", 5, 20}, {"20;5", 5, 20}, {"3;3", 5, 20}, {"5;", 5, 20},
                 {"", 1, 24},     {"5;99", 5, 24}, {"0;10", 1, 10}};
    for (const auto& c : cases) {
        s().setCursor(9, 9);
        feed(esc("[" + c.params + "r"));
        EXPECT_EQ(s().marginTop, c.top) << c.params;
        EXPECT_EQ(s().marginBottom, c.bottom) << c.params;
        EXPECT_EQ(col(), 1) << c.params;
        EXPECT_EQ(line(), 1) << c.params;
    }
}

TEST_F(EscapeTest, CursorReportGoesToTheHostAsIs) {
    s().setCursor(12, 3);
    feed(esc("[6n"));
    s().cursorCol = 81;
    feed(esc("[6n"));
    EXPECT_EQ(host.sent, esc("[3;12R") + esc("[3;81R"));
}

TEST_F(EscapeTest, CursorReportWithoutALinkIsLostButPasses) {
    host.online = false;
    feed(esc("[6n"));
    EXPECT_EQ(host.sent, "");
    EXPECT_EQ(logLines().back(), "000001  PASS: <ESC>[6n");
}

TEST_F(EscapeTest, MouseSwitches) {
    EscapeInterpreter& e = terminal->escape;
    feed(esc("[?1006h"));
    EXPECT_FALSE(e.mouseReporting);
    EXPECT_EQ(e.mouseMode, 1);
    feed(esc("[?9h"));
    EXPECT_TRUE(e.mouseReporting);
    feed(esc("[?1015h") + esc("[?1006l"));
    EXPECT_EQ(e.mouseMode, 0);
    feed(esc("[?1015h") + esc("[?1015l") + esc("[?9l"));
    EXPECT_EQ(e.mouseMode, 0);
    EXPECT_FALSE(e.mouseReporting);
    feed(esc("[?1000h"));
    EXPECT_EQ(logLines().back(), "000008  FAIL: <ESC>[?1000h");
}

TEST_F(EscapeTest, AnEscInsideASequenceRejectsItAndTheRestIsText) {
    fillScreen();
    s().setCursor(1, 1);
    feed(esc("[1") + esc("[2J"));
    EXPECT_EQ(row(1), "[1[2J" + std::string(75, 'a'));
    EXPECT_EQ(row(2), std::string(80, 'b'));
    EXPECT_EQ(logLines(), std::vector<std::string>{"000001  FAIL: <ESC>[1\x1b"});
}

TEST_F(EscapeTest, ACarriageReturnInsideASequenceEndsItAndStillActs) {
    s().setCursor(5, 2);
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
    s().setCursor(1, 1);
    feed(esc("[" + std::string(249, '1')));
    EXPECT_FALSE(terminal->escape.inSequence);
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
    auto run = [&](std::size_t split) {
        SyntheticGlyphs glyphs;
        FakeClock clock;
        RecordingHost host;
        auto t = std::make_unique<Terminal>(glyphs, clock, host);
        t->startUp();
        t->log.setVisible(true);
        auto part = [&](std::string_view p) {
            t->receive({reinterpret_cast<const std::uint8_t*>(p.data()), p.size()});
            t->drain();
        };
        part(std::string_view(stream).substr(0, split));
        part(std::string_view(stream).substr(split));
        Bitmap picture;
        t->textLayer.copyTo(picture);
        return std::make_tuple(
            t->screen.grid, t->screen.cursorCol, t->screen.cursorRow, t->attrs.currentFg,
            t->attrs.currentBg, host.sent,
            std::vector<std::string>(t->log.lines().begin(), t->log.lines().end()),
            std::vector<Pixel>(picture.data(),
                               picture.data() + picture.width() * picture.height()));
    };
    const auto whole = run(stream.size());
    for (std::size_t split = 0; split < stream.size(); ++split) {
        ASSERT_TRUE(run(split) == whole) << "split at " << split;
    }
}

}  // namespace
}  // namespace tarvik::testing
