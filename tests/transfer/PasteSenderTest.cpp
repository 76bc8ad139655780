// The paste sender's pacing against a recording link, on a fake clock. The fixture plays
// the window's timer: it advances the clock by the sender's own interval and steps it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Clock.h"
#include "transfer/PasteSender.h"

namespace tarvik::testing {
namespace {

class RecordingLink final : public PasteLink {
  public:
    struct Write {
        std::uint32_t at;  // ms since the fixture's start
        std::string bytes;
        bool accepted;
    };

    explicit RecordingLink(const Clock& clock) : clock_(clock) {}
    bool isOnline() const override { return online; }
    bool write(std::span<const std::uint8_t> bytes) override {
        const bool accepted = online && refusals == 0;
        if (refusals > 0) --refusals;
        writes.push_back({clock_.ticks() - kStart,
                          std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          accepted});
        return accepted;
    }

    // What went out, run together.
    std::string sent() const {
        std::string s;
        for (const Write& w : writes)
            if (w.accepted) s += w.bytes;
        return s;
    }

    static constexpr std::uint32_t kStart = 100000;
    bool online = true;
    int refusals = 0;  // the next this many writes are refused
    std::vector<Write> writes;

  private:
    const Clock& clock_;
};

class RecordingTimer final : public PasteTimer {
  public:
    int interval() const override { return interval_; }
    void setInterval(int ms) override {
        interval_ = ms;
        assigned.push_back(ms);
    }
    std::vector<int> assigned;

  private:
    int interval_ = PasteSender::kIdleMs;
};

class PasteSenderTest : public ::testing::Test {
  protected:
    // One step at the clock's time, with the host's ticks as the link and the terminal
    // keep them.
    void step() { sender.step(lastRx, lastSync); }
    // A step `ms` after the start.
    void stepAt(std::uint32_t ms) {
        clock.set(RecordingLink::kStart + ms);
        step();
    }
    // Timer ticks at the sender's interval while the clock is before `ms`; `host`, if
    // given, runs before every tick with the tick's time since the start.
    template <typename Host>
    void runUntil(std::uint32_t ms, Host&& host) {
        while (now() + static_cast<std::uint32_t>(timer.interval()) < ms) {
            clock.advance(static_cast<std::uint32_t>(timer.interval()));
            host(now());
            step();
        }
    }
    void runUntil(std::uint32_t ms) {
        runUntil(ms, [](std::uint32_t) {});
    }
    std::uint32_t now() const { return clock.ticks() - RecordingLink::kStart; }
    // The host answers: something received, and an escape sequence recognised, now.
    void hostRedraws() { lastRx = lastSync = clock.ticks(); }

