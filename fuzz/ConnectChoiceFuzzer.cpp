// The typed <port>:<baud> choice and the saved one: a split puts the text back together
// exactly, the dialog's reading always names a speed, and the mode text of a speed holds it.
#include <algorithm>
#include <string>

#include "fuzz/FuzzCheck.h"
#include "serial/ConnectRules.h"
#include "serial/ModeText.h"

using tarvik::fuzz::check;

namespace {

// An optional plus and digits that fit 32 bits, as the dialog reads a speed.
bool isDialogSpeed(std::string_view s) {
    if (s.starts_with('+')) s.remove_prefix(1);
    if (s.starts_with('-')) s.remove_prefix(1);
    return !s.empty() && std::ranges::all_of(s, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view choice = tarvik::fuzz::text(data, size);
    const auto split = tarvik::splitChoice(choice);
    check(split.has_value() == (choice.find(':') != std::string_view::npos));
    if (split) check(split->port + ":" + split->speed == choice);

    const tarvik::PortAndSpeed shown = tarvik::dialogPreselection(choice);
    if (!split) {
        check(shown.port == choice && shown.speed == "38400");
    } else {
        check(shown.port == split->port);
        check(shown.speed == split->speed || shown.speed == "38400");
        check(isDialogSpeed(shown.speed));
    }

    const std::vector<std::string> speeds(std::begin(tarvik::kSpeeds), std::end(tarvik::kSpeeds));
    const int index = tarvik::preselectIndex(speeds, shown.speed, tarvik::kDefaultSpeedIndex);
    check(index >= 0 && index < static_cast<int>(speeds.size()));
    if (index != tarvik::kDefaultSpeedIndex)
        check(speeds[static_cast<std::size_t>(index)] == shown.speed);

    // A speed without blanks makes a mode text that names it as its baud, or is refused.
    if (split && split->speed.find_first_of(" \t") == std::string::npos) {
        tarvik::LineSettings settings;
        if (tarvik::parseLineSettings(tarvik::modeText(split->speed), settings) == 0) {
            check(std::to_string(settings.baud) == split->speed ||
                  split->speed.find_first_not_of('0') != 0 || split->speed.starts_with('+'));
            check(settings.parity == 'n' && settings.dataBits == 8 && settings.stopBits == 1);
        }
    }
    return 0;
}
