// A small host at the far end of a pseudo-terminal: it echoes every byte it reads and
// pauses after each CR, as a line editor does while it takes the line in. A redrawing
// host also sends escape sequences with every echo, as a full-screen editor does.
#pragma once

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace tarvik::testing {

class EchoHost {
  public:
    struct Options {
        std::chrono::milliseconds pauseAfterCr{50};
        bool redraw = false;
    };

    EchoHost(int fd, Options options) : fd_(fd), options_(options), thread_([this] { run(); }) {}
    ~EchoHost() {
        stop_ = true;
        thread_.join();
    }
    EchoHost(const EchoHost&) = delete;
    EchoHost& operator=(const EchoHost&) = delete;

    std::string received() const {
        std::lock_guard lock(mutex_);
        return received_;
    }
    std::size_t receivedSize() const {
        std::lock_guard lock(mutex_);
        return received_.size();
    }

  private:
    void run() {
        char buffer[512];
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) return;
            for (ssize_t i = 0; i < n; ++i) echo(buffer[i]);
        }
    }

    void echo(char c) {
        {
            std::lock_guard lock(mutex_);
            received_.push_back(c);
        }
        // A redrawing host moves the cursor about with every key, as a screen editor does.
        const std::string shown =
            options_.redraw ? "\x1b[K" + std::string(1, c) : std::string(1, c);
        send(shown);
        if (c != '\r') return;
        std::this_thread::sleep_for(options_.pauseAfterCr);
        send(options_.redraw ? "\n\x1b[2K> " : "\n> ");
    }

    void send(const std::string& bytes) {
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return;
            done += static_cast<std::size_t>(n);
        }
    }

    int fd_;
    Options options_;
    mutable std::mutex mutex_;
    std::string received_;
    std::atomic<bool> stop_{false};
    std::thread thread_;  // last: it starts once everything above is there
};

}  // namespace tarvik::testing
