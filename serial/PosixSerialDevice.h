// The serial device on a POSIX terminal line: a non-blocking descriptor in raw mode, held
// for this program alone. `places` says where other programs' claims on a port are seen.

#pragma once

#include <memory>
#include <utility>

#include "serial/PortLock.h"
#include "serial/SerialDevice.h"

// The kernel's line settings; its header clashes with the C library's <termios.h>.
struct termios2;

namespace tarvik {

class PosixSerialDevice final : public SerialDevice {
  public:
    explicit PosixSerialDevice(PortLockPlaces places = {});
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;
    ~PosixSerialDevice() override;

    int open(const std::string& path) override;
    // The kernel sizes a line's queues itself; there is nothing to ask for.
    int setUpQueues() override { return 0; }
    int readSettings(LineSettings& settings) override;
    int applySettings(const LineSettings& settings) override;
    int makeReadsImmediate() override;
    int pendingInput(std::size_t& count) override;
    int read(std::span<std::uint8_t> buffer, std::size_t& count) override;
    int write(std::span<const std::uint8_t> data, std::size_t& written) override;
    int verify() override;
    int setBreak() override;
    int clearBreak() override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }
    int descriptor() const override { return fd_; }

  private:
    // Takes the port on the newly opened `fd` for this program alone.
    int claim(int fd, const std::string& path);

    PortLockPlaces places_;
    PortLock lock_;
    int fd_ = -1;
    // The line's settings as this program found them, put back at close.
    std::unique_ptr<termios2> savedSettings_;
};

}  // namespace tarvik
