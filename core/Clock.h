// Millisecond tick counts, unsigned 32-bit, wrapping.
#pragma once

#include <cstdint>

namespace tarvik {

// The three moments the rest of the program paces itself and its status line by:
// the last byte received, the last write that succeeded, and the last sign of sync
// (a connect, an accepted escape sequence, the start of a paste).
struct TickCounters {
    std::uint32_t lastRxTick = 0;
    std::uint32_t lastTxTick = 0;
    std::uint32_t lastSyncTick = 0;
};

class Clock {
  public:
    virtual ~Clock() = default;
    virtual std::uint32_t ticks() const = 0;

    // The current count minus t, modulo 2^32: right across the counter's wrap-around.
    std::uint32_t ticksSince(std::uint32_t t) const { return ticks() - t; }
};

// The system's monotonic clock.
class MonotonicClock final : public Clock {
  public:
    std::uint32_t ticks() const override;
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
    void set(std::uint32_t t) { now_ = t; }
    void advance(std::uint32_t ms) { now_ += ms; }
    void setStep(std::uint32_t ms) { step_ = ms; }

  private:
    mutable std::uint32_t now_;
    std::uint32_t step_ = 0;
};

}  // namespace tarvik
