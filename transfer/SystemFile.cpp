/*
 * Opens files by UTF-8 name and hands back bare descriptors, with one branch for Windows and one
 * for POSIX systems. On Windows both open functions go through openWide, which converts the name
 * and adds the flags they share; elsewhere they call open directly. Either way a failure comes
 * back as -1 with errno set.
 */
#include "transfer/SystemFile.h"

#include <fcntl.h>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

#include <cerrno>

namespace tarvik {

namespace {

#ifdef _WIN32
// The name as UTF-16; false (errno EINVAL) for bytes that are not UTF-8.
bool wideName(const std::string& path, std::wstring& wide) {
    wide.clear();
    // MultiByteToWideChar treats a length of 0 as an error, so an empty name skips the conversion
    // and is left to _wopen to refuse.
    if (path.empty()) return true;
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                      static_cast<int>(path.size()), nullptr, 0);
    if (n <= 0) {
        errno = EINVAL;
        return false;
    }
    wide.resize(static_cast<std::size_t>(n));
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), static_cast<int>(path.size()),
                        wide.data(), n);
    return true;
}

int openWide(const std::string& path, int flags) {
    std::wstring wide;
    if (!wideName(path, wide)) return -1;
    return ::_wopen(wide.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
#endif

}  // namespace

#ifdef _WIN32
const char* const kNullDevice = "NUL";
#else
const char* const kNullDevice = "/dev/null";
#endif

bool descriptorIsOpen(int fd) {
#ifdef _WIN32
    return ::_get_osfhandle(fd) != -1 || errno != EBADF;
#else
    // errno counts only after the call has returned -1, so an EBADF left over from earlier does no
    // harm.
    return ::fcntl(fd, F_GETFD) != -1 || errno != EBADF;
#endif
}

int openFileForReading(const std::string& path) {
#ifdef _WIN32
    return openWide(path, _O_RDONLY);
#else
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
#endif
}

int openFileForWriting(const std::string& path) {
#ifdef _WIN32
    return openWide(path, _O_WRONLY | _O_CREAT | _O_TRUNC);
#else
    // The umask takes its bits off 0666: with 022 a new file gets 0644.
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
#endif
}

}  // namespace tarvik
