// What the terminal needs of the world around it. The window supplies the real one;
// tests and the replay tool supply recorders.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/ScreenEvents.h"

namespace tarvik {

// bell() and showMessage() come from ScreenEvents: the text screen reports those two.
class TerminalEvents : public ScreenEvents {
  public:
    // Sends bytes to the device as one write; false when nothing was sent (no link, or
    // the write failed). Callers never retry.
    virtual bool sendToDevice(std::span<const std::uint8_t> bytes) = 0;
};

}  // namespace tarvik
