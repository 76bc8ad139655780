// A pseudo-terminal pair for tests: the far end (master) is the test's device, the slave
// path is the port the program opens.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tarvik::testing {

class Pty {
  public:
    Pty() {
        int slave = -1;
        char name[256] = {};
        if (openpty(&master_, &slave, name, nullptr, nullptr) != 0) {
            throw std::runtime_error("openpty failed");
        }
        // The slave stays open here only long enough to make it raw: the program opens it
        // by its path, as it would open any serial device.
        termios t{};
        tcgetattr(slave, &t);
        cfmakeraw(&t);
        tcsetattr(slave, TCSANOW, &t);
        close(slave);
        path_ = name;
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;
    ~Pty() { closeMaster(); }

    const std::string& path() const { return path_; }

    // What the device sends.
    void send(std::string_view bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
            if (n > 0) {
                done += static_cast<std::size_t>(n);
            } else {
                pollfd p{master_, POLLOUT, 0};
                poll(&p, 1, 100);
            }
        }
    }

    // What the device has received so far, waiting up to `wait` for the first byte.
    std::string receive(std::chrono::milliseconds wait = std::chrono::milliseconds(200)) {
        std::string got;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(wait.count())) <= 0) return got;
        char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(master_, buffer, sizeof buffer);
            if (n <= 0) break;
            got.append(buffer, static_cast<std::size_t>(n));
        }
        return got;
    }

    // The device goes away: the port's far end is gone.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

  private:
    int master_ = -1;
    std::string path_;
};

}  // namespace tarvik::testing
