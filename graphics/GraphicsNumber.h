// Reading one numeric parameter of a graphics command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarvik {

// Reads text of the form [sign] digits [. digits] [(E|e) [sign] digits] (the digits may
// stand before the point, after it or both) and truncates its value toward zero. The
// decimal separator is always ".", never the locale's. Values beyond the signed 64-bit
// range, empty text and anything else give nullopt; a value that fits 64 bits but not 32
// keeps its low 32 bits.
std::optional<std::int32_t> parseGraphicsNumber(std::string_view text);

}  // namespace tarvik
