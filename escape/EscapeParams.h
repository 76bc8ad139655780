// The parameter text of a CSI sequence: the bytes between "ESC [" (and its marker) and
// the final byte. Inline: every sequence the executor carries out reads its parameters
// through these, and they are a few instructions each.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace tarvik {

namespace params_detail {

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of decimal digits as a signed 32-bit value; nullopt when it does not fit.
inline std::optional<int> decimal(std::string_view digits) {
    constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
    std::int64_t v = 0;
    for (char ch : digits) {
        if (!isDigit(ch)) return std::nullopt;
        v = v * 10 + (ch - '0');
        if (v > kIntMax) return std::nullopt;
    }
    return static_cast<int>(v);
}

}  // namespace params_detail

// How many ";"-separated fields; 0 for no text, -1 when a byte is not a digit or ";".
inline int paramCount(std::string_view text) {
    if (text.empty()) return 0;
    int fields = 1;
    for (char ch : text) {
        if (ch == ';') {
            ++fields;
        } else if (!params_detail::isDigit(ch)) {
            return -1;
        }
    }
    return fields;
}

// Field n (1-based) as a number; 0 when it is empty, missing or beyond 32 bits.
inline int paramValue(std::string_view text, int n) {
    // Fields are a few characters long: a plain walk beats a library search per field.
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        while (start < text.size() && text[start] != ';') ++start;
        if (start == text.size()) return 0;
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != ';') ++end;
    return params_detail::decimal(text.substr(start, end - start)).value_or(0);
}

// The whole text as one number (empty is 0); nullopt for anything but digits that fit.
inline std::optional<int> singleParam(std::string_view text) {
    return params_detail::decimal(text);
}

}  // namespace tarvik
