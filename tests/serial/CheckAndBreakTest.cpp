// The unplug check, one step at a time, and the break signal, on a device that fails on
// demand.
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include "FakeSerialDevice.h"
#include "LinkFixture.h"
#include "serial/SerialMessages.h"

namespace tarvik::testing {
namespace {

// Steps a serial link by hand over a fake device, so each result depends on the number of steps
// and not on real time. The check test makes the device's verification fail and expects the link
// to close the port and report it. The break tests count steps against the link's break timer and
// compare the calls that the device recorded.
const std::string kUnplugged = "Serial I/O error: USB port unplugged";

TEST(UnplugCheck, AVerificationThatFailsOrThrowsCountsAsUnplugged) {
    // Both ways of failing must end alike, so an exception must not get out of checkStep.
    for (bool throws : {false, true}) {
        SCOPED_TRACE(throws ? "throws" : "fails");
        FakeSerialDevice device;
        LinkParts parts;
        SerialLink link(device, parts.clock, parts.events);
        link.open("ttyFAKE0", modeText(9600));
        // Names just the verification call, so the open above succeeds and the link has a port to
        // lose.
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

class BreakTest : public ::testing::Test {
  protected:
    void openOnline() {
        link.open("ttyFAKE0", modeText(9600));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        device.calls.clear();
    }
    // The device calls made by n steps of the given interval.
    std::vector<std::string> steps(int n, int intervalMs = 15) {
        // Starts each batch with an empty record, so the result leaves out the calls of earlier
        // steps.
        device.calls.clear();
        for (int i = 0; i < n; ++i) link.breakStep(intervalMs);
        return device.calls;
    }
    using Calls = std::vector<std::string>;
    // Declared ahead of link, which is built on it and has to be destroyed first.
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
    // Thirteen steps of 15 make 195, still in break; the fourteenth makes 210, which is above 200
    // and clears it.
    EXPECT_EQ(steps(12), Calls{});
    EXPECT_EQ(link.breakTimer(), 195);
    EXPECT_EQ(steps(1), Calls{"ClearBreak"});
    EXPECT_EQ(link.breakTimer(), -1);
    EXPECT_EQ(steps(5), Calls{});
}

TEST_F(BreakTest, ARequestDuringABreakStartsTheCountOver) {
    openOnline();
    link.requestBreak();
    // Six steps bring the count to 90. The new request puts it back to 0, so fourteen more steps
    // follow, the first setting the break again.
    steps(6);
    link.requestBreak();
    EXPECT_EQ(steps(1), Calls{"SetBreak"});
    EXPECT_EQ(steps(12), Calls{});
    EXPECT_EQ(steps(1), Calls{"ClearBreak"});
}

TEST_F(BreakTest, TheBreakEndsOnlyWhenTheCountIsAbove200) {
    openOnline();
    link.requestBreak();
    // Four steps of 50 make exactly 200, not yet above the limit; the fifth makes 250.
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
            // Fourteen steps reach both calls, as ClearBreak comes on the last; whichever is
            // refused, the count must still run out.
            steps(14);
            EXPECT_EQ(link.breakTimer(), -1);
            EXPECT_EQ(link.linkState(), LinkState::Online);
            EXPECT_TRUE(device.opened);
            EXPECT_EQ(parts.events.takeFailures(), Messages{});
        }
        device.failAt.clear();
    }
}

}  // namespace
}  // namespace tarvik::testing
