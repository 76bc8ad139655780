// Device changes: the one-second wait, the check on the background thread, and what the
// user sees when the port has gone. Real timers and a real thread, on pseudo-terminals.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include "WindowFixture.h"

namespace tarvik::testing {
namespace {

class UnplugWatch : public WindowTest {
  protected:
    void SetUp() override { open(); }

    // Runs the event loop until `done` holds or a few seconds pass.
    template <typename Done>
    bool waitFor(Done done, int ms = 8000) {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms) QTest::qWait(10);
        return done();
    }
};

TEST_F(UnplugWatch, ABurstOfNotificationsIsCheckedOnceASecondAfterTheLast) {
    Pty pty;
    connectTo(pty);
    QSignalSpy expired(&session().settleTimer(), &QTimer::timeout);
    for (int i = 0; i < 5; ++i) {
        if (i > 0) QTest::qWait(300);
        session().onDeviceChanged();
    }
    QElapsedTimer sinceLast;
    sinceLast.start();
    ASSERT_TRUE(waitFor([&] { return expired.count() > 0; }));
    EXPECT_GE(sinceLast.elapsed(), 990);
    EXPECT_EQ(expired.count(), 1);
    // The port still answers: back to Online, nothing to say.
    ASSERT_TRUE(waitFor([&] { return link().linkState() == LinkState::Online; }));
    QTest::qWait(300);
    EXPECT_EQ(expired.count(), 1);
    session().onDrainTick();
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(UnplugWatch, BytesThatCameWhileCheckingAreShownAfterInOrder) {
    Pty pty;
    connectTo(pty);
    pty.send("one ");
    session().onPollTick();
    link().setLinkState(LinkState::Checking);
    pty.send("two");
    session().onPollTick();  // nothing is read while the port is checked
    EXPECT_EQ(terminal().ring().fillPercent(), 0);
    ASSERT_TRUE(waitFor([&] { return link().linkState() == LinkState::Online; }));
    session().onPollTick();
    session().onDrainTick();
    EXPECT_EQ(row(1), "one two");
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(UnplugWatch, QuestionsFromTheHostWaitForTheCheckAndAreAnswered) {
    Pty pty;
    connectTo(pty);
    // Received, not drained yet, when the check begins (a read would show them at once).
    const std::string questions = "\x05\x1b[6n";
    terminal().receive({reinterpret_cast<const std::uint8_t*>(questions.data()), questions.size()});
    link().setLinkState(LinkState::Checking);
    session().onDrainTick();
    EXPECT_EQ(pty.drain(std::chrono::milliseconds(50)), "");
    ASSERT_TRUE(waitFor([&] { return link().linkState() == LinkState::Online; }));
    session().onDrainTick();
    EXPECT_EQ(pty.receive(7), "\x06\x1b[1;1R");
    EXPECT_TRUE(terminal().ring().empty());
}

TEST_F(UnplugWatch, ThePortGoneIsReportedAsUnpluggedAndGoesOffline) {
    Pty pty;
    connectTo(pty);
    session().onPollTick();
    // The read step is not run here, so only the check can notice.
    pty.closeMaster();
    QElapsedTimer sinceChange;
    sinceChange.start();
    session().onDeviceChanged();
    ASSERT_TRUE(waitFor([&] { return link().linkState() == LinkState::Offline; }));
    EXPECT_GE(sinceChange.elapsed(), 990);
    session().onDrainTick();
    EXPECT_EQ(services.messages, std::vector<std::string>{"Serial I/O error: USB port unplugged"});
    session().onPollTick();
    EXPECT_EQ(window().shortTitle(), "offline");
}

TEST_F(UnplugWatch, AChangeWhileOfflineDoesNothing) {
    QSignalSpy expired(&session().settleTimer(), &QTimer::timeout);
    session().onDeviceChanged();
    ASSERT_TRUE(waitFor([&] { return expired.count() > 0; }));
    QTest::qWait(200);
    EXPECT_EQ(link().linkState(), LinkState::Offline);
    session().onDrainTick();
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(UnplugWatch, ABreakWithNoPortOpenEndsQuietly) {
    link().requestBreak();
    for (int tick = 1; tick <= 14; ++tick) {
        session().onPollTick();
        EXPECT_EQ(link().breakTimer(), tick < 14 ? tick * 15 : -1) << tick;
    }
    session().onDrainTick();
    EXPECT_TRUE(services.messages.empty());
}

}  // namespace
}  // namespace tarvik::testing
