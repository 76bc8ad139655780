// Error codes in the system's own numbering (errno values on POSIX, GetLastError codes on
// Windows) and the system's text for them.
#pragma once

#include <string>

namespace tarvik {

// The code of an argument the system or our own parsing refuses: EINVAL, or Windows'
// ERROR_INVALID_PARAMETER.
extern const int kInvalidArgumentError;
// A queue of our own that takes no more: ENOBUFS, or ERROR_NOT_ENOUGH_QUOTA.
extern const int kQueueFullError;
// A wait of our own that ran out: ETIMEDOUT, or ERROR_TIMEOUT.
extern const int kTimedOutError;

// The system's text for a code (strerror on POSIX, FormatMessage from the system's message
// table on Windows), with trailing control characters, blanks and full stops removed;
// empty when the system has no text for it.
std::string systemErrorText(int code);

}  // namespace tarvik
