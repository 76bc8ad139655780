// The capture file: every byte the text screen shows, appended exactly as it came, with
// no header and no translation of line ends. Bytes are collected in a 128-byte buffer
// and written 128 at a time; nothing is flushed while the capture runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/CaptureSink.h"

namespace tarvik {

class CaptureFile final : public CaptureSink {
  public:
    static constexpr std::size_t kBufferSize = 128;

    CaptureFile() = default;
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;
    ~CaptureFile() override { close(); }

    // Creates the file, emptying one that exists, and starts capturing into it; a capture
    // already running is closed first. Returns the system's text of the failure, or an
    // empty text when the capture runs. A file that cannot be created starts nothing.
    [[nodiscard]] std::string open(const std::string& path);

    // Writes what is left in the buffer and closes the file. The capture has ended
    // either way; the result says whether everything reached the file, for callers that
    // report it (the window does not). False too when no capture was running.
    bool close();

    bool isOpen() const { return fd_ >= 0; }

    // One shown byte; does nothing while no capture runs. A write that fails (a full
    // disk, a removed drive) ends the capture silently and drops what was buffered.
    void put(std::uint8_t b) override;

  private:
    bool writeBuffer();
    bool abandon();

    int fd_ = -1;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t used_ = 0;
};

}  // namespace tarvik
