// The background thread that verifies the port after a device change: every 100 ms it
// runs the link's check step, which does something only while the link is Checking.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "serial/SerialLink.h"

namespace tarvik {

class TUSBcheckThread {
  public:
    static constexpr std::chrono::milliseconds kPeriod{100};

    // Starts running at once. The link must outlive the thread.
    explicit TUSBcheckThread(SerialLink& link, std::chrono::milliseconds period = kPeriod);
    TUSBcheckThread(const TUSBcheckThread&) = delete;
    TUSBcheckThread& operator=(const TUSBcheckThread&) = delete;
    // Stops and joins.
    ~TUSBcheckThread();

    // Ends the loop and waits for it; returns within one check step, not one period.
    // Calling it again does nothing.
    void stop();

  private:
    void Execute();

    SerialLink& link_;
    const std::chrono::milliseconds period_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once everything it uses is built
};

}  // namespace tarvik
