#include "serial/UnplugWatch.h"

namespace tarvik {

UnplugWatch::UnplugWatch(SerialLink& link, std::chrono::milliseconds period)
    : link_(link), period_(period), thread_([this] { run(); }) {
    link_.onCheckBegun([this] { checkBegun(); });
}

UnplugWatch::~UnplugWatch() {
    link_.onCheckBegun(nullptr);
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

void UnplugWatch::checkBegun() {
    {
        std::lock_guard lock(mutex_);
        checkBegun_ = true;
    }
    wake_.notify_all();
}

void UnplugWatch::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        // Asleep until a check begins (or had begun before the thread came here).
        wake_.wait(lock, [this] {
            return stopping_ || checkBegun_ || link_.linkState() == LinkState::Checking;
        });
        if (stopping_) return;
        checkBegun_ = false;
        // The check comes one period after it began, as the turn of a thread that looks
        // every period would come at the latest.
        if (wake_.wait_for(lock, period_, [this] { return stopping_; })) return;
        // Not under our own lock: stop() must be able to raise its flag while a check
        // waits for the port behind a slow write.
        lock.unlock();
        link_.checkStep();
        lock.lock();
    }
}

}  // namespace tarvik
