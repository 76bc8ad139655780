#include "escape/EscapeParams.h"

#include <cstdint>
#include <limits>

namespace tarvik {

namespace {

constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A run of decimal digits as a signed 32-bit value; nullopt when it does not fit.
std::optional<int> decimal(std::string_view digits) {
    std::int64_t v = 0;
    for (char ch : digits) {
        if (!isDigit(ch)) return std::nullopt;
        v = v * 10 + (ch - '0');
        if (v > kIntMax) return std::nullopt;
    }
    return static_cast<int>(v);
}

}  // namespace

int paramCount(std::string_view text) {
    if (text.empty()) return 0;
    int fields = 1;
    for (char ch : text) {
        if (ch == ';') {
            ++fields;
        } else if (!isDigit(ch)) {
            return -1;
        }
    }
    return fields;
}

int paramValue(std::string_view text, int n) {
    // Fields are a few characters long: a plain walk beats a library search per field.
    std::size_t start = 0;
    for (int field = 1; field < n; ++field) {
        while (start < text.size() && text[start] != ';') ++start;
        if (start == text.size()) return 0;
        ++start;
    }
    std::size_t end = start;
    while (end < text.size() && text[end] != ';') ++end;
    return decimal(text.substr(start, end - start)).value_or(0);
}

std::optional<int> singleParam(std::string_view text) {
    return decimal(text);
}

}  // namespace tarvik
