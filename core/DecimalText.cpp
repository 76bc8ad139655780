#include "core/DecimalText.h"

#include <charconv>

namespace tarvik {

std::optional<std::int64_t> decimalInteger(std::string_view text) {
    // from_chars takes a minus but no plus; a plus followed by a minus is no number.
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return std::nullopt;
    }
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace tarvik
