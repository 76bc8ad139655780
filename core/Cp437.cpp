/*
 * Converts between code page 437 bytes and Unicode through one hand-written table of the upper 128
 * characters. A second table, derived from it at compile time and sorted by character, serves the
 * way back, so the two directions cannot drift apart. Values below 128 pass through unchanged both
 * ways and touch neither table.
 */
#include "core/Cp437.h"

#include <algorithm>
#include <array>
#include <utility>

namespace tarvik {

namespace {

// Bytes 128..255, row by row from 0x80.
constexpr std::array<char16_t, 128> kHighHalf = {
    // 0x80
    0x00C7,
    0x00FC,
    0x00E9,
    0x00E2,
    0x00E4,
    0x00E0,
    0x00E5,
    0x00E7,
    0x00EA,
    0x00EB,
    0x00E8,
    0x00EF,
    0x00EE,
    0x00EC,
    0x00C4,
    0x00C5,
    // 0x90
    0x00C9,
    0x00E6,
    0x00C6,
    0x00F4,
    0x00F6,
    0x00F2,
    0x00FB,
    0x00F9,
    0x00FF,
    0x00D6,
    0x00DC,
    0x00A2,
    0x00A3,
    0x00A5,
    0x20A7,
    0x0192,
    // 0xA0
    0x00E1,
    0x00ED,
    0x00F3,
    0x00FA,
    0x00F1,
    0x00D1,
    0x00AA,
    0x00BA,
    0x00BF,
    0x2310,
    0x00AC,
    0x00BD,
    0x00BC,
    0x00A1,
    0x00AB,
    0x00BB,
    // 0xB0
    0x2591,
    0x2592,
    0x2593,
    0x2502,
    0x2524,
    0x2561,
    0x2562,
    0x2556,
    0x2555,
    0x2563,
    0x2551,
    0x2557,
    0x255D,
    0x255C,
    0x255B,
    0x2510,
    // 0xC0
    0x2514,
    0x2534,
    0x252C,
    0x251C,
    0x2500,
    0x253C,
    0x255E,
    0x255F,
    0x255A,
    0x2554,
    0x2569,
    0x2566,
    0x2560,
    0x2550,
    0x256C,
    0x2567,
    // 0xD0
    0x2568,
    0x2564,
    0x2565,
    0x2559,
    0x2558,
    0x2552,
    0x2553,
    0x256B,
    0x256A,
    0x2518,
    0x250C,
    0x2588,
    0x2584,
    0x258C,
    0x2590,
    0x2580,
    // 0xE0
    0x03B1,
    0x00DF,
    0x0393,
    0x03C0,
    0x03A3,
    0x03C3,
    0x00B5,
    0x03C4,
    0x03A6,
    0x0398,
    0x03A9,
    0x03B4,
    0x221E,
    0x03C6,
    0x03B5,
    0x2229,
    // 0xF0
    0x2261,
    0x00B1,
    0x2265,
    0x2264,
    0x2320,
    0x2321,
    0x00F7,
    0x2248,
    0x00B0,
    0x2219,
    0x00B7,
    0x221A,
    0x207F,
    0x00B2,
    0x25A0,
    0x00A0,
};

// The high half by character, for the way back.
using Reverse = std::array<std::pair<char16_t, std::uint8_t>, 128>;

// Each character is paired with its byte before sorting, because sorting loses the position that
// gave the byte: index 2 holds 0x00E9 and becomes {0x00E9, 130}. Pairs compare by character first,
// which is the order the binary search in unicodeToCp437 relies on.
constexpr Reverse makeReverse() {
    Reverse reverse{};
    for (std::size_t i = 0; i < kHighHalf.size(); ++i) {
        reverse[i] = {kHighHalf[i], static_cast<std::uint8_t>(128 + i)};
    }
    std::sort(reverse.begin(), reverse.end());
    return reverse;
}

constexpr Reverse kReverse = makeReverse();

}  // namespace

char32_t cp437ToUnicode(std::uint8_t b) {
    return b < 128 ? char32_t{b} : char32_t{kHighHalf[b - 128]};
}

std::optional<std::uint8_t> unicodeToCp437(char32_t c) {
    if (c < 128) return static_cast<std::uint8_t>(c);
    // The table holds 16-bit characters, so nothing above 0xFFFF can match, and the narrowing
    // below loses no bits.
    if (c > 0xFFFF) return std::nullopt;
    const auto it = std::lower_bound(kReverse.begin(), kReverse.end(), static_cast<char16_t>(c),
                                     [](const auto& entry, char16_t v) { return entry.first < v; });
    // The search stops at the first entry not less than c, which need not be c: 0x00A4 lands on
    // 0x00A5 and is refused here, while anything above 0x25A0, the largest entry, reaches the end.
    if (it == kReverse.end() || it->first != c) return std::nullopt;
    return it->second;
}

std::string cp437Bytes(std::span<const char32_t> text) {
    std::string bytes;
    bytes.reserve(text.size());
    // Exactly one byte comes out per character, substitutes included, so positions in the result
    // match those in the text.
    for (const char32_t c : text)
        bytes.push_back(static_cast<char>(unicodeToCp437(c).value_or('?')));
    return bytes;
}

}  // namespace tarvik
