// The capture file: every byte the text screen shows, appended exactly as it came, with
// no header and no translation of line ends. Bytes are collected in a 128-byte buffer
// and written 128 at a time; nothing is flushed while the capture runs.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/CaptureSink.h"
#include "transfer/FileAccess.h"

namespace tarvik {

class CaptureFile final : public CaptureSink {
  public:
    static constexpr std::size_t kBufferSize = 128;

    CaptureFile() = default;
    CaptureFile(const CaptureFile&) = delete;
    CaptureFile& operator=(const CaptureFile&) = delete;
    ~CaptureFile() override { close(); }

    // Creates the file, emptying one that exists, and starts capturing into it; a capture
    // already running is closed first. A path that is not a regular file is refused unless
    // `target` takes any file. A file that cannot be created starts nothing and gives the
    // reason.
    [[nodiscard]] std::optional<FileError> open(const std::string& path,
                                                FileTarget target = FileTarget::RegularFileOnly);

    // Writes what is left in the buffer and closes the file. The capture has ended either
    // way; the result is the failure that kept the rest from the file, nothing when
    // everything reached it or when no capture was running.
    std::optional<FileError> close();

    bool isOpen() const { return file_ != kNoFile; }
    // The path of the running capture, or of the one a failed write ended.
    const std::string& path() const { return path_; }

    // One shown byte; does nothing while no capture runs. A write that fails (a full
    // disk, a removed drive, a deleted folder) ends the capture: what was written before
    // stays in the file, the buffered bytes are dropped, and takeFailure() says why.
    void put(std::uint8_t b) override;

    // Why a write ended the capture by itself, once; nothing when it did not.
    std::optional<FileError> takeFailure();

  private:
    std::optional<FileError> writeBuffer();
    void abandon();

    FileHandle file_ = kNoFile;
    std::string path_;
    std::array<std::uint8_t, kBufferSize> buffer_{};
    std::size_t used_ = 0;
    std::optional<FileError> failure_;
};

}  // namespace tarvik
