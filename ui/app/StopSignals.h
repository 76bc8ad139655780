// SIGTERM, SIGINT and SIGHUP (on Windows: Ctrl+C, Ctrl+Break and the console's close)
// end the program as closing its window does: the port is closed and its lock file
// removed, the capture file closed. The handler only writes a byte to a pipe (on Windows,
// posts to the event loop); the event loop does the rest.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace tarvik {

class StopSignals {
  public:
    // `onStop` runs on the event loop's thread, once per signal.
    explicit StopSignals(std::function<void()> onStop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

  private:
    std::function<void()> onStop_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace tarvik