    FakeClock clock{RecordingLink::kStart};
    RecordingLink link{clock};
    RecordingTimer timer;
    PasteSender sender{clock, link, timer};
    // Long before the start: the host has been silent.
    std::uint32_t lastRx = 0;
    std::uint32_t lastSync = 0;
};

using Write = RecordingLink::Write;

bool operator==(const Write& a, const Write& b) {
    return a.at == b.at && a.bytes == b.bytes && a.accepted == b.accepted;
}
void PrintTo(const Write& w, std::ostream* os) {
    *os << "{" << w.at << ", \"" << w.bytes << "\", " << w.accepted << "}";
}

TEST_F(PasteSenderTest, SilentHostGetsOneBytePerTickAndAPauseAfterEachLine) {
    ASSERT_TRUE(sender.start("ab\r\ncd"));
    stepAt(0);
    runUntil(1000);
    EXPECT_EQ(link.writes, (std::vector<Write>{{0, "a", true},
                                               {15, "b", true},
                                               {30, "\r", true},
                                               {360, "c", true},
                                               {375, "d", true}}));
    EXPECT_FALSE(sender.isRunning());
    EXPECT_EQ(timer.interval(), PasteSender::kIdleMs);
}

// After a line end the next byte waits for 300 ms of silence, not just for the 330 ms
// tick; the host's escape sequences keep the sender in character mode meanwhile.
TEST_F(PasteSenderTest, AfterALineTheNextByteWaitsFor300msOfHostSilence) {
    ASSERT_TRUE(sender.start("a\rb"));
    stepAt(0);
    runUntil(1000, [&](std::uint32_t t) {
        if (t == 15 + 330) hostRedraws();  // the host echoes the line and redraws
    });
    ASSERT_EQ(link.writes.size(), 3u);
    EXPECT_EQ(link.writes[1], (Write{15, "\r", true}));
    // The first 15 ms tick at or after 345 + 300.
    EXPECT_EQ(link.writes[2], (Write{345 + 300, "b", true}));
}

TEST_F(PasteSenderTest, ASilentHostGoesOverToLineModeAbout500msAfterTheStart) {
    std::string text;
    for (int i = 0; i < 8; ++i) text += "line " + std::to_string(i) + "\r";
    ASSERT_TRUE(sender.start(text));
    stepAt(0);
    runUntil(5000);
    EXPECT_EQ(link.sent(), text);

    // A byte at a time up to 500 ms; the first tick after that sends the rest of the
    // line it is in, and from then on every 35 ms tick sends one whole line.
    std::size_t first = 0;
    while (link.writes[first].at <= 500) EXPECT_EQ(link.writes[first++].bytes.size(), 1u);
    EXPECT_LE(link.writes[first].at, 500u + 15u);
    EXPECT_EQ(link.writes[first].bytes, "\r");  // all of line 1 but its CR had gone
    for (std::size_t i = first + 1; i < link.writes.size(); ++i) {
        EXPECT_EQ(link.writes[i].at, link.writes[i - 1].at + 35) << i;
        EXPECT_EQ(link.writes[i].bytes, "line " + std::to_string(i - first + 1) + "\r") << i;
    }
    EXPECT_EQ(link.writes.size() - first, 7u);  // the end of line 1, then lines 2 to 7
}

TEST_F(PasteSenderTest, LineModeWaitsFor30msOfSilenceAndBreaksLongLinesAt255) {
    const std::string longLine(299, 'y');
    ASSERT_TRUE(sender.start("\r" + longLine + "\rz"));
    stepAt(0);  // the first byte always goes in character mode
    lastRx = RecordingLink::kStart + 500;
    stepAt(500);  // still character mode, waiting for the host to fall silent
    EXPECT_EQ(timer.interval(), PasteSender::kCharMs);
    lastRx = RecordingLink::kStart + 501 - 30;
    stepAt(501);
    EXPECT_EQ(link.writes.size(), 1u);
    lastRx = RecordingLink::kStart + 501 - 31;
    stepAt(501);
    stepAt(536);
    stepAt(571);
    EXPECT_EQ(link.writes, (std::vector<Write>{{0, "\r", true},
                                               {501, std::string(255, 'y'), true},
                                               {536, std::string(44, 'y') + "\r", true},
                                               {571, "z", true}}));
    EXPECT_FALSE(sender.isRunning());
    EXPECT_EQ(timer.interval(), PasteSender::kLineMs);
}

TEST_F(PasteSenderTest, ARefusedWriteIsOfferedAgainOnTheNextTick) {
    ASSERT_TRUE(sender.start("ab\rcd\r"));
    stepAt(0);
    link.refusals = 1;
    stepAt(15);
    stepAt(30);
    stepAt(1000);  // line mode: the rest of the line
    link.refusals = 1;
    stepAt(1035);
    stepAt(1070);
    EXPECT_EQ(link.writes, (std::vector<Write>{{0, "a", true},
                                               {15, "b", false},
                                               {30, "b", true},
                                               {1000, "\r", true},
                                               {1035, "cd\r", false},
                                               {1070, "cd\r", true}}));
    EXPECT_FALSE(sender.isRunning());
}

// Started while Offline, the paste begins only once the link is up, from its first byte
// and in character mode; going Offline midway, it resumes from the byte it stopped at.
TEST_F(PasteSenderTest, OfflineWaitsUnchangedAndResumesFromTheSameByte) {
    link.online = false;
    ASSERT_TRUE(sender.start("abc"));
    for (std::uint32_t t : {0u, 100u, 2000u}) {
        stepAt(t);
        EXPECT_EQ(sender.startTick(), RecordingLink::kStart) << "as made; " << t;
    }
    EXPECT_TRUE(link.writes.empty());
    EXPECT_TRUE(timer.assigned.empty());

    link.online = true;
    stepAt(3000);
    EXPECT_EQ(sender.startTick(), RecordingLink::kStart + 3000);
    link.online = false;
    stepAt(3015);
    stepAt(9000);
    EXPECT_EQ(sender.remaining(), 2u);
    link.online = true;
    stepAt(9015);  // more than 500 ms since the start: line mode, the rest in one write
    EXPECT_EQ(link.writes, (std::vector<Write>{{3000, "a", true}, {9015, "bc", true}}));
}

TEST_F(PasteSenderTest, OnlyTheFirstByteReportsASyncTick) {
    ASSERT_TRUE(sender.start("ab"));
    link.refusals = 1;
    stepAt(0);
    EXPECT_EQ(sender.startTick(), RecordingLink::kStart);
    stepAt(15);
    EXPECT_EQ(sender.startTick(), RecordingLink::kStart + 15);  // still the first byte
    stepAt(30);
    EXPECT_EQ(sender.startTick(), RecordingLink::kStart + 15);
    EXPECT_EQ(link.sent(), "ab");
}

TEST_F(PasteSenderTest, CancelStopsAtOnceAndANewPasteReplacesTheOld) {
    ASSERT_TRUE(sender.start("abc"));
    stepAt(0);
    sender.cancel();
    EXPECT_FALSE(sender.isRunning());
    EXPECT_EQ(sender.remaining(), 0u);
    stepAt(15);
    EXPECT_EQ(timer.interval(), PasteSender::kIdleMs);

    ASSERT_TRUE(sender.start("def"));
    stepAt(115);
    ASSERT_TRUE(sender.start("xyz"));
    EXPECT_EQ(sender.position(), 1u);
    stepAt(130);
    stepAt(145);
    stepAt(160);
    EXPECT_EQ(link.sent(), "adxyz");
}

TEST_F(PasteSenderTest, TextThatCleansToNothingLeavesARunningPasteAlone) {
    ASSERT_TRUE(sender.start("abc"));
    stepAt(0);
    EXPECT_FALSE(sender.start(" \t\x1b \x07 "));
    EXPECT_EQ(sender.size(), 3u);
    EXPECT_EQ(sender.position(), 2u);
    EXPECT_EQ(sender.remaining(), 2u);
    stepAt(15);
    EXPECT_EQ(link.sent(), "ab");

    sender.cancel();
    EXPECT_FALSE(sender.start("   "));
    EXPECT_FALSE(sender.isRunning());
}

// The timer's interval is assigned only when it changes, since assigning restarts it.
TEST_F(PasteSenderTest, TheIntervalIsAssignedOnlyWhenItDiffers) {
    stepAt(0);
    ASSERT_TRUE(sender.start("ab\rc"));
    stepAt(100);
    runUntil(2000);
    EXPECT_EQ(link.sent(), "ab\rc");
    EXPECT_EQ(timer.assigned, (std::vector<int>{15, 330, 15, 100}));
}

}  // namespace
}  // namespace tarvik::testing
