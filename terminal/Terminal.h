// One terminal: the text screen and its attributes, the receive ring and the road that
// drains it, both interpreters, the graphics overlay and the command log. The window
// owns one; a test builds one in a line.
#pragma once

#include <cstdint>
#include <span>

#include "core/Attributes.h"
#include "core/Clock.h"
#include "core/CommandLog.h"
#include "core/GlyphSource.h"
#include "core/Host.h"
#include "core/PendingError.h"
#include "core/ReceiveRing.h"
#include "core/TextLayer.h"
#include "core/TextScreen.h"
#include "escape/EscapeInterpreter.h"
#include "graphics/GraphicsParser.h"
#include "graphics/Overlay.h"

namespace tarvik {

class Terminal {
  public:
    static constexpr std::uint32_t kDrainBudgetMs = 30;
    static constexpr std::uint8_t kEnq = 5;
    static constexpr std::uint8_t kAck = 6;

    Terminal(const GlyphSource& glyphs, const Clock& clock, TerminalHost& host);
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The start-up clear: both layers blank, cursor home, overlay hidden, tick counters
    // set to now.
    void startUp();

    // The read step's fill: the bytes read delivered go into the ring.
    std::size_t receive(std::span<const std::uint8_t> bytes) { return ring.fill(bytes); }

    // The drain: shows a pending message, or feeds ring bytes through the road for at
    // most the budget.
    void drain();

    // One byte through feed, feed and on to the ENQ answer or the screen.
    void feed(std::uint8_t b) {
        // Outside any sequence or command line, a byte from 32 up passes both filters as
        // it is (they act only on ESC, DLE and LF) and is never ENQ: straight to the screen.
        if (b >= 32 && !escape.inSequence && !graphics.inCommand) {
            screen.putPrintable(b);
            return;
        }
        for (std::uint8_t e : escape.feed(b)) {
            for (std::uint8_t g : graphics.feed(e)) {
                if (g == kEnq) {
                    host_.sendToDevice({&kAck, 1});
                } else {
                    screen.put(g);
                }
            }
        }
    }

    Attributes attrs;
    TextLayer textLayer;
    TextScreen screen;
    ReceiveRing ring;
    CommandLog log;
    PendingError pendingError;
    Overlay gfx;
    bool overlayVisible = false;
    TickCounters ticks;
    EscapeInterpreter escape;
    GraphicsParser graphics;

  private:
    const Clock& clock_;
    TerminalHost& host_;
};

}  // namespace tarvik
