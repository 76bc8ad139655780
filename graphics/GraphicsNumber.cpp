#include "graphics/GraphicsNumber.h"

#include <algorithm>

namespace tarvik {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Past this an exponent moves every non-zero mantissa of a 250-byte line out of range one
// way or the other, so larger exponents need not be counted exactly.
constexpr std::int64_t kExponentCap = 100000;

// A 19-digit decimal is below 10^19 and so fits an unsigned 64-bit value.
constexpr std::size_t kMaxDigits = 19;

}  // namespace

std::optional<std::int32_t> parseGraphicsNumber(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

    // The mantissa's digits without the point; `fraction` of them stood after it.
    const std::size_t intStart = i;
    while (i < text.size() && isDigit(text[i])) ++i;
    const std::string_view intDigits = text.substr(intStart, i - intStart);
    std::string_view fracDigits;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && isDigit(text[i])) ++i;
        fracDigits = text.substr(fracStart, i - fracStart);
    }
    if (intDigits.empty() && fracDigits.empty()) return std::nullopt;

    std::int64_t exponent = 0;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool expNegative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) expNegative = text[i++] == '-';
        const std::size_t expStart = i;
        while (i < text.size() && isDigit(text[i])) {
            exponent = std::min(exponent * 10 + (text[i] - '0'), kExponentCap);
            ++i;
        }
        if (i == expStart) return std::nullopt;
        if (expNegative) exponent = -exponent;
    }
    if (i != text.size()) return std::nullopt;

    // The value is digits x 10^shift; its integer part is the digits with -shift of them
    // dropped from the end (shift < 0) or with shift zeros appended (shift >= 0).
    const auto digitAt = [&](std::size_t k) {
        return k < intDigits.size() ? intDigits[k] : fracDigits[k - intDigits.size()];
    };
    const std::size_t total = intDigits.size() + fracDigits.size();
    std::size_t first = 0;
    while (first < total && digitAt(first) == '0') ++first;
    const std::int64_t shift = exponent - static_cast<std::int64_t>(fracDigits.size());
    const std::int64_t significant = static_cast<std::int64_t>(total - first);
    const std::int64_t kept = shift >= 0 ? significant : significant + shift;

    std::uint64_t magnitude = 0;
    if (significant > 0 && kept > 0) {
        const std::int64_t length = shift >= 0 ? significant + shift : kept;
        if (length > static_cast<std::int64_t>(kMaxDigits)) return std::nullopt;
        for (std::int64_t k = 0; k < length; ++k) {
            const std::uint64_t d =
                k < kept ? static_cast<std::uint64_t>(digitAt(first + k) - '0') : 0;
            magnitude = magnitude * 10 + d;
        }
    }
    constexpr std::uint64_t kInt64Max = 0x7FFFFFFFFFFFFFFFull;
    if (magnitude > (negative ? kInt64Max + 1 : kInt64Max)) return std::nullopt;
    const std::uint64_t bits = negative ? (~magnitude + 1) : magnitude;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
}

}  // namespace tarvik
