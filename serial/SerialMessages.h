// The texts the serial link leaves for the user when a port operation goes wrong.
#pragma once

#include <string>
#include <string_view>

namespace tarvik {

inline constexpr std::string_view kUnpluggedMessage = "Serial I/O error: USB port unplugged";

// The system's text for an error number, with trailing control characters, blanks and full
// stops removed.
std::string systemErrorText(int error);

// "Serial I/O error: <step> failed", a carriage return, then the number (unsigned) and the
// system's text: (5)  "Input/output error".
std::string failureMessage(std::string_view step, int error);

// "Serial I/O error: <step> exception".
std::string exceptionMessage(std::string_view step);

}  // namespace tarvik
