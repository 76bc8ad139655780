/*
 * Opens a recording or standard input and hands it out one read at a time, keeping the text of a
 * read failure. open() has to come first: read() gives 0 while no descriptor is held, and again
 * after a failure.
 */
#include "tools/replay/ReplayInput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "transfer/SystemFile.h"

namespace tarvik::replay {

ReplayInput::~ReplayInput() {
    if (ownsFd_) ::close(fd_);
}

std::string ReplayInput::open(const std::string& path) {
    const bool useStdin = path.empty() || path == "-";
    shown_ = useStdin ? std::string("standard input") : "'" + path + "'";
    fd_ = useStdin ? STDIN_FILENO : openFileForReading(path);
    // Standard input is only borrowed, so the destructor leaves it open.
    ownsFd_ = !useStdin && fd_ >= 0;
    if (fd_ < 0) return "cannot open " + shown_ + ": " + std::strerror(errno);
    return {};
}

std::size_t ReplayInput::read(std::span<std::uint8_t> buffer) {
    if (fd_ < 0 || !error_.empty()) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
        if (n >= 0) return static_cast<std::size_t>(n);
        // A signal that interrupts the read is no failure; the loop reads again.
        if (errno != EINTR) {
            error_ = "cannot read " + shown_ + ": " + std::strerror(errno);
            return 0;
        }
    }
}

}  // namespace tarvik::replay
