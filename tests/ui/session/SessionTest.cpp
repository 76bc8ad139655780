// The session between the link and the terminal: what the link reports reaches the
// terminal's tick counters and message, and what the terminal asks for reaches the link
// and the desktop.
#include <gtest/gtest.h>

#include <thread>

#include "core/Clock.h"
#include "support/Pty.h"
#include "support/ScriptedServices.h"
#include "ui/session/Session.h"

namespace tarvik::testing {
namespace {

class SessionTest : public ::testing::Test {
  protected:
    void receive(std::string_view bytes) {
        session.terminal().receive(
            {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
        session.onDrainTick();
    }
    const TickCounters& ticks() { return session.terminal().ticks(); }

    ScriptedServices services;
    FakeClock clock{5000};
    Session session{StartupSettings{}, services, clock,
                    Session::Options{.startTimers = false, .watchDevices = false}};
};

TEST_F(SessionTest, AConnectSetsAllThreeTickCountersFromOneReading) {
    Pty pty;
    clock.set(8000);
    clock.setStep(1);  // every reading moves the clock on
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    EXPECT_EQ(ticks().lastRxTick, ticks().lastTxTick);
    EXPECT_EQ(ticks().lastTxTick, ticks().lastSyncTick);
    EXPECT_GE(ticks().lastSyncTick, 8000u);
}

TEST_F(SessionTest, ReadsAndWritesMoveTheirOwnCounterOnly) {
    Pty pty;
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    clock.set(6000);
    pty.send("x");
    session.onPollTick();
    EXPECT_EQ(ticks().lastRxTick, 6000u);
    clock.set(7000);
    session.typeByte('y');
    EXPECT_EQ(pty.receive(1), "y");
    EXPECT_EQ(ticks().lastTxTick, 7000u);
    EXPECT_EQ(ticks().lastRxTick, 6000u);
    EXPECT_EQ(ticks().lastSyncTick, 5000u);
}

TEST_F(SessionTest, AFailureFromAnyThreadIsShownByTheNextDrainNewestOnly) {
    Pty pty;
    // The failed open's message waits unshown; the one the check finds replaces it.
    session.link().open("tarvik-no-such-port", "baud=9600 parity=n data=8 stop=1");
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    ASSERT_EQ(session.link().linkState(), LinkState::Online);
    session.link().beginCheck();
    pty.closeMaster();
    std::thread([&] { session.link().checkStep(); }).join();
    EXPECT_EQ(session.link().linkState(), LinkState::Offline);
    receive("later");
    EXPECT_EQ(services.messages, std::vector<std::string>{"Serial I/O error: USB port unplugged"});
}

TEST_F(SessionTest, TheBellAndTheEnquiryAnswerGoWhereTheyBelong) {
    Pty pty;
    session.link().open(pty.path(), "baud=9600 parity=n data=8 stop=1");
    receive("\x07\x05");
    EXPECT_EQ(services.bells, 1);
    EXPECT_EQ(pty.receive(1), "\x06");
}

}  // namespace
}  // namespace tarvik::testing
