// A whole terminal on a synthetic font and a fake clock, with a recorder of what the
// terminal does to the world.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Clock.h"
#include "core/SyntheticGlyphs.h"
#include "terminal/RecordingEvents.h"
#include "terminal/Terminal.h"

namespace tarvik::testing {

// The recording events, and a capture sink that keeps every shown byte.
class RecordingHost : public RecordingEvents, public CaptureSink {
  public:
    void put(std::uint8_t b) override { captured.push_back(static_cast<char>(b)); }

    std::string captured;
};

// A table case's name as a test name: its words run together, each capitalised
// ("up stops at the top" -> "UpStopsAtTheTop").
inline std::string caseName(std::string_view words) {
    std::string name;
    bool startWord = true;
    for (const char c : words) {
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) {
            startWord = true;
            continue;
        }
        name.push_back(startWord ? static_cast<char>(std::toupper(static_cast<unsigned char>(c)))
                                 : c);
        startWord = false;
    }
    return name;
}

// "\x1b" spelled ESC in test tables reads better.
inline std::string esc(std::string_view rest) {
    return "\x1b" + std::string(rest);
}

class TerminalTest : public ::testing::Test {
  protected:
    TerminalTest() : terminal(std::make_unique<Terminal>(glyphs, clock, host)) {
        terminal->startUp();
        terminal->log().setVisible(true);
        terminal->setCapture(&host);
    }

    // Bytes through the road in one go, as a drain would take them.
    void feed(std::string_view bytes) {
        for (char c : bytes) terminal->feed(static_cast<std::uint8_t>(c));
    }

    // The cursor where the host would put it (col kCols + 1 is the pending wrap after
    // the last column), unseen by the log and the capture.
    void placeCursor(int col, int row) {
        unseen([&] {
            feed(esc("[" + std::to_string(row) + ";" + std::to_string(std::min(col, kCols)) + "H"));
            // Writing the last column leaves the wrap pending; erasing at the cursor
            // blanks that column again and leaves the cursor where it is.
            if (col > kCols) feed("x" + esc("[K"));
        });
    }
    // The scroll region as ESC [top;bottom r sets it (the cursor goes home), unseen.
    void setRegion(int top, int bottom) {
        unseen([&] { feed(esc("[" + std::to_string(top) + ";" + std::to_string(bottom) + "r")); });
    }
    template <typename F>
    void unseen(F&& steps) {
        const bool logging = terminal->log().visible();
        terminal->log().setVisible(false);
        terminal->setCapture(nullptr);
        steps();
        terminal->setCapture(&host);
        terminal->log().setVisible(logging);
    }

    // Row r (1-based) of the grid, trailing blanks removed.
    std::string row(int r) const {
        std::string s;
        for (int c = 1; c <= kCols; ++c) s.push_back(static_cast<char>(screen().cell(r, c)));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }

    const TextScreen& screen() const { return terminal->screen(); }
    int col() const { return screen().cursorCol(); }
    int line() const { return screen().cursorRow(); }

    // The pixel at the top-left corner of a cell (1-based), which the synthetic font
    // leaves as background for every glyph.
    Pixel cellBackground(int c, int r) const {
        return terminal->textLayer().pixel((c - 1) * glyphs.cellWidth(),
                                           (r - 1) * glyphs.cellHeight());
    }

    std::vector<std::string> logLines() const {
        return {terminal->log().lines().begin(), terminal->log().lines().end()};
    }

    SyntheticGlyphs glyphs;
    FakeClock clock{1000};
    RecordingHost host;
    std::unique_ptr<Terminal> terminal;
};

}  // namespace tarvik::testing
