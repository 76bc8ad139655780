// The serial device on a POSIX terminal line: a non-blocking descriptor in raw mode.
#pragma once

#include "serial/SerialDevice.h"

namespace tarvik {

class PosixSerialDevice final : public SerialDevice {
  public:
    PosixSerialDevice() = default;
    PosixSerialDevice(const PosixSerialDevice&) = delete;
    PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;
    ~PosixSerialDevice() override { Close(); }

    int Open(const std::string& path) override;
    // The kernel sizes a line's queues itself; there is nothing to ask for.
    int SetupComm() override { return 0; }
    int GetCommState(LineSettings& settings) override;
    int SetCommState(const LineSettings& settings) override;
    int SetCommTimeouts() override;
    int BytesWaiting(std::size_t& count) override;
    int Read(std::span<std::uint8_t> buffer, std::size_t& count) override;
    int Write(std::span<const std::uint8_t> data, std::chrono::milliseconds limit) override;
    int Verify() override;
    int SetBreak() override;
    int ClearBreak() override;
    void Close() override;
    bool IsOpen() const override { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

}  // namespace tarvik
