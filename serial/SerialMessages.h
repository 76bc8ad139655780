// The texts the serial link leaves for the user when a port operation goes wrong.
#pragma once

#include <string>
#include <string_view>

#include "core/SystemError.h"

namespace tarvik {

inline constexpr std::string_view kUnpluggedMessage = "Serial I/O error: USB port unplugged";

// "Serial I/O error: <step> failed", a carriage return, then the number (unsigned) and the
// system's text (systemErrorText): (5)  "Input/output error" on Linux.
std::string failureMessage(std::string_view step, int error);

// "Serial I/O error: <step> exception".
std::string exceptionMessage(std::string_view step);

}  // namespace tarvik
