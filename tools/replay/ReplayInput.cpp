#include "tools/replay/ReplayInput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvik::replay {

namespace {

// Reads fd to its end; false with errno set on a failure.
bool readAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            out.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            return true;
        } else if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

InputBytes readInput(const std::string& path) {
    InputBytes in;
    const bool useStdin = path.empty() || path == "-";
    const std::string shown = useStdin ? std::string("standard input") : "'" + path + "'";
    const int fd = useStdin ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        in.error = "cannot open " + shown + ": " + std::strerror(errno);
        return in;
    }
    if (!readAll(fd, in.bytes)) {
        in.error = "cannot read " + shown + ": " + std::strerror(errno);
        in.bytes.clear();
    }
    if (!useStdin) ::close(fd);
    return in;
}

}  // namespace tarvik::replay
