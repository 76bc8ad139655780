// The few operating-system calls the serial link makes, behind an interface so that a
// test can fail any of them on demand (or throw from it) and watch the break calls.
#pragma once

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
    // Hands the port as many leading bytes of `data` as it takes now, without waiting;
    // `written` says how many (0 when its queue is full). Never blocks: the link keeps what
    // was not taken, offers it again later and decides when a port that takes nothing has
    // failed. A write of no bytes still asks the port, so that a dead line fails here too.
    virtual int write(std::span<const std::uint8_t> data, std::size_t& written) = 0;
    // Reads the settings back, writes them again and looks for a hang-up.
    virtual int verify() = 0;
    virtual int setBreak() = 0;
    virtual int clearBreak() = 0;
    // Releases the port if one is open; never fails and never waits on the line. Output
    // the driver still holds is dropped, and the line settings it had when this program
    // opened it are put back.
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    // A descriptor that becomes readable when input arrives; -1 when there is none.
    virtual int descriptor() const { return -1; }
};

}  // namespace tarvik
