// A whole terminal on a synthetic font and a fake clock, with a host that records what
// the terminal does to the world.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/Terminal.h"

namespace tarvik::testing {

class RecordingHost : public TerminalHost, public CaptureSink {
  public:
    bool sendToDevice(std::span<const std::uint8_t> bytes) override {
        writes.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        if (!online) return false;
        sent.append(writes.back());
        return true;
    }
    void beep(int frequencyHz, int durationMs) override {
        beeps.push_back({frequencyHz, durationMs});
    }
    void showMessage(const std::string& text) override { messages.push_back(text); }
    void put(std::uint8_t b) override { captured.push_back(static_cast<char>(b)); }

    bool online = true;
    std::vector<std::string> writes;  // one entry per write, sent or not
    std::string sent;                 // what went out, run together
    std::string captured;
    std::vector<std::pair<int, int>> beeps;
    std::vector<std::string> messages;
};

class TerminalTest : public ::testing::Test {
  protected:
    TerminalTest() : terminal(std::make_unique<Terminal>(glyphs, clock, host)) {
        terminal->startUp();
        terminal->log.setVisible(true);
        terminal->screen.setCapture(&host);
    }

    // Bytes through the road in one go, as a drain would take them.
    void feed(std::string_view bytes) {
        for (char c : bytes) terminal->feed(static_cast<std::uint8_t>(c));
    }

    // Row r (1-based) of grid, trailing blanks removed.
    std::string row(int r) const {
        std::string s(reinterpret_cast<const char*>(&terminal->screen.grid[(r - 1) * 80]), 80);
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    int col() const { return terminal->screen.cursorCol; }
    int line() const { return terminal->screen.cursorRow; }

    // The pixel at the top-left corner of a cell (1-based), which the synthetic font
    // leaves as background for every glyph.
    Pixel cellBackground(int c, int r) const {
        return terminal->textLayer.pixel((c - 1) * glyphs.cellWidth(),
                                         (r - 1) * glyphs.cellHeight());
    }

    std::vector<std::string> logLines() const {
        return {terminal->log.lines().begin(), terminal->log.lines().end()};
    }

    SyntheticGlyphs glyphs;
    FakeClock clock{1000};
    RecordingHost host;
    std::unique_ptr<Terminal> terminal;
};

// "\x1b" spelled ESC in test tables reads better.
inline std::string esc(std::string_view rest) {
    return "\x1b" + std::string(rest);
}

}  // namespace tarvik::testing
