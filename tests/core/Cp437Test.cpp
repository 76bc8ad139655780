/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions. Known pairs pin
 * the table down, and a round trip over all 256 bytes shows that the two directions agree. For a
 * character the page lacks, unicodeToCp437() gives nothing, while cp437Bytes() puts a question
 * mark.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "core/Cp437.h"

namespace tarvik::testing {
namespace {

TEST(Cp437, LowHalfIsAsciiAndHighHalfIsThePcSet) {
    for (int b = 0; b < 128; ++b) EXPECT_EQ(cp437ToUnicode(b), char32_t(b));
    const std::pair<std::uint8_t, char32_t> known[] = {
        {0x80, U'Ç'}, {0x9E, U'₧'}, {0x9F, U'ƒ'}, {0xA9, U'⌐'}, {0xB0, U'░'}, {0xB3, U'│'},
        {0xC4, U'─'}, {0xC9, U'╔'}, {0xCE, U'╬'}, {0xDA, U'┌'}, {0xDB, U'█'}, {0xDF, U'▀'},
        {0xE1, U'ß'}, {0xE6, U'µ'}, {0xF9, U'∙'}, {0xFA, U'·'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
    };
    // The plus sign makes the byte print as a number instead of a character.
    for (const auto& [b, cp] : known) EXPECT_EQ(cp437ToUnicode(b), cp) << +b;

    // No character appears twice, and none of the high half is ASCII.
    std::set<char32_t> seen;
    for (int b = 128; b < 256; ++b) {
        EXPECT_GE(cp437ToUnicode(b), 0xA0u) << b;
        // Two bytes sharing a character could not both come back from it, so insert() must find
        // each one new.
        EXPECT_TRUE(seen.insert(cp437ToUnicode(b)).second) << b;
    }
}

TEST(Cp437, EveryByteComesBackFromTheCharacterItShows) {
    std::u32string shown;
    std::string bytes;
    for (int b = 0; b < 256; ++b) {
        EXPECT_EQ(unicodeToCp437(cp437ToUnicode(b)), std::optional<std::uint8_t>(b)) << b;
        shown.push_back(cp437ToUnicode(b));
        bytes.push_back(static_cast<char>(b));
    }
    EXPECT_EQ(cp437Bytes(shown), bytes);
}

TEST(Cp437, CharactersTheCodePageLacksBecomeQuestionMarks) {
    struct Case {
        const char* name;
        std::u32string text;
        std::string bytes;
    };
    // The literal after \x80 is split because a hex escape takes in every hex digit that follows,
    // and the letter a is one.
    const Case cases[] = {
        {.name = "latin1 not in the set", .text = U"\u00C0\u00A9", .bytes = "??"},
        {.name = "euro and a dash", .text = U"1\u20AC\u2013", .bytes = "1??"},
        {.name = "beyond the basic plane", .text = U"a\U0001F600b", .bytes = "a?b"},
        {.name = "next to kept ones",
         .text = U"\u00C7a\u00C0",
         .bytes = "\x80"
                  "a?"},
        {.name = "a question mark stays", .text = U"?", .bytes = "?"},
    };
    for (const Case& c : cases) EXPECT_EQ(cp437Bytes(c.text), c.bytes) << c.name;
    EXPECT_EQ(unicodeToCp437(U'\u00C0'), std::nullopt);
    // 0x110000 is the first value past the end of Unicode.
    EXPECT_EQ(unicodeToCp437(0x110000), std::nullopt);
}

}  // namespace
}  // namespace tarvik::testing
