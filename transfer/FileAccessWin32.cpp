// The files of a capture or a paste on Windows: the same rules as on POSIX (regular files
// only, checked before and after opening), through the C runtime's descriptors. Every file
// is opened in binary mode, so that a capture's LF stays LF, and not inherited by programs
// the terminal starts; the UTF-8 name is opened as UTF-16, so that it may hold any
// character.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>
#include <cstring>

#include "transfer/FileAccess.h"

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

// The name as UTF-16; empty for bytes that are not UTF-8.
std::wstring wideName(const std::string& path) {
    if (path.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                      static_cast<int>(path.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), n);
    return wide;
}

int openWide(const std::string& path, int flags, std::optional<FileError>& error) {
    const std::wstring wide = wideName(path);
    if (wide.empty()) {
        error = systemError(path.empty() ? ENOENT : EINVAL);
        return -1;
    }
    const int fd = ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) error = systemError(errno);
    return fd;
}

// A file on a disk: not a console, a pipe or a device (NUL, COM1, ...).
bool isRegular(int fd) {
    return GetFileType(reinterpret_cast<HANDLE>(::_get_osfhandle(fd))) == FILE_TYPE_DISK;
}

// Whether the path names a folder or a device. Asked before opening, so that a device is
// never opened at all: opening a serial port, for one, already changes its lines.
bool isOtherThanRegular(const std::string& path) {
    const std::wstring wide = wideName(path);
    struct _stat64 st {};
    return !wide.empty() && ::_wstat64(wide.c_str(), &st) == 0 &&
           (st.st_mode & _S_IFMT) != _S_IFREG;
}

// Opens `path` and keeps it only when it is a regular file; the check after opening
// catches a path that changed since it was asked about, and a device name.
int openRegular(const std::string& path, int flags, std::optional<FileError>& error) {
    if (isOtherThanRegular(path)) {
        error = notARegularFile();
        return -1;
    }
    const int fd = openWide(path, flags, error);
    if (fd < 0) return -1;
    if (!isRegular(fd)) {
        error = notARegularFile();
        ::_close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

CreatedFile createFile(const std::string& path, FileTarget target) {
    CreatedFile result;
    if (target == FileTarget::AnyFile) {
        const int fd = openWide(path, _O_WRONLY | _O_CREAT | _O_TRUNC, result.error);
        if (fd >= 0) result.file = fd;
        return result;
    }
    // Emptied only once it is known to be a regular file.
    const int fd = openRegular(path, _O_WRONLY | _O_CREAT, result.error);
    if (fd < 0) return result;
    if (const errno_t e = ::_chsize_s(fd, 0); e != 0) {
        result.error = systemError(e);
        ::_close(fd);
        return result;
    }
    result.file = fd;
    return result;
}

// A file open here cannot be deleted (it is opened without delete sharing), so there is
// no deleted file to look for, as there is on POSIX.
std::optional<FileError> writeAll(FileHandle file, std::span<const std::uint8_t> bytes) {
    const int fd = static_cast<int>(file);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const unsigned int chunk =
            static_cast<unsigned int>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        const int n = ::_write(fd, bytes.data() + done, chunk);
        if (n < 0) return systemError(errno);
        if (n == 0) return systemError(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

std::optional<FileError> closeFile(FileHandle file) {
    if (::_close(static_cast<int>(file)) != 0) return systemError(errno);
    return std::nullopt;
}

FileBytes readRegularFile(const std::string& path, char end) {
    FileBytes result;
    const int fd = openRegular(path, _O_RDONLY, result.error);
    if (fd < 0) return result;
    char chunk[16384];
    for (;;) {
        const int n = ::_read(fd, chunk, sizeof chunk);
        if (n == 0) break;
        if (n < 0) {
            result.error = systemError(errno);
            result.bytes.clear();
            break;
        }
        const std::string_view got(chunk, static_cast<std::size_t>(n));
        const std::size_t stop = got.find(end);
        result.bytes.append(got.substr(0, stop));
        if (stop != std::string_view::npos) break;
    }
    ::_close(fd);
    return result;
}

}  // namespace tarvik
