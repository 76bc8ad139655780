// TerminalEvents that keep what the terminal did to the world: what it wrote to the
// device, its bells and its messages. The programs that run a terminal without a window
// use it: the tests, the replay tool, the fuzzer and the benchmarks. Of what is sent, the
// first kSentKept bytes and the first kWritesKept writes are kept and all are counted, so
// that a stream that asks for answers without end needs no more memory than that.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/TerminalEvents.h"

namespace tarvik {

class RecordingEvents : public TerminalEvents {
  public:
    static constexpr std::size_t kSentKept = std::size_t{1} << 20;
    static constexpr std::size_t kWritesKept = 4096;

    // Offline, a write sends nothing and fails, as on a closed port; it is still kept.
    bool sendToDevice(std::span<const std::uint8_t> bytes) override {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (writes.size() < kWritesKept) writes.emplace_back(text);
        if (!online) return false;
        sentTotal += bytes.size();
        sent.append(text.substr(0, kSentKept - sent.size()));
        return true;
    }
    void bell() override { ++bells; }
    void showMessage(const std::string& text) override {
        messages.push_back(text);
        if (messageStream != nullptr) *messageStream << text << '\n';
    }

    bool online = true;
    // Where messages are written as well, a line each, when set.
    std::ostream* messageStream = nullptr;
    std::vector<std::string> writes;  // one entry per write, sent or not
    std::string sent;                 // what went out, run together
    std::uint64_t sentTotal = 0;      // every byte that went out, kept or not
    int bells = 0;
    std::vector<std::string> messages;
};

}  // namespace tarvik
