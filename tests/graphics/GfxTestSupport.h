// Shared pieces of the graphics tests: a host that records what is sent, and the
// spelling of a command line.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/Host.h"

namespace tarvik::gfxtest {

class RecordingHost : public TerminalHost, public CaptureSink {
  public:
    bool SerialWrite(std::span<const std::uint8_t> bytes) override {
        writes.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return online;
    }
    void Beep(int, int) override {}
    void ShowMessage(const std::string& text) override { messages.push_back(text); }
    void CaptureByte(std::uint8_t b) override { captured.push_back(static_cast<char>(b)); }

    bool online = true;
    std::vector<std::string> writes;  // one entry per SerialWrite, sent or not
    std::vector<std::string> messages;
    std::string captured;
};

// DLE, the text, CR: one command line as the host sends it.
inline std::string Cmd(std::string_view text) {
    return "\x10" + std::string(text) + "\r";
}

}  // namespace tarvik::gfxtest
