// Finding, parsing and completing command lines: what reaches the screen, what the log
// records, what the overlay and the host see.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "DrawingFixture.h"

namespace tarvik::gfxtest {
namespace {

using namespace std::string_literals;

// Wraps command bodies in DLE and CR, feeds them to a parser and compares the bytes that come
// back, the verdicts in the log, the overlay and the writes to the host. A table of spellings
// drives one parameterised test that has a branch for lines carried out and one for lines refused.
// The fixture tests cover what depends on the order of bytes: the length limit, lines arriving in
// pieces and the line feed dropped after a pass. The parser keeps its state from one feed to the
// next, so the order of calls within a test matters.
Verdict pass(std::string line) {
    return {.pass = true, .line = std::move(line)};
}
Verdict fail(std::string line) {
    return {.pass = false, .line = std::move(line)};
}
using Verdicts = std::vector<Verdict>;

// A case with pass set to false leaves pen at its default, since the test then checks that the pen
// did not move at all.
struct ParseCase {
    const char* name;
    // Held as a std::string because one case contains a NUL byte, and its literal has the s suffix
    // so that nothing after the NUL is lost. Literals are split where a digit follows a hex
    // escape, as "\x1f" "3" would otherwise be read as one longer escape.
    std::string text;  // between DLE and CR
    bool pass;
    struct {
        int x = 0;
        int y = 0;
    } pen = {};  // where MOVETO lines leave the pen
};

// Numbers are cut towards zero, so -1.9 gives -1 and 25e-1 gives 2. They must fit 64 signed bits,
// after which the low 32 bits count: 4294967306 is 2^32 + 10 and gives 10, and the largest 64-bit
// value has its low bits all set and gives -1. A sign may follow the word directly, as in "M-5,7",
// but a digit may not, and a sign does not separate two numbers, so "M+5-7" fails.
const ParseCase kParseCases[] = {
    {.name = "LowerCaseWord", .text = "moveto 3 4", .pass = true, .pen = {3, 4}},
    {.name = "MixedCaseWord", .text = "MoveTo 3,4", .pass = true, .pen = {3, 4}},
    {.name = "LowerCaseLetter", .text = "m 3 4", .pass = true, .pen = {3, 4}},
    {.name = "RunsOfMixedSeparators", .text = "M,,3;; ,\t4", .pass = true, .pen = {3, 4}},
    {.name = "ControlBytesSeparate",
     .text = "M\x01\x1f"
             "3\x0b\x10\x00"
             "4\x1b"s,
     .pass = true,
     .pen = {3, 4}},
    {.name = "DeleteIsNotASeparator", .text = "M 3 4\x7f", .pass = false},
    {.name = "HighBytesAreNotSeparators",
     .text = "M 3\xa0"
             "4",
     .pass = false},
    {.name = "SignAfterWordMinus", .text = "M-5,7", .pass = true, .pen = {-5, 7}},
    {.name = "SignAfterWordPlus", .text = "M+5,7", .pass = true, .pen = {5, 7}},
    {.name = "SignsRunTogether", .text = "M+5-7", .pass = false},
    {.name = "WordThenSignOnly", .text = "M-", .pass = false},
    {.name = "LeadingSignNoWord", .text = "-5 7", .pass = false},
    {.name = "Fraction", .text = "M 1.9,-1.9", .pass = true, .pen = {1, -1}},
    {.name = "LeadingPoint", .text = "M .5,-.9", .pass = true, .pen = {0, 0}},
    {.name = "TrailingPoint", .text = "M 7.,2", .pass = true, .pen = {7, 2}},
    {.name = "Exponent", .text = "M 1e2,25e-1", .pass = true, .pen = {100, 2}},
    {.name = "ExponentSigns", .text = "M 2.5E+1,-3.99e0", .pass = true, .pen = {25, -3}},
    {.name = "ExponentWithoutDigits", .text = "M 1e,2", .pass = false},
    {.name = "PointAlone", .text = "M .,2", .pass = false},
    {.name = "TwoPoints", .text = "M 1.2.3,2", .pass = false},
    {.name = "CommaIsNeverDecimal", .text = "M 1,5 2", .pass = true, .pen = {1, 5}},
    {.name = "LetterInNumber", .text = "M 1x,2", .pass = false},
    {.name = "HexIsNotANumber", .text = "M 0x10,2", .pass = false},
    {.name = "InfinityIsNotANumber", .text = "M inf,2", .pass = false},
    {.name = "MissingParameter", .text = "M 3", .pass = false},
    {.name = "NoParameters", .text = "M", .pass = false},
    {.name = "SurplusIgnored", .text = "M 3 4 5 6 junk", .pass = true, .pen = {3, 4}},
    {.name = "LowBitsOfLargeValue",
     .text = "M 4294967306,-4294967306",
     .pass = true,
     .pen = {10, -10}},
    {.name = "Int64Max", .text = "M 9223372036854775807,0", .pass = true, .pen = {-1, 0}},
    {.name = "Int64Min", .text = "M -9223372036854775808,0", .pass = true, .pen = {0, 0}},
    {.name = "BeyondInt64", .text = "M 9223372036854775808,0", .pass = false},
    {.name = "BeyondInt64ByExponent", .text = "M 1e19,0", .pass = false},
    {.name = "HugeExponent", .text = "M 1e99999999999999999999,0", .pass = false},
    {.name = "TinyValue", .text = "M 1e-99999999999999999999,0", .pass = true, .pen = {0, 0}},
    {.name = "ZeroWithHugeExponent", .text = "M 0e999999,4", .pass = true, .pen = {0, 4}},
    {.name = "LongFractionTruncates",
     .text = "M 2.99999999999999999999999,4",
     .pass = true,
     .pen = {2, 4}},
    {.name = "WordWithTrailingDigit", .text = "C0,0,10,10", .pass = false},
    {.name = "Abbreviation", .text = "MOV 1 2", .pass = false},
    {.name = "UnknownWord", .text = "CIRCLE 1,2,3", .pass = false},
    {.name = "UnknownLetter", .text = "X 1 2", .pass = false},
    {.name = "OnlySeparators", .text = " ,; \t", .pass = false},
    {.name = "NoText", .text = "", .pass = false},
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, PassesOrFails) {
    const ParseCase& c = GetParam();
    Drawing d;
    // Puts the pen at a known point, because a refused line is recognised below by the pen still
    // being at (0, 0).
    d.layer.moveTo(0, 0);
    const std::string line = Cmd(c.text);
    const std::string out = d.feed(line);
    // One line gives exactly one verdict, and its text is the body without the DLE and the CR.
    EXPECT_EQ(d.verdicts(), (Verdicts{{.pass = c.pass, .line = c.text}}));
    if (c.pass) {
        // A line that was carried out is consumed whole, makes the overlay visible and arms the
        // dropping of the next line feed.
        EXPECT_EQ(out, "");
        EXPECT_EQ(d.layer.penX(), c.pen.x);
        EXPECT_EQ(d.layer.penY(), c.pen.y);
        EXPECT_TRUE(d.overlayVisible);
        EXPECT_TRUE(d.gfx.swallowingLf());
    } else {
        // A refused line comes back complete, with its DLE and CR, and has no side effect on the
        // pen, the visibility or the line feed flag.
        EXPECT_EQ(out, line);
        EXPECT_EQ(d.layer.penX(), 0);
        EXPECT_EQ(d.layer.penY(), 0);
        EXPECT_FALSE(d.overlayVisible);
        EXPECT_FALSE(d.gfx.swallowingLf());
    }
    // Whatever the outcome, the CR ends the collecting and leaves no bytes behind for the next
    // line.
    EXPECT_FALSE(d.gfx.inCommand());
    EXPECT_TRUE(d.gfx.buffer().empty());
}

// GoogleTest builds the test names from the case names, so these must be unique and consist of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Gfx, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

// One overlay with its parser per test.
class GraphicsParser : public ::testing::Test {
  protected:
    Drawing d;
};

TEST_F(GraphicsParser, OrdinaryBytesPassStraightThrough) {
    std::string all;
    for (int b = 0; b < 256; ++b) {
        // 16 is DLE, which opens a command line and would hold back the bytes after it. LF can
        // stay in, because no line has passed yet and so none is due to be dropped.
        if (b != 16) all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(d.feed(all), all);
    EXPECT_TRUE(d.verdicts().empty());
}

TEST_F(GraphicsParser, EachCommandReachesItsOperation) {
    d.run({"PLOT 10,20", "P 11 20"});
    EXPECT_EQ(d.px(10, 20), d.pen());
    EXPECT_EQ(d.px(11, 20), d.pen());
    d.run({"PLOT 1.9 -1.9"});  // (1, -1) is off the overlay: nothing to see, still carried out
    d.run({"PLOT 1e2 5"});
    EXPECT_EQ(d.px(100, 5), d.pen());
    d.run({"L,,0;;0 , 100,100"});
    EXPECT_EQ(d.px(50, 50), d.pen());
    EXPECT_EQ(d.px(100, 100), kBlackPixel);
    // The second line goes on from (100, 100), where the L line ended, so it runs down column 100.
    d.run({"i 0 255 0 2", "d 100 110"});
    EXPECT_EQ(d.layer.penWidth(), 2);
    EXPECT_EQ(d.px(100, 105), makePixel(0, 255, 0));
    // The outline and the fill share one pen colour, which is what stops the fill at the circle
    // around (50, 50) and keeps (150, 150) black.
    d.run({"c 0 0 639 287", "a 0 0 100 100 0 0", "f 50 50"});
    EXPECT_EQ(d.px(50, 50), makePixel(0, 255, 0));
    EXPECT_EQ(d.px(150, 150), kBlackPixel);
    // The region moves 200 to the right, so the filled point (50, 50) lands on (250, 50) and its
    // old place falls in the blanked band.
    d.run({"SCROLL 0 0 639 287 200 0"});
    EXPECT_EQ(d.px(250, 50), makePixel(0, 255, 0));
    EXPECT_EQ(d.px(50, 50), kBlackPixel);
    EXPECT_EQ(d.verdicts().size(), 11u);
}

TEST_F(GraphicsParser, SizeQueryRepliesInOneWrite) {
    // Nothing comes back, neither the query nor the LF after it; the answer goes to the host
    // instead.
    EXPECT_EQ(d.feed(Cmd("?") + "\n"), "");
    ASSERT_EQ(d.host.writes.size(), 1u);
    EXPECT_EQ(d.host.writes[0], "640, 288\r");
    EXPECT_EQ(d.verdicts(), Verdicts{pass("?")});
    EXPECT_TRUE(d.overlayVisible);

    d.feed(Cmd("?-5"));  // the -5 is surplus
    ASSERT_EQ(d.host.writes.size(), 2u);
    EXPECT_EQ(d.host.writes[1], "640, 288\r");

    d.layer.resize(1000, 450);
    d.host.online = false;  // the reply is lost, the line still counts
    EXPECT_EQ(d.feed(Cmd("?")), "");
    ASSERT_EQ(d.host.writes.size(), 3u);
    EXPECT_EQ(d.host.writes[2], "1000, 450\r");
    EXPECT_EQ(d.verdicts().back(), pass("?"));
}

// DLE + 248 + CR = 250 bytes.
const std::string kLongestBody = "P 10 20" + std::string(241, ' ');

// The 241 trailing spaces are separators, so they bring the line up to the limit without changing
// its meaning.
TEST_F(GraphicsParser, LongestLineIs250Bytes) {
    ASSERT_EQ(Cmd(kLongestBody).size(), 250u);
    EXPECT_EQ(d.feed(Cmd(kLongestBody)), "");
    EXPECT_EQ(d.px(10, 20), d.pen());
}

TEST_F(GraphicsParser, The251stByteRejectsTheLineEvenWhenItIsTheCr) {
    const std::string line = Cmd(kLongestBody + " ");
    ASSERT_EQ(line.size(), 251u);
    EXPECT_EQ(d.feed(line), line);
    EXPECT_EQ(d.px(10, 20), kBlackPixel);
    // The logged text leaves out the first and the last of the 251 bytes, here the DLE and the CR,
    // which makes 249.
    EXPECT_EQ(d.verdicts(), Verdicts{fail(line.substr(1, 249))});
}

TEST_F(GraphicsParser, WithoutACrTheLineGoesBackOnIts251stByte) {
    // The CR after it is plain text.
    const std::string bytes = "\x10" + std::string(250, 'x');
    // The first 250 bytes are still held back; the one fed next releases them all together.
    EXPECT_EQ(d.feed(bytes.substr(0, 250)), "");
    EXPECT_EQ(d.feed(bytes.substr(250)), bytes);
    EXPECT_FALSE(d.gfx.inCommand());
    // There is no CR to leave out here, yet the last byte is still missing from the log: 251 bytes
    // less the DLE and the final x are 249.
    EXPECT_EQ(d.verdicts(), Verdicts{fail(std::string(249, 'x'))});
    EXPECT_EQ(d.feed("\rP"), "\rP");
}

TEST_F(GraphicsParser, DleInsideALineIsASeparator) {
    // The literal is split so that the 2 is not taken into the hex escape before it.
    EXPECT_EQ(d.feed("\x10P 1\x10"
                     "2\r"),
              "");
    EXPECT_EQ(d.px(1, 2), d.pen());
    EXPECT_EQ(d.verdicts(), Verdicts{pass("P 1\x10"
                                          "2")});
}

TEST_F(GraphicsParser, NothingComesBackWhileALineIsCollected) {
    const std::string line = Cmd("LINE 1 2 3 4");
    // Stops one byte before the CR, since that byte ends the line.
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        EXPECT_EQ(d.feed(line.substr(i, 1)), "") << i;
        EXPECT_TRUE(d.gfx.inCommand());
    }
    EXPECT_EQ(d.feed("\r"), "");
    EXPECT_FALSE(d.gfx.inCommand());
}

TEST_F(GraphicsParser, FirstLineFeedAfterAPassIsDropped) {
    d.run({"PLOT 1 1"});
    // The flag outlasts the ordinary text "ok\r" and is used up by the first LF, whenever that
    // comes.
    EXPECT_EQ(d.feed("ok\r\n"), "ok\r");
    EXPECT_EQ(d.feed("\n"), "\n");
    EXPECT_FALSE(d.gfx.swallowingLf());

    // A failed line leaves the flag alone in both directions.
    d.run({"PLOT 2 2"});
    // The flag set by PLOT survives this refused line, so one of the two line feeds below is
    // dropped. In the last check the flag is clear, and the refused line does not set it.
    EXPECT_EQ(d.feed(Cmd("BAD")), Cmd("BAD"));
    EXPECT_EQ(d.feed("\n\n"), "\n");
    EXPECT_EQ(d.feed(Cmd("BAD") + "\n"), Cmd("BAD") + "\n");
}

TEST_F(GraphicsParser, SwallowedLineFeedMayFallInsideTheNextLine) {
    d.run({"PLOT 1 1"});
    // The LF is taken out before the byte is collected: the line reads "P 12".
    EXPECT_EQ(d.feed("\x10P 1\n2\r"), "\x10P 12\r");
    // "P 12" has one parameter where two are needed, so the line fails. It goes back without the
    // LF, which had already used up the flag, and so the next LF passes.
    EXPECT_EQ(d.verdicts().back(), fail("P 12"));
    EXPECT_EQ(d.feed("\n"), "\n");
}

TEST_F(GraphicsParser, FailedLineIsReturnedAsReceived) {
    const std::string line =
        "\x10"
        "bogus, 1;\x01 2\r";
    // The text on both sides keeps its place around the returned line.
    EXPECT_EQ(d.feed("ab" + line + "cd"), "ab" + line + "cd");
    EXPECT_EQ(d.verdicts(), Verdicts{fail("bogus, 1;\x01 2")});
    EXPECT_EQ(d.feed(Cmd("")), "\x10\r");
    EXPECT_EQ(d.verdicts().back(), fail(""));
}

TEST_F(GraphicsParser, LogEntriesFollowTheLogsOwnSwitch) {
    // With the log hidden no entry is recorded, but lines are carried out or returned just the
    // same.
    d.log.setVisible(false);
    d.run({"PLOT 1 1"});
    EXPECT_EQ(d.feed(Cmd("BAD")), Cmd("BAD"));
    EXPECT_TRUE(d.log.lines().empty());
    EXPECT_EQ(d.px(1, 1), d.pen());
}

}  // namespace
}  // namespace tarvik::gfxtest
