#include "serial/UnplugWatch.h"

namespace tarvik {

UnplugWatch::UnplugWatch(SerialLink& link, std::chrono::milliseconds period)
    : link_(link), period_(period), thread_([this] { run(); }) {}

UnplugWatch::~UnplugWatch() {
    stop();
}

void UnplugWatch::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void UnplugWatch::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (wake_.wait_for(lock, period_, [this] { return stopping_; })) return;
        // Not under our own lock: stop() must be able to raise its flag while a check
        // waits for the port behind a slow write.
        lock.unlock();
        link_.checkStep();
        lock.lock();
    }
}

}  // namespace tarvik
