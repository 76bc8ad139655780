// Reading the recorded host output: a file, or standard input, a piece at a time, so that
// a recording of any length (or a pipe that never ends) needs no more memory than a piece.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarvik::replay {

class ReplayInput {
  public:
    ReplayInput() = default;
    ReplayInput(const ReplayInput&) = delete;
    ReplayInput& operator=(const ReplayInput&) = delete;
    ~ReplayInput();

    // `path` empty or "-" is standard input. The error text, or "" when it is open.
    std::string open(const std::string& path);

    // What one read gives, at most buffer.size() bytes: whatever a pipe holds now, so
    // that a live pipe is followed as it grows. 0 at the end or on a failure, which
    // error() then names.
    std::size_t read(std::span<std::uint8_t> buffer);

    // "" while everything was read.
    const std::string& error() const { return error_; }

    // The open file, standard input included; -1 before open() succeeded.
    int descriptor() const { return fd_; }

  private:
    int fd_ = -1;
    bool ownsFd_ = false;
    std::string shown_;
    std::string error_;
};

}  // namespace tarvik::replay
