#include "transfer/CaptureFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvik {

std::string CaptureFile::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::strerror(errno);
    fd_ = fd;
    used_ = 0;
    return {};
}

bool CaptureFile::close() {
    if (!isOpen()) return false;
    const bool written = writeBuffer();
    return abandon() && written;
}

void CaptureFile::put(std::uint8_t b) {
    if (!isOpen()) return;
    if (used_ == kBufferSize && !writeBuffer()) {
        abandon();
        return;
    }
    buffer_[used_++] = b;
}

// The whole buffer in as many writes as the file takes; false on the first failure.
bool CaptureFile::writeBuffer() {
    std::size_t done = 0;
    while (done < used_) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    used_ = 0;
    return true;
}

bool CaptureFile::abandon() {
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    used_ = 0;
    return closed;
}

}  // namespace tarvik
