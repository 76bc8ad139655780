// The mode text of a connect, "baud=38400 parity=n data=8 stop=1", read into line settings.
#pragma once

#include <string_view>

#include "serial/SerialDevice.h"

namespace tarvik {

// Fields separated by blanks, each key=value (either in any case): baud (a positive
// number), parity (n, e, o, m, s), data (5 to 8), stop (1 or 2). A field the text does not
// name keeps its value in settings. Returns 0, or kInvalidArgumentError for an unknown key or a
// value out of range, in which case settings are left as they were.
int parseLineSettings(std::string_view modeText, LineSettings& settings);

}  // namespace tarvik
