// How a port:baud choice text is taken apart, pre-selected in the connect dialog and
// turned into the line settings the port is opened with.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik {

// The dialog's speeds, in their order; index 9 is the default.
inline constexpr std::string_view kSpeeds[] = {
    "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",   "14400",
    "19200", "38400", "57600", "115200", "230400", "460800", "921600",
};
inline constexpr int kDefaultSpeedIndex = 9;

// The port is everything before the first colon, the speed everything after it; no
// colon, no split. Neither part is trimmed.
struct PortAndSpeed {
    std::string port;
    std::string speed;
};
std::optional<PortAndSpeed> splitChoice(std::string_view choice);

// The dialog's reading of a saved choice: a speed that is no integer, or a choice with no
// colon, becomes "38400".
PortAndSpeed dialogPreselection(std::string_view choice);

// Index of the first item equal to `text` (case included), or `fallback` if none is.
int preselectIndex(const std::vector<std::string>& items, std::string_view text, int fallback);

// The line settings text for a speed as the user gave it.
std::string modeText(std::string_view speed);

}  // namespace tarvik
