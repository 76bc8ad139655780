#include "serial/SerialMessages.h"

#include <cstdint>
#include <cstring>

namespace tarvik {

namespace {

// strerror_r comes in two shapes, depending on the feature macros: the GNU one returns
// the text, the POSIX one fills the buffer and returns a status.
[[maybe_unused]] const char* textOf(const char* gnuResult, const char*) {
    return gnuResult;
}
[[maybe_unused]] const char* textOf(int posixResult, const char* buffer) {
    return posixResult == 0 ? buffer : "";
}

bool isTrailingJunk(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || c == ' ' || c == '.';
}

}  // namespace

std::string systemErrorText(int error) {
    char buffer[256] = {};
    std::string text = textOf(strerror_r(error, buffer, sizeof buffer), buffer);
    while (!text.empty() && isTrailingJunk(text.back())) text.pop_back();
    return text;
}

std::string failureMessage(std::string_view step, int error) {
    std::string m = "Serial I/O error: ";
    m += step;
    m += " failed\r(";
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
