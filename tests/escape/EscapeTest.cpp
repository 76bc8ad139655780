#include <gtest/gtest.h>

#include <ostream>

#include "escape/EscapeParams.h"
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

// One sequence from a known state: whether it is carried out, where the cursor ends and,
// for a rejected one, what reaches the screen. The command log records it once, as
// received (`logged`, when that differs from the bytes after ESC).
struct SeqCase {
    const char* name;
    int col = 9, row = 9;         // cursor before
    int top = 1, bottom = kRows;  // margins before
    std::string bytes;
    bool accepted = true;
    int wantCol = 0, wantRow = 0;  // cursor after an accepted sequence
    std::string shown = {};        // text from the cursor's start after a rejected one
    std::string logged = {};
};

// Failures name the case rather than dump its bytes.
void PrintTo(const SeqCase& c, std::ostream* os) {
    *os << c.name;
}

class Sequences : public TerminalTest, public ::testing::WithParamInterface<SeqCase> {};

TEST_P(Sequences, Table) {
    const SeqCase& c = GetParam();
    if (c.top != 1 || c.bottom != kRows) setRegion(c.top, c.bottom);
    placeCursor(c.col, c.row);
    feed(c.bytes);
    if (c.accepted) {
        EXPECT_EQ(col(), c.wantCol);
        EXPECT_EQ(line(), c.wantRow);
    }
    const std::string logged = c.logged.empty() ? c.bytes.substr(1) : c.logged;
    EXPECT_EQ(logLines(),
              std::vector<std::string>{
                  "000001  " +
                  std::string(c.accepted ? CommandLog::kPassEsc : CommandLog::kFailEsc) + logged});
    // A rejected sequence stands as text where the cursor was.
    const std::string text = row(c.row);
    EXPECT_EQ(text.size() > std::size_t(c.col - 1) ? text.substr(c.col - 1) : "", c.shown);
    EXPECT_FALSE(terminal->inSequence());
}

const SeqCase kSequences[] = {
    {.name = "home", .col = 9, .row = 9, .bytes = esc("[H"), .wantCol = 1, .wantRow = 1},
    {.name = "row only", .col = 9, .row = 9, .bytes = esc("[5H"), .wantCol = 1, .wantRow = 5},
    {.name = "empty row", .col = 9, .row = 9, .bytes = esc("[;7H"), .wantCol = 7, .wantRow = 1},
    {.name = "f like H", .col = 9, .row = 9, .bytes = esc("[3;4f"), .wantCol = 4, .wantRow = 3},
    {.name = "clamped", .col = 9, .row = 9, .bytes = esc("[99;99H"), .wantCol = 80, .wantRow = 24},
    {.name = "huge position",
     .col = 9,
     .row = 9,
     .bytes = esc("[99999999999;5H"),
     .wantCol = 5,
     .wantRow = 1},
    {.name = "three fields",
     .col = 9,
     .row = 9,
     .bytes = esc("[1;2;3H"),
     .accepted = false,
     .shown = "[1;2;3H"},
    {.name = "private H",
     .col = 9,
     .row = 9,
     .bytes = esc("[?5H"),
     .accepted = false,
     .shown = "[?5H"},
    {.name = "up zero is one", .col = 9, .row = 9, .bytes = esc("[0A"), .wantCol = 9, .wantRow = 8},
    {.name = "up stops at the top margin",
     .col = 9,
     .row = 5,
     .top = 5,
     .bottom = 20,
     .bytes = esc("[3A"),
     .wantCol = 9,
     .wantRow = 5},
    {.name = "up above the region",
     .col = 9,
     .row = 2,
     .top = 5,
     .bottom = 20,
     .bytes = esc("[3A"),
     .wantCol = 9,
     .wantRow = 1},
    {.name = "up with two fields",
     .col = 9,
     .row = 9,
     .bytes = esc("[1;1A"),
     .accepted = false,
     .shown = "[1;1A"},
    {.name = "down stops at the bottom margin",
     .col = 9,
     .row = 18,
     .top = 5,
     .bottom = 20,
     .bytes = esc("[9B"),
     .wantCol = 9,
     .wantRow = 20},
    {.name = "down below the region",
     .col = 9,
     .row = 21,
     .top = 5,
     .bottom = 20,
     .bytes = esc("[9B"),
     .wantCol = 9,
     .wantRow = 24},
    {.name = "down by the most",
     .col = 9,
     .row = 1,
     .bytes = esc("[2147483647B"),
     .wantCol = 9,
     .wantRow = 24},
    {.name = "right", .col = 9, .row = 9, .bytes = esc("[C"), .wantCol = 10, .wantRow = 9},
    {.name = "right by the most",
     .col = 9,
     .row = 9,
     .bytes = esc("[2147483647C"),
     .wantCol = 80,
     .wantRow = 9},
    {.name = "left from a pending wrap",
     .col = 81,
     .row = 9,
     .bytes = esc("[D"),
     .wantCol = 80,
     .wantRow = 9},
    {.name = "left past column 1",
     .col = 2,
     .row = 9,
     .bytes = esc("[3D"),
     .wantCol = 1,
     .wantRow = 9},
    {.name = "report", .col = 12, .row = 3, .bytes = esc("[6n"), .wantCol = 12, .wantRow = 3},
    {.name = "report 5 rejected",
     .col = 12,
     .row = 3,
     .bytes = esc("[5n"),
     .accepted = false,
     .shown = "[5n"},
    {.name = "report empty rejected",
     .col = 12,
     .row = 3,
     .bytes = esc("[n"),
     .accepted = false,
     .shown = "[n"},
    {.name = "region", .col = 9, .row = 9, .bytes = esc("[5;20r"), .wantCol = 1, .wantRow = 1},
    {.name = "region one field",
     .col = 9,
     .row = 9,
     .bytes = esc("[5r"),
     .accepted = false,
     .shown = "[5r"},
    {.name = "erase mode 3",
     .col = 9,
     .row = 9,
     .bytes = esc("[3J"),
     .accepted = false,
     .shown = "[3J"},
    {.name = "erase line mode 3",
     .col = 9,
     .row = 9,
     .bytes = esc("[3K"),
     .accepted = false,
     .shown = "[3K"},
    {.name = "cursor hide is not known",
     .col = 9,
     .row = 9,
     .bytes = esc("[?25l"),
     .accepted = false,
     .shown = "[?25l"},
    {.name = "insert mode is not known",
     .col = 9,
     .row = 9,
     .bytes = esc("[4h"),
     .accepted = false,
     .shown = "[4h"},
    {.name = "SGR with a marker",
     .col = 9,
     .row = 9,
     .bytes = esc("[?1m"),
     .accepted = false,
     .shown = "[?1m"},
    {.name = "unknown ESC", .col = 9, .row = 9, .bytes = esc("c"), .accepted = false, .shown = "c"},
    {.name = "unknown final",
     .col = 9,
     .row = 9,
     .bytes = esc("[5x"),
     .accepted = false,
     .shown = "[5x"},
    {.name = "intermediate byte",
     .col = 9,
     .row = 9,
     .bytes = esc("[ q"),
     .accepted = false,
     .shown = "[ q",
     .logged = "[ "},
    {.name = "index", .col = 9, .row = 9, .bytes = esc("D"), .wantCol = 9, .wantRow = 10},
    {.name = "next line", .col = 9, .row = 9, .bytes = esc("E"), .wantCol = 1, .wantRow = 10},
    {.name = "next line on the bottom margin",
     .col = 9,
     .row = 20,
     .top = 5,
     .bottom = 20,
     .bytes = esc("E"),
     .wantCol = 1,
     .wantRow = 20},
    {.name = "index below the region scrolls it",
     .col = 9,
     .row = 22,
     .top = 5,
     .bottom = 20,
     .bytes = esc("D"),
     .wantCol = 9,
     .wantRow = 22},
    {.name = "reverse index", .col = 9, .row = 9, .bytes = esc("M"), .wantCol = 9, .wantRow = 8},
};

