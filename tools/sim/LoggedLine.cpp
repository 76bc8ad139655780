/*
 * Reads pass through from the inner line, and a copy of the bytes goes to the log before the
 * caller gets them. Writes are not logged, and the log's failure never changes the result of a
 * read.
 */
#include "tools/sim/LoggedLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvik::sim {

LoggedLine::~LoggedLine() {
    if (fd_ >= 0) ::close(fd_);
}

std::string LoggedLine::open(const std::string& path) {
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd_ < 0) return "cannot open the log " + path + ": " + std::strerror(errno);
    return {};
}

ReadResult LoggedLine::read(std::chrono::milliseconds wait) {
    ReadResult r = inner_.read(wait);
    std::string_view left = r.bytes;
    while (fd_ >= 0 && !left.empty()) {
        const ssize_t n = ::write(fd_, left.data(), left.size());
        // A signal may interrupt the write; the same bytes are tried again.
        if (n < 0 && errno == EINTR) continue;
        // A log that cannot be written any more is given up; the device goes on.
        if (n <= 0) {
            ::close(fd_);
            fd_ = -1;
            break;
        }
        // A write may take only part of the bytes, so the loop goes on with the rest.
        left.remove_prefix(static_cast<std::size_t>(n));
    }
    return r;
}

}  // namespace tarvik::sim
