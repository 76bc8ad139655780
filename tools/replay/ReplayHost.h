// The world around a replayed terminal: what it sends to the host is recorded, tones
// are silent and messages go to an error stream.
#pragma once

#include <ostream>
#include <string>

#include "terminal/TerminalEvents.h"

namespace tarvik::replay {

class ReplayHost final : public TerminalEvents {
  public:
    ReplayHost(bool online, std::ostream& messages) : online_(online), messages_(messages) {}

    // Offline, nothing is sent, as on a closed port.
    bool sendToDevice(std::span<const std::uint8_t> bytes) override {
        if (!online_) return false;
        sent_.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }
    void bell() override {}
    void showMessage(const std::string& text) override { messages_ << text << '\n'; }

    const std::string& sent() const { return sent_; }

  private:
    bool online_;
    std::ostream& messages_;
    std::string sent_;
};

}  // namespace tarvik::replay
