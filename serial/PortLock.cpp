#include "serial/PortLock.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

namespace tarvik {

namespace {

namespace fs = std::filesystem;

// Up to `limit` bytes of a small file; nothing when it cannot be read.
std::optional<std::string> readSmallFile(const std::string& file, std::size_t limit) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return std::nullopt;
    std::string text(limit, '\0');
    const ssize_t n = ::read(fd, text.data(), text.size());
    ::close(fd);
    if (n < 0) return std::nullopt;
    text.resize(static_cast<std::size_t>(n));
    return text;
}

// The number in `text`, with nothing but blanks around it.
std::optional<long> parseNumber(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    const char* first = text.data();
    const char* last = first + text.size();
    first = std::find_if_not(first, last, blank);
    long value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    if (error != std::errc() || end == first || !std::all_of(end, last, blank)) return std::nullopt;
    return value;
}

// The process named in a lock file: a number of digits alone between blanks, 1 or more
// and within a process number's range; 0 when the file cannot be read or names none
// (empty, garbage, binary, a sign, a number past the range, which never wraps).
pid_t lockOwner(const std::string& file) {
    const std::optional<std::string> text = readSmallFile(file, 32);
    const std::optional<long> pid = text ? parseNumber(*text) : std::nullopt;
    return pid && *pid > 0 && *pid <= std::numeric_limits<pid_t>::max() ? static_cast<pid_t>(*pid)
                                                                        : 0;
}

std::string standardLockText(pid_t pid) {
    char text[16];
    std::snprintf(text, sizeof text, "%10ld\n", static_cast<long>(pid));
    return text;
}

// O_EXCL makes the claim atomic; another tool that reads the file before the number is in
// finds it empty, which counts as a claim.
int createLockFile(const std::string& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return errno;
    const std::string text = standardLockText(::getpid());
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const bool closed = ::close(fd) == 0;
    if (written && closed) return 0;
    ::unlink(file.c_str());
    return EIO;
}

enum class Existing { Held, Removed, Stuck };

// What stands behind a lock file that is there already. A live owner holds it; an ended
// one does not. A file that names no valid process is some tool's leftover, or one being
// written this moment: it holds the port only while some other process has the device
// open, so that a broken file cannot keep a port busy for ever.
Existing checkExisting(const std::string& file, const std::function<bool()>& deviceHeld) {
    const pid_t owner = lockOwner(file);
    if (owner > 0 && (::kill(owner, 0) == 0 || errno != ESRCH)) return Existing::Held;
    if (owner <= 0 && deviceHeld()) return Existing::Held;
    if (::unlink(file.c_str()) == 0 || errno == ENOENT) return Existing::Removed;
    return Existing::Stuck;
}

// The device a port descriptor is on, and the index of its pseudo-terminal if it is one.
struct Device {
    dev_t number;
    std::optional<unsigned long> ptyIndex;
};

// Unix98 pseudo-terminal ports have majors 136 to 143; their masters name the index as
// tty-index in their descriptor information.
std::optional<unsigned long> ptyIndex(dev_t device) {
    const unsigned int major = ::major(device);
    if (major < 136 || major > 143) return std::nullopt;
    return (major - 136) * 256ul + ::minor(device);
}

bool isPtyMaster(dev_t device) {
    return ::major(device) == 5 && ::minor(device) == 2;
}

std::optional<unsigned long> masterIndex(const fs::path& fdinfo) {
    const std::optional<std::string> text = readSmallFile(fdinfo.string(), 4096);
    constexpr std::string_view kKey = "\ntty-index:";
    const std::size_t at = text ? text->find(kKey) : std::string::npos;
    if (at == std::string::npos) return std::nullopt;
    const std::size_t from = at + kKey.size();
    const std::optional<long> index =
        parseNumber(std::string_view(*text).substr(from, text->find('\n', from) - from));
    if (!index || *index < 0) return std::nullopt;
    return static_cast<unsigned long>(*index);
}

// Whether the process whose folder is `process` has the device open, other than as the far
// end of its pseudo-terminal. Descriptors that are not paths (pipes, sockets) are not
// looked at.
bool holdsDevice(const fs::path& process, const Device& device) {
    bool opened = false;
    bool farEnd = false;
    std::error_code error;
    for (fs::directory_iterator it(process / "fd", error), end; !error && it != end;
         it.increment(error)) {
        char target[2] = {};
        struct stat st {};
        if (::readlink(it->path().c_str(), target, 1) != 1 || target[0] != '/' ||
            ::stat(it->path().c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
            continue;
        if (st.st_rdev == device.number) {
            opened = true;
        } else if (device.ptyIndex && isPtyMaster(st.st_rdev)) {
            farEnd = farEnd ||
                     masterIndex(process / "fdinfo" / it->path().filename()) == device.ptyIndex;
        }
    }
    return opened && !farEnd;
}

bool isProcessNumber(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c)) != 0;
    });
}

}  // namespace

std::string defaultLockFolder() {
    struct stat st {};
    return ::stat("/var/lock", &st) == 0 && S_ISDIR(st.st_mode) ? "/var/lock" : "/run/lock";
}

std::string lockFileName(const std::string& path) {
    const std::unique_ptr<char, decltype(&::free)> real(::realpath(path.c_str(), nullptr), ::free);
    return "LCK.." + fs::path(real ? real.get() : path).filename().string();
}

int PortLock::acquire(const std::string& folder, const std::string& devicePath,
                      const std::function<bool()>& deviceHeld) {
    release();
    if (folder.empty()) return 0;
    const std::string file = folder + "/" + lockFileName(devicePath);
    // Twice: once more after an ended owner's file was removed.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int error = createLockFile(file);
        if (error == 0) {
            file_ = file;
            return 0;
        }
        // A folder that takes no lock file leaves the port to the other checks.
        if (error != EEXIST) return 0;
        switch (checkExisting(file, deviceHeld)) {
            case Existing::Held:
                return EBUSY;
            case Existing::Stuck:
                return 0;
            case Existing::Removed:
                break;
        }
    }
    return EBUSY;
}

void PortLock::release() {
    if (file_.empty()) return;
    if (lockOwner(file_) == ::getpid()) ::unlink(file_.c_str());
    file_.clear();
}

int findOtherOpeners(const std::string& procRoot, int fd) {
    struct stat own {};
    if (::fstat(fd, &own) != 0 || !S_ISCHR(own.st_mode)) return 0;
    const Device device{own.st_rdev, ptyIndex(own.st_rdev)};
    const std::string self = std::to_string(::getpid());
    std::error_code error;
    for (fs::directory_iterator it(procRoot, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == self || !isProcessNumber(name)) continue;
        if (holdsDevice(it->path(), device)) return EBUSY;
    }
    return 0;
}

}  // namespace tarvik
