// The link on a device that fails or throws wherever a test says: the steps a real line
// cannot be made to fail, the exceptions, the device path and the re-entry guards.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string_view>

#include "FakeSerialDevice.h"
#include "LinkFixture.h"
#include "serial/ModeText.h"
#include "serial/SerialMessages.h"

namespace tarvik::testing {
namespace {

// Checks how SerialLink turns device trouble into a state change and a single message, and how it
// queues what the port will not take. A test arms the fake device through its fail fields, hooks
// or room, calls the link, then compares the device's recorded calls and sent bytes with the
// link's state and the failures collected in parts.events. Device, link and events are shared by
// the rounds of a table loop, so each round has to open the port anew and disarm the device at its
// end. The last tests need no device: they check the message texts and the parser of the mode text
// directly.
class FakeLinkTest : public ::testing::Test {
  protected:
    void openOnline() {
        link.open("ttyFAKE0", modeText(9600));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        // Dropping the calls of the open leaves a test to compare just the calls its own reads and
        // writes cause.
        device.calls.clear();
    }
    FakeSerialDevice device;
    LinkParts parts;
    // Members are built in the order they are declared and destroyed in reverse, so device and
    // parts have to stay above the link that is constructed from them.
    SerialLink link{device, parts.clock, parts.events};
};

// The message of a failed step, with the system's own text for the code.
std::string failedWith(std::string_view step, int code) {
    // Code 5 for step "ReadFile" gives "Serial I/O error: ReadFile failed", a carriage return,
    // then "(5)", two spaces and the system's text in quotes. The link's message must match to the
    // character.
    return "Serial I/O error: " + std::string(step) + " failed\r(" + std::to_string(code) +
           ")  \"" + systemErrorText(code) + "\"";
}

// The device call and the step in the message go by different names: a failing "BytesWaiting" is
// reported as "ClearCommError", and "Open" as "CreateFile". That is why a case gives both.
struct StepFailure {
    const char* call;  // the device call that goes wrong
    bool throws = false;
    int error = 0;               // its error code when it fails without throwing
    std::string_view message{};  // a view: g++ 12 -O3 misreads nested designated strings
    // The step a failure without throwing names; the message is then failedWith(step, error).
    const char* step = nullptr;
    // A case that throws leaves step null and spells its message out; one that fails with a code
    // sets step and has the message built.
    std::string expected() const { return step ? failedWith(step, error) : std::string(message); }
};

TEST_F(FakeLinkTest, EveryOpenStepFailsOrThrowsIntoItsOwnMessageAndClosesThePort) {
    const StepFailure cases[] = {
        {.call = "SetupComm", .error = EIO, .step = "SetupComm"},
        {.call = "GetCommState", .error = ENOTTY, .step = "GetCommState"},
        {.call = "SetCommState", .error = EINVAL, .step = "SetCommState"},
        {.call = "SetCommTimeouts", .error = EIO, .step = "SetCommTimeouts"},
        {.call = "Open", .throws = true, .message = "Serial I/O error: CreateFile exception"},
        {.call = "SetupComm", .throws = true, .message = "Serial I/O error: SetupComm exception"},
        {.call = "GetCommState",
         .throws = true,
         .message = "Serial I/O error: GetCommState exception"},
        {.call = "SetCommState",
         .throws = true,
         .message = "Serial I/O error: SetCommState exception"},
        {.call = "SetCommTimeouts",
         .throws = true,
         .message = "Serial I/O error: SetCommTimeouts exception"},
    };
    for (const StepFailure& c : cases) {
        SCOPED_TRACE(c.expected());
        openOnline();  // a port open before: the failed open must not leave it open
        // The fault is armed after openOnline, or it would hit the preparing open instead of the
        // one under test.
        device.failAt = c.call;
        device.failThrows = c.throws;
        device.failError = c.error;
        link.open("ttyFAKE1", modeText(19200));
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(device.opened);
        // Comparing the whole list shows that one failure gives one message, and that closing the
        // earlier port added none.
        EXPECT_EQ(parts.events.takeFailures(), Messages{c.expected()});
        // A fault still armed would make the next round's openOnline fail.
        device.failAt.clear();
    }
}

TEST_F(FakeLinkTest, AFailedCreateFileClosesNothing) {
    device.failAt = "Open";
    device.failError = EACCES;
    link.open("ttyFAKE0", modeText(9600));
    EXPECT_EQ(parts.events.takeFailures(), Messages{failedWith("CreateFile", EACCES)});
    // The failed open is the one call recorded: no setup step and no closing call follows it,
    // since there is no port to close.
    EXPECT_EQ(device.calls, std::vector<std::string>{"Open"});
    EXPECT_EQ(link.linkState(), LinkState::Offline);
}

TEST_F(FakeLinkTest, ReadAndWriteFailuresAndExceptionsCloseAndGoOffline) {
    // The failure is armed on an open link, so the port must be closed by the read or write that
    // meets it.
    struct Case {
        StepFailure failure;
        bool write = false;  // the failing call is a write, not a read
        // The count is asked for only after a read that found nothing.
        std::string incoming = "abc";
    };
    const Case cases[] = {
        {.failure = {.call = "BytesWaiting", .error = EIO, .step = "ClearCommError"},
         .incoming = ""},
        {.failure = {.call = "Read", .error = ENXIO, .step = "ReadFile"}},
        {.failure = {.call = "Write", .error = EIO, .step = "WriteFile"}, .write = true},
        {.failure = {.call = "BytesWaiting",
                     .throws = true,
                     .message = "Serial I/O error: ClearCommError exception"},
         .incoming = ""},
        {.failure = {.call = "Read",
                     .throws = true,
                     .message = "Serial I/O error: ReadFile exception"}},
        {.failure = {.call = "Write",
                     .throws = true,
                     .message = "Serial I/O error: WriteFile exception"},
         .write = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.expected());
        openOnline();
        device.incoming = c.incoming;
        device.failAt = c.failure.call;
        device.failThrows = c.failure.throws;
        device.failError = c.failure.error;
        if (c.write) {
            EXPECT_FALSE(writeText(link, "q"));
        } else {
            // An empty result also means that nothing had arrived, so the state and the message
            // checked below are what tell a failure from an idle line.
            EXPECT_EQ(readOnce(link), "");
        }
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(device.opened);
        EXPECT_EQ(parts.events.takeFailures(), Messages{c.failure.expected()});
        device.failAt.clear();
    }
}

TEST_F(FakeLinkTest, OnlyAReadThatFindsNothingAsksHowManyWait) {
    openOnline();
    device.incoming = "abc";
    EXPECT_EQ(readOnce(link), "abc");
    // The read delivered bytes, so the line is plainly alive and the second device call is spared.
    EXPECT_EQ(device.calls, std::vector<std::string>{"Read"});
    device.calls.clear();
    EXPECT_EQ(readOnce(link), "");
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((device.calls), (std::vector<std::string>{"Read", "BytesWaiting"}));
    // Zero bytes waiting is an ordinary answer, not a failure.
    EXPECT_EQ(link.linkState(), LinkState::Online);
}

// A name opens whole, as the system's device path (devicePath has its own tests per
// system).
TEST_F(FakeLinkTest, PortNamesBecomeDevicePathsWhole) {
    const std::string long100(100, 'u');
    // The port is not closed between rounds: each open replaces the one before, and path and name
    // must follow it.
    for (const std::string& name : {std::string("ttyUSB0"), std::string("COM10"), long100}) {
        link.open(name, modeText(9600));
        EXPECT_EQ(device.openedPath, devicePath(name));
        EXPECT_EQ(link.portName(), name);
    }
}

TEST_F(FakeLinkTest, PortBaudIsTheSpeedAppliedAndTheWriteTimeLimitFollowsIt) {
    link.open("ttyFAKE0", modeText(115200));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    EXPECT_EQ(link.portBaud(), 115200u);
    EXPECT_EQ(device.current.baud, 115200u);
    // 255 bytes need 2550 bits, 22.2 ms at 115200: twice that, rounded up, plus a second.
    EXPECT_EQ(writeTimeLimit(255, link.portBaud()), std::chrono::milliseconds(1045));
    // With no bytes to send, just the fixed second remains.
    EXPECT_EQ(writeTimeLimit(0, link.portBaud()), std::chrono::milliseconds(1000));
    // However slow the line, the port may take nothing for five seconds at most.
    EXPECT_EQ(writeTimeLimit(1, 1), std::chrono::milliseconds(5000));
    // Ten bits for each of SIZE_MAX bytes does not fit the type, so the calculation has to reach
    // the five second cap without wrapping round to a small limit.
    EXPECT_EQ(writeTimeLimit(SIZE_MAX, 50), std::chrono::milliseconds(5000));
}

TEST_F(FakeLinkTest, WhatThePortDoesNotTakeWaitsAndGoesOutInOrder) {
    openOnline();
    // The port takes two bytes of "abcdef", so "cdef" waits. The next write puts "gh" behind it
    // and sends "cd", which leaves the four bytes "efgh".
    device.room = 2;
    parts.clock.set(6000);
    ASSERT_TRUE(writeText(link, "abcdef"));
    EXPECT_EQ(device.sent, "ab");
    EXPECT_EQ(link.lastSentTick(), 6000u);
    ASSERT_TRUE(writeText(link, "gh"));
    EXPECT_EQ(device.sent, "abcd") << "the queue goes first";
    device.room = 0;
    parts.clock.set(7000);
    link.writeStep();
    EXPECT_EQ(link.waitingToGo(), 4u);
    EXPECT_EQ(link.lastSentTick(), 6000u) << "nothing taken, nothing sent";
    // At -1 the device takes whatever it is offered, so one step empties the queue and the send
    // tick moves to 7000.
    device.room = -1;
    link.writeStep();
    EXPECT_EQ(device.sent, "abcdefgh");
    EXPECT_EQ(link.waitingToGo(), 0u);
    EXPECT_EQ(link.lastSentTick(), 7000u);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(FakeLinkTest, AQueueThatWouldOutgrowItsLimitFailsTheWrite) {
    openOnline();
    device.room = 0;
    // A queue filled exactly to kMaxWaiting is still accepted; the one byte after it is what
    // fails.
    ASSERT_TRUE(writeText(link, std::string(SerialLink::kMaxWaiting, 'q')));
    EXPECT_FALSE(writeText(link, "x"));
    EXPECT_EQ(parts.events.takeFailures(), Messages{failedWith("WriteFile", kQueueFullError)});
    EXPECT_EQ(link.linkState(), LinkState::Offline);
    // Going offline drops the queue, so old bytes cannot go out on a port opened later.
    EXPECT_EQ(link.waitingToGo(), 0u);
}

TEST_F(FakeLinkTest, ACallMadeWhileTheSameOperationRunsIsRefused) {
    openOnline();
    device.incoming = "abc";
    // Both start values differ from the refusal expected, so a hook that never ran would fail the
    // test too.
    std::string nestedRead = "not called";
    bool nestedWrite = true;
    // The hooks run inside the device's own read and write, while the outer call on the link is
    // still in progress.
    device.onRead = [&] { nestedRead = readOnce(link); };
    device.onWrite = [&] { nestedWrite = writeText(link, "nested"); };
    EXPECT_EQ(readOnce(link), "abc");
    ASSERT_TRUE(writeText(link, "outer"));
    EXPECT_EQ(nestedRead, "");
    EXPECT_FALSE(nestedWrite);
    EXPECT_EQ(device.sent, "outer");
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST(SerialMessages, FailureMessageForm) {
    EXPECT_EQ(failureMessage("CreateFile", 2),
              "Serial I/O error: CreateFile failed\r(2)  \"" + systemErrorText(2) + "\"");
    // The number is shown without a sign whatever its top bit.
    const std::string m = failureMessage("ReadFile", INT_MIN);
    // The comparison stops at the first quote because the text after it is the system's. INT_MIN
    // has just the top bit set, which read as unsigned is 2147483648.
    EXPECT_EQ(m.substr(0, m.find('"') + 1), "Serial I/O error: ReadFile failed\r(2147483648)  \"");
    EXPECT_EQ(exceptionMessage("WriteFile"), "Serial I/O error: WriteFile exception");
}

TEST(modeText, NamedFieldsAreReadAndTheRestKept) {
    // The start values differ from the usual 9600, n, 8, 1, so a field reset to a default instead
    // of kept would show: "data=5" must leave 1200, 'o' and 2 alone.
    const LineSettings before{1200, 'o', 7, 2};
    const struct {
        const char* text;
        LineSettings expected;
    } cases[] = {
        {.text = "baud=38400 parity=n data=8 stop=1", .expected = {38400, 'n', 8, 1}},
        {.text = "BAUD=250000 Parity=E DATA=7 STOP=2", .expected = {250000, 'e', 7, 2}},
        {.text = "  baud=4000000   parity=s ", .expected = {4000000, 's', 7, 2}},
        {.text = "baud=4294967295", .expected = {4294967295u, 'o', 7, 2}},
        {.text = "data=5", .expected = {1200, 'o', 5, 2}},
    };
    for (const auto& [text, expected] : cases) {
        LineSettings s = before;
        EXPECT_EQ(parseLineSettings(text, s), 0) << text;
        EXPECT_EQ(s, expected) << text;
    }
}

TEST(modeText, AMalformedFieldFailsAndChangesNothing) {
    // 4294967296 is one more than 32 bits hold. The last case starts with a valid speed, so the
    // parser may store nothing until every field has been accepted.
    const char* cases[] = {"baud=fast",       "baud=0",          "baud=-9600", "baud=+9600",
                           "baud=",           "baud=4294967296", "baud=9600x", "baud=96.00",
                           "parity=x",        "parity=no",       "data=4",     "data=9",
                           "stop=1.5",        "stop=0",          "speed=9600", "baud9600",
                           "baud=9600 xon=on"};
    for (const char* text : cases) {
        LineSettings s{1200, 'o', 7, 2};
        EXPECT_EQ(parseLineSettings(text, s), kInvalidArgumentError) << text;
        EXPECT_EQ(s, (LineSettings{1200, 'o', 7, 2})) << text;
    }
}

}  // namespace
}  // namespace tarvik::testing
