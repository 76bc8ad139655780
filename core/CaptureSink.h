// Where shown bytes go while a capture runs.
#pragma once

#include <cstdint>

namespace tarvik {

// Every byte the text screen shows as text or as BS, HT, LF or CR, in order.
class CaptureSink {
  public:
    virtual ~CaptureSink() = default;
    virtual void put(std::uint8_t b) = 0;
};

}  // namespace tarvik
