// A link on the system's terminal lines, with the pieces of the terminal it writes to.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/Clock.h"
#include "core/PendingError.h"
#include "serial/SerialLink.h"

namespace tarvik::testing {

inline std::string modeText(std::uint32_t baud) {
    return "baud=" + std::to_string(baud) + " parity=n data=8 stop=1";
}

// What one read delivered, as text.
inline std::string readOnce(SerialLink& link) {
    std::array<std::uint8_t, SerialLink::kMaxRead> buffer{};
    const std::size_t n = link.read(buffer);
    return {reinterpret_cast<const char*>(buffer.data()), n};
}

inline bool writeText(SerialLink& link, std::string_view text) {
    return link.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

struct LinkParts {
    FakeClock clock{5000};
    PendingError pendingError;
    TickCounters ticks;
};

class LinkTest : public ::testing::Test {
  protected:
    LinkParts parts;
    SerialLink link{parts.clock, parts.pendingError, parts.ticks};
};

}  // namespace tarvik::testing
