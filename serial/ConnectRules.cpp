#include "serial/ConnectRules.h"

#include <charconv>
#include <cstdint>

namespace tarvik {

namespace {

// An optional sign and decimal digits that fit a 32-bit integer, nothing else.
bool IsInteger(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

}  // namespace

std::optional<PortAndSpeed> splitChoice(std::string_view choice) {
    const auto last = choice.rfind(':');
    if (last == std::string_view::npos) return std::nullopt;
    const auto colon = IsInteger(choice.substr(last + 1)) ? last : choice.find(':');
    return PortAndSpeed{std::string(choice.substr(0, colon)),
                        std::string(choice.substr(colon + 1))};
}

std::string commandLineChoice(std::string_view argument) {
    const auto last = argument.rfind(':');
    if (last != std::string_view::npos && IsInteger(argument.substr(last + 1))) {
        return std::string(argument);
    }
    return std::string(argument) + ":" + std::string(kSpeeds[kDefaultSpeedIndex]);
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

std::string modeText(std::string_view speed) {
    return "baud=" + std::string(speed) + " parity=n data=8 stop=1";
}

}  // namespace tarvik
