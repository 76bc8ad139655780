// The bell's tone on Windows: Beep on a worker thread. Ringing never waits for the tone, a
// bell while the tone sounds is dropped, and the worker ends with the tone.
#include <gtest/gtest.h>

#include <chrono>

#include "core/Clock.h"
#include "ui/platform/BeepTone.h"

namespace tarvik {
namespace {

TEST(BeepTone, ABellDuringTheToneIsDroppedAndOneAfterItRingsAgain) {
    FakeClock clock(1000);
    BeepTone tone(clock);
    EXPECT_TRUE(tone.ring());
    EXPECT_EQ(tone.tonesAsked(), 1);
    clock.advance(BeepTone::kDurationMs - 1);
    EXPECT_TRUE(tone.ring()) << "still sounding counts as sounding";
    EXPECT_EQ(tone.tonesAsked(), 1) << "still sounding";
    clock.advance(1);
    tone.ring();
    EXPECT_EQ(tone.tonesAsked(), 2);
}

// A flood of bells costs the window nothing: every ring returns at once, whatever the
// worker is doing, and the tone ends with the program.
TEST(BeepTone, RingingNeverWaitsAndTheWorkerEndsWithTheTone) {
    MonotonicClock clock;
    const auto start = std::chrono::steady_clock::now();
    {
        BeepTone tone(clock);
        for (int i = 0; i < 100000; ++i) tone.ring();
        EXPECT_GE(tone.tonesAsked(), 1);
        EXPECT_LT(std::chrono::steady_clock::now() - start,
                  std::chrono::milliseconds(BeepTone::kDurationMs * 20));
    }
}

}  // namespace
}  // namespace tarvik
