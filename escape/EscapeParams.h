// The parameter text of a CSI sequence: the bytes between "ESC [" (and its marker) and
// the final byte.
#pragma once

#include <optional>
#include <string_view>

namespace tarvik {

// How many ";"-separated fields; 0 for no text, -1 when a byte is not a digit or ";".
int paramCount(std::string_view text);
// Field n (1-based) as a number; 0 when it is empty, missing or beyond 32 bits.
int paramValue(std::string_view text, int n);
// The whole text as one number (empty is 0); nullopt for anything but digits that fit.
std::optional<int> singleParam(std::string_view text);

}  // namespace tarvik
