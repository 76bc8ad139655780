// The parameter text of a CSI sequence: the bytes between "ESC [" (and its marker) and
// the final byte, read into numbers as it is collected. The parser adds each byte as it
// arrives, so a handler finds its fields counted and converted and never walks the text.
// Inline: every byte between "ESC [" and the final byte goes through add.
#pragma once

#include <array>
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
