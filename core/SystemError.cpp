#include "core/SystemError.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#endif

namespace tarvik {

namespace {

bool isTrailingJunk(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u < 32 || u == 127 || c == ' ' || c == '.';
}

#ifndef _WIN32
// strerror_r comes in two shapes, depending on the feature macros: the GNU one returns
// the text, the POSIX one fills the buffer and returns a status.
[[maybe_unused]] const char* textOf(const char* gnuResult, const char*) {
    return gnuResult;
}
[[maybe_unused]] const char* textOf(int posixResult, const char* buffer) {
    return posixResult == 0 ? buffer : "";
}
#endif

}  // namespace

#ifdef _WIN32
const int kInvalidArgumentError = ERROR_INVALID_PARAMETER;
const int kQueueFullError = ERROR_NOT_ENOUGH_QUOTA;
const int kTimedOutError = ERROR_TIMEOUT;
#else
const int kInvalidArgumentError = EINVAL;
const int kQueueFullError = ENOBUFS;
const int kTimedOutError = ETIMEDOUT;
#endif

std::string systemErrorText(int code) {
    char buffer[256] = {};
#ifdef _WIN32
    // The system's default language; 0 characters when the table has no text.
    const DWORD n =
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                       static_cast<DWORD>(code), 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
#else
    std::string text = textOf(strerror_r(code, buffer, sizeof buffer), buffer);
#endif
    while (!text.empty() && isTrailingJunk(text.back())) text.pop_back();
    return text;
}

}  // namespace tarvik
