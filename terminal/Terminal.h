// One terminal: the text screen and its attributes, the receive ring and the road that
// drains it, both interpreters, the graphics overlay and the command log. The window
// owns one; a test builds one in a line.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

    // The moments the status line and the paste are paced by.
    const TickCounters& ticks() const { return ticks_; }
    void noteReceived(std::uint32_t tick) { ticks_.lastRxTick = tick; }
    void noteSent(std::uint32_t tick) { ticks_.lastTxTick = tick; }
    void noteSync(std::uint32_t tick) { ticks_.lastSyncTick = tick; }

    // A message for the user, from any thread; the next drain shows it. A newer one
    // replaces one not shown yet.
    void postMessage(std::string text) { pendingError_.set(std::move(text)); }

    // Drops every byte received and not drained yet.
    void discardReceived() { ring.discardAll(); }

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

  private:
    PendingError pendingError_;

  public:
    Overlay gfx;
    bool overlayVisible = false;

  private:
    // Before the interpreters, which keep a reference to its sync tick.
    TickCounters ticks_;

  public:
    EscapeInterpreter escape;
    GraphicsParser graphics;

  private:
    const Clock& clock_;
    TerminalHost& host_;
};

}  // namespace tarvik
