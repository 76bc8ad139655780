// Other programs on the same port, as real processes: one that opens it and keeps it open,
// and a one-off open by an unprivileged user.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <string>

namespace tarvik::testing {

// A child that opens `path` and keeps it open until the end of the test. With
// keepInherited, the child keeps the descriptors it inherited too (a pseudo-terminal's
// master among them: the far end of the line); otherwise it closes them first, so that only
// its own open holds the port.
class OtherOpener {
  public:
    explicit OtherOpener(const std::string& path, bool keepInherited = false) {
        int ready[2];
        if (::pipe(ready) != 0) {
            ADD_FAILURE() << "pipe failed";
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) runChild(path, keepInherited, ready[1]);
        ::close(ready[1]);
        char opened = 0;
        if (pid_ < 0 || ::read(ready[0], &opened, 1) != 1 || opened != 'y')
            ADD_FAILURE() << "the other process could not open " << path;
        ::close(ready[0]);
    }
    ~OtherOpener() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    OtherOpener(const OtherOpener&) = delete;
    OtherOpener& operator=(const OtherOpener&) = delete;

    pid_t pid() const { return pid_; }

  private:
    [[noreturn]] static void runChild(const std::string& path, bool keepInherited, int ready) {
        if (!keepInherited) {
            ::dup2(ready, 3);
            ready = 3;
            ::close_range(4, UINT_MAX, 0);
        }
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        const char opened = fd >= 0 ? 'y' : 'n';
        if (::write(ready, &opened, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }

    pid_t pid_ = -1;
};

// The error number of a plain open(2) of `path` by a process without privileges (none when
// it succeeded). A privileged process passes a line's TIOCEXCL, so it could not tell.
inline int openUnprivileged(const std::string& path) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        constexpr uid_t kNobody = 65534;
        if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(255);
        const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ::_exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// The number of a process that has just ended and been reaped.
inline pid_t endedProcess() {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    ::waitpid(pid, nullptr, 0);
    return pid;
}

}  // namespace tarvik::testing
