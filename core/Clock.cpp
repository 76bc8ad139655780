#include "core/Clock.h"

#include <time.h>

namespace tarvik {

std::uint32_t MonotonicClock::ticks() const {
    // The coarse clock is read from memory without a system call; its resolution of a
    // few milliseconds is finer than the tick counter the timing rules were made for.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    // Milliseconds modulo 2^32, formed in 32 bits: the wrap makes the high part of the
    // seconds irrelevant.
    return static_cast<std::uint32_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint32_t>(ts.tv_nsec) / 1000000u;
}

}  // namespace tarvik
