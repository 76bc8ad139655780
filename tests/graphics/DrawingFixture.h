// An overlay with its interpreter, driven by command lines as the host writes them.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "GfxTestSupport.h"
#include "core/Bitmap.h"
#include "core/CommandLog.h"
#include "graphics/GraphicsParser.h"
#include "graphics/Overlay.h"

namespace tarvik::gfxtest {

// One finished command line as the parser reported it: carried out or rejected, and its
// bytes between DLE and CR.
struct Verdict {
    bool pass;
    std::string line;
    bool operator==(const Verdict&) const = default;
};

inline void PrintTo(const Verdict& v, std::ostream* os) {
    *os << (v.pass ? "pass " : "fail ") << ::testing::PrintToString(v.line);
}

// What a terminal does with the parser's reports, recorded: the verdicts, the log lines,
// whether the overlay was shown, and the replies through the recording host.
struct RecordingGraphicsEvents : GraphicsEvents {
    RecordingGraphicsEvents(CommandLog& l, RecordingHost& h, bool& visible)
        : log(l), host(h), overlayVisible(visible) {}
    void commandAccepted(std::span<const std::uint8_t> line) override {
        verdicts.push_back({.pass = true, .line = {line.begin(), line.end()}});
        log.add(CommandLog::kPassDle, line);
        overlayVisible = true;
    }
    void commandRejected(std::span<const std::uint8_t> line) override {
        verdicts.push_back({.pass = false, .line = {line.begin(), line.end()}});
        log.add(CommandLog::kFailDle, line);
    }
    void reply(std::span<const std::uint8_t> bytes) override { host.sendToDevice(bytes); }

    std::vector<Verdict> verdicts;
    CommandLog& log;
    RecordingHost& host;
    bool& overlayVisible;
};

struct Drawing {
    Drawing() { log.setVisible(true); }

    // Feeds one byte string and returns what went on to the screen.
    std::string feed(std::string_view bytes) {
        std::string out;
        for (const char c : bytes) {
            for (const std::uint8_t b : gfx.feed(static_cast<std::uint8_t>(c))) {
                out.push_back(static_cast<char>(b));
            }
        }
        return out;
    }

    // Command lines that must all be carried out.
    void run(std::initializer_list<std::string_view> lines) {
        for (const std::string_view l : lines) {
            EXPECT_EQ(feed(Cmd(l)), "") << "rejected: " << l;
        }
    }

    const std::vector<Verdict>& verdicts() const { return events.verdicts; }

    Pixel px(int x, int y) const { return layer.bitmap().at(x, y); }
    Pixel pen() const { return pixelFromColourRef(layer.penColour()); }
    bool lit(int x, int y) const { return px(x, y) != kBlackPixel; }

    Overlay layer{640, 288};
    CommandLog log;
    RecordingHost host;
    bool overlayVisible = false;
    RecordingGraphicsEvents events{log, host, overlayVisible};
    GraphicsParser gfx{layer, events};
};

}  // namespace tarvik::gfxtest
