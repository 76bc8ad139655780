#include "transfer/FileAccess.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tarvik {

namespace {

FileError systemError(int number) {
    std::string text = std::strerror(number);
    while (!text.empty() && (text.back() == '.' || text.back() == ' ')) text.pop_back();
    return {.number = number, .text = std::move(text)};
}

FileError notARegularFile() {
    return {.number = 0, .text = std::string(kNotARegularFile)};
}

// Whether the path names something other than a regular file. Asked before opening, so
// that a FIFO or a device is never opened at all: opening a serial port, for one, already
// changes its lines.
bool isOtherThanRegular(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

// Opens `path` without waiting and keeps it only when it is a regular file; the check
// after opening catches a path that changed since it was asked about.
int openRegular(const std::string& path, int flags, std::optional<FileError>& error) {
    if (isOtherThanRegular(path)) {
        error = notARegularFile();
        return -1;
    }
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = systemError(errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = systemError(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = notARegularFile();
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CreatedFile createFile(const std::string& path, FileTarget target) {
    CreatedFile result;
    if (target == FileTarget::AnyFile) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) {
            result.error = systemError(errno);
        } else {
            result.file = fd;
        }
        return result;
    }
    // Emptied only once it is known to be a regular file.
    const int fd = openRegular(path, O_WRONLY | O_CREAT, result.error);
    if (fd < 0) return result;
    if (::ftruncate(fd, 0) != 0) {
        result.error = systemError(errno);
        ::close(fd);
        return result;
    }
    result.file = fd;
    return result;
}

std::optional<FileError> writeAll(FileHandle file, std::span<const std::uint8_t> bytes) {
    const int fd = static_cast<int>(file);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return systemError(errno);
    if (st.st_nlink == 0) return systemError(ENOENT);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemError(errno);
        if (n == 0) return systemError(EIO);
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<FileError> closeFile(FileHandle file) {
    if (::close(static_cast<int>(file)) != 0) return systemError(errno);
    return std::nullopt;
}

FileBytes readRegularFile(const std::string& path, char end) {
    FileBytes result;
    const int fd = openRegular(path, O_RDONLY, result.error);
    if (fd < 0) return result;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            // A file that would make the read wait (the kernel's log in /proc is one)
            // ends here with its failure, like any other.
            result.error = systemError(errno);
            result.bytes.clear();
            break;
        }
        const std::string_view got(chunk, static_cast<std::size_t>(n));
        const std::size_t stop = got.find(end);
        result.bytes.append(got.substr(0, stop));
        if (stop != std::string_view::npos) break;
    }
    ::close(fd);
    return result;
}

}  // namespace tarvik
