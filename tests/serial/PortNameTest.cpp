// Port names are cut by characters, not bytes: a name in another script still reaches its
// device, and the cut never splits a character.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "serial/PortName.h"

namespace tarvik::testing {
namespace {

std::string repeat(std::string_view piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += piece;
    return s;
}

// A name, the most characters it may keep, and what it keeps.
struct CutCase {
    const char* what;
    std::string text;
    std::size_t limit;
    std::string kept;
};

void expectCuts(std::span<const CutCase> cases) {
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(cutToCharacters(c.text, c.limit), c.kept);
    }
}

TEST(CutToCharacters, KeepsWholeCharactersUpToTheLimit) {
    const CutCase cases[] = {
        {.what = "empty", .text = "", .limit = 80, .kept = ""},
        {.what = "shorter", .text = "ttyUSB0", .limit = 80, .kept = "ttyUSB0"},
        {.what = "ASCII", .text = repeat("a", 81), .limit = 80, .kept = repeat("a", 80)},
        {.what = "two bytes", .text = repeat("ä", 81), .limit = 80, .kept = repeat("ä", 80)},
        {.what = "three bytes", .text = repeat("€", 81), .limit = 80, .kept = repeat("€", 80)},
        {.what = "four bytes", .text = repeat("🔌", 81), .limit = 80, .kept = repeat("🔌", 80)},
        {.what = "mixed, cut after a wide one", .text = "aä€🔌b", .limit = 4, .kept = "aä€🔌"},
        {.what = "limit zero", .text = "ä", .limit = 0, .kept = ""},
    };
    expectCuts(cases);
}

// Bytes that are not well-formed UTF-8 still count, one character each, so that no name can
// grow past four bytes a character.
TEST(CutToCharacters, CountsMalformedBytesOneEach) {
    const CutCase cases[] = {
        {.what = "stray continuation bytes",
         .text = repeat("\x80", 10),
         .limit = 3,
         .kept = repeat("\x80", 3)},
        {.what = "lead byte cut short by ASCII", .text = "\xC3z", .limit = 1, .kept = "\xC3"},
        {.what = "lead byte at the end", .text = "ab\xE2\x82", .limit = 3, .kept = "ab\xE2\x82"},
        {.what = "never a lead byte", .text = "\xFF\xFF\xFF", .limit = 2, .kept = "\xFF\xFF"},
    };
    expectCuts(cases);
}

}  // namespace
}  // namespace tarvik::testing
