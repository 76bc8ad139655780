// The serial device on a Windows communications port: a handle opened for this program
// alone, the line settings through the device control block, reads that take only what
// is waiting, and writes that take only what the driver takes at once.
#pragma once

#include <cstdint>
#include <memory>

#include "serial/SerialDevice.h"

namespace tarvik {

class Win32SerialDevice final : public SerialDevice {
  public:
    static constexpr std::uint32_t kReceiveQueue = 32768;
    static constexpr std::uint32_t kTransmitQueue = 1024;

    Win32SerialDevice();
    Win32SerialDevice(const Win32SerialDevice&) = delete;
    Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;
    ~Win32SerialDevice() override;

    // "\\.\COM3": CreateFile with no sharing, so that no other program opens the port
    // while it is ours. The path is UTF-8.
    int open(const std::string& path) override;
    int setUpQueues() override;
    int readSettings(LineSettings& settings) override;
    // BuildCommDCB on the port's current block, flow control off, SetCommState.
    int applySettings(const LineSettings& settings) override;
    // Read interval 1 ms, read total 0 x n + 1 ms, write total 0 x n + 1 ms: a read
    // returns with what has come, a write with what the driver took.
    int makeReadsImmediate() override;
    // ClearCommError's count of received bytes.
    int pendingInput(std::size_t& count) override;
    // Reads no more than ClearCommError says wait, so that a read never waits.
    int read(std::span<std::uint8_t> buffer, std::size_t& count) override;
    // One WriteFile under the 1 ms total write time-out: `written` is what the driver took.
    int write(std::span<const std::uint8_t> data, std::size_t& written) override;
    // GetCommState, then SetCommState with the same block: a port whose device has gone
    // fails either.
    int verify() override;
    int setBreak() override;
    int clearBreak() override;
    // Drops what the driver still holds to send, puts back the line settings found at
    // open, and closes the handle.
    void close() override;
    bool isOpen() const override { return handle_ != nullptr; }

  private:
    struct Saved;

    void* handle_ = nullptr;        // the port's HANDLE; never INVALID_HANDLE_VALUE
    std::unique_ptr<Saved> saved_;  // the settings found at open
};

}  // namespace tarvik
