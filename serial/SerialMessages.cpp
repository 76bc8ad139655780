/*
 * Both texts share one prefix and take the step's name as the caller gives it.
 */
#include "serial/SerialMessages.h"

#include <cstdint>

namespace tarvik {

std::string failureMessage(std::string_view step, int error) {
    std::string m = "Serial I/O error: ";
    m += step;
    m += " failed\r(";
    // A negative code prints as its unsigned 32-bit value: -1 becomes 4294967295.
    m += std::to_string(static_cast<std::uint32_t>(error));
    m += ")  \"";
    m += systemErrorText(error);
    m += '"';
    return m;
}

std::string exceptionMessage(std::string_view step) {
    std::string m = "Serial I/O error: ";
    m += step;
    m += " exception";
    return m;
}

}  // namespace tarvik
