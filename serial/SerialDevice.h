// The few operating-system calls the serial link makes, behind an interface so that a
// test can fail any of them on demand (or throw from it) and watch the break calls.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

// The line settings the mode text names. The rest of the port's settings (raw mode, no
// flow control) are the device's business.
struct LineSettings {
    std::uint32_t baud = 0;
    char parity = 'n';  // n, e, o, m or s
    int dataBits = 8;   // 5 to 8
    int stopBits = 1;   // 1 or 2
    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// Every call returns 0 when it succeeded, or the error number that made it fail.
class SerialDevice {
  public:
    virtual ~SerialDevice() = default;

    // Opens the device for this program's exclusive use.
    virtual int open(const std::string& path) = 0;
    // Driver queue sizes.
    virtual int setUpQueues() = 0;
    // Reads the port's current line settings.
    virtual int readSettings(LineSettings& settings) = 0;
    // Applies the line settings in raw mode with no flow control.
    virtual int applySettings(const LineSettings& settings) = 0;
    // Reads return at once with what is waiting.
    virtual int makeReadsImmediate() = 0;
    // How many received bytes wait to be read.
    virtual int pendingInput(std::size_t& count) = 0;
    // Reads at most buffer.size() bytes without waiting; count is what was read.
    virtual int read(std::span<std::uint8_t> buffer, std::size_t& count) = 0;
    // Writes every byte, or fails; ETIMEDOUT when the bytes are not all out within limit.
    virtual int write(std::span<const std::uint8_t> data, std::chrono::milliseconds limit) = 0;
    // Reads the settings back, writes them again and looks for a hang-up.
    virtual int verify() = 0;
    virtual int setBreak() = 0;
    virtual int clearBreak() = 0;
    // Releases the port if one is open; never fails.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // A descriptor that becomes readable when input arrives; -1 when there is none.
    virtual int descriptor() const { return -1; }
};

}  // namespace tarvik
