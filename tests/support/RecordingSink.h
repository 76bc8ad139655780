// A capture sink that keeps every byte the screen was given, in order.
#pragma once

#include <cstdint>
#include <string>

#include "core/CaptureSink.h"

namespace tarvik::testing {

class RecordingSink : public CaptureSink {
  public:
    void put(std::uint8_t b) override { shown += static_cast<char>(b); }
    std::string shown;
};

}  // namespace tarvik::testing
