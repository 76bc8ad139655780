/*
 * Wires the screen, graphics and escape handling together and, on each timer call, feeds received
 * bytes from the ring to them for a limited time.
 */
#include "core/Terminal.h"

namespace tarvik {

// Members are built in the order the class declares them, not in this list's order; textLayer has
// to precede gfx, which takes its size.
Terminal::Terminal(const GlyphSource& glyphs, const Clock& clock, TerminalHost& host)
    : textLayer(glyphs.cellWidth(), glyphs.cellHeight()),
      screen(attrs, textLayer, glyphs, host),
      gfx(textLayer.width(), textLayer.height()),
      escape(screen, attrs, log, host, clock, ticks.LastSyncTick),
      graphics(gfx, log, host, OverlayVisible),
      clock_(clock),
      host_(host) {}

void Terminal::StartUp() {
    screen.EraseRect(1, 1, 80, 24);
    gfx.GfxClear(0, 0, gfx.GfxWidth(), gfx.GfxHeight());
    screen.SetCursor(1, 1);
    OverlayVisible = false;
    const std::uint32_t now = clock_.ticks();
    ticks.LastRxTick = now;
    ticks.LastTxTick = now;
    ticks.LastSyncTick = now;
}

void Terminal::Timer2Timer() {
    // A pending error uses up the whole call; the ring waits for the next one.
    if (auto message = pendingError.Take()) {
        host_.ShowMessage(*message);
        return;
    }
    const std::uint32_t start = clock_.ticks();
    while (clock_.TicksSince(start) < kDrainBudgetMs && !ring.empty()) FeedByte(ring.take());
}

}  // namespace tarvik
