// What the terminal needs of the world around it. The window supplies the real ones;
// tests and the replay tool supply recorders.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace tarvik {

class TerminalHost {
  public:
    virtual ~TerminalHost() = default;

    // Sends bytes to the device as one write; false when nothing was sent (no link, or
    // the write failed). Callers never retry.
    virtual bool sendToDevice(std::span<const std::uint8_t> bytes) = 0;

    // Sounds a tone and returns when it has ended.
    virtual void beep(int frequencyHz, int durationMs) = 0;

    // Shows a message to the user and returns when it was dismissed.
    virtual void showMessage(const std::string& text) = 0;
};

// Where shown bytes go while a capture runs: every byte the text screen shows as text or
// as BS, HT, LF or CR, in order.
class CaptureSink {
  public:
    virtual ~CaptureSink() = default;
    virtual void put(std::uint8_t b) = 0;
};

}  // namespace tarvik
