// A settings value as text, the rule the settings take their integers by before the range
// check: accepted means it is exactly the value the decimal text denotes, worked out here
// a second way; a sign and digits within 64 bits are always accepted; nothing wraps.
#include <algorithm>

#include "core/DecimalText.h"
#include "fuzz/FuzzCheck.h"

using tarvik::fuzz::check;

namespace {

// The value of a sign and digits, worked out digit by digit; nothing beyond 64 bits.
std::optional<std::int64_t> slowValue(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negative = s[0] == '-';
        s.remove_prefix(1);
    }
    if (s.empty() || !std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    unsigned __int128 v = 0;
    for (const char c : s) {
        v = v * 10 + static_cast<unsigned>(c - '0');
        if (v > (static_cast<unsigned __int128>(1) << 63)) return std::nullopt;
    }
    if (!negative && v == (static_cast<unsigned __int128>(1) << 63)) return std::nullopt;
    return negative ? static_cast<std::int64_t>(-static_cast<__int128>(v))
                    : static_cast<std::int64_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = tarvik::fuzz::text(data, size);
    const std::optional<std::int64_t> value = tarvik::decimalInteger(text);
    check(value == slowValue(text));
    return 0;
}
