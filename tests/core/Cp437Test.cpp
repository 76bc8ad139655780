#include <gtest/gtest.h>

#include <set>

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
    for (const auto& [b, cp] : known) EXPECT_EQ(cp437ToUnicode(b), cp) << +b;

    // No character appears twice, and none of the high half is ASCII.
    std::set<char32_t> seen;
    for (int b = 128; b < 256; ++b) {
        EXPECT_GE(cp437ToUnicode(b), 0xA0u) << b;
        EXPECT_TRUE(seen.insert(cp437ToUnicode(b)).second) << b;
    }
}

}  // namespace
}  // namespace tarvik::testing
