#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>

#include "core/Clock.h"

namespace tarvik::testing {
namespace {

// A timer of the event loop, set to fire once the tick count reaches a value, must find
// it reached when it fires: the count may never lag the clock the timers run on.
TEST(MonotonicClock, NeverLagsTheClockTheTimersRunOn) {
#ifdef _WIN32
    GTEST_SKIP() << "the system's tick count is coarser than the steady clock there";
#else
    const MonotonicClock clock;
    const auto steadyMs = [] {
        const auto since = std::chrono::steady_clock::now().time_since_epoch();
        return static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
    };
    int behind = 0;
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t before = steadyMs();
        const std::uint32_t ticks = clock.ticks();
        // Read after the steady clock, the count is at or past it (across a wrap too).
        if (static_cast<std::int32_t>(ticks - before) < 0) ++behind;
    }
    EXPECT_EQ(behind, 0);
#endif
}

}  // namespace
}  // namespace tarvik::testing
