// The serial device on a POSIX terminal line: a non-blocking descriptor in raw mode.
#pragma once

#include "serial/SerialDevice.h"

namespace tarvik {

class PosixSerialDevice final : public SerialDevice {
  public:
    PosixSerialDevice() = default;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;
    ~PosixSerialDevice() override { close(); }

    int open(const std::string& path) override;
    // The kernel sizes a line's queues itself; there is nothing to ask for.
    int setUpQueues() override { return 0; }
    int readSettings(LineSettings& settings) override;
    int applySettings(const LineSettings& settings) override;
    int makeReadsImmediate() override;
    int pendingInput(std::size_t& count) override;
    int read(std::span<std::uint8_t> buffer, std::size_t& count) override;
    int write(std::span<const std::uint8_t> data, std::chrono::milliseconds limit) override;
    int verify() override;
    int setBreak() override;
    int clearBreak() override;
    void close() override;
    bool isOpen() const override { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace tarvik
