/*
 * Collects bytes in a fixed buffer and writes it out when a further byte finds it full. open()
 * ends a running capture before it starts another, and close() writes the remainder. A failed
 * write in put() ends the capture and keeps its reason in failure_ until takeFailure() or the next
 * open().
 */
#include "transfer/CaptureFile.h"

#include <span>

namespace tarvik {

std::optional<FileError> CaptureFile::open(const std::string& path, FileTarget target) {
    close();
    failure_.reset();
    CreatedFile created = createFile(path, target);
    if (created.error) return created.error;
    file_ = created.file;
    path_ = path;
    used_ = 0;
    return std::nullopt;
}

std::optional<FileError> CaptureFile::close() {
    if (!isOpen()) return std::nullopt;
    std::optional<FileError> failure = writeBuffer();
    const std::optional<FileError> closing = closeFile(file_);
    abandon();
    return failure ? failure : closing;
}

void CaptureFile::put(std::uint8_t b) {
    if (!isOpen()) return;
    if (used_ == kBufferSize) {
        if (std::optional<FileError> failure = writeBuffer()) {
            closeFile(file_);
            abandon();
            failure_ = std::move(failure);
            return;
        }
    }
    buffer_[used_++] = b;
}

std::optional<FileError> CaptureFile::takeFailure() {
    std::optional<FileError> failure = std::move(failure_);
    // Moving out of an optional leaves it engaged, so without this reset a second call would
    // report a failure again.
    failure_.reset();
    return failure;
}

std::optional<FileError> CaptureFile::writeBuffer() {
    const std::size_t used = used_;
    used_ = 0;
    // Even with nothing to write: a file deleted meanwhile has lost what went before.
    return writeAll(file_, std::span<const std::uint8_t>(buffer_.data(), used));
}

void CaptureFile::abandon() {
    file_ = kNoFile;
    used_ = 0;
}

}  // namespace tarvik
