#include "tools/sim/PtyLine.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace tarvik::sim {

volatile std::sig_atomic_t gStopRequested = 0;

namespace {

void onStopSignal(int) {
    gStopRequested = 1;
}

// Polls the master for `events`; -1 on a stop or an error, else poll's revents.
int pollMaster(int fd, short events, int timeoutMs) {
    pollfd p{fd, events, 0};
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0) return -1;
    return n == 0 ? 0 : p.revents;
}

std::string errorText(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a signal must end the poll or sleep it interrupts.
    action.sa_flags = 0;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGHUP, &action, nullptr);
}

void PauseFor(std::chrono::milliseconds duration) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(duration).count();
    timespec left{static_cast<time_t>(ns / 1'000'000'000), static_cast<long>(ns % 1'000'000'000)};
    while (!gStopRequested && ::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

PtyLine::~PtyLine() {
    if (master_ >= 0) ::close(master_);
}

std::string PtyLine::open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master_ < 0) return errorText("posix_openpt");
    if (::grantpt(master_) != 0) return errorText("grantpt");
    if (::unlockpt(master_) != 0) return errorText("unlockpt");
    const char* name = ::ptsname(master_);
    if (!name) return errorText("ptsname");
    path_ = name;
    // Raw from the start, so nothing is echoed or translated before the terminal sets
    // the line up itself.
    termios t{};
    if (::tcgetattr(master_, &t) != 0) return errorText("tcgetattr");
    ::cfmakeraw(&t);
    if (::tcsetattr(master_, TCSANOW, &t) != 0) return errorText("tcsetattr");
    // A new pair reports no hang-up on the master until its slave has been opened and
    // closed once, so the line would look open before anyone opened it: it is opened and
    // closed here, and is then closed until the terminal opens it.
    const int slave = ::open(path_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (slave < 0) return errorText(path_.c_str());
    ::close(slave);
    return {};
}

bool PtyLine::peerOpen() const {
    // The master reports a hang-up for as long as no process holds the slave open.
    const int revents = pollMaster(master_, POLLOUT, 0);
    return revents > 0 && !(revents & POLLHUP);
}

bool PtyLine::waitForPeer() {
    while (!gStopRequested) {
        if (peerOpen()) return true;
        PauseFor(std::chrono::milliseconds(100));
    }
    return false;
}

bool PtyLine::write(std::string_view bytes) {
    while (!bytes.empty()) {
        if (gStopRequested) return false;
        const ssize_t n = ::write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        // The line is full: wait until the terminal has read some of it.
        const int revents = pollMaster(master_, POLLOUT, 200);
        if (revents > 0 && (revents & POLLHUP)) return false;
    }
    return true;
}

ReadResult PtyLine::read(std::chrono::milliseconds wait) {
    if (gStopRequested) return {ReadStatus::Stopped, {}};
    const int revents = pollMaster(master_, POLLIN, static_cast<int>(wait.count()));
    if (revents < 0) return {gStopRequested ? ReadStatus::Stopped : ReadStatus::Timeout, {}};
    if (revents == 0) return {ReadStatus::Timeout, {}};
    char buffer[4096];
    const ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n > 0) return {ReadStatus::Data, std::string(buffer, static_cast<std::size_t>(n))};
    // EIO or a hang-up with nothing left to read: the terminal closed its end.
    if (n == 0 || (errno != EAGAIN && errno != EINTR) || (revents & POLLHUP)) {
        return {ReadStatus::Closed, {}};
    }
    return {ReadStatus::Timeout, {}};
}

}  // namespace tarvik::sim
