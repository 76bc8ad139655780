// The unplug check and the break signal on real pseudo-terminals: a port that still
// answers, one whose far end is gone, and the check on its own thread.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>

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
    EXPECT_EQ(link.portName(), "");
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

// The ids of this process's threads.
std::set<std::string> threadIds() {
    std::set<std::string> ids;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ids.insert(task.path().filename());
    return ids;
}

// The context switches so far of the threads named.
long switchesOf(const std::set<std::string>& ids) {
    long total = 0;
    for (const std::string& id : ids) {
        std::ifstream status("/proc/self/task/" + id + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.find("ctxt_switches:") != std::string::npos) {
                total += std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return total;
}

TEST(UnplugCheck, TheThreadSleepsUntilACheckBeginsAndChecksAPeriodAfter) {
    Pty pty;
    LinkParts parts;
    SerialLink link(parts.clock, parts.events);
    link.open(pty.path(), modeText(9600));
    // A thread started and ended first: a runtime that starts a thread of its own with the
    // first thread (ThreadSanitizer does, and it wakes on its own) has done so before the
    // watch's thread, which is then the one new thread.
    std::thread([] {}).join();
    const std::set<std::string> before = threadIds();
    UnplugWatch watch(link);
    std::set<std::string> watchThread;
    std::ranges::set_difference(threadIds(), before, std::inserter(watchThread, watchThread.end()));
    ASSERT_EQ(watchThread.size(), 1U);
    // Settled: the thread has started and gone to sleep.
    ASSERT_TRUE(Pty::eventually([&] {
        const long settling = switchesOf(watchThread);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return switchesOf(watchThread) == settling;
    }));
    // Three periods with the link Online: the thread is not woken once.
    const long asleep = switchesOf(watchThread);
    std::this_thread::sleep_for(3 * UnplugWatch::kPeriod + std::chrono::milliseconds(50));
    EXPECT_EQ(switchesOf(watchThread), asleep);

    // Each way into Checking wakes it; the check comes a period later.
    for (const bool byDeviceChange : {true, false}) {
        SCOPED_TRACE(byDeviceChange ? "device change" : "state set");
        const auto began = std::chrono::steady_clock::now();
        if (byDeviceChange) {
            link.beginCheck();
        } else {
            link.setLinkState(LinkState::Checking);
        }
        ASSERT_TRUE(Pty::eventually([&] { return link.linkState() == LinkState::Online; }));
        EXPECT_GE(std::chrono::steady_clock::now() - began, UnplugWatch::kPeriod);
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
