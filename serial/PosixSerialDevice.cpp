// The kernel's termios2 (any speed through BOTHER) lives in <asm/termbits.h>, whose
// struct termios clashes with the C library's <termios.h>: nothing in this file may
// include the latter.
#include "serial/PosixSerialDevice.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace tarvik {

namespace {

struct SpeedCode {
    std::uint32_t baud;
    unsigned int code;
};

// Speeds that have a code of their own are set by it, so that drivers and readers that
// know only the codes see the right speed; any other goes through BOTHER.
constexpr SpeedCode kSpeedCodes[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

unsigned int speedCode(std::uint32_t baud) {
    for (const SpeedCode& s : kSpeedCodes)
        if (s.baud == baud) return s.code;
    return BOTHER;
}

int lastError() {
    return errno != 0 ? errno : EIO;
}

int getSettings(int fd, termios2& t) {
    return ::ioctl(fd, TCGETS2, &t) == 0 ? 0 : lastError();
}
int setSettings(int fd, const termios2& t) {
    return ::ioctl(fd, TCSETS2, &t) == 0 ? 0 : lastError();
}

}  // namespace

PosixSerialDevice::PosixSerialDevice(PortLockPlaces places) : places_(std::move(places)) {}

PosixSerialDevice::~PosixSerialDevice() {
    close();
}

int PosixSerialDevice::open(const std::string& path) {
    close();
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return lastError();
    // Only a terminal line is a port. Anything else fails with its own error before any
    // check of who else holds it: /dev/null is held by half the system.
    termios2 t{};
    if (const int error = getSettings(fd, t)) {
        ::close(fd);
        return error;
    }
    if (const int error = claim(fd, path)) {
        lock_.release();
        ::close(fd);
        return error;
    }
    fd_ = fd;
    // What the line was before we changed it, to be put back at close.
    savedSettings_ = std::make_unique<termios2>();
    if (getSettings(fd_, *savedSettings_) != 0) savedSettings_.reset();
    return 0;
}

// Every check that another program has the port comes before TIOCEXCL. The flag belongs to
// the line, not to a descriptor: were it set first and cleared again when a check failed, a
// privileged process (which passes a holder's TIOCEXCL) would clear the holder's flag. Set
// last, it is set only on a line that is ours, and a failed open never touches it.
// TIOCEXCL keeps later opens out, except those of a privileged process; flock and the lock
// file keep out every other program that locks, root or not; the process table finds one
// that opened the port first without either.
int PosixSerialDevice::claim(int fd, const std::string& path) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno == EWOULDBLOCK ? EBUSY : lastError();
    const auto deviceHeld = [&] { return findOtherOpeners(places_.procRoot, fd) != 0; };
    if (const int error = lock_.acquire(places_.lockFolder, path, deviceHeld)) return error;
    if (const int error = findOtherOpeners(places_.procRoot, fd)) return error;
    return ::ioctl(fd, TIOCEXCL) == 0 ? 0 : lastError();
}

int PosixSerialDevice::readSettings(LineSettings& settings) {
    termios2 t{};
    if (const int e = getSettings(fd_, t)) return e;
    settings.baud = t.c_ospeed;
    settings.parity = !(t.c_cflag & PARENB)  ? 'n'
                      : (t.c_cflag & CMSPAR) ? ((t.c_cflag & PARODD) ? 'm' : 's')
                      : (t.c_cflag & PARODD) ? 'o'
                                             : 'e';
    switch (t.c_cflag & CSIZE) {
        case CS5:
            settings.dataBits = 5;
            break;
        case CS6:
            settings.dataBits = 6;
            break;
        case CS7:
            settings.dataBits = 7;
            break;
        default:
            settings.dataBits = 8;
            break;
    }
    settings.stopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
    return 0;
}

int PosixSerialDevice::applySettings(const LineSettings& settings) {
    // Speed 0 would mean "hang up" to the driver, not a line one can talk over.
    if (settings.baud == 0) return EINVAL;
    termios2 t{};
    if (const int e = getSettings(fd_, t)) return e;
    // Raw: bytes pass untouched both ways, no signals, no echo, no software flow control.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF |
                   IXANY | INPCK | IUCLC | IMAXBEL);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    // No modem lines are waited for: a cable without carrier detect still talks.
    t.c_cflag |= CLOCAL | CREAD;
    static constexpr unsigned int kSizes[] = {CS5, CS6, CS7, CS8};
    t.c_cflag |= kSizes[std::clamp(settings.dataBits, 5, 8) - 5];
    switch (settings.parity) {
        case 'e':
            t.c_cflag |= PARENB;
            break;
        case 'o':
            t.c_cflag |= PARENB | PARODD;
            break;
        case 'm':
            t.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case 's':
            t.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    if (settings.stopBits == 2) t.c_cflag |= CSTOPB;
    // The input speed bits stay 0: the input speed follows the output speed.
    t.c_cflag |= speedCode(settings.baud);
    t.c_ispeed = settings.baud;
    t.c_ospeed = settings.baud;
    return setSettings(fd_, t);
}

int PosixSerialDevice::makeReadsImmediate() {
    termios2 t{};
    if (const int e = getSettings(fd_, t)) return e;
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    return setSettings(fd_, t);
}

int PosixSerialDevice::pendingInput(std::size_t& count) {
    int n = 0;
    if (::ioctl(fd_, FIONREAD, &n) != 0) return lastError();
    count = n > 0 ? static_cast<std::size_t>(n) : 0;
    return 0;
}

int PosixSerialDevice::read(std::span<std::uint8_t> buffer, std::size_t& count) {
    count = 0;
    const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
    if (n >= 0) {
        count = static_cast<std::size_t>(n);
        return 0;
    }
    // Nothing there after all: a read that finds nothing, not a failure.
    if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) return 0;
    return lastError();
}

int PosixSerialDevice::write(std::span<const std::uint8_t> data, std::size_t& written) {
    written = 0;
    for (;;) {
        const ssize_t n = ::write(fd_, data.data(), data.size());
        if (n >= 0) {
            written = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno == EINTR) continue;
        // The driver's queue is full: it takes nothing now, which is no failure.
        if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
        return lastError();
    }
}

int PosixSerialDevice::verify() {
    termios2 t{};
    if (const int e = getSettings(fd_, t)) return e;
    if (const int e = setSettings(fd_, t)) return e;
    // A line whose device has gone reports a hang-up even to a descriptor that asks for
    // nothing.
    pollfd p{fd_, 0, 0};
    if (::poll(&p, 1, 0) < 0) return lastError();
    if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return EIO;
    return 0;
}

int PosixSerialDevice::setBreak() {
    if (fd_ < 0) return EBADF;
    return ::ioctl(fd_, TIOCSBRK) == 0 ? 0 : lastError();
}

int PosixSerialDevice::clearBreak() {
    if (fd_ < 0) return EBADF;
    return ::ioctl(fd_, TIOCCBRK) == 0 ? 0 : lastError();
}

void PosixSerialDevice::close() {
    if (fd_ < 0) return;
    // Another holder of the line (or the next program) must be able to open it again. The
    // lock file goes first: once the descriptor is closed, a pseudo-terminal's number may
    // be handed to another program at once, which must not find our lock on it.
    lock_.release();
    // What the driver still holds is dropped: a serial driver's close waits for its output
    // to drain, for as long as half a minute on a line whose far end takes nothing.
    ::ioctl(fd_, TCFLSH, TCOFLUSH);
    if (savedSettings_) setSettings(fd_, *savedSettings_);
    savedSettings_.reset();
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);
    fd_ = -1;
}

}  // namespace tarvik
