// Reading a whole number written in decimal, as the settings store it as text.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik {

// An optional sign and one or more ASCII digits, nothing else (no blanks): its value when
// that fits a signed 64-bit integer, nothing otherwise. A text that does not fit is no
// number, so that no value ever wraps into range.
std::optional<std::int64_t> decimalInteger(std::string_view text);

}  // namespace tarvik
