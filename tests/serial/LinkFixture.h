// A link on the system's terminal lines, with a recorder of the events it reports.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "serial/LinkEvents.h"
#include "serial/SerialLink.h"

namespace tarvik::testing {

inline std::string modeText(std::uint32_t baud) {
    return "baud=" + std::to_string(baud) + " parity=n data=8 stop=1";
}

// What one read into a buffer of `size` bytes delivered, as text.
inline std::string readOnce(SerialLink& link, std::size_t size = 255) {
    std::vector<std::uint8_t> buffer(size);
    const std::size_t n = link.read(buffer);
    return {reinterpret_cast<const char*>(buffer.data()), n};
}

inline bool writeText(SerialLink& link, std::string_view text) {
    return link.write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

using Messages = std::vector<std::string>;

// The events a link reported: how many connects, and every failure message in order.
// Failures may come from the unplug watch's thread.
class RecordedEvents : public LinkEvents {
  public:
    void onConnected() override { ++connects; }
    void onFailure(std::string message) override {
        std::lock_guard lock(mutex_);
        failures_.push_back(std::move(message));
    }

    // The failure messages reported since the last call, oldest first.
    Messages takeFailures() {
        std::lock_guard lock(mutex_);
        return std::exchange(failures_, {});
    }

    int connects = 0;

  private:
    std::mutex mutex_;
    Messages failures_;
};

struct LinkParts {
    FakeClock clock{5000};
    RecordedEvents events;
};

class LinkTest : public ::testing::Test {
  protected:
    LinkParts parts;
    SerialLink link{parts.clock, parts.events};
};

}  // namespace tarvik::testing
