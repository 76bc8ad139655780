/*
 * Carries results out through plain descriptors, continuing short writes and checking the final
 * close, and tells which file a path or descriptor leads to. Write failures come back as text and
 * success as an empty string. holdStandardDescriptors() belongs before any other open, and
 * writeStandardOutput() after the last use of standard output, since it closes it.
 */
#include "tools/replay/ReplayOutput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "transfer/SystemFile.h"

namespace tarvik::replay {

namespace {

FileIdentity identityFrom(const struct stat& st) {
    return {.device = static_cast<std::uint64_t>(st.st_dev),
            .inode = static_cast<std::uint64_t>(st.st_ino),
            .regular = S_ISREG(st.st_mode)};
}

std::string systemError() {
    return std::strerror(errno);
}

}  // namespace

std::optional<FileIdentity> identityOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    return identityFrom(st);
}

std::optional<FileIdentity> identityOf(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return identityFrom(st);
}

std::string writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return systemError();
        if (n == 0) return "nothing was written";
        // A short write goes on where it stopped: if 4 of 10 bytes were taken, the next write
        // offers the last 6.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

std::string writeFileWhole(const std::string& path, std::string_view bytes) {
    const int fd = openFileForWriting(path);
    if (fd < 0) return systemError();
    std::string written = writeAll(fd, bytes);
    // A file system that keeps writes back may say only now that they failed.
    const bool closed = ::close(fd) == 0;
    // When both failed, the write's error is given, as it came first.
    if (!written.empty()) return written;
    return closed ? std::string() : systemError();
}

std::string writeStandardOutput(std::string_view bytes) {
    std::string written = writeAll(STDOUT_FILENO, bytes);
    const bool closed = ::close(STDOUT_FILENO) == 0;
    if (!written.empty()) return written;
    return closed ? std::string() : systemError();
}

void holdStandardDescriptors() {
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (descriptorIsOpen(fd)) continue;
        // Opened the other way round: reading standard output or writing standard input
        // fails with EBADF, as on the closed descriptor.
        const int standIn =
            fd == STDIN_FILENO ? openFileForWriting(kNullDevice) : openFileForReading(kNullDevice);
        // An open that already landed on fd, the lowest free number, needs no move, and closing
        // standIn would then close fd again.
        if (standIn >= 0 && standIn != fd) {
            ::dup2(standIn, fd);
            ::close(standIn);
        }
    }
}

}  // namespace tarvik::replay
