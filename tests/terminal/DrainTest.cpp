#include <gtest/gtest.h>

#include "support/TerminalFixture.h"

namespace tarvik::testing {
namespace {

class DrainTest : public TerminalTest {
  protected:
    void receive(std::string_view s) {
        terminal->receive({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    }
};

TEST_F(DrainTest, StopsTakingBytesOnceThirtyMillisecondsHavePassed) {
    receive(std::string(100, 'x'));
    // Every reading of the clock moves it on by 1 ms: the start is read once, then the
    // budget before each byte, so 29 bytes fit (readings at 1..29 ms) and the 30 ms
    // reading ends the tick.
    clock.setStep(1);
    terminal->drain();
    EXPECT_EQ(terminal->ring().waiting(), 100u - 29u);
    EXPECT_EQ(row(1), std::string(29, 'x'));
    clock.setStep(0);
    terminal->drain();
    EXPECT_TRUE(terminal->ring().empty());
    EXPECT_EQ(row(1), std::string(80, 'x'));
}

TEST_F(DrainTest, BudgetIsRightAcrossTheTickCounterWrap) {
    clock.set(0xFFFFFFF0u);
    receive("abc");
    terminal->drain();
    EXPECT_EQ(row(1), "abc");
}

TEST_F(DrainTest, AByteTakenInTimeIsProcessedWholly) {
    // A rejected sequence is released at once with the byte that ended it, even when
    // that byte was the last one the budget allowed.
    receive(esc("[1;2;34H") + esc("cz"));
    clock.setStep(3);  // readings at 3, 6, ..., 27 ms after the start allow nine bytes
    terminal->drain();
    EXPECT_EQ(row(1), "[1;2;34H");
    clock.setStep(10);  // two bytes: ESC and c, which rejects the sequence at once
    terminal->drain();
    EXPECT_EQ(row(1), "[1;2;34Hc");
    EXPECT_EQ(terminal->ring().waiting(), 1u);
}

TEST_F(DrainTest, APendingMessageIsShownOnceAndNothingIsDrainedThatTick) {
    receive("later");
    terminal->postMessage("Serial I/O error: ReadFile failed");
    terminal->drain();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Serial I/O error: ReadFile failed");
    EXPECT_EQ(row(1), "");
    terminal->drain();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(row(1), "later");
}

// A message box keeps the event loop running, so a drain tick can start inside the one
// showing a message; the message must not come twice.
class ReenteringHost : public RecordingHost {
  public:
    void showMessage(const std::string& text) override {
        RecordingHost::showMessage(text);
        if (inner && depth++ == 0) inner->drain();
    }
    Terminal* inner = nullptr;
    int depth = 0;
};

TEST(DrainReentry, ANestedTickDrainsButDoesNotShowTheSameMessage) {
    SyntheticGlyphs glyphs;
    FakeClock clock;
    ReenteringHost host;
    auto terminal = std::make_unique<Terminal>(glyphs, clock, host);
    terminal->startUp();
    host.inner = terminal.get();
    const std::string text = "hi";
    terminal->receive({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    terminal->postMessage("Serial I/O error: WriteFile exception");
    terminal->drain();
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(terminal->screen().cell(1, 1), 'h');
}

TEST_F(DrainTest, EnqIsAnsweredWithAckAndNotShown) {
    receive(
        "a\x05"
        "b\x05\x05");
    terminal->drain();
    EXPECT_EQ(host.sent, "\x06\x06\x06");
    EXPECT_EQ(host.writes.size(), 3u);
    EXPECT_EQ(row(1), "ab");
    EXPECT_EQ(terminal->screen().lastShownChar(), 'b');
    EXPECT_EQ(host.captured, "ab");
}

TEST_F(DrainTest, EnqWhileOfflineGetsNoAnswer) {
    host.online = false;
    receive("\x05");
    terminal->drain();
    EXPECT_EQ(host.sent, "");
}

TEST_F(DrainTest, EmptyingTheRingKeepsAHalfCollectedSequenceOpen) {
    receive(esc("[3"));
    terminal->drain();
    receive("discarded");
    terminal->discardReceived();
    receive("1mX");
    terminal->drain();
    EXPECT_EQ(terminal->attributes().currentFg, 1);
    EXPECT_EQ(row(1), "X");
}

TEST_F(DrainTest, StartUpClearsBothLayersAndSetsTheTickCounters) {
    feed(esc("[44m") + "text");
    clock.set(5000);
    terminal->attributes().applySgr(0);
    terminal->startUp();
    EXPECT_EQ(row(1), "");
    EXPECT_EQ(col(), 1);
    EXPECT_EQ(cellBackground(1, 1), kPalette[0]);
    EXPECT_FALSE(terminal->overlayVisible());
    EXPECT_EQ(terminal->ticks().lastRxTick, 5000u);
    EXPECT_EQ(terminal->ticks().lastSyncTick, 5000u);
    EXPECT_EQ(terminal->ticks().lastTxTick, 5000u);
}

}  // namespace
}  // namespace tarvik::testing
