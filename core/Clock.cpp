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

std::uint32_t MonotonicClock::lagMs() const {
    static const std::uint32_t lag = [] {
#ifdef _WIN32
        // The tick count moves on the clock interrupt, in steps of 100 ns units.
        DWORD adjustment = 0;
        DWORD increment = 0;
        BOOL disabled = FALSE;
        if (!GetSystemTimeAdjustment(&adjustment, &increment, &disabled)) return 16u;
        return static_cast<std::uint32_t>((increment + 9999) / 10000);
#else
        timespec res{};
        if (clock_getres(CLOCK_MONOTONIC_COARSE, &res) != 0) return 10u;
        const auto ms = static_cast<std::uint64_t>(res.tv_sec) * 1000u +
                        (static_cast<std::uint64_t>(res.tv_nsec) + 999999u) / 1000000u;
        return static_cast<std::uint32_t>(ms);
#endif
    }();
    return lag;
}

}  // namespace tarvik
