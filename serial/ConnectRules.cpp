/*
 * Splits and completes port:speed texts by testing whether what follows the last colon is an
 * integer. The splitting and the command line share that test, so a port name completed with the
 * default speed splits back into the same name.
 */
#include "serial/ConnectRules.h"

#include <algorithm>

namespace tarvik {

namespace {

// An optional sign and decimal digits, however many, nothing else: the text a user meant
// as a speed, whether or not it is one the port can take.
bool IsInteger(std::string_view s) {
    // Only one sign is dropped, so "+" alone leaves nothing and is refused, as is "+-5".
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::optional<PortAndSpeed> splitChoice(std::string_view choice) {
    const auto last = choice.rfind(':');
    if (last == std::string_view::npos) return std::nullopt;
    // "a:b:9600" gives port "a:b" and speed "9600"; "a:b:c" gives "a" and "b:c".
    const auto colon = IsInteger(choice.substr(last + 1)) ? last : choice.find(':');
    return PortAndSpeed{std::string(choice.substr(0, colon)),
                        std::string(choice.substr(colon + 1))};
}

std::string commandLineChoice(std::string_view argument,
                              const std::function<bool(const std::string&)>& isPort) {
    const auto last = argument.rfind(':');
    const std::string whole(argument);
    // isPort is asked only when there is a colon and no integer after the last one.
    const bool wholeIsPort =
        last == std::string_view::npos || (!IsInteger(argument.substr(last + 1)) && isPort(whole));
    return wholeIsPort ? whole + ":" + std::string(kSpeeds[kDefaultSpeedIndex]) : whole;
}

PortAndSpeed dialogPreselection(std::string_view choice) {
    auto split = splitChoice(choice);
    if (!split) return {std::string(choice), "38400"};
    if (!IsInteger(split->speed)) split->speed = "38400";
    return *split;
}

int preselectIndex(const std::vector<std::string>& items, std::string_view text, int fallback) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) return static_cast<int>(i);
    }
    return fallback;
}

// The speed goes in unchecked; parseLineSettings refuses one such as "+9600".
std::string modeText(std::string_view speed) {
    return "baud=" + std::string(speed) + " parity=n data=8 stop=1";
}

}  // namespace tarvik
