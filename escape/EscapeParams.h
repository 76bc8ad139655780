// The parameter text of a CSI sequence: the bytes between "ESC [" (and its marker) and
// the final byte, read into numbers as it is collected. The parser adds each byte as it
// arrives, so a handler finds its fields counted and converted and never walks the text.
// Inline: every byte between "ESC [" and the final byte goes through add.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tarvik {

class CsiParams {
  public:
    // Fields kept with their numbers; a sequence's text cannot hold more.
    static constexpr int kMaxFields = 250;

    // No text yet.
    void clear() {
        separators_ = 0;
        last_ = 0;
        any_ = false;
        wellFormed_ = true;
        values_[0] = 0;
    }

    // One byte of the text.
    void add(char ch) {
        const unsigned digit = static_cast<unsigned char>(ch) - unsigned{'0'};
        if (digit <= 9) {
            addDigit(digit);
        } else if (ch == ';') {
            addSeparator();
        } else {
            addOther();
        }
    }
    // The same, for a byte already known to be a digit (0-9), ';' or anything else.
    void addDigit(unsigned digit) {
        any_ = true;
        values_[last_] = appendDigit(values_[last_], static_cast<int>(digit));
    }
    void addSeparator() {
        any_ = true;
        ++separators_;
        // Fields beyond the last slot share it; only a text longer than a sequence can
        // have them.
        if (last_ + 1 < kMaxFields) ++last_;
        values_[last_] = 0;
    }
    void addOther() {
        any_ = true;
        wellFormed_ = false;
    }

    // What add() leaves after a text of digits with at most one ";": `any` for a text that
    // is not empty, `second` read only when there is a separator.
    void setPlain(bool any, int separators, int first, int second) {
        separators_ = separators;
        last_ = separators;
        any_ = any;
        wellFormed_ = true;
        values_[0] = first;
        values_[1] = second;
    }

    // How many ";"-separated fields; 0 for no text, -1 when a byte is not a digit or ";".
    int count() const {
        if (!wellFormed_) return -1;
        return any_ ? separators_ + 1 : 0;
    }
    // Field n (1-based) as a number; 0 when it is empty, missing or beyond 32 bits.
    int value(int n) const {
        if (n < 1 || n > last_ + 1) return 0;
        const int v = values_[n - 1];
        return v == kTooBig ? 0 : v;
    }
    // The whole text as one number (empty is 0); nullopt for anything but digits that fit.
    std::optional<int> single() const {
        // One test for the three ways to fail: every sequence with a count comes here.
        if (!wellFormed_ | (separators_ != 0) | (values_[0] == kTooBig)) return std::nullopt;
        return values_[0];
    }

  private:
    // A field that does not fit in a signed 32-bit value.
    static constexpr int kTooBig = -1;

    // Branch-light: a field once too big stays too big.
    static int appendDigit(int v, int digit) {
        constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
        const std::int64_t next = static_cast<std::int64_t>(v) * 10 + digit;
        return v == kTooBig || next > kIntMax ? kTooBig : static_cast<int>(next);
    }

    int separators_ = 0;
    int last_ = 0;  // the slot of the field being read
    bool any_ = false;
    bool wellFormed_ = true;
    std::array<int, kMaxFields> values_{};
};

// A parameter text read from eight bytes at once (the first one in the lowest byte):
// `length` bytes of digits with at most one ';' among them, then a byte that is neither.
struct PlainParams {
    int length = -1;  // -1: no such byte among the eight, or a text not of that form
    int separators = 0;
    int first = 0;   // the fields as numbers, empty meaning 0
    int second = 0;  // 0 without a separator
};

namespace detail {

constexpr std::uint64_t kEachByte = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kEachByte * 0x80;
constexpr int kMaxPlainDigits = 4;

// Two fields of four digit values each, the first digit in the lowest byte of its half:
// pairs, then fours, one multiplication each; the numbers come out in the two halves.
inline std::uint64_t twoFourDigits(std::uint64_t v) {
    v = (v * 10 + (v >> 8)) & 0x00FF00FF00FF00FF;
    return (v * 100 + (v >> 16)) & 0x0000FFFF0000FFFF;
}

}  // namespace detail

// No branch depends on the bytes but those that give up (more than one ';', a field of
// more than four digits, no end among the eight), so that sequences of every shape cost
// the same. Fields are right-aligned in the two halves of one word and converted together;
// the zeros in front of them leave their values alone.
inline PlainParams scanPlainParams(std::uint64_t bytes) {
    using detail::kEachByte;
    using detail::kHighBits;
    // Per byte, in its high bit: below 0x80, then a digit, then ';'. The low seven bits
    // plus a constant below 0x80 never carry into the next byte.
    const std::uint64_t low = bytes & ~kHighBits;
    const std::uint64_t ascii = ~bytes & kHighBits;
    const std::uint64_t atLeastZero = low + kEachByte * (0x80 - '0');
    const std::uint64_t aboveNine = low + kEachByte * (0x80 - '9' - 1);
    const std::uint64_t digit = atLeastZero & ~aboveNine & ascii;
    const std::uint64_t semicolon = ~((low ^ (kEachByte * ';')) + kEachByte * 0x7F) & ascii;
    const std::uint64_t stop = ~(digit | semicolon) & kHighBits;
    const std::uint64_t end = stop & (0 - stop);  // the high bit of the first stop
    const std::uint64_t separators = semicolon & (end - 1);
    const int length = std::countr_zero(stop) >> 3;  // 8 when there is no stop
    // With no separator the first field ends where the text does.
    const int split = std::countr_zero(separators | end) >> 3;
    const int secondLen = std::max(length - split - 1, 0);
    if ((stop == 0) | ((separators & (separators - 1)) != 0) | (split > detail::kMaxPlainDigits) |
        (secondLen > detail::kMaxPlainDigits))
        return {};

    const std::uint64_t digits = bytes & (kEachByte * 0x0F);
    // The first field ends at byte 3, the second at byte 7; what lay before the second
    // (the first field and the ';') is masked off.
    const std::uint64_t first = (digits << (32 - 8 * split)) & 0xFFFFFFFF;
    const std::uint64_t beforeSecond = (~std::uint64_t{0} << (8 * (7 - secondLen))) << 8;
    // An empty text shifts by nothing: its second field is masked off whole.
    const std::uint64_t second = (digits << ((8 * (8 - length)) & 63)) & beforeSecond;
    const std::uint64_t values = detail::twoFourDigits(first | second);
    return {length, static_cast<int>(separators != 0), static_cast<int>(values & 0xFFFF),
            static_cast<int>(values >> 32)};
}

// The same rules for a text at hand.
inline CsiParams readParams(std::string_view text) {
    CsiParams p;
    p.clear();
    for (char ch : text) p.add(ch);
    return p;
}
inline int paramCount(std::string_view text) {
    return readParams(text).count();
}
inline int paramValue(std::string_view text, int n) {
    return readParams(text).value(n);
}
inline std::optional<int> singleParam(std::string_view text) {
    return readParams(text).single();
}

}  // namespace tarvik
