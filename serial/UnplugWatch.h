// The background thread that verifies the port after a device change: once the link has
// gone Checking it waits one period (100 ms) and runs the link's check step, and again
// every period while the link stays Checking. While the link is not Checking the thread
// sleeps and wakes for nothing: the link tells it when a check begins.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "serial/SerialLink.h"

namespace tarvik {

class UnplugWatch {
  public:
    static constexpr std::chrono::milliseconds kPeriod{100};

    // Starts running at once. The link must outlive the watch; the watch is told of the
    // link's checks until it is destroyed.
    explicit UnplugWatch(SerialLink& link, std::chrono::milliseconds period = kPeriod);
    UnplugWatch(const UnplugWatch&) = delete;
    UnplugWatch& operator=(const UnplugWatch&) = delete;
    // Stops and joins.
    ~UnplugWatch();

    // Ends the loop and waits for it; returns within one check step, not one period.
    // Calling it again does nothing.
    void stop();

  private:
    void run();
    void checkBegun();

    SerialLink& link_;
    const std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    bool checkBegun_ = false;
    std::thread thread_;  // last: starts once everything it uses is built
};

}  // namespace tarvik
