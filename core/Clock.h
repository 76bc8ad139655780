// Millisecond tick counts, unsigned 32-bit, wrapping.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace tarvik {

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t ticks() const = 0;
    // How far a reading may lag the clock the event loop's timers run on, in ms: a timer
    // that is to fire once the count reaches a value waits this much longer to find it
    // reached.
    virtual std::uint32_t lagMs() const { return 0; }

    // The current count minus t, modulo 2^32: right across the counter's wrap-around.
    std::uint32_t ticksSince(std::uint32_t t) const { return ticks() - t; }

    // Of counts taken earlier, the one taken last: the one of the smallest age, by one
    // reading of the clock. Like every age, that is right for counts up to 2^32 ms old.
    std::uint32_t latest(std::initializer_list<std::uint32_t> taken) const {
        const std::uint32_t now = ticks();
        std::uint32_t last = now;
        std::uint32_t age = UINT32_MAX;
        for (const std::uint32_t t : taken) {
            if (now - t < age) {
                age = now - t;
                last = t;
            }
        }
        return last;
    }
};

// The system's monotonic clock.
class MonotonicClock final : public Clock {
  public:
    std::uint32_t ticks() const override;
    // The counter's step: it moves on the system's scheduler tick.
    std::uint32_t lagMs() const override;
};

// A clock that moves only when told to; `step` is added after every reading, so a test
// can make time pass while the code under test runs.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(std::uint32_t start = 0) : now_(start) {}
    std::uint32_t ticks() const override {
        const std::uint32_t t = now_;
        now_ += step_;
        return t;
    }
    std::uint32_t lagMs() const override { return lag_; }
    void set(std::uint32_t t) { now_ = t; }
    void advance(std::uint32_t ms) { now_ += ms; }
    void setStep(std::uint32_t ms) { step_ = ms; }
    void setLag(std::uint32_t ms) { lag_ = ms; }

  private:
    mutable std::uint32_t now_;
    std::uint32_t step_ = 0;
    std::uint32_t lag_ = 0;
};

}  // namespace tarvik
