// The Windows serial device on real communications ports: two pairs of ports joined
// back to back (COM21 to COM22, COM23 to COM24 under wine, where socat joins two
// pseudo-terminals; any null-modem pair on Windows), named by TARVIK_TEST_PORTS. The far
// end of the second pair can be pulled away: the test creates the file TARVIK_TEST_UNPLUG
// names, and whoever set up the pair takes its far end away.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "LinkFixture.h"
#include "serial/SerialMessages.h"
#include "serial/SystemDevice.h"
#include "serial/UnplugWatch.h"
#include "serial/Win32SerialDevice.h"

namespace tarvik::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The four port names, in the order of TARVIK_TEST_PORTS ("COM21,COM22,COM23,COM24").
std::vector<std::string> testPorts() {
    std::vector<std::string> ports;
    const char* list = std::getenv("TARVIK_TEST_PORTS");
    std::stringstream in(list ? list : "");
    for (std::string port; std::getline(in, port, ',');) ports.push_back(port);
    return ports;
}

// Waits for `done` for up to 10 s: long enough for any machine, and the test goes on as
// soon as it is true.
bool eventually(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::span<const std::uint8_t> bytesOf(const std::string& s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// The far end of a pair, opened as a port of its own.
class FarEnd {
  public:
    explicit FarEnd(const std::string& port) {
        opened_ = device_.open(devicePath(port));
        LineSettings settings;
        if (opened_ == 0) opened_ = device_.readSettings(settings);
        if (opened_ == 0) opened_ = device_.applySettings({115200, 'n', 8, 1});
        if (opened_ == 0) opened_ = device_.makeReadsImmediate();
    }
    int opened() const { return opened_; }

    // n bytes, or what came within the wait.
    std::string receive(std::size_t n) {
        std::string got;
        eventually([&] {
            std::uint8_t chunk[4096];
            std::size_t count = 0;
            if (device_.read(std::span(chunk, std::min(sizeof chunk, n - got.size())), count) != 0)
                return true;
            got.append(reinterpret_cast<const char*>(chunk), count);
            return got.size() >= n;
        });
        return got;
    }
    // Every byte, offered again as long as the port takes some within the wait.
    int send(const std::string& bytes) {
        std::size_t done = 0;
        int error = 0;
        eventually([&] {
            std::size_t written = 0;
            error = device_.write(bytesOf(bytes).subspan(done), written);
            done += written;
            return error != 0 || done == bytes.size();
        });
        return error != 0 ? error : (done == bytes.size() ? 0 : ERROR_TIMEOUT);
    }
    Win32SerialDevice& device() { return device_; }

  private:
    Win32SerialDevice device_;
    int opened_ = -1;
};

class Win32PortTest : public LinkTest {
  protected:
    void SetUp() override {
        ports_ = testPorts();
        ASSERT_EQ(ports_.size(), 4u) << "TARVIK_TEST_PORTS names no two pairs of ports";
    }
    const std::string& port(int i) const { return ports_[static_cast<std::size_t>(i)]; }

    std::vector<std::string> ports_;
};

TEST(DevicePath, ComPortsOpenThroughTheDevicePrefixAndPathsStay) {
    const struct {
        const char* name;
        const char* path;
    } cases[] = {
        {.name = "COM3", .path = "\\\\.\\COM3"},
        {.name = "COM10", .path = "\\\\.\\COM10"},
        {.name = "COM256", .path = "\\\\.\\COM256"},
        {.name = "\\\\.\\COM7", .path = "\\\\.\\COM7"},
        {.name = "\\\\?\\USB#VID_0403", .path = "\\\\?\\USB#VID_0403"},
    };
    for (const auto& c : cases) EXPECT_EQ(devicePath(c.name), c.path) << c.name;
}

// The settings applied are the settings read back, at the standard speeds. (A
// pseudo-terminal keeps 8 data bits and no parity whatever it is told, so under wine the
// other shapes cannot be seen.)
TEST_F(Win32PortTest, TheSettingsAppliedAreReadBack) {
    const LineSettings cases[] = {
        {9600, 'n', 8, 1},
        {19200, 'n', 8, 2},
        {38400, 'n', 8, 1},
        {115200, 'n', 8, 1},
    };
    Win32SerialDevice device;
    ASSERT_EQ(device.open(devicePath(port(0))), 0);
    ASSERT_EQ(device.setUpQueues(), 0);
    for (const LineSettings& wanted : cases) {
        SCOPED_TRACE(wanted.baud);
        ASSERT_EQ(device.applySettings(wanted), 0);
        LineSettings got;
        ASSERT_EQ(device.readSettings(got), 0);
        EXPECT_EQ(got, wanted);
    }
    ASSERT_EQ(device.makeReadsImmediate(), 0);
    device.close();
    EXPECT_FALSE(device.isOpen());

    // The link opens the same way and keeps the speed it applied.
    link.open(port(0), modeText(38400));
    ASSERT_EQ(link.linkState(), LinkState::Online) << parts.events.takeFailures().front();
    EXPECT_EQ(link.portBaud(), 38400u);
    EXPECT_EQ(link.portName(), port(0));
}

TEST_F(Win32PortTest, BytesGoBothWaysAndAReadNeverWaits) {
    FarEnd farEnd(port(1));
    ASSERT_EQ(farEnd.opened(), 0);
    link.open(port(0), modeText(115200));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    parts.clock.advance(100);

    // Nothing waiting: the read comes back at once, empty, and the link stays up.
    const auto before = Clock::now();
    EXPECT_EQ(readOnce(link), "");
    EXPECT_LT(Clock::now() - before, std::chrono::seconds(1));
    EXPECT_EQ(link.linkState(), LinkState::Online);

    // Line ends, the byte that ends a text file on Windows and a NUL pass untouched.
    const std::string sent("hello\r\n\x1a\x00!", 10);
    ASSERT_TRUE(writeText(link, sent));
    EXPECT_EQ(farEnd.receive(sent.size()), sent);
    ASSERT_EQ(farEnd.send("world"), 0);
    std::string got;
    ASSERT_TRUE(eventually([&] {
        got += readOnce(link);
        return got.size() >= 5;
    }));
    EXPECT_EQ(got, "world");
    EXPECT_EQ(link.lastSentTick(), link.connectedTick() + 100);
    EXPECT_EQ(link.lastReceivedTick(), link.connectedTick() + 100);
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

// 64 KiB each way, every byte value, arriving whole and in order: from the link to the
// far end in the pieces the terminal writes (at most 255 bytes), and back in one write
// that the link reads a buffer at a time.
TEST_F(Win32PortTest, A64KiBBurstArrivesByteForByteBothWays) {
    constexpr std::size_t kBurst = 64 * 1024;
    std::string burst(kBurst, '\0');
    for (std::size_t i = 0; i < kBurst; ++i) burst[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);

    FarEnd farEnd(port(1));
    ASSERT_EQ(farEnd.opened(), 0);
    link.open(port(0), modeText(115200));
    ASSERT_EQ(link.linkState(), LinkState::Online);

    const auto outStart = Clock::now();
    std::string received;
    std::thread reader([&] { received = farEnd.receive(kBurst); });
    bool allWritten = true;
    for (std::size_t at = 0; at < kBurst && allWritten; at += 255) {
        allWritten = writeText(link, std::string_view(burst).substr(at, 255));
        link.writeStep();
    }
    // What the port did not take at once goes out at later steps, as the window's timer
    // makes them.
    EXPECT_TRUE(eventually([&] {
        link.writeStep();
        return link.waitingToGo() == 0 || link.linkState() != LinkState::Online;
    }));
    reader.join();
    const auto outMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - outStart).count();
    ASSERT_TRUE(allWritten) << parts.events.takeFailures().front();
    ASSERT_EQ(received.size(), kBurst);
    EXPECT_TRUE(received == burst) << "the burst arrived changed";

    const auto inStart = Clock::now();
    std::thread writer([&] { EXPECT_EQ(farEnd.send(burst), 0); });
    std::string back;
    eventually([&] {
        std::vector<std::uint8_t> buffer(4096);
        back += readOnce(link, buffer.size());
        return back.size() >= kBurst || link.linkState() != LinkState::Online;
    });
    writer.join();
    const auto inMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - inStart).count();
    ASSERT_EQ(back.size(), kBurst);
    EXPECT_TRUE(back == burst) << "the burst read back changed";
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
    std::cout << "burst of " << kBurst << " bytes: out " << outMs << " ms, in " << inMs << " ms\n";
    RecordProperty("burst_bytes", static_cast<int>(kBurst));
    RecordProperty("burst_out_ms", static_cast<int>(outMs));
    RecordProperty("burst_in_ms", static_cast<int>(inMs));
}

TEST_F(Win32PortTest, TheLineTakesTheBreakAndCarriesOn) {
    FarEnd farEnd(port(1));
    ASSERT_EQ(farEnd.opened(), 0);
    Win32SerialDevice device;
    ASSERT_EQ(device.open(devicePath(port(0))), 0);
    EXPECT_EQ(device.setBreak(), 0);
    EXPECT_EQ(device.clearBreak(), 0);
    device.close();
    EXPECT_EQ(device.setBreak(), ERROR_INVALID_HANDLE) << "no port: no line to break";

    link.open(port(0), modeText(9600));
    ASSERT_EQ(link.linkState(), LinkState::Online);
    link.requestBreak();
    for (int i = 0; i < 14; ++i) link.breakStep(15);
    EXPECT_EQ(link.breakTimer(), -1);
    ASSERT_TRUE(writeText(link, "go"));
    EXPECT_EQ(farEnd.receive(2), "go");
    EXPECT_EQ(parts.events.takeFailures(), Messages{});
}

TEST_F(Win32PortTest, AMissingPortFailsAtCreateFileWithTheSystemsText) {
    Win32SerialDevice device;
    EXPECT_EQ(device.open(devicePath("COM199")), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(device.isOpen());

    link.open("COM199", modeText(9600));
    EXPECT_EQ(link.linkState(), LinkState::Offline);
    const std::string text = systemErrorText(ERROR_FILE_NOT_FOUND);
    EXPECT_NE(text, "");
    EXPECT_EQ(parts.events.takeFailures(),
              Messages{"Serial I/O error: CreateFile failed\r(2)  \"" + text + "\""});
}

// The far end goes away while the port is open: the unplug watch, set off by a device
// change, finds the port no longer answering, closes it and says so.
TEST_F(Win32PortTest, APortWhoseFarEndIsGoneIsFoundUnplugged) {
    const char* unplug = std::getenv("TARVIK_TEST_UNPLUG");
    ASSERT_NE(unplug, nullptr) << "TARVIK_TEST_UNPLUG names no way to pull the far end away";
    FarEnd farEnd(port(3));
    ASSERT_EQ(farEnd.opened(), 0);
    link.open(port(2), modeText(115200));
    ASSERT_EQ(link.linkState(), LinkState::Online);

    UnplugWatch watch(link);
    link.beginCheck();
    ASSERT_TRUE(eventually([&] { return link.linkState() == LinkState::Online; }));
    EXPECT_EQ(parts.events.takeFailures(), Messages{});

    std::ofstream(unplug) << "now\n";
    ASSERT_TRUE(eventually([&] { return !link.verifyPort(); }));
    link.beginCheck();
    ASSERT_TRUE(eventually([&] { return link.linkState() == LinkState::Offline; }));
    watch.stop();
    EXPECT_FALSE(link.isPortOpen());
    EXPECT_EQ(parts.events.takeFailures(), Messages{std::string(kUnpluggedMessage)});
}

}  // namespace
}  // namespace tarvik::testing