INSTANTIATE_TEST_SUITE_P(Escape, Sequences, ::testing::ValuesIn(kSequences),
                         [](const auto& p) { return caseName(p.param.name); });

class EscapeTest : public TerminalTest {
  protected:
    Attributes& a() { return terminal->attributes(); }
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
    EXPECT_EQ(host.captured.find('J'), std::string::npos);
}

TEST_F(EscapeTest, EraseInLineWithAPendingWrapTakesColumn80) {
    fillScreen();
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

// The rendition after ESC [0m and then ESC [<params>m; unlisted fields stay at the reset.
struct SgrCase {
    std::string params;
    int fg = 7, bg = 0;
    std::uint8_t style = 0;
    bool dim = false, reverse = false;
};

TEST_F(EscapeTest, SgrTable) {
    const SgrCase cases[] = {
        {.params = ""},
        {.params = "0"},
        {.params = "31;1", .fg = 1, .style = kStyleBold},
        {.params = "1;"},  // the empty last field is a reset
        {.params = "38;5;1", .style = kStyleBold},
        {.params = "1;4", .style = kStyleBold | kStyleUnderline},
        {.params = "1;22;24", .style = kStyleBold},
        {.params = "2;7;45", .bg = 5, .dim = true, .reverse = true},
        {.params = "99999999999"},
        {.params = "32;41;39", .bg = 1},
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

TEST_F(EscapeTest, ScrollRegionRulesAlwaysHomeTheCursor) {
    // Each from the margins the case before it left.
    const struct {
        std::string params;
        int top, bottom;
    } cases[] = {
        {.params = "5;20", .top = 5, .bottom = 20}, {.params = "20;5", .top = 5, .bottom = 20},
        {.params = "3;3", .top = 5, .bottom = 20},  {.params = "5;", .top = 5, .bottom = 20},
        {.params = "", .top = 1, .bottom = 24},     {.params = "5;99", .top = 5, .bottom = 24},
        {.params = "0;10", .top = 1, .bottom = 10},
    };
    for (const auto& c : cases) {
        placeCursor(9, 9);
        feed(esc("[" + c.params + "r"));
        EXPECT_EQ(screen().marginTop(), c.top) << c.params;
        EXPECT_EQ(screen().marginBottom(), c.bottom) << c.params;
        EXPECT_EQ(col(), 1) << c.params;
        EXPECT_EQ(line(), 1) << c.params;
    }
}

TEST_F(EscapeTest, CursorReportGoesToTheHostAsIs) {
    placeCursor(12, 3);
    feed(esc("[6n"));
    placeCursor(81, 3);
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
    const Terminal& t = *terminal;
    feed(esc("[?1006h"));
    EXPECT_FALSE(t.mouseReporting());
    EXPECT_EQ(t.mouseEncoding(), MouseEncoding::Sgr);
    feed(esc("[?9h"));
    EXPECT_TRUE(t.mouseReporting());
    feed(esc("[?1015h"));
    EXPECT_EQ(t.mouseEncoding(), MouseEncoding::Urxvt);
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
        return std::make_tuple(
            std::vector<std::uint8_t>(screen.grid().begin(), screen.grid().end()),
            screen.cursorCol(), screen.cursorRow(), t->attributes().currentFg,
            t->attributes().currentBg, host.sent,
            std::vector<std::string>(t->log().lines().begin(), t->log().lines().end()),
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
