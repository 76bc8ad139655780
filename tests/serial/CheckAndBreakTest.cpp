// The unplug check (one step at a time, and on its own thread) and the break signal.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "FakeSerialDevice.h"
#include "LinkFixture.h"
#include "serial/PosixSerialDevice.h"
#include "serial/SerialMessages.h"
#include "serial/UnplugWatch.h"
#include "support/Pty.h"

namespace tarvik::testing {
namespace {

const std::string kUnplugged = "Serial I/O error: USB port unplugged";

class PtyCheckTest : public LinkTest {
  protected:
    void SetUp() override {
        link.open(pty.path(), modeText(9600));
        ASSERT_EQ(link.linkState(), LinkState::Online);
    }
    Pty pty;
};

TEST_F(PtyCheckTest, APortThatStillAnswersGoesBackOnlineWithWhatArrivedMeanwhile) {
    pty.send("be");
    link.beginCheck();
    EXPECT_EQ(link.linkState(), LinkState::Checking);
    pty.send("fore");
    EXPECT_EQ(readOnce(link), "");
    EXPECT_TRUE(link.verifyPort());
    link.checkStep();
    EXPECT_EQ(link.linkState(), LinkState::Online);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
    EXPECT_EQ(readOnce(link), "before");
    ASSERT_TRUE(writeText(link, "after"));
    EXPECT_EQ(pty.receive(5), "after");
}

TEST_F(PtyCheckTest, APortWhoseFarEndIsGoneIsClosedAndReportedUnplugged) {
    link.beginCheck();
    pty.closeMaster();
    EXPECT_FALSE(link.verifyPort());
    link.checkStep();
    EXPECT_EQ(link.linkState(), LinkState::Offline);
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(parts.events.takeFailures(), Messages{kUnplugged});
}

TEST_F(PtyCheckTest, TheCheckLooksAtThePortOnlyWhileChecking) {
    pty.closeMaster();
    link.checkStep();
    EXPECT_EQ(link.linkState(), LinkState::Online) << "Online: not the check's business";
    EXPECT_TRUE(link.isPortOpen());
    link.setLinkState(LinkState::Offline);
    link.checkStep();
    EXPECT_TRUE(link.isPortOpen());
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(PtyCheckTest, ADeviceChangeChecksOnlyAnOnlineLink) {
    const struct {
        const char* name;
        LinkState before, after;
    } cases[] = {
        {.name = "online", .before = LinkState::Online, .after = LinkState::Checking},
        {.name = "checking", .before = LinkState::Checking, .after = LinkState::Checking},
        {.name = "offline", .before = LinkState::Offline, .after = LinkState::Offline},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link.setLinkState(c.before);
        link.beginCheck();
        EXPECT_EQ(link.linkState(), c.after);
    }
}

TEST(UnplugCheck, AVerificationThatFailsOrThrowsCountsAsUnplugged) {
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "fails");
        FakeSerialDevice device;
        LinkParts parts;
        SerialLink link(device, parts.clock, parts.events);
        link.open("ttyFAKE0", modeText(9600));
        device.failAt = "Verify";
        device.failError = EIO;
        device.failThrows = throws;
        link.beginCheck();
        link.checkStep();
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(device.opened);
        EXPECT_EQ(parts.events.takeFailures(), Messages{kUnplugged});
    }
}

TEST(UnplugCheck, TheThreadSettlesACheckEitherWayAndStopsWhenAsked) {
    Pty pty;
    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    link.open(pty.path(), modeText(9600));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    // Meanwhile this thread goes on as the window's receive timer does: read, then break.
    const auto tickUntil = [&](LinkState wanted) {
        return Pty::eventually([&] {
            readOnce(link);
            link.breakStep(15);
            return link.linkState() == wanted;
        });
    };
    {
        UnplugWatch thread(link);
        link.requestBreak();
        link.beginCheck();
        EXPECT_TRUE(tickUntil(LinkState::Online));
        EXPECT_EQ(parts.events.takeFailures(), Messages{});

        pty.closeMaster();
        link.requestBreak();
        link.beginCheck();
        EXPECT_TRUE(tickUntil(LinkState::Offline));
        EXPECT_EQ(parts.events.takeFailures(), Messages{kUnplugged});
        EXPECT_FALSE(link.isPortOpen());
        thread.stop();
        thread.stop();
    }
    // A thread that is only started and destroyed.
    UnplugWatch idle(link);
}

class BreakTest : public ::testing::Test {
  protected:
    void openOnline() {
        link.open("ttyFAKE0", modeText(9600));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        device.calls.clear();
    }
    // The device calls made by n steps of the given interval.
    std::vector<std::string> steps(int n, int intervalMs = 15) {
        device.calls.clear();
        for (int i = 0; i < n; ++i) link.breakStep(intervalMs);
        return device.calls;
    }
    using Calls = std::vector<std::string>;
    FakeSerialDevice device;
    LinkParts parts;
    SerialLink link{device, parts.clock, parts.events};
};

TEST_F(BreakTest, TheLineIsInBreakFromTheFirstStepAfterTheRequestToTheFourteenth) {
    openOnline();
    EXPECT_EQ(link.breakTimer(), -1);
    EXPECT_EQ(steps(3), Calls{}) << "no request, no break";
    link.requestBreak();
    EXPECT_EQ(link.breakTimer(), 0);
    EXPECT_EQ(steps(1), Calls{"SetBreak"});
    EXPECT_EQ(link.breakTimer(), 15);
    EXPECT_EQ(steps(12), Calls{});
    EXPECT_EQ(link.breakTimer(), 195);
    EXPECT_EQ(steps(1), Calls{"ClearBreak"});
    EXPECT_EQ(link.breakTimer(), -1);
    EXPECT_EQ(steps(5), Calls{});
}

TEST_F(BreakTest, ARequestDuringABreakStartsTheCountOver) {
    openOnline();
    link.requestBreak();
    steps(6);
    link.requestBreak();
    EXPECT_EQ(steps(1), Calls{"SetBreak"});
    EXPECT_EQ(steps(12), Calls{});
    EXPECT_EQ(steps(1), Calls{"ClearBreak"});
}

TEST_F(BreakTest, TheBreakEndsOnlyWhenTheCountIsAbove200) {
    openOnline();
    link.requestBreak();
    EXPECT_EQ(steps(4, 50), Calls{"SetBreak"});
    EXPECT_EQ(link.breakTimer(), 200);
    EXPECT_EQ(steps(1, 50), Calls{"ClearBreak"});
    EXPECT_EQ(link.breakTimer(), -1);
}

TEST_F(BreakTest, WithNoPortOpenTheCountRunsOutAndNothingHappens) {
    link.requestBreak();
    EXPECT_EQ(steps(13), Calls{});
    EXPECT_EQ(link.breakTimer(), 195);
    EXPECT_EQ(steps(1), Calls{});
    EXPECT_EQ(link.breakTimer(), -1);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(BreakTest, ABreakTheLineRefusesIsIgnored) {
    for (bool throws : {false, true}) {
        openOnline();
        device.failError = EINVAL;
        device.failThrows = throws;
        for (const char* call : {"SetBreak", "ClearBreak"}) {
            device.failAt = call;
            link.requestBreak();
            steps(14);
            EXPECT_EQ(link.breakTimer(), -1);
            EXPECT_EQ(link.linkState(), LinkState::Online);
            EXPECT_TRUE(device.opened);
            EXPECT_EQ(parts.events.takeFailures(), Messages{});
        }
        device.failAt.clear();
    }
}

// A pseudo-terminal takes both break requests and does nothing with them: the far end sees
// no sign of a break. That is as far as a break can be seen on one.
TEST(BreakOnPty, ThePtyTakesTheBreakCallsAndTheLinkCarriesOn) {
    Pty pty;
    PosixSerialDevice device;
    ASSERT_EQ(device.open(pty.path()), 0);
    EXPECT_EQ(device.setBreak(), 0);
    EXPECT_EQ(device.clearBreak(), 0);
    device.close();
    EXPECT_EQ(device.setBreak(), EBADF) << "no port: no line to break";

    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    link.open(pty.path(), modeText(9600));
    link.requestBreak();
    for (int i = 0; i < 14; ++i) link.breakStep(15);
    EXPECT_EQ(link.breakTimer(), -1);
    ASSERT_TRUE(writeText(link, "go"));
    EXPECT_EQ(pty.receive(2), "go");
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

}  // namespace
}  // namespace tarvik::testing
