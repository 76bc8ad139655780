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

constexpr const char* kPass = "PASS: <DLE>";
constexpr const char* kFail = "FAIL: <DLE>";

// Log lines without the running number in front.
std::vector<std::string> entries(const CommandLog& log) {
    std::vector<std::string> out;
    for (const std::string& l : log.lines()) out.push_back(l.substr(8));
    return out;
}

struct ParseCase {
    const char* name;
    std::string text;  // between DLE and CR
    bool pass;
    int penX = 0;  // where MOVETO lines leave the pen
    int penY = 0;
};

const ParseCase kParseCases[] = {
    {"LowerCaseWord", "moveto 3 4", true, 3, 4},
    {"MixedCaseWord", "MoveTo 3,4", true, 3, 4},
    {"LowerCaseLetter", "m 3 4", true, 3, 4},
    {"RunsOfMixedSeparators", "M,,3;; ,\t4", true, 3, 4},
    {"ControlBytesSeparate",
     "M\x01\x1f"
     "3\x0b\x10\x00"
     "4\x1b"s,
     true, 3, 4},
    {"DeleteIsNotASeparator", "M 3 4\x7f", false},
    {"HighBytesAreNotSeparators",
     "M 3\xa0"
     "4",
     false},
    {"SignAfterWordMinus", "M-5,7", true, -5, 7},
    {"SignAfterWordPlus", "M+5,7", true, 5, 7},
    {"SignsRunTogether", "M+5-7", false},
    {"WordThenSignOnly", "M-", false},
    {"LeadingSignNoWord", "-5 7", false},
    {"Fraction", "M 1.9,-1.9", true, 1, -1},
    {"LeadingPoint", "M .5,-.9", true, 0, 0},
    {"TrailingPoint", "M 7.,2", true, 7, 2},
    {"Exponent", "M 1e2,25e-1", true, 100, 2},
    {"ExponentSigns", "M 2.5E+1,-3.99e0", true, 25, -3},
    {"ExponentWithoutDigits", "M 1e,2", false},
    {"PointAlone", "M .,2", false},
    {"TwoPoints", "M 1.2.3,2", false},
    {"CommaIsNeverDecimal", "M 1,5 2", true, 1, 5},
    {"LetterInNumber", "M 1x,2", false},
    {"HexIsNotANumber", "M 0x10,2", false},
    {"InfinityIsNotANumber", "M inf,2", false},
    {"MissingParameter", "M 3", false},
    {"NoParameters", "M", false},
    {"SurplusIgnored", "M 3 4 5 6 junk", true, 3, 4},
    {"LowBitsOfLargeValue", "M 4294967306,-4294967306", true, 10, -10},
    {"Int64Max", "M 9223372036854775807,0", true, -1, 0},
    {"Int64Min", "M -9223372036854775808,0", true, 0, 0},
    {"BeyondInt64", "M 9223372036854775808,0", false},
    {"BeyondInt64ByExponent", "M 1e19,0", false},
    {"HugeExponent", "M 1e99999999999999999999,0", false},
    {"TinyValue", "M 1e-99999999999999999999,0", true, 0, 0},
    {"ZeroWithHugeExponent", "M 0e999999,4", true, 0, 4},
    {"LongFractionTruncates", "M 2.99999999999999999999999,4", true, 2, 4},
    {"WordWithTrailingDigit", "C0,0,10,10", false},
    {"Abbreviation", "MOV 1 2", false},
    {"UnknownWord", "CIRCLE 1,2,3", false},
    {"UnknownLetter", "X 1 2", false},
    {"OnlySeparators", " ,; \t", false},
    {"Empty", "", false},
};

