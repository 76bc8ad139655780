// The world around a replayed terminal: what it sends to the host is recorded, tones
// are silent and messages go to an error stream. Of what is sent, the first kSentKept
// bytes are kept and all are counted, so that a stream that asks for answers without end
// needs no more memory than that.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "terminal/TerminalEvents.h"

namespace tarvik::replay {

class ReplayHost final : public TerminalEvents {
  public:
    static constexpr std::size_t kSentKept = std::size_t{1} << 20;

    ReplayHost(bool online, std::ostream& messages) : online_(online), messages_(messages) {}

    // Offline, nothing is sent, as on a closed port.
    bool sendToDevice(std::span<const std::uint8_t> bytes) override {
        if (!online_) return false;
        sentTotal_ += bytes.size();
        const std::size_t room = kSentKept - sent_.size();
        sent_.append(reinterpret_cast<const char*>(bytes.data()), std::min(room, bytes.size()));
        return true;
    }
    void bell() override {}
    void showMessage(const std::string& text) override { messages_ << text << '\n'; }

    // The first kSentKept bytes sent.
    const std::string& sent() const { return sent_; }
    // Every byte sent, kept or not.
    std::uint64_t sentTotal() const { return sentTotal_; }

  private:
    bool online_;
    std::ostream& messages_;
    std::string sent_;
    std::uint64_t sentTotal_ = 0;
};

}  // namespace tarvik::replay
