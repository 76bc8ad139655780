// How a port:baud choice text is taken apart, pre-selected in the connect dialog and
// turned into the line settings the port is opened with.
#pragma once

#include <functional>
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

// When the text after the last colon is an integer (a sign and digits, however many), it
// is the speed and everything before that colon the port, so that a port whose name holds
// colons (the names under /dev/serial/by-path/) can be given with a speed; a speed out of
// range is then reported by the line settings, not taken for part of the name. Otherwise
// the port is everything before the first colon and the speed everything after it. No
// colon, no split. Neither part is trimmed.
struct PortAndSpeed {
    std::string port;
    std::string speed;
};
std::optional<PortAndSpeed> splitChoice(std::string_view choice);

// The choice for a port given on the command line as PORT or PORT:BAUD: unchanged when it
// ends in an integer. The whole text is the port, at the default speed, when it has no
// colon, or when `isPort` finds a port of that whole name (one whose name holds colons).
// Any other text is unchanged too and taken apart like a typed choice, so that "PORT:abc"
// or "PORT:" is reported as a speed that is not one.
std::string commandLineChoice(std::string_view argument,
                              const std::function<bool(const std::string&)>& isPort);

// The dialog's reading of a saved choice: a speed that is no integer, or a choice with no
// colon, becomes "38400".
PortAndSpeed dialogPreselection(std::string_view choice);

// Index of the first item equal to `text` (case included), or `fallback` if none is.
int preselectIndex(const std::vector<std::string>& items, std::string_view text, int fallback);

// The line settings text for a speed as the user gave it.
std::string modeText(std::string_view speed);

}  // namespace tarvik