// Failures name the case rather than dump its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << c.name;
}

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, PassesOrFails) {
    const ParseCase& c = GetParam();
    Drawing d;
    d.layer.moveTo(0, 0);
    const std::string line = Cmd(c.text);
    const std::string out = d.feed(line);
    ASSERT_EQ(d.log.lines().size(), 1u);
    if (c.pass) {
        EXPECT_EQ(out, "");
        EXPECT_EQ(entries(d.log)[0], kPass + c.text);
        EXPECT_EQ(d.layer.penX(), c.penX);
        EXPECT_EQ(d.layer.penY(), c.penY);
        EXPECT_TRUE(d.overlayVisible);
        EXPECT_TRUE(d.gfx.swallowingLf());
    } else {
        EXPECT_EQ(out, line);
        EXPECT_EQ(entries(d.log)[0], kFail + c.text);
        EXPECT_EQ(d.layer.penX(), 0);
        EXPECT_EQ(d.layer.penY(), 0);
        EXPECT_FALSE(d.overlayVisible);
        EXPECT_FALSE(d.gfx.swallowingLf());
    }
    EXPECT_FALSE(d.gfx.inCommand());
    EXPECT_TRUE(d.gfx.buffer().empty());
}

INSTANTIATE_TEST_SUITE_P(Gfx, ParseTable, ::testing::ValuesIn(kParseCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(GraphicsParser, OrdinaryBytesPassStraightThrough) {
    Drawing d;
    std::string all;
    for (int b = 0; b < 256; ++b) {
        if (b != 16) all.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(d.feed(all), all);
    EXPECT_TRUE(d.log.lines().empty());
}

TEST(GraphicsParser, EachCommandReachesItsOperation) {
    Drawing d;
    d.run({"PLOT 10,20", "P 11 20"});
    EXPECT_EQ(d.px(10, 20), d.pen());
    EXPECT_EQ(d.px(11, 20), d.pen());
    d.run({"PLOT 1.9 -1.9"});  // (1, -1) is off the overlay: nothing to see, still carried out
    d.run({"PLOT 1e2 5"});
    EXPECT_EQ(d.px(100, 5), d.pen());
    d.run({"L,,0;;0 , 100,100"});
    EXPECT_EQ(d.px(50, 50), d.pen());
    EXPECT_EQ(d.px(100, 100), kBlackPixel);
    d.run({"i 0 255 0 2", "d 100 110"});
    EXPECT_EQ(d.layer.penWidth(), 2);
    EXPECT_EQ(d.px(100, 105), makePixel(0, 255, 0));
    d.run({"c 0 0 639 287", "a 0 0 100 100 0 0", "f 50 50"});
    EXPECT_EQ(d.px(50, 50), makePixel(0, 255, 0));
    EXPECT_EQ(d.px(150, 150), kBlackPixel);
    d.run({"SCROLL 0 0 639 287 200 0"});
    EXPECT_EQ(d.px(250, 50), makePixel(0, 255, 0));
    EXPECT_EQ(d.px(50, 50), kBlackPixel);
    EXPECT_EQ(d.log.lines().size(), 11u);
}

TEST(GraphicsParser, SizeQueryRepliesInOneWrite) {
    Drawing d;
    EXPECT_EQ(d.feed(Cmd("?") + "\n"), "");
    ASSERT_EQ(d.host.writes.size(), 1u);
    EXPECT_EQ(d.host.writes[0], "640, 288\r");
    EXPECT_EQ(entries(d.log), std::vector<std::string>{kPass + "?"s});
    EXPECT_TRUE(d.overlayVisible);

    d.feed(Cmd("?-5"));  // the -5 is surplus
    ASSERT_EQ(d.host.writes.size(), 2u);
    EXPECT_EQ(d.host.writes[1], "640, 288\r");

    d.layer.resize(1000, 450);
    d.host.online = false;  // the reply is lost, the line still counts
    EXPECT_EQ(d.feed(Cmd("?")), "");
    ASSERT_EQ(d.host.writes.size(), 3u);
    EXPECT_EQ(d.host.writes[2], "1000, 450\r");
    EXPECT_EQ(entries(d.log).back(), kPass + "?"s);
}

TEST(GraphicsParser, LongestLineIs250Bytes) {
    const std::string body = "P 10 20" + std::string(241, ' ');  // DLE + 248 + CR = 250
    {
        Drawing d;
        ASSERT_EQ(Cmd(body).size(), 250u);
        EXPECT_EQ(d.feed(Cmd(body)), "");
        EXPECT_EQ(d.px(10, 20), d.pen());
    }
    {
        // The 251st byte rejects the line even when it is the CR.
        Drawing d;
        const std::string line = Cmd(body + " ");
        ASSERT_EQ(line.size(), 251u);
        EXPECT_EQ(d.feed(line), line);
        EXPECT_EQ(d.px(10, 20), kBlackPixel);
        EXPECT_EQ(entries(d.log), std::vector<std::string>{kFail + line.substr(1, 249)});
    }
    {
        // Without a CR the line goes back on its 251st byte; the CR after it is plain text.
        Drawing d;
        const std::string bytes = "\x10" + std::string(250, 'x');
        EXPECT_EQ(d.feed(bytes.substr(0, 250)), "");
        EXPECT_EQ(d.feed(bytes.substr(250)), bytes);
        EXPECT_FALSE(d.gfx.inCommand());
        EXPECT_EQ(entries(d.log), std::vector<std::string>{kFail + std::string(249, 'x')});
        EXPECT_EQ(d.feed("\rP"), "\rP");
    }
}

TEST(GraphicsParser, DleInsideALineIsASeparator) {
    Drawing d;
    EXPECT_EQ(d.feed("\x10P 1\x10"
                     "2\r"),
              "");
    EXPECT_EQ(d.px(1, 2), d.pen());
    EXPECT_EQ(entries(d.log), std::vector<std::string>{kPass + "P 1\x10"
                                                               "2"s});
}

TEST(GraphicsParser, NothingComesBackWhileALineIsCollected) {
    Drawing d;
    const std::string line = Cmd("LINE 1 2 3 4");
    for (std::size_t i = 0; i + 1 < line.size(); ++i) {
        EXPECT_EQ(d.feed(line.substr(i, 1)), "") << i;
        EXPECT_TRUE(d.gfx.inCommand());
    }
    EXPECT_EQ(d.feed("\r"), "");
    EXPECT_FALSE(d.gfx.inCommand());
}

TEST(GraphicsParser, FirstLineFeedAfterAPassIsDropped) {
    Drawing d;
    d.run({"PLOT 1 1"});
    EXPECT_EQ(d.feed("ok\r\n"), "ok\r");
    EXPECT_EQ(d.feed("\n"), "\n");
    EXPECT_FALSE(d.gfx.swallowingLf());

    // A failed line leaves the flag alone in both directions.
    d.run({"PLOT 2 2"});
    EXPECT_EQ(d.feed(Cmd("BAD")), Cmd("BAD"));
    EXPECT_EQ(d.feed("\n\n"), "\n");
    EXPECT_EQ(d.feed(Cmd("BAD") + "\n"), Cmd("BAD") + "\n");
}

TEST(GraphicsParser, SwallowedLineFeedMayFallInsideTheNextLine) {
    Drawing d;
    d.run({"PLOT 1 1"});
    // The LF is taken out before the byte is collected: the line reads "P 12".
    EXPECT_EQ(d.feed("\x10P 1\n2\r"), "\x10P 12\r");
    EXPECT_EQ(entries(d.log).back(), kFail + "P 12"s);
    EXPECT_EQ(d.feed("\n"), "\n");
}

TEST(GraphicsParser, FailedLineIsReturnedAsReceived) {
    Drawing d;
    const std::string line =
        "\x10"
        "bogus, 1;\x01 2\r";
    EXPECT_EQ(d.feed("ab" + line + "cd"), "ab" + line + "cd");
    EXPECT_EQ(entries(d.log), std::vector<std::string>{kFail + "bogus, 1;\x01 2"s});
    EXPECT_EQ(d.feed(Cmd("")), "\x10\r");
    EXPECT_EQ(entries(d.log).back(), kFail);
}

TEST(GraphicsParser, LogEntriesFollowTheLogsOwnSwitch) {
    Drawing d;
    d.log.setVisible(false);
    d.run({"PLOT 1 1"});
    EXPECT_EQ(d.feed(Cmd("BAD")), Cmd("BAD"));
    EXPECT_TRUE(d.log.lines().empty());
    EXPECT_EQ(d.px(1, 1), d.pen());
}

}  // namespace
}  // namespace tarvik::gfxtest
