// An overlay with its command-line filter and executor, driven by command lines as the host
// writes them.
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
#include "graphics/GraphicsExecutor.h"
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

// The graphics filter and its executor, wired as the terminal wires them, with what the
// terminal does with their results recorded: the verdicts, the log lines, whether the
// overlay was shown, and the replies through the recording host.
struct Drawing {
    Drawing() { log.setVisible(true); }

    // Feeds one byte string and returns what went on to the screen.
    std::string feed(std::string_view bytes) {
        std::string out;
        for (const char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            switch (gfx.feed(b)) {
                case GraphicsParser::Step::Pass:
                    out.push_back(c);
                    break;
                case GraphicsParser::Step::Held:
                    break;
                case GraphicsParser::Step::Line:
                    if (carryOut()) break;
                    [[fallthrough]];
                case GraphicsParser::Step::Overlong:
                    verdicts_.push_back({.pass = false, .line = text(gfx.line())});
                    log.add(CommandLog::kFailDle, gfx.line());
                    for (const std::uint8_t r : gfx.reject()) out.push_back(static_cast<char>(r));
                    break;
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

    const std::vector<Verdict>& verdicts() const { return verdicts_; }

    Pixel px(int x, int y) const { return layer.bitmap().at(x, y); }
    Pixel pen() const { return pixelFromColourRef(layer.penColour()); }
    bool lit(int x, int y) const { return px(x, y) != kBlackPixel; }

    Overlay layer{640, 288};
    CommandLog log;
    RecordingHost host;
    bool overlayVisible = false;
    GraphicsParser gfx;
    GraphicsExecutor drawing{layer};

  private:
    static std::string text(std::span<const std::uint8_t> bytes) {
        return {bytes.begin(), bytes.end()};
    }
    bool carryOut() {
        const GraphicsResult result = drawing.execute(gfx.line());
        if (!result.accepted) return false;
        if (!result.reply.empty()) host.sendToDevice(result.reply);
        verdicts_.push_back({.pass = true, .line = text(gfx.line())});
        log.add(CommandLog::kPassDle, gfx.line());
        overlayVisible = true;
        gfx.accept();
        return true;
    }

    std::vector<Verdict> verdicts_;
};

}  // namespace tarvik::gfxtest
