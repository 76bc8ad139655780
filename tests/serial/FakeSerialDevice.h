// A serial device that fails, or throws from, whichever call a test names, and records
// the calls made of it.
#pragma once

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "serial/SerialDevice.h"

namespace tarvik::testing {

// Stands in for a serial port in memory: reads take from one string, writes add to another, and
// settings are kept as applied. Nearly every operation first goes through one private helper,
// which records its name and then succeeds, returns an error or throws, as the test has set. State
// changes come after that helper, so a failed call leaves the port's state as it was.
class FakeSerialDevice : public SerialDevice {
  public:
    int open(const std::string& path) override {
        // Kept even when the open fails, so a test can see which path was tried.
        openedPath = path;
        if (const int e = call("Open")) return e;
        opened = true;
        return 0;
    }
    int setUpQueues() override { return call("SetupComm"); }
    int readSettings(LineSettings& settings) override {
        if (const int e = call("GetCommState")) return e;
        settings = current;
        return 0;
    }
    int applySettings(const LineSettings& settings) override {
        if (const int e = call("SetCommState")) return e;
        current = settings;
        return 0;
    }
    int makeReadsImmediate() override { return call("SetCommTimeouts"); }
    int pendingInput(std::size_t& count) override {
        if (const int e = call("BytesWaiting")) return e;
        // Reports the waiting bytes without taking them; only read removes them.
        count = incoming.size();
        return 0;
    }
    int read(std::span<std::uint8_t> buffer, std::size_t& count) override {
        // Runs ahead of the failure check, so the hook can add input or set a failure for this
        // very read.
        if (onRead) onRead();
        if (const int e = call("Read")) return e;
        count = std::min(buffer.size(), incoming.size());
        std::copy_n(incoming.begin(), count, buffer.begin());
        incoming.erase(0, count);
        return 0;
    }
    // Takes at most `room` bytes a call, all of them while room is negative.
    int write(std::span<const std::uint8_t> data, std::size_t& written) override {
        // Zeroed first, so a write that fails or throws reports nothing taken.
        written = 0;
        if (onWrite) onWrite();
        if (const int e = call("Write")) return e;
        // With room at 3, five bytes give a successful write of 3; with room at 0, a successful
        // write of none.
        written = room < 0 ? data.size() : std::min(data.size(), static_cast<std::size_t>(room));
        sent.append(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(written));
        return 0;
    }
    int verify() override { return call("Verify"); }
    int setBreak() override { return call("SetBreak"); }
    int clearBreak() override { return call("ClearBreak"); }
    void close() override {
        // Recorded only for an open port, so a repeated close leaves no second entry; closing
        // cannot be made to fail.
        if (opened) calls.push_back("Close");
        opened = false;
    }
    bool isOpen() const override { return opened; }

    // Calls of `name` fail with `failError`, or throw when `failThrows`.
    std::string failAt;
    int failError = 0;
    bool failThrows = false;

    LineSettings current{9600, 'n', 8, 1};
    std::string incoming;  // bytes waiting to be read
    std::string sent;
    std::string openedPath;
    long room = -1;
    std::vector<std::string> calls;
    std::function<void()> onRead, onWrite;
    bool opened = false;

  private:
    int call(const char* name) {
        // Recorded before the outcome is decided, so failed calls appear in the list too.
        calls.push_back(name);
        if (failAt != name) return 0;
        if (failThrows) throw std::runtime_error(name);
        return failError;
    }
};

}  // namespace tarvik::testing
