// The background thread that verifies the port after a device change: every 100 ms it
// runs the link's check step, which does something only while the link is Checking.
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

    // Starts running at once. The link must outlive the thread.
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

    SerialLink& link_;
    const std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it uses is built
};

}  // namespace tarvik
