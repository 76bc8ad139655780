#include "ui/platform/BeepTone.h"

#include <windows.h>

namespace tarvik {

BeepTone::BeepTone(const Clock& clock) : clock_(clock), worker_([this] { run(); }) {}

BeepTone::~BeepTone() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    worker_.join();
}

bool BeepTone::ring() {
    // The window's own count of the tone's length decides what is dropped, so that a flood
    // of bells costs one clock reading each and never a lock.
    if (ringing_ && clock_.ticksSince(ringStart_) < static_cast<std::uint32_t>(kDurationMs))
        return sounds_.load();
    ringing_ = true;
    ringStart_ = clock_.ticks();
    ++tonesAsked_;
    {
        std::lock_guard lock(mutex_);
        due_ = true;
    }
    wake_.notify_one();
    return sounds_.load();
}

void BeepTone::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_) return;
        due_ = false;
        lock.unlock();
        sounds_.store(Beep(kFrequencyHz, kDurationMs) != FALSE);
        lock.lock();
    }
}

}  // namespace tarvik
