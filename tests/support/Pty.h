// A pseudo-terminal whose slave stands for the serial port and whose master is the device
// at the far end of the line.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>

namespace tarvik::testing {

class Pty {
  public:
    Pty() {
        char name[256] = {};
        if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0) {
            ADD_FAILURE() << "openpty: " << std::strerror(errno);
            return;
        }
        path_ = name;
    }
    ~Pty() {
        closeMaster();
        if (slave_ >= 0) ::close(slave_);
    }
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const std::string& path() const { return path_; }
    // The test's own descriptor on the port, opened before the link's.
    int slave() const { return slave_; }
    int master() const { return master_; }

    // The far end goes away: the port is hung up.
    void closeMaster() {
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

    // The far end sends; returns once the bytes wait at the port.
    void send(std::string_view bytes) {
        const std::size_t before = waitingAtPort();
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        ASSERT_TRUE(eventually([&] { return waitingAtPort() >= before + bytes.size(); }));
    }

    std::size_t waitingAtPort() const {
        int n = 0;
        ::ioctl(slave_, FIONREAD, &n);
        return static_cast<std::size_t>(n);
    }

    // What the port sent, as the far end reads it: n bytes, or fewer after a generous wait.
    std::string receive(std::size_t n) {
        std::string got;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (got.size() < n && std::chrono::steady_clock::now() < deadline) {
            pollfd p{master_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            char buffer[4096];
            const ssize_t r = ::read(master_, buffer, std::min(sizeof buffer, n - got.size()));
            if (r > 0) got.append(buffer, static_cast<std::size_t>(r));
        }
        return got;
    }

    // Everything the port has sent so far, waiting up to `wait` for the first byte.
    std::string drain(std::chrono::milliseconds wait) {
        std::string got;
        pollfd p{master_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(wait.count())) <= 0) return got;
        char buffer[4096];
        const int flags = ::fcntl(master_, F_GETFL);
        ::fcntl(master_, F_SETFL, flags | O_NONBLOCK);
        for (ssize_t r; (r = ::read(master_, buffer, sizeof buffer)) > 0;) {
            got.append(buffer, static_cast<std::size_t>(r));
        }
        ::fcntl(master_, F_SETFL, flags);
        return got;
    }

    // Fills the line towards the far end (which reads nothing) until it takes no more.
    void fillTowardsFarEnd() {
        const int flags = ::fcntl(slave_, F_GETFL);
        ::fcntl(slave_, F_SETFL, flags | O_NONBLOCK);
        const std::string chunk(4096, 'f');
        for (;;) {
            while (::write(slave_, chunk.data(), chunk.size()) > 0) {
            }
            // Room may still appear while the kernel moves what is queued along.
            pollfd p{slave_, POLLOUT, 0};
            if (::poll(&p, 1, 100) == 0) break;
        }
        ::fcntl(slave_, F_SETFL, flags);
    }

    template <class Condition>
    static bool eventually(Condition done,
                           std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

  private:
    int master_ = -1;
    int slave_ = -1;
    std::string path_;
};

}  // namespace tarvik::testing
