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
    // The coarse clock is read from memory without a system call; its resolution of a
    // few milliseconds is finer than the tick counter the timing rules were made for.
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    // Milliseconds modulo 2^32, formed in 32 bits: the wrap makes the high part of the
    // seconds irrelevant.
    return static_cast<std::uint32_t>(ts.tv_sec) * 1000u +
           static_cast<std::uint32_t>(ts.tv_nsec) / 1000000u;
#endif
}

}  // namespace tarvik
