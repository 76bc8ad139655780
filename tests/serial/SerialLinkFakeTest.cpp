// The link on a device that fails or throws wherever a test says: the steps a real line
// cannot be made to fail, the exceptions, the device path and the re-entry guards.
#include <gtest/gtest.h>

#include <cerrno>
#include <climits>

#include "FakeSerialDevice.h"
#include "LinkFixture.h"
#include "serial/ModeText.h"
#include "serial/SerialMessages.h"

namespace tarvik::testing {
namespace {

class FakeLinkTest : public ::testing::Test {
  protected:
    void openOnline() {
        link.open("ttyFAKE0", modeText(9600));
        ASSERT_EQ(link.linkState(), LinkState::Online);
        device.calls.clear();
    }
    FakeSerialDevice device;
    LinkParts parts;
    SerialLink link{device, parts.clock, parts.pendingError, parts.ticks};
};

struct StepFailure {
    const char* call;  // the device call that goes wrong
    bool throws;
    int error;
    std::string message;
};

TEST_F(FakeLinkTest, EveryOpenStepFailsOrThrowsIntoItsOwnMessageAndClosesThePort) {
    const StepFailure cases[] = {
        {"SetupComm", false, EIO,
         "Serial I/O error: SetupComm failed\r(5)  \"Input/output error\""},
        {"GetCommState", false, ENOTTY,
         "Serial I/O error: GetCommState failed\r(25)  \"Inappropriate ioctl for device\""},
        {"SetCommState", false, EINVAL,
         "Serial I/O error: SetCommState failed\r(22)  \"Invalid argument\""},
        {"SetCommTimeouts", false, EIO,
         "Serial I/O error: SetCommTimeouts failed\r(5)  \"Input/output error\""},
        {"Open", true, 0, "Serial I/O error: CreateFile exception"},
        {"SetupComm", true, 0, "Serial I/O error: SetupComm exception"},
        {"GetCommState", true, 0, "Serial I/O error: GetCommState exception"},
        {"SetCommState", true, 0, "Serial I/O error: SetCommState exception"},
        {"SetCommTimeouts", true, 0, "Serial I/O error: SetCommTimeouts exception"},
    };
    for (const StepFailure& c : cases) {
        SCOPED_TRACE(c.message);
        openOnline();  // a port open before: the failed open must not leave it open
        device.failAt = c.call;
        device.failThrows = c.throws;
        device.failError = c.error;
        link.open("ttyFAKE1", modeText(19200));
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(device.opened);
        EXPECT_EQ(parts.pendingError.take(), c.message);
        device.failAt.clear();
    }
}

TEST_F(FakeLinkTest, AFailedCreateFileClosesNothing) {
    device.failAt = "Open";
    device.failError = EACCES;
    link.open("ttyFAKE0", modeText(9600));
    EXPECT_EQ(parts.pendingError.take(),
              "Serial I/O error: CreateFile failed\r(13)  \"Permission denied\"");
    EXPECT_EQ(device.calls, std::vector<std::string>{"Open"});
    EXPECT_EQ(link.linkState(), LinkState::Offline);
}

TEST_F(FakeLinkTest, ReadAndWriteFailuresAndExceptionsCloseAndGoOffline) {
    struct Case {
        StepFailure failure;
        bool write;
    };
    const Case cases[] = {
        {{"BytesWaiting", false, EIO,
          "Serial I/O error: ClearCommError failed\r(5)  \"Input/output error\""},
         false},
        {{"Read", false, ENXIO,
          "Serial I/O error: ReadFile failed\r(6)  \"No such device or address\""},
         false},
        {{"Write", false, EIO, "Serial I/O error: WriteFile failed\r(5)  \"Input/output error\""},
         true},
        {{"BytesWaiting", true, 0, "Serial I/O error: ClearCommError exception"}, false},
        {{"Read", true, 0, "Serial I/O error: ReadFile exception"}, false},
        {{"Write", true, 0, "Serial I/O error: WriteFile exception"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failure.message);
        openOnline();
        device.incoming = "abc";
        device.failAt = c.failure.call;
        device.failThrows = c.failure.throws;
        device.failError = c.failure.error;
        if (c.write) {
            EXPECT_FALSE(writeText(link, "q"));
        } else {
            EXPECT_EQ(readOnce(link), "");
        }
        EXPECT_EQ(link.linkState(), LinkState::Offline);
        EXPECT_FALSE(device.opened);
        EXPECT_EQ(parts.pendingError.take(), c.failure.message);
        device.failAt.clear();
    }
}

TEST_F(FakeLinkTest, NothingWaitingMeansNoReadAtAll) {
    openOnline();
    EXPECT_EQ(readOnce(link), "");
    EXPECT_EQ(device.calls, std::vector<std::string>{"BytesWaiting"});
    EXPECT_EQ(link.linkState(), LinkState::Online);
}

TEST_F(FakeLinkTest, PortNamesBecomeDevicePathsAfterTheCut) {
    const std::string long100(100, 'u');
    const std::pair<std::string, std::string> cases[] = {
        {"ttyUSB0", "/dev/ttyUSB0"},
        {"ttyS10", "/dev/ttyS10"},
        {"/dev/serial/by-id/usb-x", "/dev/serial/by-id/usb-x"},
        {long100, "/dev/" + long100.substr(0, 80)},
    };
    for (const auto& [name, path] : cases) {
        link.open(name, modeText(9600));
        EXPECT_EQ(device.openedPath, path);
        EXPECT_EQ(link.portName(), name.substr(0, 80));
    }
}

TEST_F(FakeLinkTest, PortBaudIsTheSpeedAppliedAndWritesGetTheirTimeLimitFromIt) {
    link.open("ttyFAKE0", modeText(115200));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    EXPECT_EQ(link.portBaud(), 115200u);
    EXPECT_EQ(device.current.baud, 115200u);
    // 255 bytes need 2550 bits, 22.2 ms at 115200: twice that, rounded up, plus a second.
    ASSERT_TRUE(writeText(link, std::string(255, 'w')));
    EXPECT_EQ(device.lastLimit, std::chrono::milliseconds(1045));
    ASSERT_TRUE(link.write({}));
    EXPECT_EQ(device.lastLimit, std::chrono::milliseconds(1000));
}

TEST_F(FakeLinkTest, ACallMadeWhileTheSameOperationRunsIsRefused) {
    openOnline();
    device.incoming = "abc";
    std::string nestedRead = "not called";
    bool nestedWrite = true;
    device.onRead = [&] { nestedRead = readOnce(link); };
    device.onWrite = [&] { nestedWrite = writeText(link, "nested"); };
    EXPECT_EQ(readOnce(link), "abc");
    ASSERT_TRUE(writeText(link, "outer"));
    EXPECT_EQ(nestedRead, "");
    EXPECT_FALSE(nestedWrite);
    EXPECT_EQ(device.sent, "outer");
    EXPECT_FALSE(parts.pendingError.take());
}

TEST(SerialMessages, FailureMessageForm) {
    EXPECT_EQ(failureMessage("CreateFile", ENOENT),
              "Serial I/O error: CreateFile failed\r(2)  \"No such file or directory\"");
    // The number is shown without a sign whatever its top bit.
    const std::string m = failureMessage("ReadFile", INT_MIN);
    EXPECT_EQ(m.substr(0, m.find('"') + 1), "Serial I/O error: ReadFile failed\r(2147483648)  \"");
    EXPECT_EQ(exceptionMessage("WriteFile"), "Serial I/O error: WriteFile exception");
}

TEST(modeText, NamedFieldsAreReadAndTheRestKept) {
    const LineSettings before{1200, 'o', 7, 2};
    const std::pair<const char*, LineSettings> cases[] = {
        {"baud=38400 parity=n data=8 stop=1", {38400, 'n', 8, 1}},
        {"BAUD=250000 Parity=E DATA=7 STOP=2", {250000, 'e', 7, 2}},
        {"  baud=4000000   parity=s ", {4000000, 's', 7, 2}},
        {"baud=4294967295", {4294967295u, 'o', 7, 2}},
        {"data=5", {1200, 'o', 5, 2}},
    };
    for (const auto& [text, expected] : cases) {
        LineSettings s = before;
        EXPECT_EQ(parseLineSettings(text, s), 0) << text;
        EXPECT_EQ(s, expected) << text;
    }
}

TEST(modeText, AMalformedFieldFailsAndChangesNothing) {
    const char* cases[] = {"baud=fast",       "baud=0",          "baud=-9600", "baud=+9600",
                           "baud=",           "baud=4294967296", "baud=9600x", "baud=96.00",
                           "parity=x",        "parity=no",       "data=4",     "data=9",
                           "stop=1.5",        "stop=0",          "speed=9600", "baud9600",
                           "baud=9600 xon=on"};
    for (const char* text : cases) {
        LineSettings s{1200, 'o', 7, 2};
        EXPECT_EQ(parseLineSettings(text, s), EINVAL) << text;
        EXPECT_EQ(s, (LineSettings{1200, 'o', 7, 2})) << text;
    }
}

}  // namespace
}  // namespace tarvik::testing
