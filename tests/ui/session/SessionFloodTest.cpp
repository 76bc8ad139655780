// The session under a flood on a real pseudo-terminal: whatever the device sends arrives,
// in order, however far the screen falls behind; a full ring leaves the rest in the
// driver; a disconnect keeps what the ring holds.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>

#include "core/Clock.h"
#include "support/Pty.h"
#include "support/RecordingSink.h"
#include "support/ScriptedServices.h"
#include "ui/session/Session.h"

namespace tarvik::testing {
namespace {

constexpr const char* kMode = "baud=921600 parity=n data=8 stop=1";

// Numbered lines: every byte is shown, and a lost or reordered one shows in the text.
std::string numberedLines(std::size_t bytes) {
    std::string s;
    s.reserve(bytes + 16);
    char line[16];
    for (unsigned n = 0; s.size() < bytes; ++n) {
        std::snprintf(line, sizeof line, "%07u\r\n", n);
        s += line;
    }
    s.resize(bytes);
    return s;
}

// The device: writes the bytes to the far end of the line as fast as the line takes them,
// until all are written or it is told to stop.
class Flooder {
  public:
    Flooder(int fd, std::string bytes) : fd_(fd), bytes_(std::move(bytes)) {
        thread_ = std::thread([this] { run(); });
    }
    ~Flooder() {
        stop_ = true;
        thread_.join();
    }
    Flooder(const Flooder&) = delete;
    Flooder& operator=(const Flooder&) = delete;

    const std::string& bytes() const { return bytes_; }

  private:
    void run() {
        std::size_t at = 0;
        while (at < bytes_.size() && !stop_) {
            pollfd p{fd_, POLLOUT, 0};
            if (::poll(&p, 1, 10) <= 0) continue;
            const std::size_t n = std::min<std::size_t>(bytes_.size() - at, 65536);
            const ssize_t w = ::write(fd_, bytes_.data() + at, n);
            if (w > 0) at += static_cast<std::size_t>(w);
        }
    }

    int fd_;
    std::string bytes_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class SessionFloodTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The flooder must never block on the line: it is stopped at the end.
        ::fcntl(pty.master(), F_SETFL, ::fcntl(pty.master(), F_GETFL) | O_NONBLOCK);
        session.link().open(pty.path(), kMode);
        ASSERT_EQ(session.link().linkState(), LinkState::Online);
        session.terminal().setCapture(&sink);
    }
    void TearDown() override { session.terminal().setCapture(nullptr); }

    // Runs the event loop, and with it the session's timers and port watch, until `done`
    // holds; the limit only keeps a broken build from hanging.
    bool runUntil(const std::function<bool()>& done) {
        QEventLoop loop;
        QTimer check;
        QObject::connect(&check, &QTimer::timeout, &loop, [&] {
            if (done()) loop.quit();
        });
        check.start(5);
        QTimer::singleShot(std::chrono::seconds(60), &loop, &QEventLoop::quit);
        loop.exec();
        return done();
    }

    Pty pty;
    ScriptedServices services;
    MonotonicClock clock;
    Session session{StartupSettings{}, services, clock,
                    Session::Options{.startTimers = true, .watchDevices = false}};
    RecordingSink sink;
};

TEST_F(SessionFloodTest, EveryByteArrivesInOrderWhileTheDrainIsSlowerThanTheDevice) {
    // A drain far slower than any device fills the ring however slow this machine is;
    // then one still slower than a fast device takes the rest.
    session.terminal().holdBackDrain(256);
    Flooder device(pty.master(), numberedLines(300000));
    const std::size_t total = device.bytes().size();
    ASSERT_TRUE(runUntil([&] {
        return session.terminal().ring().highWater() == ReceiveRing::kSize - 1;
    })) << "the ring ran full, so the rest waited in the driver";
    EXPECT_LT(sink.shown.size(), total);
    session.terminal().holdBackDrain(16384);
    ASSERT_TRUE(runUntil([&] { return sink.shown.size() >= total; })) << sink.shown.size();
    EXPECT_EQ(sink.shown, device.bytes());
    EXPECT_EQ(session.terminal().ring().totalFilled(), total);
    EXPECT_EQ(services.messages, std::vector<std::string>{});
}

TEST_F(SessionFloodTest, AFullRingTakesNothingUntilTheDrainMakesRoomThenReadingGoesOn) {
    const std::string filler(ReceiveRing::kSize - 1, '.');
    session.terminal().receive(
        {reinterpret_cast<const std::uint8_t*>(filler.data()), filler.size()});
    pty.send("abc");
    session.onPollTick();
    EXPECT_TRUE(session.terminal().ring().full());
    EXPECT_EQ(pty.waitingAtPort(), 3u) << "nothing read, nothing lost";
    ASSERT_NE(session.portWatch(), nullptr);
    EXPECT_FALSE(session.portWatch()->isEnabled()) << "the watch pauses while the ring is full";

    session.terminal().holdBackDrain(100);
    session.onDrainTick();
    EXPECT_TRUE(session.portWatch()->isEnabled());
    session.onPollTick();
    EXPECT_EQ(pty.waitingAtPort(), 0u);
    EXPECT_EQ(session.terminal().ring().waiting(), ReceiveRing::kSize - 1 - 100 + 3);

    session.terminal().holdBackDrain(0);
    ASSERT_TRUE(runUntil([&] { return session.terminal().ring().empty(); }));
    EXPECT_EQ(sink.shown, filler + "abc");
}

TEST_F(SessionFloodTest, ADisconnectDuringAFloodStillShowsWhatTheRingHolds) {
    session.terminal().holdBackDrain(256);
    Flooder device(pty.master(), numberedLines(4000000));
    // Once the ring has run full, the drain comes at once and makes room again.
    ASSERT_TRUE(
        runUntil([&] { return session.terminal().ring().highWater() == ReceiveRing::kSize - 1; }));
    session.link().disconnect();
    const std::size_t expected = sink.shown.size() + session.terminal().ring().waiting();

    session.terminal().holdBackDrain(0);
    ASSERT_TRUE(runUntil([&] { return session.terminal().ring().empty(); }));
    EXPECT_EQ(session.link().linkState(), LinkState::Offline);
    EXPECT_EQ(session.portWatch(), nullptr);
    ASSERT_EQ(sink.shown.size(), expected);
    EXPECT_EQ(sink.shown, device.bytes().substr(0, expected));
}

}  // namespace
}  // namespace tarvik::testing
