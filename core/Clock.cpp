#include "core/Clock.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <time.h>
#endif

namespace tarvik {

std::uint32_t MonotonicClock::ticks() const {
#ifdef _WIN32
    // The system's own millisecond tick count, wrapping at 2^32 like ours.
    return static_cast<std::uint32_t>(GetTickCount());
#else
    // The clock the event loop's timers run on (read without a system call where the
    // system keeps it in memory, as it does with a TSC): a timer set to fire when the
    // count reaches a value finds it reached when it fires. The coarse clock lags it by
    // up to a scheduler tick, so a wake-up for the cursor's blink found the phase not yet
    // turned about every other time, and waited another poll period to show it.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds modulo 2^32, formed in 32 bits: the wrap makes the high part of the
    // seconds irrelevant.
    return static_cast<std::uint32_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint32_t>(ts.tv_nsec) / 1000000u;
#endif
}

}  // namespace tarvik
