#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "core/Clock.h"

namespace tarvik::testing {
namespace {

// A wake-up set for the moment the tick count reaches a value, on the clock the event
// loop's timers run on (the steady clock), and moved on by the count's lag, finds the
// count reached. Without the lag a coarse counter is found short of it about every other
// time.
TEST(MonotonicClock, AWakeUpMovedOnByItsLagFindsTheCountReached) {
    const MonotonicClock clock;
    int early = 0;
    for (int i = 0; i < 20; ++i) {
        const std::uint32_t start = clock.ticks();
        const std::uint32_t target = start + 2 + static_cast<std::uint32_t>(i % 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(target - start + clock.lagMs()));
        // Across the counter's wrap too.
        if (static_cast<std::int32_t>(clock.ticks() - target) < 0) ++early;
    }
    EXPECT_EQ(early, 0) << "lag " << clock.lagMs() << " ms";
}

}  // namespace
}  // namespace tarvik::testing
