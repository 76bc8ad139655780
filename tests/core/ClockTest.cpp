#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "core/Clock.h"

namespace tarvik::testing {
namespace {

// The counter moves in steps (the scheduler's tick), and may lag the clock the event
// loop's timers run on by up to one: the lag a wake-up waits on top covers a step. Each
// step is seen as the smallest change between two readings that differ (a reader that is
// held up only sees larger ones).
TEST(MonotonicClock, ItsLagCoversAStepOfTheCounter) {
    const MonotonicClock clock;
    std::uint32_t step = UINT32_MAX;
    std::uint32_t last = clock.ticks();
    for (int changes = 0; changes < 20;) {
        const std::uint32_t now = clock.ticks();
        if (now == last) continue;
        step = std::min(step, now - last);
        last = now;
        ++changes;
    }
    EXPECT_GE(clock.lagMs(), step);
}

}  // namespace
}  // namespace tarvik::testing
